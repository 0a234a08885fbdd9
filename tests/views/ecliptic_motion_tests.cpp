// "Motion Along the Ecliptic": the band points, the page it sets up, the
// markers and trails of a frame, the date readout, and the keys of the
// frame loop, on a test machine whose keys come from a script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "astro/calendar.h"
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
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/test_machine.h"
#include "views/ecliptic_motion.h"
#include "views/pacing.h"
#include "views/star_catalog.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

constexpr double kRad = std::numbers::pi / 180.0;

TEST(EclipticBandPointTest, WorkedCases) {
  // Mercator ordinates: latitude 30 degrees gives (180/pi) ln(tan 60) =
  // 31.4729 degrees, latitude 60 gives 75.4561.
  constexpr double kM30 = 31.472923730945;
  constexpr double kM60 = 75.456129290217;
  struct Case {
    const char* what;
    double lambda_deg, beta_deg, sun_deg, exaggeration;
    double star_x, star_y, sun_x, sun_y;
  } cases[] = {
      {"longitude 270 at the centre", 270, 0, 270, 1.0, 0.0, 0.0, 0.0, 2.0},
      {"longitude grows to the left", 300, 0, 270, 1.0, -30 / 36.0, 0.0, -30 / 36.0, 2.0},
      {"longitude 0: a quarter turn left", 0, 0, 0, 1.0, -2.5, 0.0, 0.0, 2.0},
      {"longitude 90: the right edge", 90, 0, 90, 1.0, 5.0, 0.0, 0.0, 2.0},
      {"just past 90: just inside the right edge", 90.9, 0, 90.9, 1.0, 179.1 / 36, 0.0, 0.0, 2.0},
      {"just short of 90: at the left edge", 89.1, 0, 89.1, 1.0, -179.1 / 36, 0.0, 0.0, 2.0},
      {"latitude +30", 270, 30, 270, 1.0, 0.0, kM30 / 36, 0.0, 2 + kM30 / 36},
      {"latitude -60", 270, -60, 270, 1.0, 0.0, -kM60 / 36, 0.0, 2 - kM60 / 36},
      {"exaggeration 1.5 stretches the star band only", 270, 30, 270, 1.5, 0.0, 1.5 * kM30 / 36,
       0.0, 2 + kM30 / 36},
      {"20 degrees east of the Sun across 0: evening, left", 10, 0, 350, 1.0, -100 / 36.0, 0.0,
       -20 / 36.0, 2.0},
      {"20 degrees west of the Sun across 0: morning, right", 350, 0, 10, 1.0, -80 / 36.0, 0.0,
       20 / 36.0, 2.0},
      {"opposite the Sun, west by 180: the right edge", 0, 0, 180, 1.0, -2.5, 0.0, 5.0, 2.0},
      {"opposite the Sun, east by 180: the left edge", 180, 0, 0, 1.0, 90 / 36.0, 0.0, -5.0, 2.0},
  };
  for (const Case& c : cases) {
    VerticalExaggeration = c.exaggeration;
    const WorldPoint star = StarBandPoint(c.lambda_deg * kRad, c.beta_deg * kRad);
    const WorldPoint sun = SunBandPoint(c.lambda_deg * kRad, c.beta_deg * kRad, c.sun_deg * kRad);
    EXPECT_NEAR(star.x, c.star_x, 1e-9) << c.what;
    EXPECT_NEAR(star.y, c.star_y, 1e-9) << c.what;
    EXPECT_NEAR(sun.x, c.sun_x, 1e-9) << c.what;
    EXPECT_NEAR(sun.y, c.sun_y, 1e-9) << c.what;
  }
  ResetRunSettings();
}

TEST(EclipticBandPointTest, JulianDayText) {
  EXPECT_EQ(JulianDayText(2448626.5), "JD= 2448626.5");
  EXPECT_EQ(JulianDayText(13689323.5), "JD=13689323.5");
  EXPECT_EQ(JulianDayText(0.0), "JD=       0.0");
  EXPECT_EQ(JulianDayText(2448626.25), "JD= 2448626.2");  // halves to even
}

// The animation on the screen of a test machine, in a fresh folder whose
// star file is empty and whose line file holds one short segment, so that
// the page shows little beyond what the animation draws itself.
class EclipticMotionTest : public ::testing::Test {
 protected:
  using Frame = Framebuffer;

  struct Options {
    uint8_t mask = 119;  // Sun, Mercury, Venus, Mars, Jupiter, Saturn
    double exaggeration = 1.0;
    double interval_days = 1.0;
    int16_t year = 1992, month = 1, day = 5;
    char colour_mode = 'C';
  };

