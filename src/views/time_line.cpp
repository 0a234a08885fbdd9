#include "views/time_line.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "astro/calendar.h"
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
#include "views/picture_words.h"
#include "views/printer_prompt.h"
#include "views/star_catalog.h"
#include "views/zodiac.h"

namespace kos {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// ---- the page, in page units

constexpr double kChartLeft = -2.75;
constexpr double kChartRight = 3.25833333;  // the right border line
constexpr double kChartTop = 109.0 / 30.0;  // the row of step 0
constexpr double kChartBottom = -4.7;
constexpr double kColumnWidth = 0.5;  // 30 degrees
constexpr int kColumns = 12;

constexpr double kFirstGridY = 1283.0 / 360.0;  // 3.5638888889
constexpr double kGridSpacing = 2.0 / 9.0;      // 16 steps, 10 days
constexpr int kGridLines = 38;
constexpr double kTickHalf = 1.0 / 36.0;

constexpr double kBandTop = 4.9966666667;
constexpr double kBandTopDotMatrix = 4.986;
constexpr double kBandSideTop = 5.0;
constexpr double kBandBottom = 3.8;
constexpr double kEclipticY = 4.4;
constexpr double kEclipticTickTop = 4.4625;
constexpr double kEclipticTickBottom = 4.3375;
constexpr double kColumnLabelY = 3.75;

// The tracks: xi / 36 drawn at magnification 0.6 about x 0.25.
constexpr double kTrackMag = 0.6;
constexpr double kTrackOffsetX = 0.25;
constexpr double kBandScale = 0.6;

constexpr double kDateLabelX = -2.85;
constexpr double kYearLabelX = 3.35;
constexpr double kNameLabelX = 3.3;
constexpr WorldPoint kPromptPlace = {0.2541666, -4.8};

// Date rows: every 16 steps (10 days) from step 4, the start date.
constexpr int kRowsPerDateLabel = 16;
constexpr int kFirstDateStep = 4;
// The name labels fill the right margin up to step 108, so a year change
// is written from step 132 on.
constexpr int kFirstLaterYearStep = 132;

constexpr int16_t kGridColour = 7;
constexpr int16_t kFrameColour = 15;

bool Selected(uint8_t mask, int body) {
  return (mask & (1u << body)) != 0;
}

bool OnScreen() {
  return OutputDevice == kScreenDevice;
}

// The colour of the date labels, the solar headings and the prompt.
int16_t LabelColour() {
  return Monochrome() ? 15 : 6;
}

// Sets the drawing colour for a text that follows; the printers draw in
// black and have no colour.
void TextColourOnScreen(int16_t colour) {
  if (OnScreen()) SetColor(colour);
}

void PageLine(double x1, double y1, double x2, double y2, int16_t colour, int16_t width_code) {
  PlotLine({x1, y1}, {x2, y2}, colour, 1.0, 0.0, 0.0, width_code);
}

// The x of column boundary j (0..12).
double ColumnX(int j) {
  return kChartLeft + kColumnWidth * j;
}

// Brings degrees into -180 < a <= 180 (the positions come in 0..360).
double ToHalfTurn(double degrees) {
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}

// A guide's track x: reduced by 10 (a whole turn) when it is 5 or more.
double GuideX(double degrees) {
  const double x = degrees / 36.0;
  return x >= 5.0 ? x - 10.0 : x;
}

void DrawStarBandBox(int16_t frame_width) {
  const bool dot_matrix = OutputDevice == kNinePinPrinter || OutputDevice == kTwentyFourPinPrinter;
  const double top = dot_matrix ? kBandTopDotMatrix : kBandTop;
  PageLine(kChartLeft, top, kChartRight, top, kFrameColour, frame_width);
  PageLine(kChartLeft, kBandBottom, kChartRight, kBandBottom, kFrameColour, frame_width);
  PageLine(kChartLeft, kBandSideTop, kChartLeft, kBandBottom, kFrameColour, frame_width);
  PageLine(kChartRight, kBandSideTop, kChartRight, kBandBottom, kFrameColour, frame_width);
}

void DrawChartSidesAndGrid(bool column_ticks, int16_t frame_width) {
  PageLine(kChartLeft, kChartTop, kChartLeft, kChartBottom, kFrameColour, frame_width);
  PageLine(kChartRight, kChartTop, kChartRight, kChartBottom, kFrameColour, frame_width);
  for (int i = 0; i < kGridLines; ++i) {
    const double y = kFirstGridY - i * kGridSpacing;
    PageLine(kChartLeft, y, kChartRight, y, kGridColour, 0);
    if (!column_ticks) continue;
    for (int j = 1; j < kColumns; ++j)
      PageLine(ColumnX(j), y + kTickHalf, ColumnX(j), y - kTickHalf, kGridColour, 0);
  }
}

// The column labels, "Tau" to "Gem" from left to right, in the current
// drawing colour: on the screen that is still the grid's.
void DrawColumnLabels() {
  for (int k = 1; k <= kColumns; ++k)
    PlotText('c', {kColumnWidth * k - 3.0, kColumnLabelY}, std::string(ZodiacAbbrev[k]));
}

void DrawSolarHeadings() {
  TextColourOnScreen(LabelColour());
  PlotText('c', {-1.125, 3.9}, "Evening Sky");
  PlotText('c', {1.625, 3.9}, "Morning Sky");
  TextColourOnScreen(15);
  PlotText('c', {0.25, OnScreen() ? 4.1 : 4.5}, "Planet Positions Relative to the Sun");
}

// The ecliptic across the star band, with a tick at each column boundary;
// drawn last, over the bodies' markers.
void DrawEcliptic(int16_t frame_width) {
  PageLine(kChartLeft, kEclipticY, kChartRight, kEclipticY, kGridColour, frame_width);
  for (int j = 1; j < kColumns; ++j)
    PageLine(ColumnX(j), kEclipticTickTop, ColumnX(j), kEclipticTickBottom, kGridColour, 0);
}

// A key during the run on the screen. Returns false when the worksheet is
// to stop at once (Esc); Alt-X leaves the program.
bool HandleRunKey(bool& step_mode) {
  const uint8_t code = ReadKeyCodeOrMouse(ViewMouseKeys());
  uint8_t second = 0;
  if (code == 0 && KeyPressed()) second = ReadKeyCode();
  if (code == 0 && second == kScanAltX) {
    AltXPressed = true;
    LeaveProgram();
  }
  switch (UpCase(static_cast<char>(code))) {
    case ' ':
      step_mode = true;
      break;
    case kKeyEsc:
      EscPressed = true;
      return false;
    case kKeyEnter:
      step_mode = false;
      break;
    default:
      Beep();
      break;
  }
  return true;
}

}  // namespace

