// The picture of the display: the palette, the text screen with blinking
// and the cursor, the graphics screen, and PNG output.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace kos {
namespace {

bool Same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

Rgb At(const Picture& p, int x, int y) {
  size_t at = (static_cast<size_t>(y) * p.width + x) * 3;
  return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_.fonts = LoadConsoleFonts();
    AttachMachine(&m_);
  }
  void TearDown() override { AttachMachine(nullptr); }

  // Whether the 8 x 16 cell at (col, row), 1-based, shows ch in fg on bg.
  bool ShowsGlyph(const Picture& p, int col, int row, uint8_t ch, int fg, int bg) const {
    for (int line = 0; line < 16; ++line)
      for (int dx = 0; dx < 8; ++dx) {
        bool on = m_.fonts->text.rows[ch][line] & (0x80 >> dx);
        if (!Same(At(p, (col - 1) * 8 + dx, (row - 1) * 16 + line), kPalette[on ? fg : bg]))
          return false;
      }
    return true;
  }

  Machine m_;
};

TEST(Palette, HasTheAdaptersColours) {
  const struct {
    int index;
    Rgb want;
  } cases[] = {
      {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {4, {0xAA, 0x00, 0x00}},
      {6, {0xAA, 0x55, 0x00}},  {7, {0xAA, 0xAA, 0xAA}},  {8, {0x55, 0x55, 0x55}},
      {9, {0x55, 0x55, 0xFF}},  {12, {0xFF, 0x55, 0x55}}, {14, {0xFF, 0xFF, 0x55}},
      {15, {0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Same(kPalette[c.index], c.want)) << c.index;
}

TEST_F(DisplayTest, TextScreenUsesTheAttributes) {
  m_.Cell(1, 1) = TextCell{'A', 0x1E};     // yellow on blue
  m_.Cell(80, 25) = TextCell{0xC9, 0x4F};  // white on red
  m_.Cell(2, 1) = TextCell{'B', 0xF0};     // blinking black on light grey
  m_.cursor_start = 0x20;                  // hidden
  Picture p = RenderDisplay(m_, true, true);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  ASSERT_EQ(p.rgb.size(), 640u * 400u * 3u);
  EXPECT_TRUE(ShowsGlyph(p, 1, 1, 'A', 14, 1));
  EXPECT_TRUE(ShowsGlyph(p, 80, 25, 0xC9, 15, 4));
  EXPECT_TRUE(ShowsGlyph(p, 2, 1, 'B', 0, 7)) << "bit 7 is blink, not bright background";
  EXPECT_TRUE(ShowsGlyph(p, 3, 1, ' ', 7, 0));

  // In the off phase a blinking character shows only its background.
  Picture off = RenderDisplay(m_, false, true);
  EXPECT_TRUE(ShowsGlyph(off, 2, 1, ' ', 0, 7));
  EXPECT_TRUE(ShowsGlyph(off, 1, 1, 'A', 14, 1));
}

TEST_F(DisplayTest, CursorFollowsItsShape) {
  m_.Cell(3, 2) = TextCell{' ', 0x1E};
  m_.cursor_x = 3;
  m_.cursor_y = 2;
  auto cursor_lines = [&](bool show) {
    Picture p = RenderDisplay(m_, true, show);
    std::string lines;
    for (int line = 0; line < 16; ++line)
      lines += Same(At(p, 2 * 8 + 4, 16 + line), kPalette[14]) ? '#' : '.';
    return lines;
  };
  const struct {
    uint8_t start, end;
    const char* want;
  } cases[] = {
      {6, 7, "............####"},     // the usual underline
      {0, 7, "################"},     // a block
      {13, 14, ".............##."},   // lines of the 16-line cell
      {0x20, 7, "................"},  // bit 5: hidden
      {7, 6, "................"},     // start after the end: none
  };
  for (const auto& c : cases) {
    m_.cursor_start = c.start;
    m_.cursor_end = c.end;
    EXPECT_EQ(cursor_lines(true), c.want) << int(c.start) << "-" << int(c.end);
  }
  m_.cursor_start = 6;
  m_.cursor_end = 7;
  EXPECT_EQ(cursor_lines(false), "................") << "not shown in this phase";
}

TEST_F(DisplayTest, GraphicsScreenShowsThePaletteIndices) {
  int driver = kDetect, mode = 0;
  InitGraph(driver, mode, "");
  PutPixel(0, 0, 6);
  PutPixel(639, 479, 15);
  Picture p = RenderDisplay(m_, true, true);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  EXPECT_TRUE(Same(At(p, 0, 0), kPalette[6]));
  EXPECT_TRUE(Same(At(p, 639, 479), kPalette[15]));
  EXPECT_TRUE(Same(At(p, 1, 0), kPalette[0]));
  // The background colour is what pixel value 0 shows.
  SetBkColor(1);
  p = RenderDisplay(m_, true, true);
  EXPECT_TRUE(Same(At(p, 1, 0), kPalette[1]));
  EXPECT_EQ(GetPixel(1, 0), 0);
}

TEST_F(DisplayTest, PngReadsBackAtItsSize) {
  Picture picture;
  picture.width = 3;
  picture.height = 2;
  picture.rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  std::string path = ::testing::TempDir() + "display_test.png";
  ASSERT_TRUE(WritePng(path, picture));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(pixels, picture.rgb);

  // The whole text screen, as the snapshots write it.
  Picture screen = RenderDisplay(m_, true, true);
  ASSERT_TRUE(WritePng(path, screen));
  png_image again{};
  again.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&again, path.c_str()));
  EXPECT_EQ(again.width, 640u);
  EXPECT_EQ(again.height, 400u);
  png_image_free(&again);
  std::remove(path.c_str());
}

TEST(Png, FailsWithoutAPlaceOrAPicture) {
  Picture picture;
  picture.width = 1;
  picture.height = 1;
  picture.rgb = {0, 0, 0};
  EXPECT_FALSE(WritePng(::testing::TempDir() + "no-such-dir/x.png", picture));
  EXPECT_FALSE(WritePng(::testing::TempDir() + "empty.png", Picture{}));
}

// What the display tracker reports as changed, from a state already shown:
// the cells or pixels that differ, nothing more.
TEST(DisplayTrackerTest, ReportsOnlyWhatChanged) {
  struct Case {
    const char* what;
    void (*change)(Machine& m);
    bool blink_on;   // the blink phase of the second picture
    bool cursor_on;  // the cursor phase of the second picture
    PictureRect want;
  };
  // The first picture: text, the cursor at (10, 5) and shown, blinking
  // characters at (3, 2) and (70, 20) in their visible phase.
  const Case cases[] = {
      {"nothing", [](Machine&) {}, true, true, {}},
      {"cursor phase", [](Machine&) {}, true, false, {72, 64, 8, 16}},
      {"cursor moved to the next row",
       [](Machine& m) { m.cursor_y = 6; },
       true,
       true,
       {72, 64, 8, 32}},
      {"cursor hidden by its shape",
       [](Machine& m) { m.cursor_start = 0x20; },
       true,
       true,
       {72, 64, 8, 16}},
      {"blink phase", [](Machine&) {}, false, true, {2 * 8, 1 * 16, 68 * 8, 19 * 16}},
      {"one character",
       [](Machine& m) { m.Cell(40, 12).ch = 'Z'; },
       true,
       true,
       {39 * 8, 11 * 16, 8, 16}},
      {"one attribute",
       [](Machine& m) { m.Cell(80, 25).attr = 0x1F; },
       true,
       true,
       {79 * 8, 24 * 16, 8, 16}},
      {"to graphics",
       [](Machine& m) { m.mode = DisplayMode::kGraphics; },
       true,
       true,
       {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    Machine m;
    m.cursor_x = 10;
    m.cursor_y = 5;
    m.Cell(3, 2) = TextCell{'*', 0x8F};
    m.Cell(70, 20) = TextCell{'*', 0x8F};
    DisplayTracker tracker;
    EXPECT_EQ(tracker.Update(m, true, true), (PictureRect{0, 0, 640, 400})) << c.what;
    c.change(m);
    PictureRect got = tracker.Update(m, c.blink_on, c.cursor_on);
    EXPECT_EQ(got, c.want) << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x"
                           << got.h;
    EXPECT_TRUE(tracker.Update(m, c.blink_on, c.cursor_on).Empty()) << c.what << ", again";
  }
}

TEST(DisplayTrackerTest, GraphicsReportsThePixelsThatDiffer) {
  Machine m;
  m.mode = DisplayMode::kGraphics;
  DisplayTracker tracker;
  EXPECT_EQ(tracker.Update(m, true, true), (PictureRect{0, 0, 640, 480}));
  m.Pixel(100, 200) = 14;
  EXPECT_EQ(tracker.Update(m, true, true), (PictureRect{100, 200, 1, 1}));
  m.Pixel(5, 7) = 1;
  m.Pixel(639, 479) = 2;
  EXPECT_EQ(tracker.Update(m, true, true), (PictureRect{5, 7, 635, 473}));
  m.graph_bk_colour = 1;  // every pixel of colour 0 changes
  EXPECT_EQ(tracker.Update(m, true, true), (PictureRect{0, 0, 640, 480}));
  tracker.Forget();
  EXPECT_EQ(tracker.Update(m, true, true), (PictureRect{0, 0, 640, 480}));
  EXPECT_TRUE(tracker.Update(m, true, true).Empty());
}

// Changes every pixel of the block.
void Block(Machine& m, int x, int y, int w, int h) {
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx) m.Pixel(x + dx, y + dy) ^= 9;
}

std::string Show(const std::vector<PictureRect>& rects) {
  std::string text;
  for (const PictureRect& r : rects)
    text += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
            std::to_string(r.h) + "; ";
  return text;
}

// The parts of what changed: each moving thing its own rectangle, things
// close together one, overlaps never, and few of them however much
// changed.
TEST(DisplayTrackerTest, PartsKeepApartWhatChangedApart) {
  struct Case {
    const char* what;
    void (*change)(Machine& m);
    std::vector<PictureRect> want;
  };
  const Case cases[] = {
      {"nothing", [](Machine&) {}, {}},
      {"one pixel", [](Machine& m) { m.Pixel(100, 200) = 14; }, {{100, 200, 1, 1}}},
      {"a body stepping along its band: erased and drawn beside",
       [](Machine& m) {
         m.Pixel(300, 40) = 14;
         m.Pixel(309, 41) = 14;
       },
       {{300, 40, 10, 2}}},
      {"two things of a row far apart",
       [](Machine& m) {
         Block(m, 10, 100, 4, 4);
         Block(m, 600, 100, 4, 4);
       },
       {{10, 100, 4, 4}, {600, 100, 4, 4}}},
      {"small things near each other are one",
       [](Machine& m) {
         Block(m, 10, 100, 4, 4);
         Block(m, 40, 120, 4, 4);
       },
       {{10, 100, 34, 24}}},
      {"rows 15 apart are one",
       [](Machine& m) {
         m.Pixel(50, 50) = 1;
         m.Pixel(52, 65) = 1;
       },
       {{50, 50, 3, 16}}},
      {"the bands, the date and a label of an animation",
       [](Machine& m) {
         Block(m, 100, 60, 5, 5);      // the Sun's band
         Block(m, 420, 160, 3, 3);     // a planet's
         Block(m, 260, 380, 120, 14);  // the date
         Block(m, 20, 450, 40, 8);     // a label
       },
       {{100, 60, 5, 5}, {420, 160, 3, 3}, {260, 380, 120, 14}, {20, 450, 40, 8}}},
      {"a diagonal line is one",
       [](Machine& m) {
         for (int i = 0; i < 100; ++i) m.Pixel(100 + i, 100 + i) = 3;
       },
       {{100, 100, 100, 100}}},
      {"a part inside another's box is joined to it",
       [](Machine& m) {
         Block(m, 100, 100, 200, 2);  // a line
         Block(m, 20, 80, 2, 50);     // a post well apart from it
         Block(m, 20, 130, 381, 1);   // a line from the post's foot, below
       },
       {{20, 80, 381, 51}}},
      {"the background colour: all of it",
       [](Machine& m) { m.graph_bk_colour = 1; },
       {{0, 0, 640, 480}}},
  };
  for (const Case& c : cases) {
    Machine m;
    m.mode = DisplayMode::kGraphics;
    DisplayTracker tracker;
    tracker.Update(m, true, true);
    ASSERT_EQ(Show(tracker.parts()), Show({{0, 0, 640, 480}})) << c.what;
    c.change(m);
    tracker.Update(m, true, true);
    EXPECT_EQ(Show(tracker.parts()), Show(c.want)) << c.what;
    tracker.Update(m, true, true);
    EXPECT_TRUE(tracker.parts().empty()) << c.what << ", again";
  }

  // Text: cells, a cell between changes of a row joined, rows that touch
  // joined.
  Machine m;
  m.cursor_x = 10;
  m.cursor_y = 5;
  DisplayTracker tracker;
  tracker.Update(m, true, true);
  m.Cell(3, 2).ch = 'A';
  m.Cell(5, 2).ch = 'B';
  m.Cell(40, 2).ch = 'C';
  m.cursor_y = 6;
  tracker.Update(m, true, true);
  EXPECT_EQ(Show(tracker.parts()), Show({{16, 16, 24, 16}, {312, 16, 8, 16}, {72, 64, 8, 32}}));
}

// However the damage falls, the parts are few, apart from each other,
// inside the rectangle Update gives (the same as the bounding rectangle
// of every changed pixel), and drawing them over the last picture gives
// the picture drawn whole, pixel for pixel.
TEST_F(DisplayTest, PartsDrawnOverTheLastPictureMatchAWholeOneAfterRandomDamage) {
  std::srand(29);
  auto random = [](int n) { return std::rand() % n; };
  Picture kept;
  DisplayTracker tracker;
  for (int round = 0; round < 300; ++round) {
    const bool graphics = round % 100 >= 50;
    m_.mode = graphics ? DisplayMode::kGraphics : DisplayMode::kText;
    std::vector<uint8_t> frame_before(m_.frame.begin(), m_.frame.end());
    std::vector<TextCell> text_before(m_.text.begin(), m_.text.end());
    const int changes = random(4) == 0 ? random(400) : random(8);
    for (int i = 0; i < changes; ++i) {
      if (graphics) {
        const int w = 1 + random(random(4) == 0 ? 80 : 6), h = 1 + random(10);
        const int x = random(kGraphWidth - w), y = random(kGraphHeight - h);
        const uint8_t colour = static_cast<uint8_t>(random(16));
        for (int dy = 0; dy < h; ++dy)
          for (int dx = 0; dx < w; ++dx) m_.Pixel(x + dx, y + dy) = colour;
      } else {
        m_.Cell(1 + random(kTextCols), 1 + random(kTextRows)) =
            TextCell{static_cast<uint8_t>(random(256)), static_cast<uint8_t>(random(256))};
      }
    }
    if (!graphics && random(3) == 0) {
      m_.cursor_x = 1 + random(kTextCols);
      m_.cursor_y = 1 + random(kTextRows);
    }
    if (graphics && random(40) == 0) m_.graph_bk_colour = random(16);
    const bool blink = random(2) == 0, cursor = random(2) == 0;
    if (FitPictureToMode(m_, kept)) tracker.Forget();
    const PictureRect bounds = tracker.Update(m_, blink, cursor);
    const std::vector<PictureRect>& parts = tracker.parts();
    ASSERT_LE(parts.size(), DisplayTracker::kMaxParts) << round;
    PictureRect joined;
    for (size_t i = 0; i < parts.size(); ++i) {
      const PictureRect& p = parts[i];
      ASSERT_FALSE(p.Empty()) << round;
      ASSERT_TRUE(p.x >= bounds.x && p.y >= bounds.y && p.x + p.w <= bounds.x + bounds.w &&
                  p.y + p.h <= bounds.y + bounds.h)
          << round << ": " << Show(parts);
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const PictureRect& q = parts[j];
        ASSERT_FALSE(p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
            << round << ": " << Show(parts);
      }
      joined =
          joined.Empty()
              ? p
              : PictureRect{std::min(joined.x, p.x), std::min(joined.y, p.y),
                            std::max(joined.x + joined.w, p.x + p.w) - std::min(joined.x, p.x),
                            std::max(joined.y + joined.h, p.y + p.h) - std::min(joined.y, p.y)};
      RenderDisplayRect(m_, blink, cursor, p, kept);
    }
    ASSERT_EQ(joined, bounds) << round;
    ASSERT_EQ(kept.rgb, RenderDisplay(m_, blink, cursor).rgb) << round << ": " << Show(parts);
  }
}

// Drawing only the changed part over the last picture gives the same
// picture as drawing it whole.
TEST_F(DisplayTest, APartDrawnOverTheLastPictureMatchesAWholeOne) {
  m_.cursor_x = 4;
  m_.cursor_y = 3;
  m_.Cell(4, 3) = TextCell{'Q', 0x1E};
  m_.Cell(60, 20) = TextCell{'B', 0x8C};
  DisplayTracker tracker;
  Picture kept = RenderDisplay(m_, true, true);
  tracker.Update(m_, true, true);
  for (bool phase : {false, true, false}) {
    m_.Cell(61, 20).ch = phase ? 'x' : 'y';
    PictureRect changed = tracker.Update(m_, phase, !phase);
    RenderDisplayRect(m_, phase, !phase, changed, kept);
    EXPECT_EQ(kept.rgb, RenderDisplay(m_, phase, !phase).rgb) << phase;
  }
}

}  // namespace
}  // namespace kos

