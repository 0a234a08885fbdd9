// The time-line worksheets: the places of the bodies on the page, the wrap
// of a track across the chart's edge, the margins (date rows, years, body
// names, the prompt), the Sun's guides, the keys of the run, the printer
// run, and pictures of both charts from the headless program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/test_machine.h"
#include "views/star_catalog.h"
#include "views/time_line.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;

// The Mercator ordinate of a latitude in degrees, written another way:
// asinh(tan beta) = ln(tan(pi/4 + beta/2)).
double Mercator(double beta_deg) {
  return std::asinh(std::tan(beta_deg * kRad)) / kRad;
}

TEST(TimeLinePlaceTest, WorkedPlaces) {
  struct Case {
    const char* what;
    bool solar;
    double longitude_deg, latitude_deg;
    double page_x;  // of the track
    double xi;
  } cases[] = {
      {"zodiac: longitude 270 on the centre line", false, 270, 0, 0.25, 0},
      {"zodiac: longitude 90 at the right edge", false, 90, 0, 3.25, 180},
      {"zodiac: 91 degrees just inside the right edge", false, 91, 0, 3.25 - 1.0 / 60, 179},
      {"zodiac: 89 degrees just inside the left edge", false, 89, 2, -2.75 + 1.0 / 60, -179},
      {"zodiac: longitude 0 between Psc and Aqr", false, 0, -3, -1.25, -90},
      {"zodiac: 60 degrees, the first column's right side", false, 60, 0, -2.25, -150},
      {"solar: the Sun on the centre line", true, 0, 0, 0.25, 0},
      {"solar: 90 degrees east, the evening sky", true, 90, 1, -1.25, -90},
      {"solar: 90 degrees west, the morning sky", true, 270, -1, 1.75, 90},
      {"solar: opposite the Sun at the right edge", true, 180, 0, 3.25, 180},
  };
  for (const Case& c : cases) {
    for (int step : {0, 4, 599}) {
      const TimeLinePlace p =
          PlaceOnTimeLine(c.solar, c.longitude_deg * kRad, c.latitude_deg * kRad, step);
      EXPECT_NEAR(p.xi, c.xi, 1e-9) << c.what;
      EXPECT_NEAR(TrackPageX(p.track), c.page_x, 1e-9) << c.what;
      // Drawn at magnification 0.6, the track point lands on its row.
      EXPECT_NEAR(p.track.y * 0.6, 109.0 / 30.0 - step / 72.0, 1e-12) << c.what;
      EXPECT_NEAR(p.band.x, c.page_x, 1e-9) << c.what;
      EXPECT_NEAR(p.band.y, 4.4 + 0.6 * Mercator(c.latitude_deg) / 36.0, 1e-9) << c.what;
    }
  }
  EXPECT_DOUBLE_EQ(TimeLineRowY(0), 109.0 / 30.0);
  EXPECT_NEAR(TimeLineRowY(4), 3.5777777778, 1e-9);
  EXPECT_NEAR(TimeLineRowY(599), 109.0 / 30.0 - 599.0 / 72.0, 1e-12);
  // A high latitude stands far up in the band (the Mercator ordinate).
  EXPECT_NEAR(PlaceOnTimeLine(false, 0.0, 30.0 * kRad, 0).eta, 31.4729, 1e-4);
  EXPECT_NEAR(PlaceOnTimeLine(false, 0.0, -30.0 * kRad, 0).eta, -31.4729, 1e-4);
}

TEST(TimeLinePlaceTest, SunGuides) {
  struct Case {
    double sun_xi;
    double opposition_x, east_x, west_x;  // page x
  } cases[] = {
      // The solar chart: the Sun in the middle, the quadratures at -1.25
      // and 1.75, the opposition on the left edge.
      {0, -2.75, -1.25, 1.75},
      {-15, 165.0 / 60 + 0.25, -105.0 / 60 + 0.25, 75.0 / 60 + 0.25},
      {180, 0.25, 1.75, -1.25},
      {90, -1.25, 0.25, -2.75},
  };
  for (const Case& c : cases) {
    const SunGuides g = SunGuidesAt(c.sun_xi, 20);
    EXPECT_NEAR(TrackPageX(g.opposition), c.opposition_x, 1e-9) << c.sun_xi;
    EXPECT_NEAR(TrackPageX(g.east_quadrature), c.east_x, 1e-9) << c.sun_xi;
    EXPECT_NEAR(TrackPageX(g.west_quadrature), c.west_x, 1e-9) << c.sun_xi;
    for (const WorldPoint& p : {g.opposition, g.east_quadrature, g.west_quadrature}) {
      EXPECT_GE(p.x, -5.0);
      EXPECT_LT(p.x, 5.0);
      EXPECT_DOUBLE_EQ(p.y, TimeLineRowY(20) / 0.6);
    }
  }
}