double TimeLineRowY(int step) {
  return kChartTop - step / 72.0;
}

TimeLinePlace PlaceOnTimeLine(bool solar, double longitude, double latitude, int step) {
  TimeLinePlace place;
  const double degrees = longitude * kDegreesPerRadian;
  place.xi = ToHalfTurn(solar ? 360.0 - degrees : 270.0 - degrees);
  // The Mercator ordinate, as the star catalogs place their stars.
  const double beta = std::fabs(latitude);
  place.eta = kDegreesPerRadian * std::log(std::tan(kPi / 4.0 + beta / 2.0));
  if (latitude < 0.0) place.eta = -place.eta;
  place.track = {place.xi / 36.0, TimeLineRowY(step) / kTrackMag};
  place.band = {kBandScale * place.xi / 36.0 + kTrackOffsetX,
                kBandScale * place.eta / 36.0 + kEclipticY};
  return place;
}

double TrackPageX(WorldPoint track) {
  return track.x * kTrackMag + kTrackOffsetX;
}

SunGuides SunGuidesAt(double sun_xi, int step) {
  const double y = TimeLineRowY(step) / kTrackMag;
  return {{GuideX(sun_xi + 180.0), y}, {GuideX(sun_xi + 270.0), y}, {GuideX(sun_xi + 90.0), y}};
}

void PlotTrackSegment(WorldPoint from, WorldPoint to, int16_t colour, int16_t width_code) {
  PlotLineWrapped(from, to, colour, kTrackMag, kTrackOffsetX, 0.0, width_code);
}

std::string TimeLineDateText(int16_t month, int16_t day) {
  std::string text = month >= 1 && month <= 12 ? std::string(MonthAbbrev[month]) : "";
  const std::string day_text = std::to_string(day);
  if (day_text.size() < 3) text.append(3 - day_text.size(), ' ');
  return text + day_text + ":";
}

int NameLabelStep(int body) {
  if (body < kEarth) return 28 + 16 * body;
  if (body > kEarth) return 12 + 16 * body;
  return -1;
}