  void Start(const std::string& keys, const Options& o) {
    ResetProgramState();
    tm_.reset();  // its destructor detaches the machine: first the old one
    tm_ = std::make_unique<kos::testing::TestMachine>(keys);
    if (dir_.empty()) {
      old_cwd_ = fs::current_path();
      dir_ = kos::testing::MakeWorkDir(false);
      kos::testing::WriteFile(dir_ + "/kostars.txt", "");
      kos::testing::WriteFile(dir_ + "/kolines.txt", "0 0.5 0.01 0.5\n");
      fs::current_path(dir_);
    }
    kos::Setup.ColorMode = o.colour_mode;
    SetBodyColors();
    StartYear = o.year;
    StartMonth = o.month;
    StartDay = o.day;
    MinJD = kMinJD;
    MaxJD = kMaxJD;
    IntervalDays = o.interval_days;
    BodyMask = o.mask;
    VerticalExaggeration = o.exaggeration;
    ClipX = 5.0;
    ClipY = 1.0;
    OutputDevice = 'S';
    BeginPlot();
  }
  void TearDown() override {
    ResetProgramState();
    tm_.reset();
    if (!dir_.empty()) {
      fs::current_path(old_cwd_);
      fs::remove_all(dir_);
    }
  }

  // How a run of the animation ends.
  enum class End { kReturned, kScriptUsedUp, kProgramLeft };
  static End Run() {
    try {
      RunEclipticMotion();
    } catch (const HaltExit& e) {
      return e.code == 3 ? End::kScriptUsedUp : e.code == 0 ? End::kProgramLeft : End::kReturned;
    }
    return End::kReturned;
  }

  Machine& m() { return tm_->machine(); }
  Frame frame() const { return tm_->machine().frame; }
  int At(int x, int y) const { return tm_->machine().frame[y * kGraphWidth + x]; }
  int CountIn(int colour, int y1, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = 0; x < kGraphWidth; ++x) n += At(x, y) == colour;
    return n;
  }

  // The date area as the frame should leave it: blank, with the two texts
  // in colour: the date (row 383) and the Julian Day (row 396), centred on
  // column 319.
  void ExpectDateArea(const std::string& date, const std::string& jd, int colour) {
    const Frame drawn = frame();
    for (int y = 375; y <= 405; ++y)
      for (int x = 259; x <= 379; ++x) m().Pixel(x, y) = 0;
    SetColor(colour);
    OutTextXY(319 - 4 * static_cast<int>(date.size()), 383, date);
    OutTextXY(319 - 4 * static_cast<int>(jd.size()), 396, jd);
    for (int y = 375; y <= 405; ++y)
      for (int x = 259; x <= 379; ++x)
        ASSERT_EQ(drawn[y * kGraphWidth + x], At(x, y))
            << date << " " << jd << " at " << x << "," << y;
    m().frame = drawn;
  }

  std::unique_ptr<kos::testing::TestMachine> tm_;
  fs::path old_cwd_;
  std::string dir_;
};

TEST_F(EclipticMotionTest, PageLayout) {
  // Every element at the pixel the layout puts it on a 640 x 480 screen:
  // band lines on rows 48, 175 and 303 from column 0 to 638; the twelve
  // labels on row 309; title 335, subtitle 351, key help 415; the date on
  // 383 and the Julian Day on 396.
  struct Case {
    char colour_mode;
    int label_colour, date_colour;
  } cases[] = {{'C', 7, 6}, {'M', 15, 15}};
  for (const Case& c : cases) {
    Options o;
    o.colour_mode = c.colour_mode;
    o.mask = 0;  // the Sun alone, in the sun band
    Start("", o);
    StartEclipticMotion();
    const Frame page = frame();

    m().frame.fill(0);
    SetColor(c.label_colour);
    Line(319, 207, 320, 207);  // the line file's one segment
    const int label_columns[] = {27, 80, 133, 186, 239, 292, 346, 399, 452, 505, 558, 611};
    const char* labels[] = {"Tau", "Ari", "Psc", "Aqr", "Cap", "Sgr",
                            "Sco", "Lib", "Vir", "Leo", "Cnc", "Gem"};
    for (int k = 0; k < 12; ++k) OutTextXY(label_columns[k] - 12, 309, labels[k]);
    OutTextXY(139, 335, "Motions of the planets as seen from the earth");
    OutTextXY(123, 351, "A. Relative to the sun   B. Relative to the stars");
    SetColor(15);
    for (int row : {48, 175, 303}) Line(0, row, 638, row);
    OutTextXY(63, 415, "<Esc>=Quit / <Space>=Step / T=Trail / N=Names / <Enter>=Continue");
    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x)
        ASSERT_EQ(page[y * kGraphWidth + x], At(x, y)) << c.colour_mode << " at " << x << "," << y;

    m().frame = page;
    DrawEclipticFrame();
    ExpectDateArea("1992 Jan  5", "JD= 2448626.5", c.date_colour);
    EXPECT_EQ(WrapSpan, 5.0);
    EXPECT_EQ(PlotScale, 1.0);
  }
}

