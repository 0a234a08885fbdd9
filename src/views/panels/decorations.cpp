#include "views/panels/decorations.h"

#include <cmath>
#include <numbers>

#include "astro/orbits.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "state/program_state.h"

namespace kos {

std::array<PixelPoint, 2> EarthPixelPrevious{};
std::array<PixelPoint, 2> EarthPixelCurrent{};

namespace {

constexpr double kPi = std::numbers::pi;

int Round(double v) {
  return SaturateToPixel(v);
}

bool FollowsEarth(SkyIndicator kind) {
  switch (kind) {
    case SkyIndicator::kHeliocentricInner:
    case SkyIndicator::kHeliocentricOuter:
    case SkyIndicator::kStationaryInner:
    case SkyIndicator::kStationaryOuter:
      return true;
    default:
      return false;
  }
}

// The offset that turns the Sun's direction into the zenith's.
double IndicatorOffset() {
  switch (SunAt) {
    case 'M':
      return kPi / 2.0;
    case 'R':
      return kPi;
    case 'S':
      return 0.0;
    default:
      return 3.0 * kPi / 2.0;
  }
}

int16_t EarthColour() {
  return Monochrome() ? 15 : BodyColors[kEarth];
}

// Whole degrees into 0..359.
int WrapDegrees(int degrees) {
  while (degrees < 0) degrees += 360;
  while (degrees >= 360) degrees -= 360;
  return degrees;
}

// The offset of the rim point at angle theta, pixels, y upwards.
PointType Rim(int r, double theta) {
  return {Round(r * std::cos(theta)), Round(r * std::sin(theta))};
}

// One indicator at angle phi round (CentreX, CentreY), exclusive-or;
// removing is drawing again, except for the zodiac kind's arcs.
void DrawIndicatorShape(SkyIndicator kind, double phi, bool removing) {
  const int r = SkyIndicatorRadius(kind);
  const int cx = CentreX;
  const int cy = CentreY;
  const int16_t colour = EarthColour();
  const double a = phi - kPi / 2.0;  // the observer's zenith
  const WorldPoint observer{(r / 3.0) * std::cos(a) / XScale, (r / 3.0) * std::sin(a) / YScale};
  const int s1 = WrapDegrees(Round(a * 180.0 / kPi) - 90);
  const int s2 = WrapDegrees(s1 + 180);

  if (kind != SkyIndicator::kZodiac) {
    if (kind != SkyIndicator::kHeliocentricOuter) PlotMarker(1, 15, observer, true);
    const double theta = s1 * kPi / 180.0;
    const double step = kPi / 6.0;  // 30 degrees
    const PointType v2 = Rim(r, theta);
    std::array<PointType, 9> v{};
    v[0] = {Round(r * std::cos(theta) / 3.0), Round(r * std::sin(theta) / 3.0)};
    v[1] = v2;
    v[2] = Rim(r, theta + step);
    v[3] = Rim(r, theta + 2.0 * step);
    // The rim at theta + 90, + 120 and + 150 degrees, as the quarter turns
    // of the points at theta, + 30 and + 60.
    for (int k = 0; k < 3; ++k) {
      const double t = theta + k * step;
      v[4 + k] = {-Round(r * std::sin(t)), Round(r * std::cos(t))};
    }
    v[7] = {-v2.x, -v2.y};
    v[8] = {-v[0].x, -v[0].y};
    for (PointType& p : v) p = {cx + p.x, Round(cy - p.y * AspectRatio)};
    // The polyline touches its inner vertices twice, which exclusive-or
    // would leave unlit: a pixel of their own at every vertex lights them.
    const std::vector<uint8_t>& pixel = PixelImages[colour & 15];
    if (!pixel.empty())
      for (const PointType& p : v) PutImage(p.x, p.y, pixel.data(), kXORPut);
    SetColor(colour);
    DrawPoly(static_cast<int>(v.size()), v.data());
    return;
  }

  PlotMarker(2, 15, observer, true);
  const int c = Round(r * std::cos(a - kPi / 2.0));
  const int d = Round(r * std::sin(a - kPi / 2.0) * AspectRatio);
  SetColor(colour);
  Line(cx + c, cy - d, cx - c, cy + d);
  // Arcs ignore the write mode: the zenith half is drawn in the Earth's
  // colour and painted black again when removed.
  SetColor(removing ? 0 : colour);
  Arc(cx, cy, s1, s2, r);
  SetColor(0);
  Arc(cx, cy, s2, s1, r);
  SetColor(colour);
}

}  // namespace

void ResetPanelDecorations() {
  EarthPixelPrevious = {};
  EarthPixelCurrent = {};
}
const StateReset kPanelDecorationsReset{ResetPanelDecorations};

int SkyIndicatorRadius(SkyIndicator kind) {
  switch (kind) {
    case SkyIndicator::kHeliocentricOuter:
    case SkyIndicator::kGeocentricOuter:
    case SkyIndicator::kStationaryOuter:
      return Round(0.1 * XScale);
    case SkyIndicator::kZodiac:
      return Round(0.3 * XScale);
    default:
      return Round(0.15 * XScale);
  }
}

void DrawLocalSky(int side, SkyIndicator kind, double previous, double current, bool erase) {
  const double offset = IndicatorOffset();
  previous += offset;
  current += offset;
  SetColor(EarthColour());
  SetWriteMode(kXORPut);
  const bool follows = FollowsEarth(kind);
  if (erase) {
    if (follows) {
      CentreX = EarthPixelPrevious[side].x;
      CentreY = EarthPixelPrevious[side].y;
    }
    DrawIndicatorShape(kind, previous, true);
  }
  if (follows) {
    CentreX = EarthPixelCurrent[side].x;
    CentreY = EarthPixelCurrent[side].y;
  }
  DrawIndicatorShape(kind, current, false);
  SetWriteMode(kNormalPut);
}

void DrawDomeTicks(double radius, double previous, double current, bool erase) {
  for (int k = 0; k < 12; ++k) {
    const double tick = k * kPi / 6.0;
    if (erase)
      PlotMarker(1, 15, {radius * std::cos(tick - previous), radius * std::sin(tick - previous)},
                 true);
    PlotMarker(1, 15, {radius * std::cos(tick - current), radius * std::sin(tick - current)}, true);
  }
}

void DrawObserverFigure(WorldPoint head, WorldPoint foot, int16_t colour) {
  if (Monochrome()) colour = 15;
  const double height = std::hypot(head.x - foot.x, head.y - foot.y);
  const WorldPoint neck{(2.0 * head.x + foot.x) / 3.0, (2.0 * head.y + foot.y) / 3.0};
  const WorldPoint hip{(head.x + 2.0 * foot.x) / 3.0, (head.y + 2.0 * foot.y) / 3.0};
  // The point s times the quarter turn of q -> p away from q.
  auto side = [](WorldPoint q, WorldPoint p, double s) {
    return WorldPoint{q.x + s * (p.y - q.y), q.y + s * (q.x - p.x)};
  };
  WorldPoint feet[2], shoulders[2], hands[2];
  for (int k = 0; k < 2; ++k) {
    const double s = k == 0 ? -1.0 : 1.0;
    feet[k] = side(foot, hip, s);
    shoulders[k] = side(hip, neck, s);
    hands[k] = {feet[k].x + 1.5 * (shoulders[k].x - feet[k].x),
                feet[k].y + 1.5 * (shoulders[k].y - feet[k].y)};
  }
  SetWriteMode(kNormalPut);
  SetColor(colour);
  PlotCircle(head, height / 3.0);
  PlotLine(neck, hip, colour, 1.0, 0.0, 0.0, 0);
  PlotLine(feet[0], hip, colour, 1.0, 0.0, 0.0, 0);
  PlotLine(feet[1], hip, colour, 1.0, 0.0, 0.0, 0);
  PlotLine(hands[0], hands[1], colour, 1.0, 0.0, 0.0, 0);
}

}  // namespace kos
