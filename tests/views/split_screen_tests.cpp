// The split-screen animations: where each panel puts the bodies, the
// local-sky indicators and their removal, the rays, the trace dots, the
// keys of the driver's state table, labels into both panels, every pair of
// the frame lists, and pictures of whole runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "shell/launch_menus.h"
#include "state/program_state.h"
#include "support/golden.h"
#include "support/test_machine.h"
#include "views/pacing.h"
#include "views/panels/decorations.h"
#include "views/panels/panels.h"
#include "views/split_screen.h"
#include "views/split_state.h"

namespace kos {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;
constexpr uint8_t kAllBodies = 0x7F;

using Picture = Framebuffer;

double Angle(WorldPoint p) {
  double a = std::atan2(p.y, p.x);
  if (a < 0) a += 2 * kPi;
  return a;
}
// The difference of two angles brought into -pi..pi.
double AngleBetween(double a, double b) {
  return std::remainder(a - b, 2 * kPi);
}

// The Earth's distance from the Sun in the ecliptic plane, AU.
double HelioDistance() {
  return std::hypot(HelioXYZ[kEarth].x, HelioXYZ[kEarth].y);
}

// A graphics page on a headless machine with a key script, in a folder
// holding the star catalogs, with the run settings of a split-screen run
// from 1992-01-05.
class SplitScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    dir_ = testing::MakeWorkDir();
    fs::current_path(dir_);
    ResetProgramState();
    tm_ = std::make_unique<testing::TestMachine>();
    kos::Setup.ColorMode = 'C';
    StartYear = 1992;
    StartMonth = 1;
    StartDay = 5;
    MinJD = 0.0;
    MaxJD = 13689323.5;
    IntervalDays = 5.0;
    BodyMask = kAllBodies;
    SunAt = 'N';
    ClipX = ClipY = 9999.0;
    OutputDevice = 'S';
    BeginPlot();
  }
  void TearDown() override {
    EndSplitScreen();
    ResetScreenState();  // frees the saved images while the machine lives
    tm_.reset();
    ResetProgramState();
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }

  const Picture& picture() const { return tm_->machine().frame; }
  uint8_t PixelAt(int x, int y) const { return tm_->machine().frame[y * kGraphWidth + x]; }
  void ClearScreen() { tm_->machine().frame.fill(0); }

  // Runs the pair with the key script: kReturned when the run returned,
  // else the program's exit status (3: the script ran out in a key read).
  static constexpr int kReturned = -1;
  static constexpr int kRanOut = 3;
  int Run(int16_t left, int16_t right, const std::string& keys) {
    tm_->SetKeys(keys);
    // A fresh page's origin, whatever a run that ran out of keys left.
    CentreX = 319;
    CentreY = 239;
    try {
      RunSplitScreen(left, right);
    } catch (const HaltExit& e) {
      return e.code;
    }
    return kReturned;
  }
  // The set-up and the first frame, without keys.
  void FirstFrame(int16_t left, int16_t right) {
    BeginSplitScreen(left, right);
    DrawSplitScreenFrame();
  }

  // The pixel at which the panel of side draws a world point.
  PixelPoint PanelPixel(int side, WorldPoint p) const {
    const double scale = PanelScale(side);
    return {static_cast<int16_t>(PanelOrigins[side].x + std::nearbyint(p.x * XScale * scale)),
            static_cast<int16_t>(PanelOrigins[side].y - std::nearbyint(p.y * YScale * scale))};
  }

  std::unique_ptr<testing::TestMachine> tm_;
  fs::path old_cwd_;
  std::string dir_;
};

// ---------------------------------------------------------------- geometry