namespace kos {
namespace {

// The blink phases both real-time front-ends show: the cursor changes every
// 133 ms, blinking characters every 266 ms, and only what is on the screen
// sets when the next change is due.
TEST(BlinkTimerTest, PhasesAndTheNextChangeFollowWhatTheScreenShows) {
  Machine m;
  BlinkTimer timer;
  m.cursor_start = 0x20;  // hidden: nothing blinks
  EXPECT_EQ(timer.At(m, 150), (BlinkPhase{true, false}));
  EXPECT_EQ(timer.UntilNextChange(m, 150), -1);

  m.cursor_start = 6;
  m.Touch();
  struct Case {
    int64_t ms;
    BlinkPhase phase;
    int next;
  };
  const Case cursor_only[] = {{0, {true, true}, 133},
                              {100, {true, true}, 33},
                              {133, {true, false}, 133},
                              {266, {true, true}, 133}};
  for (const Case& c : cursor_only) {
    EXPECT_EQ(timer.At(m, c.ms), c.phase) << c.ms;
    EXPECT_EQ(timer.UntilNextChange(m, c.ms), c.next) << c.ms;
  }

  m.Cell(1, 1).attr = 0x87;  // a blinking character, seen after the change
  m.Touch();
  const Case blinking[] = {{200, {true, false}, 66}, {300, {false, true}, 99}};
  for (const Case& c : blinking) {
    EXPECT_EQ(timer.At(m, c.ms), c.phase) << c.ms;
    EXPECT_EQ(timer.UntilNextChange(m, c.ms), c.next) << c.ms;
  }

  m.mode = DisplayMode::kGraphics;
  EXPECT_EQ(timer.At(m, 300), (BlinkPhase{true, false}));
  EXPECT_EQ(timer.UntilNextChange(m, 300), -1);
}

}  // namespace
}  // namespace kos
