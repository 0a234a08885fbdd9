#include "views/ecliptic_motion.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "state/program_state.h"
#include "views/orbit_worksheets.h"
#include "views/picture_words.h"
#include "views/star_catalog.h"
#include "views/zodiac.h"

namespace kos {

EclipticMotionState EclipticMotion;

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kDegreesPerUnit = 36.0;  // longitude across one world unit

constexpr int16_t kSunMarker = 3;
constexpr int16_t kPlanetMarker = 2;

// The date area: from (CentreX - 60, date row - 8), 120 columns right and
// 30 rows down.
constexpr int kDateAreaLeft = 60;
constexpr int kDateAreaAbove = 8;
constexpr int kDateAreaWidth = 120;
constexpr int kDateAreaHeight = 30;

constexpr const char* kTitle = "Motions of the planets as seen from the earth";
constexpr const char* kSubtitle = "A. Relative to the sun   B. Relative to the stars";
constexpr const char* kKeyHelp = "<Esc>=Quit / <Space>=Step / T=Trail / N=Names / <Enter>=Continue";

bool Selected(int body) {
  return (BodyMask & (1u << body)) != 0;
}

// A pixel row or column from a real one, to nearest, halves to even.
int16_t Pixel(double v) {
  return static_cast<int16_t>(SaturateToPixel(v));
}

int16_t DateRow() {
  return Pixel(MaxY - 1.5 * YScale);
}

void SaveDateArea() {
  const int x1 = CentreX - kDateAreaLeft;
  const int y1 = DateRow() - kDateAreaAbove;
  const int x2 = x1 + kDateAreaWidth;
  const int y2 = y1 + kDateAreaHeight;
  EclipticMotion.date_area.assign(ImageSize(x1, y1, x2, y2), 0);
  GetImage(x1, y1, x2, y2, EclipticMotion.date_area.data());
}

void ReleaseDateArea() {
  EclipticMotion.date_area.clear();
  EclipticMotion.date_area.shrink_to_fit();
}

// Moves a body's marker from where it stands to point: the first frame
// only draws it; later frames draw it again at the old point (which takes
// it away), then, with a trail, join the two points in replace mode so
// that the segment stays, then draw it at the new point.
void MoveMarker(int16_t type, int16_t colour, WorldPoint& previous, WorldPoint point, bool trail) {
  if (EclipticMotion.frame_drawn) {
    PlotMarker(type, colour, previous, true);
    if (trail) PlotLineWrapped(previous, point, colour, 1.0, 0.0, 0.0, 0);
  }
  PlotMarker(type, colour, point, true);
  previous = point;
}

// The label and its pointer lines come off the screen.
void RemoveLabel() {
  LabelCursor = 0;
  RestoreAllRects();
  EraseLabelLines();
}

}  // namespace

void ResetEclipticMotion() {
  EclipticMotion = EclipticMotionState{};
}

const StateReset kEclipticMotionReset{ResetEclipticMotion};

double MercatorOrdinate(double latitude) {
  const double m =
      kDegreesPerRadian * std::log(std::tan(std::numbers::pi / 4.0 + std::fabs(latitude) / 2.0));
  return latitude < 0.0 ? -m : m;
}

WorldPoint StarBandPoint(double longitude, double latitude) {
  double l = 270.0 - longitude * kDegreesPerRadian;
  if (l > 180.0) l -= 360.0;
  return {l / kDegreesPerUnit, MercatorOrdinate(latitude) * VerticalExaggeration / kDegreesPerUnit};
}

WorldPoint SunBandPoint(double longitude, double latitude, double sun_longitude) {
  double d = -(longitude - sun_longitude) * kDegreesPerRadian;
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return {d / kDegreesPerUnit, 2.0 + MercatorOrdinate(latitude) / kDegreesPerUnit};
}

std::string JulianDayText(JulianDay jd) {
  char field[64];
  std::snprintf(field, sizeof field, "%10.1f", jd);
  return std::string("JD=") + field;
}