TEST_F(SplitScreenTest, PanelGeometry) {
  FirstFrame(kDomePanel, kZodiacPanel);
  // 640 x 480 with square pixels: the full centre (319, 239), 63.8 pixels
  // a unit; the panels a quarter in from either side.
  EXPECT_EQ(PanelOrigins[0].x, 159);
  EXPECT_EQ(PanelOrigins[0].y, 239);
  EXPECT_EQ(PanelOrigins[1].x, 639 - 159);
  EXPECT_EQ(PanelOrigins[1].y, 239);
  EXPECT_DOUBLE_EQ(DomeRadius, 159 / 63.8 - 0.8);
  EXPECT_EQ(CentreX, 319);  // the full-screen centre is back after the frame
  EXPECT_EQ(CentreY, 239);
  EXPECT_EQ(PlotScale, 1.0);
  // The dome: its arc round the left origin at round((R + 0.1) * XScale),
  // the horizon through the origin to 0.1 past the arc on both sides (noon).
  const int arc = static_cast<int>(std::nearbyint((DomeRadius + 0.1) * XScale));
  const uint8_t earth = static_cast<uint8_t>(BodyColors[kEarth]);
  EXPECT_EQ(PixelAt(159, 239 - arc), earth);
  EXPECT_EQ(PixelAt(159 + arc, 239), earth);
  EXPECT_EQ(PixelAt(159 - arc, 239), earth);
  EXPECT_EQ(PixelAt(159 - arc - 1, 239), 0);
  EXPECT_EQ(PixelAt(159, 239 + arc), 0);  // no lower half
}

