// The star background: the polar projection, the flat and polar placing of
// the catalog's stars and figure lines on the screen, the band clip, the
// reading of the two files (and its run-time errors), and pictures of the
// shipped catalogs as the ecliptic animation and the zodiac panel draw them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "plot/graphics_fixture.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/run_settings.h"
#include "support/golden.h"
#include "views/split_state.h"
#include "views/star_catalog.h"

namespace kos {
namespace {

namespace fs = std::filesystem;
using testing::Frame;

constexpr double kPi = std::numbers::pi;

// Strip units of an ecliptic longitude and latitude, degrees.
WorldPoint StripPoint(double lambda_deg, double beta_deg) {
  double l = 270.0 - lambda_deg;
  while (l <= -180.0) l += 360.0;
  while (l > 180.0) l -= 360.0;
  const double beta = std::abs(beta_deg) * kPi / 180.0;
  double m = 180.0 / kPi * std::log(std::tan(kPi / 4.0 + beta / 2.0));
  if (beta_deg < 0.0) m = -m;
  return {l / 36.0, m / 36.0};
}

TEST(StripToPolarTest, PlacesOnTheChart) {
  // Latitudes go in through the forward Mercator ordinate; on the chart the
  // distance from the centre is (90 + beta) / 90 * R, the angle lambda - 180.
  struct Case {
    const char* what;
    double lambda_deg, beta_deg, radius;
    double want_x, want_y;
  } cases[] = {
      {"longitude 270 on the ecliptic: R straight up", 270, 0, 1.5, 0.0, 1.5},
      {"longitude 180: R to the right", 180, 0, 1.5, 1.5, 0.0},
      {"longitude 0: R to the left", 0, 0, 1.5, -1.5, 0.0},
      {"longitude 90 (the seam): R straight down", 90, 0, 1.5, 0.0, -1.5},
      {"latitude +30 at longitude 270: 4/3 R", 270, 30, 1.5, 0.0, 2.0},
      {"latitude -30 at longitude 270: 2/3 R", 270, -30, 1.5, 0.0, 1.0},
      {"latitude -60 at longitude 180 with R 1", 180, -60, 1.0, 1.0 / 3.0, 0.0},
      {"longitude 225, latitude +45", 225, 45, 2.0, 3.0 * std::cos(kPi / 4.0),
       3.0 * std::sin(kPi / 4.0)},
  };
  for (const Case& c : cases) {
    DomeRadius = c.radius;
    WorldPoint p = StripPoint(c.lambda_deg, c.beta_deg);
    StripToPolar(p);
    EXPECT_NEAR(p.x, c.want_x, 1e-12) << c.what;
    EXPECT_NEAR(p.y, c.want_y, 1e-12) << c.what;
  }
  ResetSplitState();
  EXPECT_EQ(DomeRadius, 1.0);
}

// A graphics page and a fresh current folder in which each test writes the
// catalog files it needs.
class StarCatalogTest : public testing::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    old_cwd_ = fs::current_path();
    dir_ = testing::MakeWorkDir(false);
    ASSERT_FALSE(dir_.empty());
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    ResetRunSettings();
    ResetSplitState();
    SetWriteMode(kNormalPut);
    GraphicsTest::TearDown();
  }

  void WriteStars(const std::string& text) { testing::WriteFile(dir_ + "/kostars.txt", text); }
  void WriteLines(const std::string& text) { testing::WriteFile(dir_ + "/kolines.txt", text); }

  // Pixels of colour c in the 5 x 5 box centred on (px, py).
  int CountInBox(int px, int py, uint8_t c) const {
    int n = 0;
    for (int y = py - 2; y <= py + 2; ++y)
      for (int x = px - 2; x <= px + 2; ++x)
        if (x >= 0 && y >= 0 && x < kGraphWidth && y < kGraphHeight &&
            frame()[y * kGraphWidth + x] == c)
          ++n;
    return n;
  }