// A worksheet on the screen of a test machine whose keys come from a
// script, in a folder holding the star catalogs.
class TimeLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    dir_ = kos::testing::MakeWorkDir();
    ASSERT_FALSE(dir_.empty());
    fs::current_path(dir_);
  }
  void TearDown() override {
    ResetScreenState();
    tm_.reset();
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }
  void Start(const std::string& keys, char colour_mode = 'C', int16_t year = 1992,
             int16_t month = 1, int16_t day = 5) {
    ResetProgramState();
    tm_.reset();  // its destructor detaches the machine: first the old one
    tm_ = std::make_unique<kos::testing::TestMachine>(keys);
    kos::Setup.ColorMode = colour_mode;
    SetBodyColors();
    StartYear = year;
    StartMonth = month;
    StartDay = day;
    BodyMask = 119;  // the Sun and the five planets, as the menu sets it
    IntervalDays = 5.0;
    ClipX = 5.0;
    ClipY = 99.0;
    OutputDevice = 'S';
    BeginPlot();
  }
  // Runs the worksheet. Returns kReturned when it returned, else the code
  // the program ended with: 3 when it waited for a key after the script was
  // used up, 0 when it left the program (Alt-X).
  static constexpr int kReturned = -1;
  static int Run(bool solar) {
    try {
      TimeLineWorksheet(solar);
    } catch (const HaltExit& e) {
      return e.code;
    }
    return kReturned;
  }
  Machine& m() { return tm_->machine(); }
  uint8_t At(int x, int y) const { return tm_->machine().frame[y * kGraphWidth + x]; }

  // The pixel row of a page y on the screen.
  static int PixelRow(double y) {
    return 239 - static_cast<int>(std::nearbyint(y * YScale * PlotScale));
  }
  static int PixelColumn(double x) {
    return 319 + static_cast<int>(std::nearbyint(x * XScale * PlotScale));
  }
  // Whether any pixel of the 8 rows of a text written at page y is lit in
  // columns x1..x2.
  bool TextRowLit(double y, int x1, int x2) const {
    const int top = PixelRow(y);
    for (int row = top; row < top + 8; ++row)
      for (int x = x1; x <= x2; ++x)
        if (At(x, row) != 0) return true;
    return false;
  }
  int DateRowsLit() const {
    int n = 0;
    for (int k = 4; k < 600; k += 16) n += TextRowLit(TimeLineRowY(k), 0, 196) ? 1 : 0;
    return n;
  }

  fs::path old_cwd_;
  std::string dir_;
  std::unique_ptr<kos::testing::TestMachine> tm_;
};

TEST_F(TimeLineTest, ATrackCrossingTheEdgeContinuesFromTheOtherEdge) {
  struct Case {
    const char* what;
    double from_deg, to_deg;
    bool right_piece, left_piece;
  } cases[] = {
      {"91 to 89 degrees: out at the right edge, in at the left", 91, 89, true, true},
      {"89 to 91 degrees: back the other way", 89, 91, true, true},
      {"100 to 95 degrees: inside, near the right edge", 100, 95, true, false},
      {"85 to 80 degrees: inside, near the left edge", 85, 80, false, true},
  };
  for (const Case& c : cases) {
    Start("");
    PlotScale = (MaxY / YScale) / 11.0;
    WrapSpan = 5.0;
    const TimeLinePlace from = PlaceOnTimeLine(false, c.from_deg * kRad, 0.0, 100);
    const TimeLinePlace to = PlaceOnTimeLine(false, c.to_deg * kRad, 0.0, 108);
    PlotTrackSegment(from.track, to.track, 4, 1);
    int left = 0, right = 0, elsewhere = 0;
    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x) {
        if (At(x, y) == 0) continue;
        EXPECT_EQ(At(x, y), 4);
        EXPECT_GE(y, PixelRow(TimeLineRowY(100))) << c.what;
        EXPECT_LE(y, PixelRow(TimeLineRowY(108))) << c.what;
        if (x >= 195 && x <= 208) {
          ++left;
        } else if (x >= 450 && x <= 465) {
          ++right;
        } else {
          ++elsewhere;
        }
      }
    EXPECT_EQ(right > 0, c.right_piece) << c.what;
    EXPECT_EQ(left > 0, c.left_piece) << c.what;
    EXPECT_EQ(elsewhere, 0) << c.what;
  }
}