TEST_F(EclipticMotionTest, MarkersWhereThePositionsPutThem) {
  // Each selected planet's marker centre in the star band at its geocentric
  // longitude and latitude, in the sun band at its longitude from the
  // Sun's; the Sun in the sun band whether or not it is selected.
  struct Case {
    uint8_t mask;
    bool sun_in_star_band;
  } cases[] = {{119, true}, {118, false}};
  for (const Case& c : cases) {
    Options o;
    o.mask = c.mask;
    Start("", o);
    StartEclipticMotion();
    DrawEclipticFrame();
    const JulianDay jd = DateToJulianDay(1992, 1, 5);
    GeocentricSpherical(kSun, jd);
    const double sun_deg = GeoSpherical[kSun].longitude / kRad;
    for (BodyIndex body : {kMercury, kVenus, kMars, kJupiter, kSaturn}) {
      GeocentricSpherical(body, jd);
      const double lambda_deg = GeoSpherical[body].longitude / kRad;
      const double beta = GeoSpherical[body].latitude;
      const double m_deg = std::log(std::tan(std::numbers::pi / 4 + std::fabs(beta) / 2)) / kRad *
                           (beta < 0 ? -1 : 1);
      double l = 270 - lambda_deg;
      if (l > 180) l -= 360;
      double d = sun_deg - lambda_deg;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      const int star_px = 319 + static_cast<int>(std::nearbyint(l / 36 * 63.8));
      const int star_py = 239 - static_cast<int>(std::nearbyint(m_deg / 36 * 63.8));
      const int sun_px = 319 + static_cast<int>(std::nearbyint(d / 36 * 63.8));
      const int sun_py = 239 - static_cast<int>(std::nearbyint((2 + m_deg / 36) * 63.8));
      EXPECT_EQ(At(star_px, star_py), BodyColors[body]) << BodyTable[body].name;
      EXPECT_EQ(At(sun_px, sun_py), BodyColors[body]) << BodyTable[body].name;
    }
    // The Sun's disc of 21 pixels: on row 111 in the middle of the sun band,
    // and in the star band only when selected.
    EXPECT_EQ(At(319, 111), BodyColors[kSun]);
    EXPECT_EQ(CountIn(BodyColors[kSun], 49, 174), 21) << int{c.mask};
    EXPECT_EQ(CountIn(BodyColors[kSun], 176, 302), c.sun_in_star_band ? 21 : 0) << int{c.mask};
  }
}

TEST_F(EclipticMotionTest, TrailsStartFromTheExaggeration) {
  for (double exaggeration : {1.0, 1.5}) {
    Options o;
    o.exaggeration = exaggeration;
    Start("", o);
    TrailsOn = exaggeration == 1.0;
    StartEclipticMotion();
    EXPECT_EQ(TrailsOn, exaggeration > 1.0) << exaggeration;
  }
}

TEST_F(EclipticMotionTest, TrailsOnlyInTheStarBandTheShortWay) {
  // The Sun alone, one day apart; the trail is what the picture with
  // trails has beyond the picture without. Around the June solstice the
  // Sun crosses longitude 90, the band's edge: the trail is two short
  // pieces at the edges, never a line across the band.
  JulianDay crossing = DateToJulianDay(1992, 6, 19);
  do {
    crossing += 0.125;
    GeocentricSpherical(kSun, crossing);
  } while (GeoSpherical[kSun].longitude < 90 * kRad);
  struct Case {
    const char* what;
    JulianDay from, to;
    int min_x, max_x;  // the columns the trail may touch
    bool across_edge;  // pieces at both edges and nothing between
  } cases[] = {
      {"twenty days in January: one piece", DateToJulianDay(1992, 1, 5),
       DateToJulianDay(1992, 1, 25), 256, 296, false},
      {"across longitude 90", crossing - 0.75, crossing + 0.25, 0, 639, true},
  };
  for (const Case& c : cases) {
    Frame pictures[2];
    for (bool trails : {false, true}) {
      Options o;
      o.mask = 1;
      Start("", o);
      StartEclipticMotion();
      TrailsOn = trails;
      EclipticMotion.jd = c.from;
      DrawEclipticFrame();
      EclipticMotion.jd = c.to;
      DrawEclipticFrame();
      pictures[trails] = frame();
    }
    int lo = kGraphWidth, hi = -1, between = 0, left = 0, right = 0;
    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x) {
        const int i = y * kGraphWidth + x;
        if (pictures[0][i] == pictures[1][i]) continue;
        EXPECT_TRUE(y >= 236 && y <= 242) << c.what << ": " << x << "," << y;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if (x <= 2)
          ++left;
        else if (x >= 636)
          ++right;
        else
          ++between;
      }
    if (c.across_edge) {
      EXPECT_GT(left, 0) << c.what;
      EXPECT_GT(right, 0) << c.what;
      EXPECT_EQ(between, 0) << c.what;
    } else {
      EXPECT_GE(lo, c.min_x) << c.what;
      EXPECT_LE(hi, c.max_x) << c.what;
      EXPECT_GT(hi - lo, 25) << c.what;
    }
  }
}