  fs::path old_cwd_;
  std::string dir_;
};

// Each caller's scale and offsets, against the pictures the plotting layer
// makes of the same star and segment placed by hand.
TEST_F(StarCatalogTest, FlatAndPolarPlaces) {
  struct Case {
    const char* what;
    double scale, x_offset, y_offset;
    bool polar;
    double plot_scale;
    WorldPoint star_at;  // where the star at strip (0, 0) goes
  } cases[] = {
      {"ecliptic band: the centre", 1.0, 0.0, 0.0, false, 1.0, {0.0, 0.0}},
      // The time line scales the screen down to fit its page.
      {"time line band: (0.25, 4.4)", 0.6, 0.25, 4.4, false, 0.5, {0.25, 4.4}},
      {"polar chart: R straight up", 1.0, 0.0, 0.0, true, 1.0, {0.0, 1.5}},
  };
  ClipY = 99.0;
  DomeRadius = 1.5;
  WriteStars("0.0 0.0 1.0\n");
  const WorldPoint a{-1.0, 0.3}, b{2.0, -0.6};
  WriteLines("-1.0 0.3 2.0 -0.6\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotScale = c.plot_scale;
    Clear();
    WorldPoint pa = a, pb = b;
    if (c.polar) {
      StripToPolar(pa);
      StripToPolar(pb);
    }
    PlotStar(1.0, 15, c.star_at, false);
    PlotLine(pa, pb, 7, c.scale, c.x_offset, c.y_offset, 0);
    const Frame expected = frame();
    int16_t want_x = 0, want_y = 0;
    WorldToPixel(c.star_at, want_x, want_y);

    Clear();
    DrawStarCatalog(c.scale, c.x_offset, c.y_offset, c.polar);
    EXPECT_EQ(LastMarkerX, want_x);
    EXPECT_EQ(LastMarkerY, want_y);
    EXPECT_GE(CountInBox(want_x, want_y, 15), 15);
    EXPECT_EQ(frame(), expected);
  }
}

TEST_F(StarCatalogTest, MarkerSizeFromTheMagnitude) {
  struct Case {
    const char* magnitude;
    long pixels;  // screen marker type 3: 21, type 2: 9, type 1: 1
  } cases[] = {
      {"-1.46", 21}, {"1.5", 21}, {"1.51", 9}, {"2.5", 9},
      {"2.51", 1},   {"3.5", 1},  {"3.51", 1}, {"6.0", 1},
  };
  WriteLines("");
  for (const Case& c : cases) {
    WriteStars(std::string("1.0 0.5 ") + c.magnitude + "\n");
    Clear();
    DrawStarCatalog(1.0, 0.0, 0.0, false);
    EXPECT_EQ(CountColour(15), c.pixels) << "magnitude " << c.magnitude;
    EXPECT_EQ(CountInBox(319 + 64, 239 - 32, 15), c.pixels) << "magnitude " << c.magnitude;
  }
}

TEST_F(StarCatalogTest, OnlyStarsInsideClipYAreDrawn) {
  struct Case {
    const char* what;
    double y, scale, y_offset;
    bool polar;
    double plot_scale;
    bool drawn;
  } cases[] = {
      {"on the limit", 1.0, 1.0, 0.0, false, 1.0, false},
      {"just inside", 0.99, 1.0, 0.0, false, 1.0, true},
      {"on the lower limit", -1.0, 1.0, 0.0, false, 1.0, false},
      {"just inside below", -0.99, 1.0, 0.0, false, 1.0, true},
      {"tested after scale and offset", 0.5, 1.0, 0.5, false, 1.0, false},
      {"scaled into the band", 1.5, 0.6, 0.0, false, 1.0, true},
      {"not divided by PlotScale", 0.99, 1.0, 0.0, false, 2.0, true},
      // Polar: the chart's y is tested; at x = 0 the ecliptic is at R = 1.5.
      {"polar, above the limit", 0.0, 1.0, 0.0, true, 1.0, false},
  };
  ClipY = 1.0;
  DomeRadius = 1.5;
  WriteLines("");
  for (const Case& c : cases) {
    WriteStars("0.0 " + std::to_string(c.y) + " 4.0\n");
    PlotScale = c.plot_scale;
    Clear();
    DrawStarCatalog(c.scale, 0.0, c.y_offset, c.polar);
    EXPECT_EQ(CountColour(15), c.drawn ? 1 : 0) << c.what;
  }
  // Polar at longitude 180 the star is at (1.5, 0): inside.
  WriteStars("2.5 0.0 4.0\n");
  Clear();
  DrawStarCatalog(1.0, 0.0, 0.0, true);
  EXPECT_EQ(CountColour(15), 1) << "polar, on the x axis";
}