TEST_F(SplitScreenTest, KeyHelpLeavesOutTrailsOnlyForTheSkyPair) {
  const struct {
    int16_t left, right;
    bool trails_offered;
  } cases[] = {
      {kDomePanel, kZodiacPanel, false},
      {kZodiacPanel, kDomePanel, false},
      {kDomePanel, kHelioInnerPanel, true},
      {kGeoOuterPanel, kStationaryOuterPanel, true},
  };
  for (const auto& c : cases) {
    ClearScreen();
    BeginSplitScreen(c.left, c.right);
    EndSplitScreen();
    // The key help, centred on column 319 in rows 415..422
    // (round(MaxY - YScale)), is the only white on that band.
    const int width =
        8 * static_cast<int>((c.trails_offered ? kSplitKeyHelp : kSplitKeyHelpNoTrails).size());
    const int left = 319 - width / 2;
    int x1 = kGraphWidth, x2 = -1, y1 = kGraphHeight, y2 = -1;
    for (int y = 395; y < 450; ++y)
      for (int x = 0; x < kGraphWidth; ++x)
        if (PixelAt(x, y) == 15) {
          x1 = std::min(x1, x), x2 = std::max(x2, x);
          y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    EXPECT_GE(x1, left) << c.left << " " << c.right;
    EXPECT_LT(x1, left + 8);
    EXPECT_LT(x2, left + width);
    EXPECT_GE(x2, left + width - 8);
    EXPECT_GE(y1, 415);
    EXPECT_LE(y2, 422);
  }
}

TEST_F(SplitScreenTest, BodyPointsByView) {
  // At 1992-01-05, stepping 91.31 days (a quarter of a year) three times.
  struct Case {
    const char* what;
    int16_t left, right;
    char sun_at;
    // Checked on the left panel's point set after each frame.
    void (*check)(const BodyPoints& p, int frame);
  } cases[] = {
      {"geocentric: the Earth at the centre, the Sun a quarter turn on each time", kGeoInnerPanel,
       kHelioInnerPanel, 'N',
       [](const BodyPoints& p, int frame) {
         EXPECT_EQ(p[kEarth].x, 0.0);
         EXPECT_EQ(p[kEarth].y, 0.0);
         EXPECT_NEAR(std::hypot(p[kSun].x, p[kSun].y), 1.0, 0.02);
         // The Sun's geocentric longitude, turned by half a turn.
         EXPECT_NEAR(AngleBetween(Angle(p[kSun]), GeoSpherical[kSun].longitude + kPi), 0.0, 1e-9);
         static double first = 0.0;
         if (frame == 0) first = Angle(p[kSun]);
         EXPECT_NEAR(AngleBetween(Angle(p[kSun]), first + frame * kPi / 2), 0.0, 0.04) << frame;
       }},
      {"stationary, noon: the Earth straight below the Sun", kStationaryInnerPanel, kDomePanel, 'N',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kEarth].x, 0.0, 1e-12);
         EXPECT_NEAR(p[kEarth].y, -HelioDistance(), 1e-12);
       }},
      {"stationary, set: the Earth left of the Sun", kStationaryInnerPanel, kDomePanel, 'S',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kEarth].x, -HelioDistance(), 1e-12);
         EXPECT_NEAR(p[kEarth].y, 0.0, 1e-12);
       }},
      {"stationary, rise: the Earth right of the Sun", kStationaryOuterPanel, kGeoOuterPanel, 'R',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kEarth].x, HelioDistance(), 1e-12);
         EXPECT_NEAR(p[kEarth].y, 0.0, 1e-12);
       }},
      {"stationary, midnight: the Earth above the Sun", kStationaryOuterPanel, kHelioOuterPanel,
       'M',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kEarth].x, 0.0, 1e-12);
         EXPECT_NEAR(p[kEarth].y, HelioDistance(), 1e-12);
       }},
      {"heliocentric: the planets turned by half a turn round the Sun", kHelioOuterPanel,
       kStationaryOuterPanel, 'N',
       [](const BodyPoints& p, int) {
         EXPECT_EQ(p[kSun].x, 0.0);
         EXPECT_EQ(p[kSun].y, 0.0);
         for (BodyIndex b : {kEarth, kMars, kSaturn}) {
           EXPECT_NEAR(p[b].x, -HelioXYZ[b].x, 1e-12) << b;
           EXPECT_NEAR(p[b].y, -HelioXYZ[b].y, 1e-12) << b;
         }
       }},
      {"zodiac: the Sun (latitude within 1e-4 of 0) on the circle of radius R at its "
       "longitude + pi",
       kZodiacPanel, kDomePanel, 'N',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(std::hypot(p[kSun].x, p[kSun].y), DomeRadius, 1e-4);
         EXPECT_NEAR(AngleBetween(Angle(p[kSun]), GeoSpherical[kSun].longitude + kPi), 0.0, 1e-9);
         // A planet off the ecliptic: inside the circle south, outside north.
         const double rho = std::hypot(p[kSaturn].x, p[kSaturn].y);
         EXPECT_NEAR(rho, (kPi / 2 + GeoSpherical[kSaturn].latitude) * 2 * DomeRadius / kPi, 1e-9);
       }},
      {"dome, noon: the Sun at the top", kDomePanel, kZodiacPanel, 'N',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kSun].x, 0.0, 1e-9);
         EXPECT_NEAR(p[kSun].y, DomeRadius, 1e-9);
       }},
      {"dome, midnight: the Sun at the bottom, below the horizon", kDomePanel, kZodiacPanel, 'M',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kSun].x, 0.0, 1e-9);
         EXPECT_NEAR(p[kSun].y, -DomeRadius, 1e-9);
       }},
      {"dome, rise: the Sun at the left end of the horizon", kDomePanel, kGeoInnerPanel, 'R',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kSun].x, -DomeRadius, 1e-9);
         EXPECT_NEAR(p[kSun].y, 0.0, 1e-9);
       }},
      {"dome, set: the Sun at the right end; a planet at its elongation", kDomePanel,
       kGeoInnerPanel, 'S',
       [](const BodyPoints& p, int) {
         EXPECT_NEAR(p[kSun].x, DomeRadius, 1e-9);
         EXPECT_NEAR(p[kSun].y, 0.0, 1e-9);
         const double elongation = GeoSpherical[kVenus].longitude - GeoSpherical[kSun].longitude;
         EXPECT_NEAR(AngleBetween(Angle(p[kVenus]), elongation), 0.0, 1e-9);
         EXPECT_NEAR(std::hypot(p[kVenus].x, p[kVenus].y), DomeRadius, 1e-9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetPanels();
    SunAt = c.sun_at;
    IntervalDays = kDaysPerTropicalYear / 4;
    BeginSplitScreen(c.left, c.right);
    for (int frame = 0; frame < 4; ++frame) {
      DrawSplitScreenFrame();
      c.check(PanelPoints[0], frame);
      // Every marker stands where its point says.
      for (BodyIndex b = 0; b < kBodyCount; ++b)
        EXPECT_DOUBLE_EQ(PanelPreviousPoints[0][b].x, PanelPoints[0][b].x) << b;
      CurrentJD += IntervalDays;
      PreviousSunLongitude = SunLongitude;
    }
    EndSplitScreen();
  }
}

// ---------------------------------------------------------------- decorations

// Fills the screen with a pattern of every colour, so that a change of any
// pixel shows.
void FillPattern(Picture& frame) {
  for (int y = 0; y < kGraphHeight; ++y)
    for (int x = 0; x < kGraphWidth; ++x)
      frame[y * kGraphWidth + x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
}

TEST_F(SplitScreenTest, RemovingAnIndicatorRestoresTheScreenButForTheZodiacArcs) {
  // Each kind drawn at one place and angle, then moved with the erase flag
  // set: the picture must be the pattern with only the new indicator on it.
  // The kinds that follow the Earth move with it, the others stay.
  const SkyIndicator kinds[] = {
      SkyIndicator::kHeliocentricInner,
      SkyIndicator::kHeliocentricOuter,
      SkyIndicator::kGeocentricInner,
      SkyIndicator::kGeocentricOuter,
      SkyIndicator::kStationaryInner,
      SkyIndicator::kStationaryOuter,
      SkyIndicator::kZodiac,
  };
  const double first = 1.0, second = 2.2;
  for (char sun_at : {'N', 'M', 'R', 'S'}) {
    SunAt = sun_at;
    for (SkyIndicator kind : kinds) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " " << sun_at);
      Picture& frame = tm_->machine().frame;
      auto place = [](PixelPoint earth) {
        EarthPixelCurrent[1] = earth;
        CentreX = 480;
        CentreY = 239;
        PlotScale = 0.23;
      };
      // The new indicator alone on the pattern.
      FillPattern(frame);
      place({500, 250});
      DrawLocalSky(1, kind, 0.0, second, false);
      const Picture only_new = frame;
      // The old one, then the move.
      FillPattern(frame);
      place({470, 230});
      DrawLocalSky(1, kind, 0.0, first, false);
      ASSERT_NE(frame, only_new);
      EarthPixelPrevious[1] = EarthPixelCurrent[1];
      place({500, 250});
      DrawLocalSky(1, kind, first, second, true);
      EXPECT_EQ(frame, only_new);
      if (kind != SkyIndicator::kZodiac) continue;
      // The zodiac's arcs do not give the pattern back: its whole circle
      // but the new zenith half is black.
      Picture pattern;
      FillPattern(pattern);
      long blackened = 0;
      for (size_t i = 0; i < frame.size(); ++i) blackened += pattern[i] != 0 && frame[i] == 0;
      EXPECT_GT(blackened, 40);
    }
  }
  ResetPlotSettings();
}

