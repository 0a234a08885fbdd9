/*
 * Checks clipping, seam wrapping, markers, text and print jobs by comparing numbers, whole frames
 * or printed bytes. The drawing tests follow one pattern: a reference picture is built from
 * simpler calls or saved beforehand, then the call under test must reproduce it exactly. What is
 * drawn, and where it goes, depends on globals such as ClipX, ClipY, PlotScale, WrapSpan and
 * OutputDevice, which a test sets before it draws. Printing is bracketed by BeginPlot and EndPlot,
 * and EndPlot is what closes the job on a printer device.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/frontend/headless/headless.h"
#include "platform/graph.h"
#include "platform/printer.h"
#include "platform/printer_destination.h"
#include "plot/graphics_fixture.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "support/golden.h"

namespace kos {
namespace {

using testing::Frame;
using testing::GraphicsTest;

TEST(ClipSegmentTest, Cases) {
  // The limits are symmetric about zero and divided by the scale: a clip_x of 5 at scale 2 cuts at
  // 2.5. The x cut comes before the y cut. In "cut in x then in y", (0,0)-(10,4) first becomes
  // (0,0)-(5,2), then the y limit of 1 shortens it to (2.5,1). The direction of the segment is
  // kept, so a reversed input gives reversed ends.
  struct Case {
    const char* what;
    double clip_x, clip_y, plot_scale;
    double x1, y1, x2, y2;
    bool visible;
    double cx1, cy1, cx2, cy2;
  } cases[] = {
      {"inside", 5, 99, 1, 1, 1, 2, 2, true, 1, 1, 2, 2},
      {"ends on the limits are inside", 5, 1, 1, 5, -1, -5, 1, true, 5, -1, -5, 1},
      {"both beyond +X", 5, 99, 1, 6, 0, 7, 1, false, 0, 0, 0, 0},
      {"both beyond -X", 5, 99, 1, -6, 0, -9, 1, false, 0, 0, 0, 0},
      {"one beyond +X", 5, 99, 1, 4, 0, 6, 2, true, 4, 0, 5, 1},
      {"one beyond +X, reversed", 5, 99, 1, 6, 2, 4, 0, true, 5, 1, 4, 0},
      {"one beyond -X", 5, 99, 1, -4, 0, -6, 2, true, -4, 0, -5, 1},
      {"crossing the whole rectangle", 5, 99, 1, -6, 0, 6, 6, true, -5, 0.5, 5, 5.5},
      {"crossing, reversed", 5, 99, 1, 6, 6, -6, 0, true, 5, 5.5, -5, 0.5},
      {"vertical inside in x, cut in y", 5, 99, 1, 3, -200, 3, 200, true, 3, -99, 3, 99},
      {"vertical beyond +X", 5, 99, 1, 6, -1, 6, 1, false, 0, 0, 0, 0},
      {"beyond +Y after the x cut", 5, 1, 1, -6, 2, 6, 3, false, 0, 0, 0, 0},
      {"cut in x then in y", 5, 1, 1, 0, 0, 10, 4, true, 0, 0, 2.5, 1},
      {"PlotScale divides the limits", 5, 99, 2, 0, 0, 4, 0, true, 0, 0, 2.5, 0},
      {"no clipping at 9999", 9999, 9999, 1, -500, 300, 800, -70, true, -500, 300, 800, -70},
  };
  for (const Case& c : cases) {
    ClipX = c.clip_x;
    ClipY = c.clip_y;
    PlotScale = c.plot_scale;
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // Starting from the opposite of the expected answer makes a call that never sets the flag
    // fail.
    bool visible = !c.visible;
    ClipSegment(x1, y1, x2, y2, visible);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visible, c.visible);
    // A hidden segment has no defined ends here; the zeros in those rows are fillers and are not
    // compared.
    if (!c.visible) continue;
    EXPECT_DOUBLE_EQ(x1, c.cx1);
    EXPECT_DOUBLE_EQ(y1, c.cy1);
    EXPECT_DOUBLE_EQ(x2, c.cx2);
    EXPECT_DOUBLE_EQ(y2, c.cy2);
  }
  // The loop leaves the last row's limits in the globals, where later tests would draw with them.
  ResetPlotSettings();
}

// PlotLineWrapped is checked against the PlotLine pieces it should make,
// both drawn in exclusive-or so that a piece drawn twice, or one too many,
// shows in the picture.
using PlotLineWrappedTest = GraphicsTest;

TEST_F(PlotLineWrappedTest, PiecesAcrossTheSeam) {
  struct Piece {
    WorldPoint a, b;
  };
  // With a span of 5, ends at 4.5 and -4.5 lie 9 apart, so the line goes the short way through the
  // edge; ends at 4.5 and 0 are near enough to be joined directly. The sloping case is 1 wide the
  // short way, half of it on each side of the seam, so y meets the edge halfway between 1 and 2,
  // at 1.5.
  struct Case {
    const char* what;
    double wrap_span;
    WorldPoint p1, p2;
    double mag, off_x;
    std::vector<Piece> pieces;
  } cases[] = {
      {"wrapped: two short pieces clipped at the edges",
       5.0,
       {4.5, 0},
       {-4.5, 0},
       1.0,
       0.0,
       {{{-5, 0}, {-4.5, 0}}, {{4.5, 0}, {5, 0}}}},
      {"wrapped the other way",
       5.0,
       {-4.5, 0},
       {4.5, 0},
       1.0,
       0.0,
       {{{5, 0}, {4.5, 0}}, {{-4.5, 0}, {-5, 0}}}},
      {"short line drawn once, directly", 5.0, {4.5, 0}, {0, 0}, 1.0, 0.0, {{{4.5, 0}, {0, 0}}}},
      {"no wrap at 9999", 9999.0, {4.5, 0}, {-4.5, 0}, 1.0, 0.0, {{{4.5, 0}, {-4.5, 0}}}},
      {"ends on the edges: two pieces of zero width",
       5.0,
       {5, 1},
       {-5, 1},
       1.0,
       0.0,
       {{{-5, 1}, {-5, 1}}, {{5, 1}, {5, 1}}}},
      {"sloping line across the seam",
       5.0,
       {4.5, 1},
       {-4.5, 2},
       1.0,
       0.0,
       {{{-5, 1.5}, {-4.5, 2}}, {{4.5, 1}, {5, 1.5}}}},
      {"outside the clip rectangle: nothing", 9999.0, {6, 0}, {7, 1}, 1.0, 0.0, {}},
      {"mag and offset passed on",
       5.0,
       {4.5, 0},
       {-4.5, 0},
       0.6,
       0.25,
       {{{-5, 0}, {-4.5, 0}}, {{4.5, 0}, {5, 0}}}},
  };
  // The x limit equals the span of the wrapping cases, so their pieces end exactly on the edge of
  // the picture.
  ClipX = 5.0;
  ClipY = 99.0;
  for (const Case& c : cases) {
    WrapSpan = c.wrap_span;
    SetWriteMode(kXORPut);
    Clear();
    for (const Piece& piece : c.pieces) PlotLine(piece.a, piece.b, 7, c.mag, c.off_x, 0.0, 0);
    const Frame expected = frame();
    Clear();
    PlotLineWrapped(c.p1, c.p2, 7, c.mag, c.off_x, 0.0, 0);
    EXPECT_EQ(frame(), expected) << c.what;
    // Two blank frames would also be equal, so this makes sure that something was drawn whenever
    // pieces are expected. Even the zero-width pieces must leave dots.
    EXPECT_EQ(CountNonZero() > 0, !c.pieces.empty()) << c.what;
  }
  SetWriteMode(kNormalPut);
}

// The plotting layer on every device: the printers poll the keyboard (an
// empty key script) and print into a file of their own.
class PlotLayerTest : public GraphicsTest {
 protected:
  // The base fixture goes first, because the machine has to be set up before the keyboard is
  // attached to it.
  void SetUp() override {
    GraphicsTest::SetUp();
    m_.frontend = &keyboard_;
    dir_ = testing::MakeWorkDir(false);
    SetPrinterDestination(dir_ + "/out.prn");
  }
  // Undone in reverse: the printer leaves the working folder before that is deleted, and the
  // machine drops its pointer to keyboard_, which this fixture owns.
  void TearDown() override {
    SetPrinterDestination(kDefaultPrinterDestination);
    m_.frontend = nullptr;
    std::filesystem::remove_all(dir_);
    GraphicsTest::TearDown();
  }
  HeadlessFrontend keyboard_{HeadlessOptions{}};
  std::string dir_;
};

TEST_F(PlotLayerTest, StarSizeAtTheThresholds) {
  // Each threshold belongs to the brighter side: 1.5 still gives 21 pixels and 1.5001 gives 9.
  // Faint stars do not vanish; 12.0 still leaves one dot.
  struct Case {
    double magnitude;
    long pixels;  // screen marker type 3: 21, type 2: 9, type 1: 1
  } cases[] = {
      {-1.4, 21}, {1.5, 21}, {1.5001, 9}, {2.5, 9}, {2.5001, 1}, {3.5, 1}, {3.6, 1}, {12.0, 1},
  };
  for (const Case& c : cases) {
    Clear();
    PlotStar(c.magnitude, 15, {0.0, 0.0}, false);
    EXPECT_EQ(CountColour(15), c.pixels) << "magnitude " << c.magnitude;
  }
}

TEST_F(PlotLayerTest, XorStarTwiceRestoresTheScreen) {
  FillPattern();
  const Frame before = frame();
  PlotStar(1.0, 11, {-3.0, 2.0}, true);
  // Without this check a star that draws nothing would pass the final comparison.
  EXPECT_NE(frame(), before);
  PlotStar(1.0, 11, {-3.0, 2.0}, true);
  EXPECT_EQ(frame(), before);
}

TEST_F(PlotLayerTest, TextIsCutTo81Characters) {
  std::string text;
  // The repeating alphabet makes the cut visible: the 81st character is 'C', and a cut one place
  // off would end on another letter.
  for (int i = 0; i < 100; ++i) text += static_cast<char>('A' + i % 26);
  SetColor(15);
  // Right-justified, so that the length decides where the text starts.
  DrawTextAt('r', 638, 239, text.substr(0, 81));
  const Frame expected = frame();
  Clear();
  PlotText('r', {5.0, 0.0}, text);
  EXPECT_EQ(frame(), expected);
}

TEST_F(PlotLayerTest, WidthCodeHasNoEffectOnTheScreen) {
  PlotLine({-2.0, -1.0}, {2.0, 1.5}, 6, 1.0, 0.0, 0.0, 0);
  const Frame thin = frame();
  Clear();
  PlotLine({-2.0, -1.0}, {2.0, 1.5}, 6, 1.0, 0.0, 0.0, 1);
  EXPECT_EQ(frame(), thin);
}

TEST_F(PlotLayerTest, UnknownDeviceDoesNothing) {
  FillPattern();
  const Frame before = frame();
  // The lower-case 's' shows that device codes are case-sensitive, since 'S' is the screen.
  for (char device : {'X', 's', '\0'}) {
    OutputDevice = device;
    PlotMarker(3, 4, {0, 0}, false);
    PlotStar(0.0, 4, {1, 1}, true);
    PlotLine({-1, -1}, {1, 1}, 4, 1.0, 0.0, 0.0, 0);
    PlotLineWrapped({-4, 0}, {4, 0}, 4, 1.0, 0.0, 0.0, 0);
    PlotText('c', {0, 0}, "NOTHING");
    PlotCircle({0, 0}, 1.0);
    EndPlot();
    // The mode is checked before BeginPlot runs, so that a change made by EndPlot cannot be
    // covered up. The device prints as a number because one of the codes is a null character.
    EXPECT_EQ(m_.mode, DisplayMode::kGraphics) << "device " << int{device};
    BeginPlot();
    EXPECT_EQ(frame(), before) << "device " << int{device};
  }
}

TEST_F(PlotLayerTest, PrinterDevicesLeaveTheScreenAlone) {
  FillPattern();
  const Frame before = frame();
  for (char device : {'L', 'N', 'T'}) {
    OutputDevice = device;
    BeginPlot();
    PlotMarker(2, 4, {0, 0}, false);
    PlotStar(2.0, 4, {1, 1}, false);
    PlotLineWrapped({-4, 0}, {4, 0}, 4, 1.0, 0.0, 0.0, 1);
    PlotText('l', {0, 0}, "PRINTER");
    PlotCircle({0, 0}, 1.0);
    EndPlot();
    EXPECT_EQ(m_.mode, DisplayMode::kGraphics);
    EXPECT_EQ(frame(), before) << "device " << device;
  }
  // An untouched screen alone could mean that the output was lost. The file is read once, after
  // all three devices, so it does not tell which of them wrote.
  EXPECT_FALSE(testing::ReadFile(dir_ + "/out.prn").empty());
}

TEST_F(PlotLayerTest, EveryPrintedPageIsOnePrintJob) {
  // The command notes the end of each job it was given; the job ends when
  // its input does.
  const std::string dir = testing::MakeWorkDir(false);
  const std::string path = dir + "/jobs.prn";
  // Replacing the sink sends the pages to a shell command instead of the fixture's out.prn. Both
  // parts append, so the marks of earlier jobs stay in the file and can be counted.
  m_.printer = MakePrinterSink("|cat >> '" + path + "'; echo '<end>' >> '" + path + "'");
  const struct Case {
    char device;
    bool ends_job;
  } cases[] = {{'L', true}, {'N', true}, {'T', true}, {'S', false}};
  int jobs_ended = 0;
  for (const Case& c : cases) {
    OutputDevice = c.device;
    BeginPlot();
    PrinterWrite("<page>");
    EndPlot();
    if (c.ends_job) ++jobs_ended;
    // The command writes its mark only once its job has ended.
    const std::string printed = testing::ReadFile(path);
    int marks = 0;
    for (size_t at = printed.find("<end>"); at != std::string::npos;
         at = printed.find("<end>", at + 1))
      ++marks;
    // The expected count runs 1, 2, 3 for the printers and stays at 3 for 'S', where EndPlot
    // leaves the job open.
    EXPECT_EQ(marks, jobs_ended) << "device " << c.device << ": " << printed;
    if (!c.ends_job) {
      // Closes the job left open by the screen row, so that its command has its input ended before
      // the folder is removed.
      PrinterEndJob();
      ++jobs_ended;
    }
  }
  OutputDevice = 'S';
  BeginPlot();
  std::filesystem::remove_all(dir);
}

TEST(Sign, ThreeWays) {
  EXPECT_EQ(Sign(-0.001), -1);
  EXPECT_EQ(Sign(0.0), 0);
  // Negative zero compares equal to zero, so its sign bit must not count. The tiny value below
  // shows that there is no tolerance around zero.
  EXPECT_EQ(Sign(-0.0), 0);
  EXPECT_EQ(Sign(1e-300), 1);
}

}  // namespace
}  // namespace kos