TEST_F(StarCatalogTest, VerticalExaggeration) {
  VerticalExaggeration = 2.0;
  ClipY = 99.0;
  DomeRadius = 1.5;
  WriteStars("1.0 0.3 1.0\n");
  WriteLines("-1.0 0.2 2.0 0.4\n");

  // Flat: the star and the line stretched upwards by 2.
  PlotStar(1.0, 15, {1.0, 0.6}, false);
  PlotLine({-1.0, 0.4}, {2.0, 0.8}, 7, 1.0, 0.0, 0.0, 0);
  Frame expected = frame();
  Clear();
  DrawStarCatalog(1.0, 0.0, 0.0, false);
  EXPECT_EQ(frame(), expected) << "flat";

  // Polar: the star where it is in the sky, the line's ends stretched
  // before the projection.
  Clear();
  WorldPoint star{1.0, 0.3}, p1{-1.0, 0.4}, p2{2.0, 0.8};
  StripToPolar(star);
  StripToPolar(p1);
  StripToPolar(p2);
  PlotStar(1.0, 15, star, false);
  PlotLine(p1, p2, 7, 1.0, 0.0, 0.0, 0);
  expected = frame();
  Clear();
  DrawStarCatalog(1.0, 0.0, 0.0, true);
  EXPECT_EQ(frame(), expected) << "polar";
}

TEST_F(StarCatalogTest, LineAcrossTheSeamDrawnTheShortWay) {
  WrapSpan = 5.0;
  ClipX = 5.0;
  ClipY = 99.0;
  WriteStars("");
  WriteLines("4.9 0.2 -4.9 0.4\n");
  // In exclusive-or, so that a piece drawn twice, or a long line through
  // the middle, shows.
  SetWriteMode(kXORPut);
  PlotLine({-5.0, 0.3}, {-4.9, 0.4}, 7, 1.0, 0.0, 0.0, 0);
  PlotLine({4.9, 0.2}, {5.0, 0.3}, 7, 1.0, 0.0, 0.0, 0);
  const Frame expected = frame();
  Clear();
  DrawStarCatalog(1.0, 0.0, 0.0, false);
  EXPECT_EQ(frame(), expected);
  int x1, y1, x2, y2;
  ASSERT_TRUE(LitBounds(x1, y1, x2, y2));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 638);
  for (int y = 0; y < kGraphHeight; ++y)
    for (int x = 20; x < 620; ++x) ASSERT_EQ(m_.Pixel(x, y), 0) << x << "," << y;
}

