#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "support/test_machine.h"
#include "views/orbit_worksheets.h"
#include "views/pacing.h"

namespace kos {
namespace {

TEST(WorksheetDateLabelTest, YearMonthAndDayInThreeColumns) {
  EXPECT_EQ(WorksheetDateLabel(1992, 1, 5), "1992 Jan  5");
  EXPECT_EQ(WorksheetDateLabel(1992, 1, 5).size(), 11u);
  EXPECT_EQ(WorksheetDateLabel(2024, 12, 31), "2024 Dec 31");
  EXPECT_EQ(WorksheetDateLabel(-44, 3, 15), "-44 Mar 15");
  EXPECT_EQ(WorksheetDateLabel(7, 6, 1), "7 Jun  1");
  EXPECT_EQ(WorksheetDateLabel(-32768, 9, 30), "-32768 Sep 30");
}

// The title names the date the dots start from, also for a start date typed
// as month 13 or day 40 (which used to show a blank month).
TEST(WorksheetDateLabelTest, TheStartDateAsTheCalendarDate) {
  const struct {
    int16_t year, month, day;
    const char* label;
  } cases[] = {{1992, 1, 5, "1992 Jan  5"},
               {1992, 13, 5, "1993 Jan  5"},
               {1992, 1, 40, "1992 Feb  9"},
               {2000, 2, 29, "2000 Feb 29"}};
  for (const auto& c : cases) {
    StartYear = c.year;
    StartMonth = c.month;
    StartDay = c.day;
    EXPECT_EQ(StartDateLabel(), c.label) << c.year << "-" << c.month << "-" << c.day;
  }
  ResetProgramState();
}

TEST(OrbitTitleTest, ListPunctuation) {
  const std::string date = "1992 Jan  5";
  struct Case {
    bool geocentric;
    uint8_t mask;
    const char* title;
  } cases[] = {
      {false, 0b0011110,
       "Heliocentric Orbits of Mercury, Venus, Earth, and Mars Starting 1992 Jan  5"},
      {false, 0b0011111,
       "Heliocentric Orbits of Mercury, Venus, Earth, and Mars Starting 1992 Jan  5"},
      {false, 0b0010001, "Heliocentric Orbit of Mars Starting 1992 Jan  5"},
      {false, 0b0010101, "Heliocentric Orbits of Venus and Mars Starting 1992 Jan  5"},
      {false, 0b1111001,
       "Heliocentric Orbits of Earth, Mars, Jupiter, and Saturn Starting 1992 Jan  5"},
      {false, 0b0101010, "Heliocentric Orbits of Mercury, Earth, and Jupiter Starting 1992 Jan  5"},
      {true, 0b0011111,
       "Geocentric Orbits of The Sun, Mercury, Venus, and Mars Starting 1992 Jan  5"},
      {true, 0b0001111, "Geocentric Orbits of The Sun, Mercury, and Venus Starting 1992 Jan  5"},
      // The Earth is neither named nor counted as a higher body.
      {true, 0b0001101, "Geocentric Orbits of The Sun and Venus Starting 1992 Jan  5"},
      {true, 0b0011000, "Geocentric Orbit of Mars Starting 1992 Jan  5"},
      {true, 0b0001001, "Geocentric Orbit of The Sun Starting 1992 Jan  5"},
      {true, 0b1111001,
       "Geocentric Orbits of The Sun, Mars, Jupiter, and Saturn Starting 1992 Jan  5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        c.geocentric ? GeocentricOrbitTitle(c.mask, date) : HeliocentricOrbitTitle(c.mask, date),
        c.title)
        << "mask " << int{c.mask};
  }
}

// A worksheet on the screen of a test machine whose keys come from a script.
class OrbitWorksheetTest : public ::testing::Test {
 protected:
  void Start(const std::string& keys, char view) {
    ResetProgramState();
    tm_.reset();  // its destructor detaches the machine: first the old one
    tm_ = std::make_unique<kos::testing::TestMachine>(keys);
    kos::Setup.ColorMode = 'C';
    StartYear = 1992;
    StartMonth = 1;
    StartDay = 5;
    ViewNumber = view;
    const bool inner = view == 3 || view == 5;
    PlotScale = inner ? 1.5 : 0.3;
    IntervalDays = inner ? 5.0 : 30.0;
    BodyMask = inner ? 31 : 121;
    ClipX = 5.0;
    ClipY = 99.0;
    OutputDevice = 'S';
    BeginPlot();
  }
  void TearDown() override {
    ResetScreenState();
    tm_.reset();
  }
  Machine& m() { return tm_->machine(); }
  long Count(uint8_t colour) const {
    const auto& f = tm_->machine().frame;
    return std::count(f.begin(), f.end(), colour);
  }
  // Pixels a trace of n dots leaves: the first step's dot of type 2 is
  // 3 x 3, the later ones single pixels (the dots lie apart at these scales).
  static long TraceDots(long n) { return 9 + (n - 1); }