TEST_F(SplitScreenTest, TheZenithSideFacesTheSunAtNoon) {
  // In every view with an indicator, at three times of the year: the mean
  // direction of the indicator's pixels (Earth's colour, round the Earth's
  // marker or the view's centre) is the zenith. Noon: towards the Sun;
  // midnight: away from it; rise: the Sun a quarter turn counter-clockwise
  // from the zenith; set: a quarter turn clockwise.
  const struct {
    char sun_at;
    double zenith_from_sun;  // radians, counter-clockwise
  } times[] = {{'N', 0.0}, {'M', kPi}, {'R', -kPi / 2}, {'S', kPi / 2}};
  BodyMask = (1 << kSun) | (1 << kEarth);
  const uint8_t earth = static_cast<uint8_t>(BodyColors[kEarth]);
  for (int16_t code = kHelioInnerPanel; code <= kZodiacPanel; ++code)
    for (const auto& t : times)
      for (int16_t month : {1, 5, 9}) {
        SCOPED_TRACE(::testing::Message()
                     << "code " << code << " " << t.sun_at << " month " << month);
        ClearScreen();
        ResetPanels();
        SunAt = t.sun_at;
        StartMonth = month;
        FirstFrame(code, kDomePanel);
        EndSplitScreen();
        const PixelPoint at = PanelPixel(0, PanelPoints[0][kEarth]);
        const WorldPoint e = PanelPoints[0][kEarth], sun = PanelPoints[0][kSun];
        const double sun_direction = std::atan2(sun.y - e.y, sun.x - e.x);
        const int r = SkyIndicatorRadius(static_cast<SkyIndicator>(code)) + 1;
        double sx = 0, sy = 0;
        long n = 0;
        for (int y = at.y - r; y <= at.y + r; ++y)
          for (int x = at.x - r; x <= at.x + r; ++x)
            if (PixelAt(x, y) == earth) sx += x - at.x, sy += at.y - y, ++n;
        ASSERT_GT(n, 10);
        EXPECT_NEAR(AngleBetween(std::atan2(sy, sx), sun_direction + t.zenith_from_sun), 0.0, 0.2);
      }
}

