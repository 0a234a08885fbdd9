#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/graph.h"
#include "plot/graphics_fixture.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "support/test_machine.h"
#include "views/pacing.h"
#include "views/split_state.h"

namespace kos {
namespace {

using testing::Frame;
using testing::GraphicsTest;

class PaceFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  // Virtual milliseconds one PaceFrame takes.
  int64_t TimedPace() {
    const int64_t start = tm_.frontend().clock_ms();
    PaceFrame();
    return tm_.frontend().clock_ms() - start;
  }
  kos::testing::TestMachine tm_;
};

TEST_F(PaceFrameTest, DelayZeroAndPrintersNeverWait) {
  kos::Setup.TimeDelay = 0;
  EXPECT_EQ(TimedPace(), 0);
  EXPECT_EQ(TimedPace(), 0);
  kos::Setup.TimeDelay = 9;
  for (char device : {'L', 'N', 'T'}) {
    OutputDevice = device;
    EXPECT_EQ(TimedPace(), 0) << device;
  }
}

TEST_F(PaceFrameTest, FirstFrameDoesNotWaitLaterOnesKeepThePeriod) {
  kos::Setup.TimeDelay = 3;   // at least 3 / 30 s between frame ends
  EXPECT_LE(TimedPace(), 1);  // one reading of the clock
  EXPECT_DOUBLE_EQ(PreviousFrameEnd, 12 * 3600.0);
  for (int frame = 0; frame < 3; ++frame) {
    const int64_t waited_ms = TimedPace();
    EXPECT_GE(waited_ms, 100);
    EXPECT_LE(waited_ms, 120);
  }
}

// A delay above 9 (only a damaged setup file holds one) is held at 9: a
// frame waits 0.3 s, not 32767 / 30 s.
TEST_F(PaceFrameTest, ADelayAboveNineIsHeldAtNine) {
  kos::Setup.TimeDelay = 32767;
  TimedPace();
  const int64_t waited_ms = TimedPace();
  EXPECT_GE(waited_ms, 290);
  EXPECT_LE(waited_ms, 320);
}

TEST_F(PaceFrameTest, ElapsedTimeAlreadyPastThePeriodDoesNotWait) {
  kos::Setup.TimeDelay = 1;
  PaceFrame();
  tm_.frontend().Delay(tm_.machine(), 200);
  EXPECT_LE(TimedPace(), 1);
}

class BodyLabelTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    for (int b = 0; b < kBodyCount; ++b) {
      first_[b] = {b * 0.6 - 2.0, -1.0};
      second_[b] = {b * 0.6 - 2.0, -2.5};
    }
  }
  void TearDown() override {
    ResetPacing();
    ResetSplitState();
    GraphicsTest::TearDown();
  }
  // The picture with only body's label on it, made from a fresh state.
  Frame LabelledAlone(int body) {
    FillPattern();
    ResetBodyLabels();
    LabelCursor = body;
    LabelNextBody(first_, second_, false);
    const Frame labelled = frame();
    RestoreAllRects();
    EraseLabelLines();
    return labelled;
  }
  BodyPoints first_, second_;
};

TEST_F(BodyLabelTest, CyclesThroughTheSelectedBodiesLeavingOneLabel) {
  BodyMask = (1 << kSun) | (1 << kVenus) | (1 << kMars);
  FillPattern();
  const Frame picture = frame();
  std::array<Frame, kBodyCount> alone;
  for (int b : {kSun, kVenus, kMars}) alone[b] = LabelledAlone(b);
  ASSERT_EQ(frame(), picture);

  ResetBodyLabels();
  for (int b : {kSun, kVenus, kMars, kSun, kVenus}) {
    LabelNextBody(first_, second_, false);
    EXPECT_EQ(frame(), alone[b]) << "label of body " << b;
    EXPECT_TRUE(PointerLinesDrawn);
    EXPECT_EQ(PointerLineColour, BodyColors[b]);
    EXPECT_EQ(m_.write_mode, kNormalPut);
  }
  EXPECT_EQ(LabelCursor, kVenus + 1);
  EXPECT_DOUBLE_EQ(PlotScale, 1.0);
  RestoreAllRects();
  EraseLabelLines();
  EXPECT_FALSE(PointerLinesDrawn);
  EXPECT_EQ(frame(), picture);
}

TEST_F(BodyLabelTest, NameIsCentredAboveTheMiddleInTheBodyColour) {
  BodyMask = 1 << kMars;
  LabelNextBody(first_, second_, false);
  Frame labelled = frame();
  // The label row: round(239 - 3.5 * 63.8) = 16; the lines start lower, at
  // the anchor's row 28.
  Clear();
  SetColor(BodyColors[kMars]);
  OutTextXY(319 - 16, 16, "Mars");
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < kGraphWidth; ++x)
      ASSERT_EQ(labelled[y * kGraphWidth + x], frame()[y * kGraphWidth + x]) << x << "," << y;
  // Both lines start on the anchor pixel, which the second exclusive-or
  // line turns back; next to it each line has a pixel of its own.
  EXPECT_EQ(labelled[28 * kGraphWidth + 319], 0);
  long line_pixels = 0;
  for (int i = 28 * kGraphWidth; i < kGraphWidth * kGraphHeight; ++i)
    line_pixels += labelled[i] == BodyColors[kMars];
  EXPECT_GT(line_pixels, 2 * 150);  // two lines from row 28 to rows 303 and 399
}

TEST_F(BodyLabelTest, PanelAdjustmentMovesThePointsIntoTheTwoPanels) {
  BodyMask = 1 << kEarth;
  LeftPanelScale = 0.5;
  RightPanelScale = 2.0;
  first_[kEarth] = {1.0, 1.0};
  second_[kEarth] = {-1.0, 0.5};
  LabelNextBody(first_, second_, true);
  // h = (319 / 2) / 63.8 = 2.5 world units either side of the centre.
  EXPECT_DOUBLE_EQ(PointerLineEnds[0].x, 0.5 - 2.5);
  EXPECT_DOUBLE_EQ(PointerLineEnds[0].y, 0.5);
  EXPECT_DOUBLE_EQ(PointerLineEnds[1].x, -2.0 + 2.5);
  EXPECT_DOUBLE_EQ(PointerLineEnds[1].y, 1.0);
  // The caller's points are not changed.
  EXPECT_DOUBLE_EQ(first_[kEarth].x, 1.0);
  RestoreAllRects();
  EraseLabelLines();
  EXPECT_EQ(CountNonZero(), 0);
}

TEST_F(BodyLabelTest, EmptySelectionOnlyRemovesThePreviousLabel) {
  BodyMask = 1 << kVenus;
  FillPattern();
  const Frame picture = frame();
  LabelNextBody(first_, second_, false);
  ASSERT_NE(frame(), picture);
  BodyMask = 0;
  LabelNextBody(first_, second_, false);
  EXPECT_EQ(frame(), picture);
  EXPECT_FALSE(PointerLinesDrawn);
  EXPECT_EQ(SaveUnderDepth, 0);
  BodyMask = 0x80;  // no body bit either
  LabelNextBody(first_, second_, false);
  EXPECT_EQ(frame(), picture);
}

TEST_F(BodyLabelTest, EraseWithoutLinesDoesNothing) {
  FillPattern();
  const Frame picture = frame();
  EraseLabelLines();
  EXPECT_EQ(frame(), picture);
}

}  // namespace
}  // namespace kos