TEST_F(EclipticMotionTest, EachStepOneInterval) {
  // The first frame waits for a key; each Space then moves on exactly one
  // interval, and the instant stays within MinJD..MaxJD.
  struct Case {
    const char* what;
    int16_t year, month, day;
    double interval_days;
    const char* keys;
    JulianDay jd;
    const char* date;
  } cases[] = {
      {"no key yet", 1992, 1, 5, 1.0, "", 2448626.5, "1992 Jan  5"},
      {"three days", 1992, 1, 5, 1.0, "   ", 2448629.5, "1992 Jan  8"},
      {"a real interval", 1992, 1, 5, 7.5, "  ", 2448641.5, "1992 Jan 20"},
      {"backwards", 1992, 1, 5, -30.0, " ", 2448596.5, "1991 Dec  6"},
      {"held at MaxJD", 32767, 12, 28, 1.0, "    ", 13689323.5, "32767 Dec 30"},
      {"held at MinJD", -4712, 1, 2, -1.0, "  ", 0.0, "-4712 Jan  2"},
  };
  for (const Case& c : cases) {
    Options o;
    o.year = c.year;
    o.month = c.month;
    o.day = c.day;
    o.interval_days = c.interval_days;
    Start(c.keys, o);
    EXPECT_EQ(Run(), End::kScriptUsedUp) << c.what;
    EXPECT_EQ(EclipticMotion.jd, c.jd) << c.what;
    EXPECT_TRUE(EclipticMotion.step_mode) << c.what;
    ExpectDateArea(c.date, JulianDayText(c.jd), 6);
  }
}

TEST_F(EclipticMotionTest, KeysOfTheFrameLoop) {
  constexpr End kWaits = End::kScriptUsedUp;  // waiting for the next key
  constexpr End kReturns = End::kReturned;
  constexpr End kLeaves = End::kProgramLeft;
  struct Case {
    const char* keys;
    End end;
    int intervals;  // steps the instant has moved on
    bool trails;    // TrailsOn at the end (it starts off)
    long beeps;
    bool naming;
  } cases[] = {
      {"T", kWaits, 1, true, 0, false},
      {"tT", kWaits, 2, false, 0, false},
      {"x", kWaits, 1, false, 1, false},
      {"{F1}", kWaits, 1, false, 1, false},  // its second code is dropped
      {"[xT]", kWaits, 1, false, 1, false},  // a key right behind is taken as a second code
      {"N", kWaits, 0, false, 0, true},
      {"NT", kWaits, 0, true, 0, true},
      {"N ", kWaits, 1, false, 0, false},
      {"N{Esc}", kWaits, 0, false, 0, false},
      {"{Esc}", kReturns, 0, false, 0, false},
      {"  {Esc}", kReturns, 2, false, 0, false},
      {"N{Esc}{Esc}", kReturns, 0, false, 0, false},
      {"{Alt-X}", kLeaves, 0, false, 0, false},
      {"{Enter}{idle:20}{Alt-X}", kLeaves, -1, false, 0, false},
      {"N{Alt-X}", kLeaves, 0, false, 0, true},
  };
  for (const Case& c : cases) {
    Start(c.keys, Options{});
    EXPECT_EQ(Run(), c.end) << c.keys;
    if (c.intervals >= 0) {
      EXPECT_EQ(EclipticMotion.jd, 2448626.5 + c.intervals) << c.keys;
    }
    EXPECT_EQ(TrailsOn, c.trails) << c.keys;
    EXPECT_EQ(tm_->beeps(), c.beeps) << c.keys;
    EXPECT_EQ(EclipticMotion.naming_mode, c.naming) << c.keys;
    EXPECT_EQ(EscPressed, c.end == kReturns) << c.keys;
    EXPECT_EQ(AltXPressed, c.end == kLeaves) << c.keys;
    // The date-area image is released on the way out with Esc.
    EXPECT_EQ(EclipticMotion.date_area.empty(), c.end == kReturns) << c.keys;
    if (c.end == kLeaves) {
      EXPECT_EQ(m().mode, DisplayMode::kText) << c.keys;  // the console restored
    }
  }
}