// Layouts of the files that all mean one star at (1, 0.5), magnitude 1, and
// one segment (-1, 0.3)-(2, -0.6).
TEST_F(StarCatalogTest, TolerantReading) {
  ClipY = 99.0;
  WriteStars("1.0 0.5 1.0\n");
  WriteLines("-1.0 0.3 2.0 -0.6\n");
  DrawStarCatalog(1.0, 0.0, 0.0, false);
  const Frame expected = frame();

  struct Case {
    const char* what;
    const char* stars;
    const char* lines;
  } cases[] = {
      {"text after the numbers", "1.0 0.5 1.0 Regulus 0 0 0\n", "-1.0 0.3 2.0 -0.6 Leo x\n"},
      {"empty and blank lines, a blank last line", "\n  \n1.0 0.5 1.0\n\n \n",
       "\n-1.0 0.3 2.0 -0.6\n   \n"},
      {"no line end at the end", "1.0 0.5 1.0", "-1.0 0.3 2.0 -0.6"},
      {"CR LF line ends and tabs", "\t1.0\t0.5  1.0\r\n\r\n", "-1.0 0.3\t2.0 -0.6\r\n"},
      {"other spellings of the numbers", "+1 5e-1 1.\n", "-1 .3 2.0E0 -0.60\n"},
  };
  for (const Case& c : cases) {
    WriteStars(c.stars);
    WriteLines(c.lines);
    Clear();
    DrawStarCatalog(1.0, 0.0, 0.0, false);
    EXPECT_EQ(frame(), expected) << c.what;
  }

  // Read afresh at every call: a changed file shows at the next drawing.
  WriteStars("");
  WriteLines("");
  Clear();
  DrawStarCatalog(1.0, 0.0, 0.0, false);
  EXPECT_EQ(CountNonZero(), 0);
}