TEST_F(SplitScreenTest, DomeTicksAndObserverFigure) {
  // Twelve one-pixel ticks a twelfth of a turn apart; moved by the Sun's
  // longitude they turn clockwise, and moving them removes the old ones.
  ClearScreen();
  CentreX = 320;
  CentreY = 240;
  DrawDomeTicks(2.0, 0.0, 0.0, false);
  EXPECT_EQ(std::count(picture().begin(), picture().end(), 15), 12);
  EXPECT_EQ(PixelAt(320 + 128, 240), 15);  // k = 0 at 2 * 63.8 = 127.6 -> 128
  EXPECT_EQ(PixelAt(320, 240 - 128), 15);  // k = 3
  DrawDomeTicks(2.0, 0.0, kPi / 12, true);
  EXPECT_EQ(std::count(picture().begin(), picture().end(), 15), 12);
  EXPECT_EQ(PixelAt(320 + 128, 240), 0);
  const int tx = static_cast<int>(std::nearbyint(127.6 * std::cos(kPi / 12)));
  const int ty = static_cast<int>(std::nearbyint(127.6 * std::sin(kPi / 12)));
  EXPECT_EQ(PixelAt(320 + tx, 240 + ty), 15);  // k = 0 turned 15 degrees clockwise
  DrawDomeTicks(2.0, kPi / 12, 0.0, true);
  EXPECT_EQ(std::count(picture().begin(), picture().end(), 15), 12);
  EXPECT_EQ(PixelAt(320 + 128, 240), 15);
  EXPECT_EQ(PixelAt(320 + tx, 240 + ty), 0);

  // The figure half a unit tall: feet at (+-1/6, 0), arms at 0.25, the
  // head a circle of radius 1/6 round (0, 0.5), in replace mode.
  ClearScreen();
  DrawObserverFigure({0.0, 0.5}, {0.0, 0.0}, 12);
  const int foot = static_cast<int>(std::nearbyint(63.8 / 6));
  const int arms = static_cast<int>(std::nearbyint(0.25 * 63.8));
  EXPECT_EQ(PixelAt(320 + foot, 240), 12);
  EXPECT_EQ(PixelAt(320 - foot, 240), 12);
  EXPECT_EQ(PixelAt(320 + foot, 240 - arms), 12);
  EXPECT_EQ(PixelAt(320 - foot, 240 - arms), 12);
  EXPECT_EQ(PixelAt(320, 240 - arms), 12);
  EXPECT_EQ(PixelAt(320, 240 - static_cast<int>(std::nearbyint(0.5 * 63.8 + 63.8 / 6))), 12);
  EXPECT_EQ(PixelAt(320, 240 - 2 * arms - 1), 0);  // inside the head
  kos::Setup.ColorMode = 'M';
  ClearScreen();
  DrawObserverFigure({0.0, 0.5}, {0.0, 0.0}, 12);
  EXPECT_EQ(PixelAt(320 + foot, 240), 15);
}

// ---------------------------------------------------------------- rays and trails