TEST_F(EclipticMotionTest, EnterRunsOnUntilSpace) {
  Start("{Enter}{idle:200} ", Options{});
  EXPECT_EQ(Run(), End::kScriptUsedUp);
  EXPECT_TRUE(EclipticMotion.step_mode);
  // About one frame per millisecond of the virtual clock.
  EXPECT_GT(EclipticMotion.jd - 2448626.5, 20.0);
}

TEST_F(EclipticMotionTest, NamesInTurnEachLabelAlone) {
  // Each N labels the next selected body at the same instant, Sun first,
  // skipping the Earth, and wraps; Esc then takes the label away and shows
  // the picture as it was before the first N.
  Start("", Options{});
  StartEclipticMotion();
  const BodyIndex order[] = {kSun, kMercury, kVenus, kMars, kJupiter, kSaturn, kSun};
  Frame labelled[7];
  for (int k = 0; k < 7; ++k) {
    tm_->SetKeys("N");
    ASSERT_TRUE(EclipticMotionFrame());
    labelled[k] = frame();
    EXPECT_TRUE(EclipticMotion.naming_mode);
  }
  tm_->SetKeys("{Esc}");
  ASSERT_TRUE(EclipticMotionFrame());
  EXPECT_FALSE(EclipticMotion.naming_mode);
  EXPECT_EQ(EclipticMotion.jd, 2448626.5);
  EXPECT_EQ(SaveUnderDepth, 0);
  const Frame plain = frame();
  tm_->SetKeys("{Esc}");
  ASSERT_FALSE(EclipticMotionFrame());
  EXPECT_EQ(frame(), plain);  // the same instant drawn again, unlabelled

  // Each labelled picture is the plain one with one name, in the body's
  // colour above the middle, and two lines from the anchor to its markers.
  for (int k = 0; k < 7; ++k) {
    const BodyIndex body = order[k];
    m().frame = plain;
    const std::string name(BodyTable[body].name);
    SetColor(BodyColors[body]);
    OutTextXY(319 - 4 * static_cast<int>(name.size()), 16, name);
    SetWriteMode(kXORPut);
    for (const WorldPoint& p : {EclipticMotion.star[body], EclipticMotion.sun[body]}) {
      int16_t px = 0, py = 0;
      WorldToPixel(p, px, py);
      Line(319, 28, px, py);
    }
    SetWriteMode(kNormalPut);
    EXPECT_TRUE(frame() == labelled[k]) << "label " << k + 1 << ": " << name;
  }
}

TEST_F(EclipticMotionTest, NoBodySelectedNamesNothing) {
  Options o;
  o.mask = 0;
  Start("NNN ", o);
  EXPECT_EQ(Run(), End::kScriptUsedUp);
  EXPECT_EQ(EclipticMotion.jd, 2448627.5);
  EXPECT_EQ(SaveUnderDepth, 0);
  EXPECT_FALSE(PointerLinesDrawn);
}

// The whole program, headless, from the main menu through the launcher and
// its options (exaggeration 1.5, so trails on; 5 days a step): the first
// frame, ten steps, a name label, two years running on, and Esc back to
// the options screen.
class EclipticMotionRun : public kos::testing::HeadlessRunTest {};

constexpr const char* kToEclipticMotion = "x{Down}{Enter}{Enter}1.5{Enter}5{Enter}{Enter}Y";

TEST_F(EclipticMotionRun, StepAndRunModes) {
  const std::string keys =
      std::string(kToEclipticMotion) + "{snap:first}" + std::string(10, ' ') +
      "{snap:step}N{snap:named}{Esc}{Enter}{idle:150}{snap:run} {Esc}{snap:back}";
  const kos::testing::RunResult r = kos::testing::RunHeadless(keys, dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  for (const char* name : {"first", "step", "named", "run"}) {
    EXPECT_GOLDEN(std::string("ecliptic/") + name + ".png", Snap(std::string(name) + ".png"));
  }
  const std::string back = kos::testing::ReadFile(Snap("back.txt"));
  EXPECT_NE(back.find("Vertical exaggeration factor: 1___"), std::string::npos) << back;
}

}  // namespace
}  // namespace kos