// The margins of a finished chart against the same texts written by hand:
// the 38 date rows on the left, the years and the body names on the right,
// the prompt at the bottom; nothing else is drawn there.
TEST_F(TimeLineTest, Margins) {
  struct Label {
    int step;
    std::string text;
  };
  struct Case {
    const char* what;
    char colour_mode;
    int16_t year, month, day;
    bool solar;
    std::vector<Label> years;
  } cases[] = {
      {"1992: the next year on the last row", 'C', 1992, 1, 5, false, {{4, "1992"}, {596, "1993"}}},
      // 1992 begins at the fourth row, but the names fill the margin until
      // step 108: the year waits for step 132.
      {"a year change held back", 'C', 1991, 12, 5, true, {{4, "1991"}, {132, "1992"}}},
      {"monochrome: everything white", 'M', 1991, 12, 25, false, {{4, "1991"}, {132, "1992"}}},
  };
  for (const Case& c : cases) {
    Start("{idle:600000}N", c.colour_mode, c.year, c.month, c.day);
    ASSERT_EQ(Run(c.solar), kReturned) << c.what;
    EXPECT_EQ(SendToPrinter, 'N');
    const std::vector<uint8_t> drawn(m().frame.begin(), m().frame.end());

    std::fill(m().frame.begin(), m().frame.end(), 0);
    const bool mono = c.colour_mode == 'M';
    SetColor(mono ? 15 : 6);
    const JulianDay start = DateToJulianDay(c.year, c.month, c.day);
    for (int i = 0; i < 38; ++i) {
      int16_t y = 0, mo = 0, d = 0;
      JulianDayToDate(start + 10.0 * i, y, mo, d);
      const std::string text =
          std::string(MonthAbbrev[mo]) + (d < 10 ? "  " : " ") + std::to_string(d) + ":";
      OutTextXY(PixelColumn(-2.85) - 8 * static_cast<int>(text.size()),
                PixelRow(TimeLineRowY(4 + 16 * i)), text);
    }
    for (const Label& l : c.years)
      OutTextXY(PixelColumn(3.35), PixelRow(TimeLineRowY(l.step)), l.text);
    const struct {
      int body, step;
    } names[] = {{kSun, 28},  {kMercury, 44}, {kVenus, 60},
                 {kMars, 76}, {kJupiter, 92}, {kSaturn, 108}};
    for (const auto& n : names) {
      SetColor(BodyColors[n.body]);
      OutTextXY(PixelColumn(3.3), PixelRow(TimeLineRowY(n.step)),
                std::string(BodyTable[n.body].name));
    }
    SetColor(mono ? 15 : 6);
    OutTextXY(PixelColumn(0.2541666) - 88, PixelRow(-4.8), "Send to Printer? (Y/N)");

    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x) {
        // Above row 75 the solar chart's heading reaches into the margins.
        const bool margin = ((x <= 196 || x >= 463) && y >= 75) || y >= 445;
        if (!margin) continue;
        ASSERT_EQ(int{drawn[y * kGraphWidth + x]}, int{m().frame[y * kGraphWidth + x]})
            << c.what << " at " << x << "," << y;
      }
  }
}