TEST_F(SplitScreenTest, RaysJoinTheEarthToEveryBodyAndGoAwayAgain) {
  const struct {
    int16_t left, right;
    char sun_at;
  } cases[] = {
      {kHelioInnerPanel, kGeoInnerPanel, 'N'},
      {kDomePanel, kZodiacPanel, 'S'},
      {kDomePanel, kStationaryOuterPanel, 'R'},
      {kZodiacPanel, kHelioOuterPanel, 'M'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << " " << c.right << " " << c.sun_at);
    SunAt = c.sun_at;
    ClearScreen();
    FirstFrame(c.left, c.right);
    DrawSplitScreenFrame();
    const Picture before = picture();
    for (int side = 0; side < 2; ++side) DrawPanelRays(side, side == 0 ? c.left : c.right);
    ASSERT_NE(picture(), before);
    // Light grey half way from the Earth to Mars, yellow half way to the
    // Sun, in both panels (where the picture was black there).
    for (int side = 0; side < 2; ++side) {
      for (BodyIndex b : {kSun, kMars}) {
        const WorldPoint e = PanelPoints[side][kEarth], p = PanelPoints[side][b];
        const PixelPoint mid = PanelPixel(side, {(e.x + p.x) / 2, (e.y + p.y) / 2});
        // The line's own pixel may be one off the rounded middle.
        int rays = 0, lit_before = 0;
        for (int y = mid.y - 1; y <= mid.y + 1; ++y)
          for (int x = mid.x - 1; x <= mid.x + 1; ++x) {
            lit_before += before[y * kGraphWidth + x] != 0;
            rays += PixelAt(x, y) == (b == kSun ? 14 : 7);
          }
        if (lit_before == 0) {
          EXPECT_GT(rays, 0) << side << " body " << b;
        }
      }
    }
    for (int side = 0; side < 2; ++side) DrawPanelRays(side, side == 0 ? c.left : c.right);
    EXPECT_EQ(picture(), before);
    EndSplitScreen();
  }
}

TEST_F(SplitScreenTest, TraceDotsOnceEveryFiveOrThirtyDays) {
  // Trails on, one-day steps: the planets' last trace times move on when
  // five days (inner views) or thirty (outer views) have passed, and each
  // dot stays at a place a marker left.
  const struct {
    int16_t code;
    double days;
  } cases[] = {
      {kHelioInnerPanel, 5},  {kGeoInnerPanel, 5},  {kStationaryInnerPanel, 5},
      {kHelioOuterPanel, 30}, {kGeoOuterPanel, 30}, {kStationaryOuterPanel, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code);
    ClearScreen();
    ResetPanels();
    IntervalDays = 1.0;
    TrailsOn = true;
    BeginSplitScreen(c.code, kDomePanel);
    std::vector<WorldPoint> left_places;
    for (int day = 0; day <= 61; ++day) {
      DrawSplitScreenFrame();
      const double want = StartJD + std::floor(day / c.days) * c.days;
      EXPECT_EQ(PanelLastTrace[0][kMars], want) << day;
      left_places.push_back(PanelPoints[0][kMars]);
      CurrentJD += IntervalDays;
      PreviousSunLongitude = SunLongitude;
    }
    // The dot of day 5 (or 30) stands where Mars's marker was on the day
    // before, and stays after the marker has moved on.
    const PixelPoint dot = PanelPixel(0, left_places[static_cast<int>(c.days) - 1]);
    EXPECT_EQ(PixelAt(dot.x, dot.y), BodyColors[kMars]);
    EndSplitScreen();
  }
  // Without trails nothing is left behind.
  TrailsOn = false;
  ResetPanels();
  BeginSplitScreen(kHelioInnerPanel, kDomePanel);
  for (int day = 0; day < 10; ++day) {
    DrawSplitScreenFrame();
    CurrentJD += 1.0;
  }
  EXPECT_EQ(PanelLastTrace[0][kMars], StartJD);
}

// ---------------------------------------------------------------- keys