void TimeLineWorksheet(bool solar) {
  const bool screen = OnScreen();
  PlotScale = 1.0;
  WrapSpan = 5.0;
  if (screen) PlotScale = (MaxY / YScale) / 11.0;
  // The frame lines are heavy on the laser printer.
  const int16_t frame_width = OutputDevice == kLaserPrinter ? 1 : 0;

  NoteWorksheetStart(solar ? kSolarTimeLineView : kZodiacTimeLineView, "");
  if (!solar) DrawStarBandBox(frame_width);
  DrawChartSidesAndGrid(!solar, frame_width);
  if (solar) {
    DrawSolarHeadings();
  } else {
    DrawColumnLabels();
    DrawStarCatalog(kBandScale, kTrackOffsetX, kEclipticY, false);
  }

  IntervalDays = kTimeLineIntervalDays;
  const JulianDay jd_start =
      DateToJulianDay(StartYear, StartMonth, StartDay) - kFirstDateStep * IntervalDays;
  JulianDay jd = jd_start;
  std::array<TimeLinePlace, kBodyCount> previous{};
  SunGuides previous_guides{};
  bool opposition_on = false;
  bool quadratures_on = false;
  bool step_mode = false;
  bool year_written = false;
  int16_t last_year = 0;

  for (int k = 0; k < kTimeLineSteps; ++k) {
    for (int body = 0; body < kBodyCount; ++body) {
      if (!Selected(BodyMask, body)) continue;
      if (solar) {
        SunRelativePosition(body, jd);
      } else {
        GeocentricSpherical(body, jd);
      }
      const TimeLinePlace place =
          PlaceOnTimeLine(solar, GeoSpherical[body].longitude, GeoSpherical[body].latitude, k);
      const bool sun = body == kSun;
      const int16_t colour = BodyColors[body];
      const int16_t marker = sun ? 3 : 2;
      const int16_t width = sun ? 4 : 1;
      const SunGuides guides = sun ? SunGuidesAt(place.xi, k) : SunGuides{};

      if (k == 0) {
        if (screen) PlotMarker(marker, colour, place.band, true);
      } else {
        // The marker moves along the star band; the track stays.
        if (screen) {
          PlotMarker(marker, colour, previous[body].band, true);
          PlotMarker(marker, colour, place.band, true);
        }
        PlotTrackSegment(previous[body].track, place.track, colour, width);
        if (sun && quadratures_on) {
          PlotTrackSegment(previous_guides.east_quadrature, guides.east_quadrature, kGridColour, 0);
          PlotTrackSegment(previous_guides.west_quadrature, guides.west_quadrature, kGridColour, 0);
        }
        if (sun && !solar && opposition_on)
          PlotTrackSegment(previous_guides.opposition, guides.opposition, colour, 1);
      }

      if (k == NameLabelStep(body)) {
        const double y = TimeLineRowY(k);
        PlotMarker(3, colour, {TrackPageX(place.track), y}, false);
        TextColourOnScreen(colour);
        PlotText('l', {kNameLabelX, y}, std::string(BodyTable[body].name));
      }

      // The guides are dashes beside the Sun's track: the opposition from
      // step 10 to 16 of every 16, the quadratures from 11 to 15.
      switch (k % kRowsPerDateLabel) {
        case 0:
          opposition_on = false;
          break;
        case 10:
          opposition_on = true;
          break;
        case 11:
          quadratures_on = true;
          break;
        case 15:
          quadratures_on = false;
          break;
        default:
          break;
      }
      previous[body] = place;
      NoteWorksheetDot(body, jd);
      if (sun) previous_guides = guides;
    }

    if (k % kRowsPerDateLabel == kFirstDateStep) {
      TextColourOnScreen(LabelColour());
      int16_t year = 0;
      int16_t month = 0;
      int16_t day = 0;
      JulianDayToDate(jd, year, month, day);
      const double y = TimeLineRowY(k);
      PlotText('r', {kDateLabelX, y}, TimeLineDateText(month, day));
      if ((!year_written || year != last_year) &&
          (k == kFirstDateStep || k >= kFirstLaterYearStep)) {
        PlotText('l', {kYearLabelX, y}, std::to_string(year));
        last_year = year;
        year_written = true;
      }
    }

    // Polled at every step, so that a key pressed during the run is seen.
    if (screen && (KeyPressedOrMouse(ViewMouseKeys()) || step_mode)) {
      if (!HandleRunKey(step_mode)) return;
    }
    jd += IntervalDays;
  }

  if (!solar) DrawEcliptic(frame_width);
  if (!screen) {
    Beep();
    return;
  }
  TextColourOnScreen(LabelColour());
  PlotText('c', kPromptPlace, "Send to Printer? (Y/N)");
  ReadPrinterAnswer();
}

}  // namespace kos