void StartEclipticMotion() {
  WrapSpan = 5.0;
  TrailsOn = VerticalExaggeration > 1.0;
  // Taken before anything is drawn: the page is still blank there.
  SaveDateArea();

  PlotScale = 1.0;
  DrawStarCatalog(1.0, 0.0, 0.0, false);

  // The labels, title and subtitle keep the colour the figure lines left
  // (7, or 15 in monochrome).
  const int16_t label_row = Pixel(CentreY + 1.1 * YScale);
  for (int k = 1; k <= 12; ++k) {
    const int16_t column = Pixel(((k - 1) * 5.0 / 6.0 + 5.0 / 12.0) * XScale);
    DrawTextAt('C', column, label_row, std::string(ZodiacAbbrev[k]));
  }
  DrawTextAt('C', CentreX, Pixel(MaxY - 2.25 * YScale), kTitle);
  DrawTextAt('C', CentreX, Pixel(MaxY - 2.0 * YScale), kSubtitle);

  for (double y : {1.0, -1.0, 3.0}) PlotLine({-5.0, y}, {5.0, y}, 15, 1.0, 0.0, 0.0, 0);
  SetColor(15);
  DrawTextAt('C', CentreX, Pixel(MaxY - YScale), kKeyHelp);

  EclipticMotion.jd = DateToJulianDay(StartYear, StartMonth, StartDay);
  EclipticMotion.frame_drawn = false;
  EclipticMotion.step_mode = true;
  EclipticMotion.naming_mode = false;
}

void DrawEclipticFrame() {
  EclipticMotionState& s = EclipticMotion;
  double sun_longitude = 0.0;
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    if (body == kEarth) continue;  // the place we look from
    const bool selected = Selected(body);
    if (body != kSun && !selected) continue;
    // The Sun is computed at every frame for its longitude.
    GeocentricSpherical(body, s.jd);
    const SphericalPosition& p = GeoSpherical[body];
    if (body == kSun) sun_longitude = p.longitude;
    const int16_t colour = BodyColors[body];
    const int16_t type = body == kSun ? kSunMarker : kPlanetMarker;
    if (selected) {
      s.star[body] = StarBandPoint(p.longitude, p.latitude);
      MoveMarker(type, colour, s.previous_star[body], s.star[body], TrailsOn);
    }
    // The sun band never has trails; the Sun is there whatever its bit.
    s.sun[body] = SunBandPoint(p.longitude, p.latitude, sun_longitude);
    MoveMarker(type, colour, s.previous_sun[body], s.sun[body], false);
  }

  int16_t year = 0, month = 0, day = 0;
  JulianDayToDate(s.jd, year, month, day);
  if (!s.date_area.empty()) {
    PutImage(CentreX - kDateAreaLeft, DateRow() - kDateAreaAbove, s.date_area.data(), kNormalPut);
  }
  SetColor(Monochrome() ? 15 : 6);
  DrawTextAt('C', CentreX, DateRow(), WorksheetDateLabel(year, month, day));
  DrawTextAt('C', CentreX, Pixel(MaxY - 1.3 * YScale), JulianDayText(s.jd));
  s.frame_drawn = true;
  NoteEclipticFrame(s.jd);
}

bool EclipticMotionKey() {
  EclipticMotionState& s = EclipticMotion;
  if (!(KeyPressedOrMouse(ViewMouseKeys()) || s.step_mode || s.naming_mode)) return true;
  const uint8_t first = ReadKeyCodeOrMouse(ViewMouseKeys());
  uint8_t second = 0;
  // The second code of an extended key (as designed, whatever code waits).
  if (KeyPressed()) second = ReadKeyCode();
  if (first == 0 && second == kScanAltX) {
    AltXPressed = true;
    LeaveProgram();
  }
  switch (UpCase(static_cast<char>(first))) {
    case ' ':
      s.step_mode = true;
      s.naming_mode = false;
      RemoveLabel();
      break;
    case 'N':
      s.naming_mode = true;
      LabelNextBody(s.star, s.sun, false);
      break;
    case 'T':
      TrailsOn = !TrailsOn;
      break;
    case kKeyEsc:
      if (!s.naming_mode) {
        EscPressed = true;
        ReleaseDateArea();
        return false;
      }
      // Back one interval, which the end of the frame adds again: the same
      // instant once more, unlabelled.
      s.step_mode = true;
      s.jd -= IntervalDays;
      s.naming_mode = false;
      RemoveLabel();
      break;
    case kKeyEnter:
      s.step_mode = false;
      s.naming_mode = false;
      RemoveLabel();
      break;
    default:
      Beep();
      break;
  }
  return true;
}

bool EclipticMotionFrame() {
  DrawEclipticFrame();
  if (!EclipticMotionKey()) return false;
  EclipticMotionState& s = EclipticMotion;
  if (!s.naming_mode) s.jd += IntervalDays;
  if (s.jd > MaxJD) s.jd = MaxJD;
  if (s.jd < MinJD) s.jd = MinJD;
  PaceFrame();
  return true;
}

void RunEclipticMotion() {
  StartEclipticMotion();
  while (EclipticMotionFrame()) {
  }
}

}  // namespace kos