// The quadrature guides of the solar chart are dashes at x -1.25 and 1.75:
// the segment from step k - 1 to step k is drawn when (k - 1) mod 16 is 11
// to 14. The opposition guide, on the left edge, is not drawn.
TEST_F(TimeLineTest, SolarGuideDashes) {
  Start("{idle:600000}N");
  ASSERT_EQ(Run(true), kReturned);
  std::vector<bool> grid_row(kGraphHeight, false), dash_row(kGraphHeight, false);
  for (int i = 0; i < 38; ++i) grid_row[PixelRow(1283.0 / 360.0 - i * 2.0 / 9.0)] = true;
  for (int k = 1; k < 600; ++k) {
    if ((k - 1) % 16 < 11 || (k - 1) % 16 > 14) continue;
    for (int y = PixelRow(TimeLineRowY(k - 1)); y <= PixelRow(TimeLineRowY(k)); ++y)
      dash_row[y] = true;
  }
  const int top = PixelRow(109.0 / 30.0);
  const int bottom = PixelRow(-4.7);
  for (double x : {-1.25, 1.75}) {
    const int px = PixelColumn(x);
    int dashes = 0;
    for (int y = top; y <= bottom; ++y) {
      if (dash_row[y]) {
        EXPECT_NE(At(px, y), 0) << "a dash at " << px << "," << y;
        if (!dash_row[y - 1]) ++dashes;
      } else if (!grid_row[y]) {
        EXPECT_NE(At(px, y), 7) << "a gap at " << px << "," << y;
      }
    }
    EXPECT_EQ(dashes, 37);
  }
  // The Sun's track is the line at x 0.25 from the first row to the last
  // (where a planet passes the Sun its track is drawn over it).
  int sun_rows = 0, rows = 0;
  for (int y = PixelRow(TimeLineRowY(0)); y <= PixelRow(TimeLineRowY(599)); ++y, ++rows) {
    EXPECT_NE(At(PixelColumn(0.25), y), 0) << y;
    sun_rows += At(PixelColumn(0.25), y) == BodyColors[kSun];
  }
  EXPECT_GT(sun_rows, rows - 30);
  for (int y = top; y <= bottom; ++y) EXPECT_NE(At(PixelColumn(-2.75), y), BodyColors[kSun]) << y;
}

// In the zodiac chart the opposition guide is a dash in the Sun's colour
// from step 10 to step 16 of every 16: every pixel of that colour away from
// the Sun's own track lies on such a dash.
TEST_F(TimeLineTest, ZodiacOppositionDashes) {
  Start("{idle:600000}N");
  ASSERT_EQ(Run(false), kReturned);
  std::vector<bool> dash_row(kGraphHeight, false);
  for (int k = 1; k < 600; ++k) {
    if ((k - 1) % 16 < 10) continue;
    for (int y = PixelRow(TimeLineRowY(k - 1)); y <= PixelRow(TimeLineRowY(k)); ++y)
      dash_row[y] = true;
  }
  // The Sun's track: its page x at each pixel row.
  std::vector<double> sun_x(kGraphHeight, 1e9);
  const JulianDay start = DateToJulianDay(1992, 1, 5) - 2.5;
  for (int k = 0; k < 600; ++k) {
    GeocentricSpherical(kSun, start + 0.625 * k);
    const TimeLinePlace p =
        PlaceOnTimeLine(false, GeoSpherical[kSun].longitude, GeoSpherical[kSun].latitude, k);
    sun_x[PixelRow(TimeLineRowY(k))] = TrackPageX(p.track);
  }
  long on_dashes = 0;
  for (int y = PixelRow(109.0 / 30.0); y <= PixelRow(-4.7); ++y) {
    const int sun_px = PixelColumn(sun_x[y]);
    for (int x = PixelColumn(-2.75) + 1; x < PixelColumn(3.25833333); ++x) {
      if (At(x, y) != BodyColors[kSun] || std::abs(x - sun_px) <= 4) continue;
      // The name label's marker stands on the Sun's track at step 28.
      EXPECT_TRUE(dash_row[y]) << x << "," << y;
      ++on_dashes;
    }
  }
  EXPECT_GT(on_dashes, 37 * 3);
}

