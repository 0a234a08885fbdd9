#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/graph.h"
#include "platform/runtime.h"
#include "plot/graphics_fixture.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/setup.h"

namespace kos {
namespace {

using testing::Frame;
using testing::GraphicsTest;

using ScreenTest = GraphicsTest;

TEST_F(ScreenTest, PageGeometryOfThe640By480Display) {
  EXPECT_EQ(MaxX, 639);
  EXPECT_EQ(MaxY, 479);
  EXPECT_EQ(CentreX, 319);
  EXPECT_EQ(CentreY, 239);
  EXPECT_DOUBLE_EQ(AspectRatio, 1.0);
  EXPECT_DOUBLE_EQ(XScale, 63.8);
  EXPECT_DOUBLE_EQ(YScale, 63.8);
  EXPECT_EQ(m_.mode, DisplayMode::kGraphics);
  // The pixel images are captured on the centre pixel, which is left black.
  EXPECT_EQ(CountNonZero(), 0);
  EndPlot();
  EXPECT_EQ(m_.mode, DisplayMode::kText);
}

TEST_F(ScreenTest, WorldToPixel) {
  struct Case {
    double x, y, x_scale, plot_scale;
    int16_t px, py;
  } cases[] = {
      {5.0, 0.0, 63.8, 1.0, 638, 239},
      {-5.0, 0.0, 63.8, 1.0, 0, 239},
      {0.0, 1.0, 63.8, 1.0, 319, 175},   // y upwards: 63.8 rounds to 64
      {1.0, -1.0, 63.8, 1.5, 415, 335},  // 95.7 -> 96
      // Halves go to the even neighbour, on both axes.
      {2.5, 2.5, 1.0, 1.0, 321, 237},
      {3.5, -3.5, 1.0, 1.0, 323, 243},
      {-2.5, 0.0, 1.0, 1.0, 317, 239},
      // Far beyond the 16-bit range: held at its ends, never wrapped.
      {1e30, -1e30, 63.8, 1.0, 32767, 32767},
      {-1e30, 1e30, 63.8, 1.0, -32768, -32768},
      {40000.0, 0.0, 1.0, 1.0, 32767, 239},
  };
  for (const Case& c : cases) {
    XScale = YScale = c.x_scale;
    PlotScale = c.plot_scale;
    int16_t px = 0, py = 0;
    WorldToPixel({c.x, c.y}, px, py);
    EXPECT_EQ(px, c.px) << "x " << c.x << " scale " << c.x_scale;
    EXPECT_EQ(py, c.py) << "y " << c.y << " scale " << c.x_scale;
  }
}

TEST_F(ScreenTest, MarkerShapesByTypeAndAspectRatio) {
  struct Case {
    int16_t type;
    double aspect;
    long pixels;
    int width, height;
  } cases[] = {
      {0, 1.0, 0, 0, 0},
      {-3, 1.0, 0, 0, 0},
      {1, 1.0, 1, 1, 1},
      {2, 1.0, 9, 3, 3},
      {3, 1.0, 21, 5, 5},
      {9, 1.0, 21, 5, 5},
      // Taller pixels widen the rows: n = nearest(1 / 0.5) and
      // nearest(2 * {0.6, 1} / 0.5) = 2, 4.
      {2, 0.5, 15, 5, 3},
      {3, 0.5, 37, 9, 5},
  };
  for (const Case& c : cases) {
    Clear();
    AspectRatio = c.aspect;
    LastMarkerX = LastMarkerY = 0;
    PlotMarker(c.type, 4, {1.0, 1.0}, false);
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " aspect " << c.aspect);
    EXPECT_EQ(CountNonZero(), c.pixels);
    EXPECT_EQ(CountColour(4), c.pixels);
    // The position is stored whatever the type draws.
    EXPECT_EQ(LastMarkerX, 383);
    EXPECT_EQ(LastMarkerY, 175);
    int x1, y1, x2, y2;
    if (c.pixels > 0 && LitBounds(x1, y1, x2, y2)) {
      EXPECT_EQ(x2 - x1 + 1, c.width);
      EXPECT_EQ(y2 - y1 + 1, c.height);
      EXPECT_EQ((x1 + x2) / 2, 383);
      EXPECT_EQ((y1 + y2) / 2, 175);
    }
  }
}

TEST_F(ScreenTest, TypeThreeDiscHasNoCorners) {
  PlotMarker(3, 2, {0.0, 0.0}, false);
  EXPECT_EQ(m_.Pixel(317, 237), 0);  // corner of the 5 x 5 square
  EXPECT_EQ(m_.Pixel(318, 237), 2);
  EXPECT_EQ(m_.Pixel(317, 238), 2);
  EXPECT_EQ(m_.Pixel(321, 241), 0);
}

TEST_F(ScreenTest, XorMarkerTwiceRestoresTheScreen) {
  FillPattern();
  const Frame before = frame();
  for (int16_t type = 1; type <= 3; ++type) {
    PlotMarker(type, 12, {0.3, -0.2}, true);
    EXPECT_NE(frame(), before) << "type " << type;
    PlotMarker(type, 12, {0.3, -0.2}, true);
    EXPECT_EQ(frame(), before) << "type " << type;
  }
}

TEST_F(ScreenTest, XorMarkerCombinesWithTheBackground) {
  m_.Pixel(319, 239) = 5;
  PlotMarker(1, 4, {0.0, 0.0}, true);
  EXPECT_EQ(m_.Pixel(319, 239), 5 ^ 4);
  PlotMarker(1, 4, {0.0, 0.0}, false);
  EXPECT_EQ(m_.Pixel(319, 239), 4);  // plain setting replaces
  PlotMarker(1, 4, {0.0, 0.0}, false);
  EXPECT_EQ(m_.Pixel(319, 239), 4);
}

TEST_F(ScreenTest, MonochromeDrawsMarkersLinesAndPlotTextInWhite) {
  kos::Setup.ColorMode = 'M';
  PlotMarker(3, 4, {-2.0, 0.0}, false);
  PlotMarker(2, 4, {2.0, 0.0}, true);
  PlotLine({-1.0, 1.0}, {1.0, 1.0}, 4, 1.0, 0.0, 0.0, 0);
  SetColor(3);
  PlotText('l', {-1.0, -1.0}, "MONO");
  EXPECT_EQ(CountColour(4), 0);
  EXPECT_EQ(CountColour(3), 0);
  EXPECT_EQ(CountNonZero(), CountColour(15));
  EXPECT_EQ(m_.Pixel(191, 239), 15);
  EXPECT_EQ(m_.Pixel(447, 239), 15);
  EXPECT_EQ(m_.Pixel(319, 175), 15);
}

TEST_F(ScreenTest, ColourModeKeepsColoursAndPlotTextUsesTheCurrentColour) {
  PlotLine({-1.0, 1.0}, {1.0, 1.0}, 4, 1.0, 0.0, 0.0, 0);
  EXPECT_EQ(m_.Pixel(319, 175), 4);
  Clear();
  SetColor(3);
  PlotText('l', {-1.0, -1.0}, "COLOUR");
  EXPECT_GT(CountColour(3), 0);
  EXPECT_EQ(CountNonZero(), CountColour(3));
}

TEST_F(ScreenTest, LineAppliesMagnificationAndOffsets) {
  // (1, 0) * 0.6 + (0.25, 0.5): x 0.85 -> column 373, y 0.5 -> row 207.
  PlotLine({1.0, 0.0}, {1.0, 0.0}, 9, 0.6, 0.25, 0.5, 0);
  EXPECT_EQ(CountNonZero(), 1);
  EXPECT_EQ(m_.Pixel(373, 207), 9);
}

TEST_F(ScreenTest, TextJustification) {
  const std::string ten = "ABCDEFGHIJ";
  struct Case {
    char justification;
    int16_t x;
    int16_t left;
  } cases[] = {
      {'c', 100, 60},  {'C', 100, 60},  {'r', 100, 20},  {'R', 100, 20},
      {'l', 100, 100}, {'L', 100, 100}, {'x', 100, 100}, {'c', 5, -35},  // partly off the left edge
  };
  for (const Case& c : cases) {
    Clear();
    SetColor(14);
    OutTextXY(c.left, 50, ten);
    const Frame expected = frame();
    Clear();
    DrawTextAt(c.justification, c.x, 50, ten);
    EXPECT_EQ(frame(), expected) << "justification " << c.justification << " at " << c.x;
  }
}

TEST_F(ScreenTest, SavedTextRestoresItsCellsAndOneMoreColumnAndRow) {
  FillPattern();
  const Frame before = frame();
  SetColor(15);
  DrawTextAtSaved('c', 200, 100, "SAVE");  // cells 184..215, rows 100..107
  EXPECT_EQ(SaveUnderDepth, 1);
  EXPECT_NE(frame(), before);
  // Paint the extra column and row too: they belong to the saved rectangle.
  for (int y = 100; y <= 108; ++y) m_.Pixel(216, y) = 0;
  for (int x = 184; x <= 216; ++x) m_.Pixel(x, 108) = 0;
  RestoreRect();
  EXPECT_EQ(SaveUnderDepth, 0);
  EXPECT_EQ(frame(), before);
  // One pixel further is outside it.
  DrawTextAtSaved('l', 10, 10, "X");
  m_.Pixel(19, 10) = 0;
  m_.Pixel(10, 19) = 0;
  RestoreRect();
  EXPECT_EQ(m_.Pixel(19, 10), 0);
  EXPECT_EQ(m_.Pixel(10, 19), 0);
  EXPECT_EQ(m_.Pixel(18, 18), before[18 * kGraphWidth + 18]);
}

TEST_F(ScreenTest, RestoreOnAnEmptyStackDoesNothing) {
  FillPattern();
  const Frame before = frame();
  RestoreRect();
  RestoreRect();
  RestoreAllRects();
  EXPECT_EQ(SaveUnderDepth, 0);
  EXPECT_EQ(frame(), before);
  // The stack still works afterwards.
  SaveRect(0, 0, 3, 3);
  m_.Pixel(1, 1) = 0;
  RestoreRect();
  EXPECT_EQ(frame(), before);
  EXPECT_EQ(SaveUnderDepth, 0);
}

TEST_F(ScreenTest, SaveUnderStackRestoresNewestFirstBeyondSixtyFourEntries) {
  // Each save keeps the pixel's value before it is overwritten; every
  // restore must bring back the value of its own save, deep stacks too.
  constexpr int kSaves = 70;
  for (int i = 0; i < kSaves; ++i) {
    SaveRect(5, 5, 0, 0);
    m_.Pixel(5, 5) = static_cast<uint8_t>((i % 15) + 1);
  }
  EXPECT_EQ(SaveUnderDepth, kSaves);
  for (int i = kSaves - 1; i >= 0; --i) {
    RestoreRect();
    const int want = i == 0 ? 0 : ((i - 1) % 15) + 1;
    ASSERT_EQ(m_.Pixel(5, 5), want) << "restore of save " << i;
  }
  EXPECT_EQ(SaveUnderDepth, 0);
  EXPECT_EQ(SaveUnderStack[0].buffer, nullptr);
}

TEST_F(ScreenTest, RestoreAllRectsGivesTheOldestBackgroundLast) {
  FillPattern();
  const Frame before = frame();
  SetColor(10);
  DrawTextAtSaved('l', 50, 50, "FIRST");
  DrawTextAtSaved('l', 58, 54, "OVERLAP");
  SaveRect(-4, -4, 10, 10);  // partly off the screen
  m_.Pixel(0, 0) = 0;
  RestoreAllRects();
  EXPECT_EQ(SaveUnderDepth, 0);
  EXPECT_EQ(frame(), before);
}

TEST_F(ScreenTest, CircleRadiusIgnoresPlotScale) {
  PlotCircle({0.0, 0.0}, 1.0);
  const Frame at_one = frame();
  int x1, y1, x2, y2;
  ASSERT_TRUE(LitBounds(x1, y1, x2, y2));
  EXPECT_EQ(x2, 319 + 64);
  EXPECT_EQ(x1, 319 - 64);
  Clear();
  PlotScale = 3.0;
  PlotCircle({0.0, 0.0}, 1.0);
  EXPECT_EQ(frame(), at_one);
}

TEST_F(ScreenTest, GraphicsFailureWritesTheMessageAndHaltsWithZero) {
  EndPlot();
  m_.graphics_available = false;
  try {
    BeginPlot();
    FAIL() << "BeginPlot returned";
  } catch (const HaltExit& halt) {
    EXPECT_EQ(halt.code, 0);
  }
  std::string row;
  for (int col = 1; col <= kTextCols; ++col) row += static_cast<char>(m_.Cell(col, 1).ch);
  EXPECT_EQ(row.rfind("Graphics error: ", 0), 0u) << row;
  EXPECT_GT(row.find_last_not_of(' '), 16u);  // the library's message follows
  EXPECT_EQ(m_.cursor_y, 2);                  // the line was ended
}

}  // namespace
}  // namespace kos
