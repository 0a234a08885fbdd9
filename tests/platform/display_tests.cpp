// The picture of the display: the palette, the text screen with blinking
// and the cursor, the graphics screen, and PNG output.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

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