// Esc during the run leaves the chart at once, Alt-X the program: no more
// rows, no ecliptic line, no prompt.
TEST_F(TimeLineTest, EscAndAltXLeaveAtOnce) {
  struct Case {
    const char* keys;
    int outcome;
    bool esc, alt_x;
  } cases[] = {
      {"{idle:100}{Esc}", kReturned, true, false},
      {"{idle:100}{Alt-X}", 0, false, true},
  };
  for (const Case& c : cases) {
    Start(c.keys);
    ASSERT_EQ(Run(false), c.outcome) << c.keys;
    EXPECT_EQ(EscPressed, c.esc) << c.keys;
    EXPECT_EQ(AltXPressed, c.alt_x) << c.keys;
    EXPECT_EQ(SendToPrinter, 0) << c.keys;
    EXPECT_EQ(tm_->beeps(), 0) << c.keys;
    // The key came at about step 100: the rows of steps 4 to 100 are
    // written, none after step 132.
    for (int k = 4; k <= 100; k += 16) EXPECT_TRUE(TextRowLit(TimeLineRowY(k), 0, 196)) << k;
    for (int k = 132; k < 600; k += 16) EXPECT_FALSE(TextRowLit(TimeLineRowY(k), 0, 196)) << k;
    for (int y = 445; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x) ASSERT_EQ(At(x, y), 0) << c.keys;
    // The ecliptic across the band is the last item of a finished chart.
    const int ecliptic = PixelRow(4.4);
    int grey = 0;
    for (int x = PixelColumn(-2.75); x <= PixelColumn(3.25833333); ++x)
      grey += At(x, ecliptic) == 7;
    EXPECT_LT(grey, 200) << c.keys;
  }
  // A full run draws it.
  Start("{idle:600000}N");
  ASSERT_EQ(Run(false), kReturned);
  const int ecliptic = PixelRow(4.4);
  for (int x = PixelColumn(-2.75); x <= PixelColumn(3.25833333); ++x)
    ASSERT_EQ(At(x, ecliptic), 7) << x;
}

// Space makes the chart wait for a key after every step; each key, which
// beeps, lets it draw one more row; Enter lets it run on.
TEST_F(TimeLineTest, SpaceStepsOneRowPerKey) {
  struct Case {
    int keys_after_space;
    int date_rows;
  } cases[] = {
      // A poll sees the script's first key 5 ms after the start, at step
      // 4; key n is then read at step 4 + n, and the script runs out at
      // the read of step 5 + n, after that step's row is written.
      {14, 1},  // the read of step 19 waits: the row of step 4 only
      {15, 2},  // the read of step 20 waits after the row of step 20
      {30, 2},
      {31, 3},
  };
  for (const Case& c : cases) {
    Start(" " + std::string(static_cast<size_t>(c.keys_after_space), 'a'));
    EXPECT_EQ(Run(false), 3) << c.keys_after_space;
    EXPECT_EQ(tm_->beeps(), c.keys_after_space);
    EXPECT_EQ(DateRowsLit(), c.date_rows) << c.keys_after_space;
  }
  Start(" abc{Enter}{idle:600000}N");
  ASSERT_EQ(Run(true), kReturned);
  EXPECT_EQ(tm_->beeps(), 3);
  EXPECT_EQ(DateRowsLit(), 38);
  EXPECT_EQ(SendToPrinter, 'N');
}

TEST_F(TimeLineTest, PromptAnswers) {
  struct Case {
    const char* keys;
    char answer;
    long beeps;
    bool alt_x;
  } cases[] = {
      {"y", 'Y', 0, false},       {"n", 'N', 0, false}, {"{Esc}", 27, 0, false},
      {"q{F1}Y", 'Y', 3, false},   // q, then the two codes of F1, each beeps
      {"q{Alt-X}", 'Q', 1, true},  // Alt-X leaves the program
  };
  for (const Case& c : cases) {
    Start(std::string("{idle:600000}") + c.keys);
    ASSERT_EQ(Run(true), c.alt_x ? 0 : kReturned) << c.keys;
    EXPECT_EQ(SendToPrinter, c.answer) << c.keys;
    EXPECT_EQ(tm_->beeps(), c.beeps) << c.keys;
    EXPECT_EQ(AltXPressed, c.alt_x) << c.keys;
    EXPECT_EQ(DateRowsLit(), 38) << c.keys;
    EXPECT_DOUBLE_EQ(IntervalDays, 0.625);
    EXPECT_DOUBLE_EQ(WrapSpan, 5.0);
    EXPECT_DOUBLE_EQ(PlotScale, (479.0 / 63.8) / 11.0);
  }
}