TEST_F(StarCatalogTest, FileErrorsEndTheProgram) {
  struct Case {
    const char* what;
    const char* stars;  // nullptr: no file
    const char* lines;
    int code;
    const char* place;
  } cases[] = {
      {"no star file", nullptr, "0 0 1 1\n", kErrFileNotFound, "reading kostars.txt"},
      {"no line file", "0 0 1\n", nullptr, kErrFileNotFound, "reading kolines.txt"},
      {"two decimal points", "0 0 1\n1.2.3 0 1\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"letters after a number", "0.5x 0 1\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"a word for a number", "0 zero 1\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"a comma for the point", "0 0 1,5\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"a sign alone", "0 - 1\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"an exponent without digits", "0 1e 1\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"out of range", "0 1e999 1\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"a number missing", "0 0\n", "", kErrInvalidNumber, "reading kostars.txt"},
      {"a broken line number", "0 0 1\n", "0 0 1 1\n0 0 1 x\n", kErrInvalidNumber,
       "reading kolines.txt"},
      {"a line number missing", "", "0 0 1\n", kErrInvalidNumber, "reading kolines.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ + "/kostars.txt");
    fs::remove(dir_ + "/kolines.txt");
    if (c.stars) WriteStars(c.stars);
    if (c.lines) WriteLines(c.lines);
    try {
      DrawStarCatalog(1.0, 0.0, 0.0, false);
      ADD_FAILURE() << "no run-time error";
    } catch (const RunErrorExit& error) {
      EXPECT_EQ(error.code, c.code);
      EXPECT_EQ(error.place, c.place);
    }
  }

  // Anything but a regular file in the file's place is a missing file: a
  // folder, a FIFO (whose opening would wait for a writer for ever) and a
  // device that never ends.
  const std::string stars = dir_ + "/kostars.txt";
  const std::function<void()> make_not_a_file[] = {
      [&] { fs::create_directory(stars); },
      [&] { ASSERT_EQ(mkfifo(stars.c_str(), 0644), 0); },
      [&] { fs::create_symlink("/dev/zero", stars); },
  };
  for (const auto& make : make_not_a_file) {
    fs::remove_all(stars);
    make();
    try {
      DrawStarCatalog(1.0, 0.0, 0.0, false);
      ADD_FAILURE() << "no run-time error";
    } catch (const RunErrorExit& error) {
      EXPECT_EQ(error.code, kErrFileNotFound);
      EXPECT_EQ(error.place, "reading kostars.txt");
    }
  }
}

TEST_F(StarCatalogTest, StarsDrawnBeforeABrokenLineFileStay) {
  ClipY = 99.0;
  WriteStars("1.0 0.5 1.0\n");
  EXPECT_THROW(DrawStarCatalog(1.0, 0.0, 0.0, false), RunErrorExit);
  EXPECT_EQ(CountColour(15), 21);
}

// The shipped catalogs, with the settings of the ecliptic animation's band.
class ShippedCatalogTest : public StarCatalogTest {
 protected:
  void SetUp() override {
    StarCatalogTest::SetUp();
    for (const char* name : {"kostars.txt", "kolines.txt"}) {
      fs::copy_file(testing::SourceDir() + "/data/" + name, dir_ + "/" + name);
    }
  }
  std::string Snapshot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "star_catalog_" + name;
    EXPECT_TRUE(WritePng(path, RenderDisplay(m_, true, false)));
    return path;
  }
};

TEST_F(ShippedCatalogTest, EclipticStrip) {
  ClipX = 5.0;
  ClipY = 1.0;
  WrapSpan = 5.0;
  PlotScale = 1.0;
  DrawStarCatalog(1.0, 0.0, 0.0, false);

  // The first-magnitude stars of the zodiac, as large markers where their
  // J2000 ecliptic places put them (longitude grows to the left).
  struct Star {
    const char* name;
    double lambda_deg, beta_deg;
  } stars[] = {
      {"Aldebaran", 69.79, -5.47},
      {"Regulus", 149.83, 0.46},
      {"Spica", 203.84, -2.05},
      {"Antares", 249.76, -4.57},
  };
  for (const Star& s : stars) {
    int16_t px = 0, py = 0;
    WorldToPixel(StripPoint(s.lambda_deg, s.beta_deg), px, py);
    // The figure lines through the star take a few of its pixels.
    EXPECT_GE(CountInBox(px, py, 15), 15) << s.name << " at " << px << "," << py;
  }
  // Nothing outside the band one unit either side of the ecliptic.
  int x1, y1, x2, y2;
  ASSERT_TRUE(LitBounds(x1, y1, x2, y2));
  EXPECT_GE(y1, 239 - 64 - 2);
  EXPECT_LE(y2, 239 + 64 + 2);
  EXPECT_GT(CountColour(7), 0);

  EXPECT_GOLDEN("catalog/strip.png", Snapshot("strip.png"));
}

TEST_F(ShippedCatalogTest, PolarChart) {
  ClipX = 9999.0;
  ClipY = 9999.0;
  WrapSpan = 9999.0;
  PlotScale = 1.0;
  DomeRadius = 1.5;
  DrawStarCatalog(1.0, 0.0, 0.0, true);

  // The band lies in the ring between the latitudes -33.8 and +33.8
  // degrees: 0.62 R to 1.38 R from the centre.
  int x1, y1, x2, y2;
  ASSERT_TRUE(LitBounds(x1, y1, x2, y2));
  const int outer = static_cast<int>(std::ceil(1.38 * 1.5 * 63.8)) + 3;
  EXPECT_GE(x1, 319 - outer);
  EXPECT_LE(x2, 319 + outer);
  EXPECT_GE(y1, 239 - outer);
  EXPECT_LE(y2, 239 + outer);
  const int inner = static_cast<int>(0.62 * 1.5 * 63.8) - 3;
  for (int y = 239 - inner / 2; y <= 239 + inner / 2; ++y)
    for (int x = 319 - inner / 2; x <= 319 + inner / 2; ++x)
      ASSERT_EQ(m_.Pixel(x, y), 0) << "inside the ring at " << x << "," << y;

  // Regulus, at longitude 150, lies 30 degrees below the x axis, right.
  WorldPoint regulus = StripPoint(149.83, 0.46);
  StripToPolar(regulus);
  int16_t px = 0, py = 0;
  WorldToPixel(regulus, px, py);
  EXPECT_GE(CountInBox(px, py, 15), 15) << "Regulus at " << px << "," << py;

  EXPECT_GOLDEN("catalog/polar.png", Snapshot("polar.png"));
}

}  // namespace
}  // namespace kos