  std::unique_ptr<kos::testing::TestMachine> tm_;
};

TEST_F(OrbitWorksheetTest, HeliocentricInnerTracesEachPlanetForOneOrbit) {
  Start("{idle:60000}N", 3);
  HeliocentricOrbitWorksheet(BodyMask);
  EXPECT_EQ(SendToPrinter, 'N');
  EXPECT_EQ(Count(BodyColors[kSun]), 21);                 // the Sun, marker type 3
  EXPECT_EQ(Count(BodyColors[kMercury]), TraceDots(18));  // 88 days
  EXPECT_EQ(Count(BodyColors[kVenus]), TraceDots(45));    // 225 days
  // One year: the last of its 74 dots comes back onto the first one.
  EXPECT_EQ(Count(BodyColors[kEarth]), TraceDots(74) - 1);
  EXPECT_EQ(Count(BodyColors[kMars]), TraceDots(138));  // 687 days
}

TEST_F(OrbitWorksheetTest, TitleAndPromptOnTheScreen) {
  Start("{idle:60000}N", 3);
  HeliocentricOrbitWorksheet(BodyMask);
  const auto traced = m().frame;
  std::fill(m().frame.begin(), m().frame.end(), 0);
  SetColor(15);
  OutTextXY(16, 1, "Heliocentric Orbits of Mercury, Venus, Earth, and Mars Starting 1992 Jan  5");
  SetColor(6);
  OutTextXY(319 - 88, 447, "Send to Printer? (Y/N)");
  for (int y : {0, 1, 4, 8, 9, 446, 447, 450, 454, 455}) {
    for (int x = 0; x < kGraphWidth; ++x) {
      ASSERT_EQ(traced[y * kGraphWidth + x], m().frame[y * kGraphWidth + x]) << x << "," << y;
    }
  }
}

TEST_F(OrbitWorksheetTest, MonochromePromptIsWhite) {
  Start("{idle:60000}N", 4);
  kos::Setup.ColorMode = 'M';
  HeliocentricOrbitWorksheet(BodyMask);
  EXPECT_EQ(Count(6), 0);
  EXPECT_EQ(m().graph_colour, 15);
}

TEST_F(OrbitWorksheetTest, AKeyStopsTheTraceAndAnswersThePrompt) {
  struct Case {
    const char* keys;
    char answer;
    long beeps;
    bool alt_x = false;
  } cases[] = {
      {"Y", 'Y', 0},
      {"y", 'Y', 0},
      {"n", 'N', 0},
      {"{Esc}", 27, 0},
      {"x{F1}N", 'N', 3},          // x, then the two codes of F1, each beep
      {"x{Alt-X}", 'X', 1, true},  // Alt-X leaves the program
  };
  for (const Case& c : cases) {
    Start(c.keys, 3);
    int halt_code = -1;
    try {
      HeliocentricOrbitWorksheet(BodyMask);
    } catch (const HaltExit& e) {
      halt_code = e.code;
    }
    EXPECT_EQ(halt_code, c.alt_x ? 0 : -1) << c.keys;
    EXPECT_EQ(SendToPrinter, c.answer) << c.keys;
    EXPECT_EQ(tm_->beeps(), c.beeps) << c.keys;
    EXPECT_EQ(AltXPressed, c.alt_x) << c.keys;
    // The key comes within the first few steps: the trace stopped early.
    EXPECT_GE(Count(BodyColors[kMars]), 9) << c.keys;
    EXPECT_LT(Count(BodyColors[kMars]), 20) << c.keys;
  }
}

TEST_F(OrbitWorksheetTest, OnAPrinterTheWorksheetEndsWithABeep) {
  Start("", 5);
  OutputDevice = 'L';
  SendToPrinter = 'Y';
  GeocentricOrbitWorksheet();
  EXPECT_EQ(tm_->beeps(), 1);
  EXPECT_EQ(SendToPrinter, 'Y');
}

TEST_F(OrbitWorksheetTest, GeocentricInnerSunForOneYearPlanetsLonger) {
  Start("{idle:60000}N", 5);
  GeocentricOrbitWorksheet();
  EXPECT_EQ(SendToPrinter, 'N');
  EXPECT_EQ(Count(BodyColors[kEarth]), 9);  // the Earth, marker type 2
  // The Sun: one year, 74 dots, the first of type 3; the last comes back
  // onto the first.
  EXPECT_EQ(Count(BodyColors[kSun]), 21 + 72);
  // Mercury and Venus for one year (their loops), Mars for 1.88 years; near
  // their stations dots may fall on one another.
  EXPECT_LE(Count(BodyColors[kMercury]), TraceDots(74));
  EXPECT_GT(Count(BodyColors[kMercury]), 60);
  EXPECT_LE(Count(BodyColors[kVenus]), TraceDots(74));
  EXPECT_GT(Count(BodyColors[kVenus]), 60);
  EXPECT_LE(Count(BodyColors[kMars]), TraceDots(138));
  EXPECT_GT(Count(BodyColors[kMars]), 110);
}

TEST_F(OrbitWorksheetTest, GeocentricOuterRunsSaturnsPeriod) {
  Start("{idle:600000}N", 6);
  BodyMask = (1 << kEarth) | (1 << kMars);
  const int64_t start_ms = tm_->frontend().clock_ms();
  TraceGeocentricOrbits(BodyMask, ViewNumber);
  // 30-day steps over 29.46 years: 359 steps, each with one keyboard poll.
  const int64_t polls = tm_->frontend().clock_ms() - start_ms;
  EXPECT_GE(polls, 359);
  EXPECT_LT(polls, 380);
  // 13 dots in the first year, the last on the first one's disc.
  EXPECT_EQ(Count(BodyColors[kSun]), 21 + 11);
  EXPECT_LE(Count(BodyColors[kMars]), TraceDots(23));
  EXPECT_GT(Count(BodyColors[kMars]), 15);
}

TEST_F(OrbitWorksheetTest, PanelModesAndNoPlanet) {
  Start("", 3);
  TraceHeliocentricOrbits(BodyMask, kInnerPanelTrace);
  EXPECT_EQ(Count(BodyColors[kSun]), 21);
  EXPECT_EQ(Count(BodyColors[kMercury]), 0);
  std::fill(m().frame.begin(), m().frame.end(), 0);
  TraceGeocentricOrbits(BodyMask, kOuterPanelTrace);
  EXPECT_EQ(std::count(m().frame.begin(), m().frame.end(), 0), kGraphWidth * kGraphHeight);
  // Only the Sun selected: the Sun is marked and nothing is traced.
  const int64_t start_ms = tm_->frontend().clock_ms();
  TraceHeliocentricOrbits(1 << kSun, kHeliocentricInnerView);
  EXPECT_EQ(Count(BodyColors[kSun]), 21);
  EXPECT_EQ(std::count(m().frame.begin(), m().frame.end(), 0), kGraphWidth * kGraphHeight - 21);
  EXPECT_EQ(tm_->frontend().clock_ms(), start_ms);
}

TEST_F(OrbitWorksheetTest, ScreenAndPrinterRunsTraceTheSameDots) {
  // A trace starts again from the start date each time.
  Start("{idle:60000}", 3);
  TraceHeliocentricOrbits(BodyMask, kHeliocentricInnerView);
  const auto first = m().frame;
  std::fill(m().frame.begin(), m().frame.end(), 0);
  TraceHeliocentricOrbits(BodyMask, kHeliocentricInnerView);
  EXPECT_EQ(m().frame, first);
}

// A negative or huge interval walks the dates out of the elements' range
// (eccentricities of 1 and more): the trace still answers a key at every
// step, on both worksheets.
TEST_F(OrbitWorksheetTest, FarDatesStillAnswerAKey) {
  for (double interval : {-1e20, -99999.0, 1e20, -1e300}) {
    for (char view : {3, 5}) {
      Start("{idle:5000}N", view);
      IntervalDays = interval;
      if (view == 3) {
        HeliocentricOrbitWorksheet(BodyMask);
      } else {
        GeocentricOrbitWorksheet();
      }
      EXPECT_EQ(SendToPrinter, 'N') << interval << " view " << int{view};
    }
  }
}

}  // namespace
}  // namespace kos