// The first and the last start dates the program accepts: the chart begins
// 2.5 days before the first and runs a year past the last.
TEST_F(TimeLineTest, TheEndsOfTheDateRange) {
  struct Case {
    int16_t year, month, day;
    bool solar;
  } cases[] = {
      {-4712, 1, 2, false},
      {-4712, 1, 2, true},
      {32767, 12, 29, false},
      {32767, 12, 29, true},
  };
  for (const Case& c : cases) {
    Start("{idle:600000}N", 'C', c.year, c.month, c.day);
    ASSERT_GE(DateToJulianDay(c.year, c.month, c.day), 0.0);
    ASSERT_LT(DateToJulianDay(c.year, c.month, c.day), 13689323.5);
    ASSERT_EQ(Run(c.solar), kReturned) << c.year;
    EXPECT_EQ(SendToPrinter, 'N');
    EXPECT_EQ(DateRowsLit(), 38) << c.year;
  }
}

// On a printer the chart reads no key (a read would find the script used
// up) and ends with a beep.
TEST_F(TimeLineTest, OnEveryPrinterTheChartEndsWithABeep) {
  for (char device : {'L', 'N', 'T'}) {
    for (bool solar : {false, true}) {
      Start("");
      RestoreCrtMode();
      OutputDevice = device;
      SendToPrinter = 'Y';
      BeginPlot();
      ASSERT_EQ(Run(solar), kReturned) << device;
      EndPlot();
      EXPECT_EQ(tm_->beeps(), 1) << device;
      EXPECT_EQ(SendToPrinter, 'Y') << device;
      EXPECT_DOUBLE_EQ(PlotScale, 1.0) << device;
      EXPECT_DOUBLE_EQ(WrapSpan, 5.0) << device;
      EXPECT_DOUBLE_EQ(IntervalDays, 0.625) << device;
    }
  }
}

// ---------------------------------------------------------------- headless

class TimeLineRun : public kos::testing::HeadlessRunTest {};

// Main menu -> "Worksheets" -> the time line, options confirmed as offered.
std::string ToTimeLine(bool solar) {
  return std::string("x{Down}{Down}{Down}{Enter}") + (solar ? "{Down}" : "") +
         "{Enter}{Enter}{Enter}{Enter}Y";
}

TEST_F(TimeLineRun, BothChartsOnTheScreen) {
  for (bool solar : {false, true}) {
    const std::string name = solar ? "solar" : "zodiac";
    fs::remove_all(dir_ + "/snap");
    kos::testing::RunResult r = kos::testing::RunHeadless(
        ToTimeLine(solar) + "{idle:600000}{snap:" + name + "}N{snap:back}", dir_);
    EXPECT_EQ(r.status, 3) << r.std_err;
    EXPECT_GOLDEN("timeline/" + name + ".png", Snap(name + ".png"));
    EXPECT_EQ(Row("back", 6).substr(35, 10), "Worksheets") << name;
  }
}

TEST_F(TimeLineRun, YesPrintsAndEscLeavesWithoutThePrompt) {
  kos::testing::RunResult r =
      kos::testing::RunHeadless(ToTimeLine(false) + "{idle:600000}Y{snap:ready} {snap:back}", dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(Row("ready", 8).substr(23, 34), "Type any key when Printer is Ready");
  EXPECT_EQ(Row("back", 6).substr(35, 10), "Worksheets");

  // Esc during the run: straight back to the worksheets menu.
  r = kos::testing::RunHeadless(ToTimeLine(true) + "{idle:200}{Esc}{snap:back}", dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(Row("back", 6).substr(35, 10), "Worksheets");
  // Alt-X during the run: the program ends.
  r = kos::testing::RunHeadless(ToTimeLine(false) + "{idle:200}{Alt-X}", dir_);
  EXPECT_EQ(r.status, 0) << r.std_err;
}

}  // namespace
}  // namespace kos