TEST_F(SplitScreenTest, StateTable) {
  const double start = DateToJulianDay(1992, 1, 5);
  const struct {
    const char* what;
    const char* keys;
    bool runs_out;     // still waiting for a key when the script ends
    double frames_on;  // intervals from the start at the end; < 0: more than 2
    bool trails;
  } cases[] = {
      {"the first frame waits for a key", "", true, 0, false},
      {"Space steps one interval", "   ", true, 3, false},
      {"Esc at once ends the run", "{Esc}", false, 0, false},
      {"T while stepping toggles the trails and runs", "T{idle:200}{Esc}", false, -1, true},
      {"Enter runs until Space steps again", "{Enter}{idle:200} ", true, -1, false},
      {"an unlisted key runs too", "x{idle:200}{Esc}", false, -1, false},
      {"an extended key runs too", "{F1}{idle:200}{Esc}", false, -1, false},
      {"R waits with the rays at every frame", "RRR", true, 3, false},
      {"Esc with rays shown: the same instant again, stepping", "R{Esc}", true, 1, false},
      {"a second Esc ends the run", "R{Esc}{Esc}", false, 1, false},
      {"N stands time still", "NNN", true, 0, false},
      {"Esc while naming: stepping at the same instant", "N{Esc} ", true, 1, false},
      {"T while naming toggles the trails and time stays", "NT", true, 0, true},
      {"Space leaves naming one interval on", "N ", true, 1, false},
      {"Alt-X leaves the program at once", "{Alt-X}", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetConsoleState();
    ResetPanels();
    ResetBodyLabels();
    TrailsOn = false;
    const long beeps = tm_->beeps();
    const bool alt_x = std::string(c.keys) == "{Alt-X}";
    EXPECT_EQ(Run(kHelioInnerPanel, kGeoInnerPanel, c.keys), alt_x        ? 0
                                                             : c.runs_out ? kRanOut
                                                                          : kReturned);
    if (c.frames_on >= 0) {
      EXPECT_EQ(CurrentJD, start + c.frames_on * IntervalDays);
    } else {
      EXPECT_GT(CurrentJD, start + 2 * IntervalDays);
    }
    EXPECT_EQ(TrailsOn, c.trails);
    EXPECT_EQ(tm_->beeps(), beeps);  // no key beeps here
    if (!c.runs_out) {
      EXPECT_EQ(EscPressed, !alt_x);
      EXPECT_EQ(AltXPressed, alt_x);
      EXPECT_EQ(CentreX, 319);
    }
  }
}

TEST_F(SplitScreenTest, RaysAndLabelsComeOffCleanly) {
  // The picture after the keys must be the picture of a run that reached
  // the same instant without rays or labels.
  const struct {
    const char* keys;
    const char* plain;
  } cases[] = {
      {"R ", "  "},      // R then Space removes the rays
      {"RR ", "   "},    // rays at two frames
      {"N ", " "},       // Space removes the label
      {"NN{Esc}", ""},   // Esc removes it and shows this instant again
      {"RN{Esc}", " "},  // label and rays together
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearScreen();
    ResetPanels();
    ResetBodyLabels();
    Run(kDomePanel, kHelioInnerPanel, c.keys);
    const Picture with = picture();
    const double jd = CurrentJD;
    EndSplitScreen();
    ClearScreen();
    ResetPanels();
    ResetBodyLabels();
    Run(kDomePanel, kHelioInnerPanel, c.plain);
    ASSERT_EQ(CurrentJD, jd);
    EXPECT_EQ(picture(), with);
    EXPECT_FALSE(PointerLinesDrawn);
    EXPECT_EQ(SaveUnderDepth, 0);
  }
}

TEST_F(SplitScreenTest, ALabelPointsIntoBothPanels) {
  // Sun, Venus, Mars: each N labels the next one; the two pointer lines
  // end on that body's marker in the left and in the right panel.
  BodyMask = (1 << kSun) | (1 << kVenus) | (1 << kEarth) | (1 << kMars);
  const BodyIndex order[] = {kSun, kVenus, kEarth, kMars, kSun};
  std::string keys;
  for (int n = 1; n <= 5; ++n) {
    keys += "N";
    ResetPanels();
    ResetBodyLabels();
    ClearScreen();
    ASSERT_EQ(Run(kGeoOuterPanel, kStationaryOuterPanel, keys), kRanOut);
    const BodyIndex body = order[n - 1];
    ASSERT_TRUE(PointerLinesDrawn);
    EXPECT_EQ(PointerLineColour, BodyColors[body]) << n;
    for (int side = 0; side < 2; ++side) {
      if (side == 1 && body == kSun) continue;  // no Sun's marker in this view
      // The line's far end, drawn from the full-screen centre, is the
      // marker's pixel in the panel.
      const PixelPoint marker = PanelPixel(side, PanelPoints[side][body]);
      const WorldPoint end = PointerLineEnds[side];
      const int ex = 319 + static_cast<int>(std::nearbyint(end.x * XScale));
      const int ey = 239 - static_cast<int>(std::nearbyint(end.y * YScale));
      EXPECT_LE(std::abs(ex - marker.x), 1) << "side " << side << " label " << n;
      EXPECT_LE(std::abs(ey - marker.y), 1) << "side " << side << " label " << n;
    }
  }
  EndSplitScreen();
}

TEST_F(SplitScreenTest, StaysAtTheEndsOfTheAllowedRange) {
  const double start = DateToJulianDay(1992, 1, 5);
  MaxJD = start + 7.5;
  EXPECT_EQ(Run(kHelioInnerPanel, kDomePanel, "    "), kRanOut);
  EXPECT_EQ(CurrentJD, MaxJD);
  EndSplitScreen();
  MaxJD = 13689323.5;
  MinJD = start - 2.0;
  IntervalDays = -5.0;
  ResetPanels();
  EXPECT_EQ(Run(kHelioInnerPanel, kDomePanel, "  "), kRanOut);
  EXPECT_EQ(CurrentJD, MinJD);
}

TEST_F(SplitScreenTest, EveryPairOfTheFrameListsRuns) {
  // Each left frame with each right frame, inner and outer planets, as the
  // launcher maps them to panel codes: a step, rays, a label, Esc twice.
  for (int left = 1; left <= 5; ++left)
    for (int right = 1; right <= 5; ++right)
      for (int outer = 0; outer < 2; ++outer) {
        if (left == right) continue;
        const int16_t left_code = PanelCode[2 * left - 1 + outer];
        const int16_t right_code = PanelCode[2 * right - 1 + outer];
        SCOPED_TRACE(::testing::Message()
                     << left << "/" << right << " codes " << left_code << " " << right_code);
        ResetConsoleState();
        ResetPanels();
        ResetBodyLabels();
        ClearScreen();
        EXPECT_EQ(Run(left_code, right_code, " RN{Esc}T{idle:50} {Esc}"), kReturned);
        EXPECT_TRUE(EscPressed);
        EXPECT_TRUE(TrailsOn);
        EXPECT_FALSE(PointerLinesDrawn);
        EXPECT_EQ(SaveUnderDepth, 0);
        // Both panels have drawn something on their own half.
        long lit[2] = {0, 0};
        for (int y = 60; y < 400; ++y)
          for (int x = 0; x < kGraphWidth; ++x) lit[x >= 320] += PixelAt(x, y) != 0;
        EXPECT_GT(lit[0], 20);
        EXPECT_GT(lit[1], 20);
        TrailsOn = false;
      }
}

// ---------------------------------------------------------------- whole runs

// Main menu -> "Split-Screen Animations".
constexpr const char* kToSplitScreen = "x{Down}{Down}{Enter}";

TEST(SplitScreenRun, Pictures) {
  const struct {
    const char* name;
    std::string keys;  // from the launcher's left list to the last frame
    std::vector<const char*> snaps;
  } runs[] = {
      // The dome beside the zodiac at noon, the first frame.
      {"dome_zodiac", "{Enter}{Enter}N{Enter}{Enter}{Enter}Y{snap:dome_zodiac}", {"dome_zodiac"}},
      // Heliocentric beside geocentric, inner planets, 5-day steps from
      // 1992-01-05 with trails to after Mars's opposition of January 1993;
      // then the rays, and Space takes them away.
      {"helio_geo",
       "{Down}{Down}{Enter}{Down}{Down}{Enter}N{Enter}{Enter}5{Enter}{Enter}YT " +
           std::string(100, ' ') + "R{snap:helio_geo_rays} {snap:helio_geo}",
       {"helio_geo_rays", "helio_geo"}},
      // The Earth and the Sun held stationary, outer planets, at sunrise,
      // beside the dome; 30-day steps and a label.
      {"stationary_dome",
       "{End}{Enter}{Enter}RO{Enter}30{Enter}{Enter}Y     NNN{snap:stationary_dome}"
       "{Esc}",
       {"stationary_dome"}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    const std::string dir = testing::MakeWorkDir();
    testing::PutSetupFile(dir, 'C');
    const testing::RunResult r =
        testing::RunHeadless(std::string(kToSplitScreen) + run.keys + "{Esc}{snap:launcher}", dir);
    EXPECT_EQ(r.status, 3) << r.std_err;
    for (const char* snap : run.snaps) {
      const std::string file = std::string(snap) + ".png";
      EXPECT_GOLDEN("split/" + file, dir + "/snap/" + file);
    }
    // Esc leaves the animation for the launcher's left list.
    const std::string launcher = testing::ReadFile(dir + "/snap/launcher.txt");
    EXPECT_NE(launcher.find("Left Frame"), std::string::npos);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kos
