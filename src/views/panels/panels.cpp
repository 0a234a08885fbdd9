#include "views/panels/panels.h"

#include <cmath>
#include <numbers>

#include "platform/graph.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "state/program_state.h"
#include "views/panels/decorations.h"
#include "views/panels/panel_views.h"
#include "views/split_state.h"

namespace kos {

std::array<std::array<WorldPoint, kBodyCount>, 2> PanelPreviousPoints{};
std::array<std::array<JulianDay, kBodyCount>, 2> PanelLastTrace{};

namespace {

constexpr double kPi = std::numbers::pi;

bool IsOrbitView(int16_t code) {
  return code >= kHelioInnerPanel && code <= kStationaryOuterPanel;
}
bool IsOuterView(int16_t code) {
  return code == kHelioOuterPanel || code == kGeoOuterPanel || code == kStationaryOuterPanel;
}
// The body at the centre of the view, which never moves.
BodyIndex CentreBody(int16_t code) {
  switch (code) {
    case kGeoInnerPanel:
    case kGeoOuterPanel:
    case kZodiacPanel:
    case kDomePanel:
      return kEarth;
    default:
      return kSun;
  }
}

// The Sun's marker is the largest, every planet's the middle size.
int16_t MarkerType(BodyIndex body) {
  return body == kSun ? 3 : 2;
}

// The fixed angle of the stationary views' indicator: the Sun's direction
// seen from the Earth held in its place.
double StationaryAngle() {
  switch (SunAt) {
    case 'M':
      return kPi / 2.0;
    case 'R':
      return 0.0;
    case 'S':
      return kPi;
    default:
      return 3.0 * kPi / 2.0;
  }
}

}  // namespace

void ResetPanels() {
  PanelPreviousPoints = {};
  PanelLastTrace = {};
}
const StateReset kPanelsReset{ResetPanels};

WorldPoint PanelBodyPoint(int16_t code, BodyIndex body) {
  return IsOrbitView(code) ? OrbitViewPoint(code, body) : SkyViewPoint(code, body);
}

void DrawPanelBackground(int side, int16_t code) {
  PanelPoints[side][CentreBody(code)] = {0.0, 0.0};
  if (IsOrbitView(code)) {
    PanelLastTrace[side].fill(StartJD);
    DrawOrbitViewBackground(code);
  } else {
    DrawSkyViewBackground(code);
  }
}

void DrawPanelDecorations(int side, BodyIndex body, int16_t code) {
  const bool erase = FrameDrawn;
  switch (code) {
    case kHelioInnerPanel:
    case kHelioOuterPanel:
    case kStationaryInnerPanel:
    case kStationaryOuterPanel: {
      if (body != kEarth) return;
      EarthPixelCurrent[side] = {CentreX, CentreY};
      const bool stationary = code >= kStationaryInnerPanel;
      const double previous = stationary ? StationaryAngle() : PreviousSunLongitude;
      const double current = stationary ? StationaryAngle() : SunLongitude;
      DrawLocalSky(side, static_cast<SkyIndicator>(code), previous, current, erase);
      EarthPixelPrevious[side] = EarthPixelCurrent[side];
      return;
    }
    case kGeoInnerPanel:
    case kGeoOuterPanel:
    case kZodiacPanel:
      if (body != kSun) return;
      DrawLocalSky(side, static_cast<SkyIndicator>(code), PreviousSunLongitude, SunLongitude,
                   erase);
      return;
    case kDomePanel:
      if (body != kSun) return;
      DrawDomeTicks(DomeRadius + 0.2, PreviousSunLongitude, SunLongitude, erase);
      return;
    default:
      return;
  }
}

void PlotPanelBody(int side, BodyIndex body, int16_t code) {
  if (body == kSun &&
      (code <= kHelioOuterPanel || code == kStationaryInnerPanel || code == kStationaryOuterPanel))
    return;
  if (body == kEarth && (code == kZodiacPanel || code == kDomePanel)) return;
  const WorldPoint point = PanelBodyPoint(code, body);
  PanelPoints[side][body] = point;
  const int16_t type = MarkerType(body);
  const int16_t colour = BodyColors[body];
  WorldPoint& previous = PanelPreviousPoints[side][body];
  if (FrameDrawn) {
    PlotMarker(type, colour, previous, true);  // removes it
    if (IsOrbitView(code) && TrailsOn) {
      const double days = IsOuterView(code) ? 30.0 : 5.0;
      if (std::nearbyint(CurrentJD - PanelLastTrace[side][body]) >= days) {
        PlotMarker(1, colour, previous, false);
        PanelLastTrace[side][body] = CurrentJD;
      }
    }
  }
  PlotMarker(type, colour, point, true);
  previous = point;
}

void DrawPanelRays(int side, int16_t code) {
  CentreX = PanelOrigins[side].x;
  CentreY = PanelOrigins[side].y;
  PlotScale = PanelScale(side);
  SetWriteMode(kXORPut);
  const BodyPoints& points = PanelPoints[side];
  for (BodyIndex i = 0; i < kBodyCount; ++i) {
    const int16_t colour = i == kSun ? 14 : 7;
    if (i == kSun && code == kDomePanel) {
      // Along the horizon to where the Sun rises or sets.
      const double r = DomeRadius;
      if (SunAt == 'S')
        PlotLineWrapped({0.0, 0.0}, {r - 0.1, 0.0}, BodyColors[kEarth], 1.0, 0.0, 0.0, 0);
      if (SunAt == 'R')
        PlotLineWrapped({0.0, 0.0}, {-r + 0.1, 0.0}, BodyColors[kEarth], 1.0, 0.0, 0.0, 0);
    }
    if (i != kEarth && (BodyMask & (1u << i)) != 0)
      PlotLineWrapped(points[kEarth], points[i], colour, 1.0, 0.0, 0.0, 0);
  }
  SetWriteMode(kNormalPut);
}

}  // namespace kos
