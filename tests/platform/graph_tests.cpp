// Graphics on the 640 x 480 framebuffer: start-up and its failure, lines and
// polylines in both write modes, arcs and circles, 8 x 8 text, images, and
// clipping of coordinates of any size.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace kos {
namespace {

using Pixel = std::pair<int, int>;  // x, y

// Each test gets its own Machine, attached and already in graphics mode. The drawing calls are
// free functions that work on the attached machine, so a test draws through them and then looks at
// m_.frame or GetPixel.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_.fonts = LoadConsoleFonts();
    AttachMachine(&m_);
    int driver = kDetect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), kGrOk);
  }
  // Detaches before m_ is destroyed, so that no pointer to a dead machine stays behind.
  void TearDown() override { AttachMachine(nullptr); }

  // The pixels that are not 0.
  std::set<Pixel> Lit() const {
    // Reads the framebuffer directly, at y * kGraphWidth + x, so the result does not rest on
    // GetPixel. A pixel painted in colour 0 looks the same as an untouched one.
    std::set<Pixel> lit;
    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x)
        if (m_.frame[y * kGraphWidth + x] != 0) lit.insert({x, y});
    return lit;
  }

  void Fill(uint8_t colour) { m_.frame.fill(colour); }

  Machine m_;
};

// Whether the pixels form one 8-connected curve or blob.
bool Connected(const std::set<Pixel>& pixels) {
  // Needed before *pixels.begin() below, which is undefined for an empty set.
  if (pixels.empty()) return true;
  std::set<Pixel> seen{*pixels.begin()};
  std::vector<Pixel> todo{*pixels.begin()};
  while (!todo.empty()) {
    Pixel p = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        Pixel q{p.first + dx, p.second + dy};
        // insert().second is true only at the first visit, so a pixel is queued once and the loop
        // ends. The centre, dx = dy = 0, is in seen already.
        if (pixels.count(q) && seen.insert(q).second) todo.push_back(q);
      }
  }
  // seen holds nothing but members of pixels, so equal sizes mean that the fill reached all of
  // them.
  return seen.size() == pixels.size();
}

TEST(GraphStart, DetectionReportsTheOneAdapter) {
  Machine m;
  AttachMachine(&m);
  int driver = kDetect, mode = -1;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kVGA);
  EXPECT_EQ(mode, kVGAHi);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  // Rules out the two initial zeros, which would pass the equality check. Equal values mean square
  // pixels, so a circle needs no correction.
  EXPECT_GT(xasp, 0);
  EXPECT_EQ(xasp, yasp);
  AttachMachine(nullptr);
}

TEST(GraphStart, InitGraphClearsAndSetsDefaults) {
  Machine m;
  AttachMachine(&m);
  // The frame, colour and write mode start out wrong, so the defaults checked below must come from
  // InitGraph.
  m.frame.fill(7);
  m.graph_colour = 3;
  m.write_mode = kXORPut;
  uint64_t before = m.generation;
  int driver = kDetect, mode = 0;
  InitGraph(driver, mode, "C:\\");
  EXPECT_EQ(GraphResult(), kGrOk);
  EXPECT_EQ(driver, kVGA);
  EXPECT_EQ(m.mode, DisplayMode::kGraphics);
  EXPECT_EQ(GetPixel(0, 0), 0);
  EXPECT_EQ(GetPixel(639, 479), 0);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetWriteMode(), kNormalPut);
  EXPECT_GT(m.generation, before);
  AttachMachine(nullptr);
}

TEST(GraphStart, InitGraphFailsWithoutADisplay) {
  Machine m;
  AttachMachine(&m);
  m.graphics_available = false;
  m.Cell(1, 1).ch = 'X';
  int driver = kDetect, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kGrNotDetected);
  driver = kDetect;
  InitGraph(driver, mode, "");
  // Kept in a variable because the first read resets the result, and GraphErrorMsg needs it
  // further down.
  int result = GraphResult();
  EXPECT_LT(result, 0);
  EXPECT_EQ(result, kGrNotDetected);
  EXPECT_EQ(GraphResult(), kGrOk) << "reading the result resets it";
  EXPECT_EQ(m.mode, DisplayMode::kText);
  EXPECT_EQ(m.Cell(1, 1).ch, 'X') << "a failed start leaves the text screen alone";
  std::string message = GraphErrorMsg(result);
  EXPECT_FALSE(message.empty());
  EXPECT_NE(message, GraphErrorMsg(kGrOk));
  AttachMachine(nullptr);
}

TEST_F(GraphTest, RestoreCrtModeClearsTheTextScreen) {
  m_.Cell(5, 5) = TextCell{'Q', 0x4E};
  uint64_t before = m_.generation;
  RestoreCrtMode();
  EXPECT_EQ(m_.mode, DisplayMode::kText);
  for (const TextCell& cell : m_.text) {
    ASSERT_EQ(cell.ch, ' ');
    ASSERT_EQ(cell.attr, 0x07);
  }
  EXPECT_GT(m_.generation, before);
}

struct LineCase {
  int x1, y1, x2, y2;
};

const LineCase kLines[] = {
    {10, 10, 10, 10},    // one point
    {10, 20, 50, 20},    // horizontal
    {30, 5, 30, 60},     // vertical
    {5, 5, 45, 45},      // diagonal
    {100, 100, 10, 70},  // shallow, right to left
    {200, 10, 190, 90},  // steep
    {0, 0, 639, 479},    // corner to corner
    {3, 7, 8, 10},       // ties in the rounding
};

TEST_F(GraphTest, LineTouchesEachPixelOnceIncludingBothEnds) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    ClearDevice();
    SetColor(5);
    SetWriteMode(kXORPut);
    Line(c.x1, c.y1, c.x2, c.y2);
    std::set<Pixel> lit = Lit();
    // A line has one pixel per step along its longer axis, plus the start: 100,100 - 10,70 spans
    // 90 by 30 and so has 91 pixels.
    int major = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(lit.size(), static_cast<size_t>(major + 1));
    // Touched twice, an exclusive-or pixel would be 0 again.
    for (const Pixel& p : lit) EXPECT_EQ(GetPixel(p.first, p.second), 5);
    EXPECT_TRUE(lit.count({c.x1, c.y1}));
    EXPECT_TRUE(lit.count({c.x2, c.y2}));
    EXPECT_TRUE(Connected(lit));
    // Every pixel lies within half a pixel of the ideal line along the minor axis.
    for (const Pixel& p : lit) {
      if (std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1)) {
        // The one-point line gets here with both differences 0 and would divide by zero. The other
        // branch needs no such check, as its y difference is the larger one.
        if (c.x2 == c.x1) continue;
        double y = c.y1 + double(c.y2 - c.y1) * (p.first - c.x1) / (c.x2 - c.x1);
        EXPECT_LE(std::abs(p.second - y), 0.5);
      } else {
        double x = c.x1 + double(c.x2 - c.x1) * (p.second - c.y1) / (c.y2 - c.y1);
        // The steep case has exact ties: at y = 14 the ideal x is 199.5, and either neighbour
        // passes.
        EXPECT_LE(std::abs(p.first - x), 0.5);
      }
    }
    // The same pixels drawn the other way round remove the line.
    Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_TRUE(Lit().empty());
  }
}

TEST_F(GraphTest, CopyLineSetsTheColour) {
  Fill(9);
  SetColor(4);
  SetWriteMode(kNormalPut);
  Line(0, 0, 20, 0);
  // The second line tells copying from exclusive-or: 9 ^ 4 ^ 4 would be 9 again, while a copy
  // stays 4.
  Line(0, 0, 20, 0);
  EXPECT_EQ(GetPixel(0, 0), 4);
  EXPECT_EQ(GetPixel(20, 0), 4);
  EXPECT_EQ(GetPixel(21, 0), 9);
}

TEST_F(GraphTest, XorPolylineLeavesSharedVerticesUnlit) {
  // A closed triangle of three segments. The first point is repeated as the last, so (10, 10) is
  // also touched twice.
  const PointType path[] = {{10, 10}, {60, 10}, {60, 40}, {10, 10}};
  SetColor(3);
  SetWriteMode(kXORPut);
  DrawPoly(4, path);
  // Each vertex is the end of one segment and the start of the next.
  EXPECT_EQ(GetPixel(10, 10), 0);
  EXPECT_EQ(GetPixel(60, 10), 0);
  EXPECT_EQ(GetPixel(60, 40), 0);
  EXPECT_EQ(GetPixel(35, 10), 3);
  EXPECT_EQ(GetPixel(60, 25), 3);
  // Drawn again, the polyline is gone.
  DrawPoly(4, path);
  EXPECT_TRUE(Lit().empty());

  SetWriteMode(kNormalPut);
  DrawPoly(4, path);
  EXPECT_EQ(GetPixel(10, 10), 3);
  EXPECT_EQ(GetPixel(60, 40), 3);
}

TEST_F(GraphTest, PutPixelAlwaysSets) {
  SetWriteMode(kXORPut);
  PutPixel(5, 5, 12);
  PutPixel(5, 5, 12);
  EXPECT_EQ(GetPixel(5, 5), 12);
  // Without clipping, (-1, 5) would land on index 3199, the pixel (639, 4), and (640, 480) past
  // the end of the frame. The count of lit pixels catches the first.
  PutPixel(-1, 5, 12);
  PutPixel(640, 480, 12);
  EXPECT_EQ(Lit().size(), 1u);
  EXPECT_EQ(GetPixel(-1, 5), 0);
}

TEST_F(GraphTest, ArcAnglesRunCounterClockwiseWithYDown) {
  const int cx = 200, cy = 200, r = 40;
  SetColor(14);
  Arc(cx, cy, 0, 90, r);
  std::set<Pixel> quarter = Lit();
  EXPECT_TRUE(quarter.count({cx + r, cy})) << "3 o'clock end";
  EXPECT_TRUE(quarter.count({cx, cy - r})) << "12 o'clock end";
  for (const Pixel& p : quarter) {
    EXPECT_GE(p.first, cx);
    EXPECT_LE(p.second, cy);
  }
  EXPECT_TRUE(Connected(quarter));

  ClearDevice();
  Arc(cx, cy, 270, 90, r);  // wraps through 360: the right half
  std::set<Pixel> half = Lit();
  EXPECT_TRUE(half.count({cx, cy - r}));
  EXPECT_TRUE(half.count({cx, cy + r}));
  EXPECT_TRUE(half.count({cx + r, cy}));
  for (const Pixel& p : half) EXPECT_GE(p.first, cx);
  EXPECT_TRUE(Connected(half));
  // A half circle has about twice the pixels of a quarter. More than one and a half times as many
  // shows that both quarters were drawn.
  EXPECT_GT(half.size(), quarter.size() * 3 / 2);

  ClearDevice();
  Arc(cx, cy, 90, 270, r);  // the left half
  for (const Pixel& p : Lit()) EXPECT_LE(p.first, cx);
  EXPECT_TRUE(Lit().count({cx - r, cy}));
}

TEST_F(GraphTest, ArcIgnoresTheWriteMode) {
  // The background equals the drawing colour, so an exclusive-or would turn the arc's pixels to 14
  // ^ 14 = 0.
  Fill(14);
  SetColor(14);
  SetWriteMode(kXORPut);
  Arc(100, 100, 0, 180, 20);
  EXPECT_EQ(GetPixel(120, 100), 14) << "copied, not exclusive-ored";
  SetColor(0);
  Arc(100, 100, 0, 180, 20);
  EXPECT_EQ(GetPixel(100, 80), 0) << "an arc in colour 0 paints black";
}

TEST_F(GraphTest, CircleIsSymmetricConnectedAndRound) {
  for (int r : {1, 2, 3, 7, 10, 33, 100}) {
    SCOPED_TRACE(r);
    ClearDevice();
    const int cx = 320, cy = 240;
    Circle(cx, cy, r);
    std::set<Pixel> lit = Lit();
    EXPECT_TRUE(Connected(lit));
    for (const Pixel& p : lit) {
      int dx = p.first - cx, dy = p.second - cy;
      // The three mirror images, left-right, top-bottom and across the diagonal, together give the
      // full eightfold symmetry.
      EXPECT_TRUE(lit.count({cx - dx, cy + dy}));
      EXPECT_TRUE(lit.count({cx + dx, cy - dy}));
      EXPECT_TRUE(lit.count({cx + dy, cy + dx}));
      EXPECT_NEAR(std::hypot(dx, dy), r, 0.75);
    }
    EXPECT_TRUE(lit.count({cx + r, cy}));
    EXPECT_TRUE(lit.count({cx, cy + r}));
    // A one-pixel curve: no pixel has more than two neighbours along the
    // axes (a doubled stretch would give three).
    for (const Pixel& p : lit) {
      int axis_neighbours = lit.count({p.first + 1, p.second}) +
                            lit.count({p.first - 1, p.second}) +
                            lit.count({p.first, p.second + 1}) + lit.count({p.first, p.second - 1});
      EXPECT_LE(axis_neighbours, 2);
    }
    // The whole circle is the arc of 360 degrees.
    ClearDevice();
    Arc(cx, cy, 0, 360, r);
    EXPECT_EQ(Lit(), lit);
  }
}

TEST_F(GraphTest, CircleOfRadiusZeroIsItsCentre) {
  Circle(50, 60, 0);
  EXPECT_EQ(Lit(), (std::set<Pixel>{{50, 60}}));
  ClearDevice();
  // A negative radius draws nothing, not even the centre.
  Circle(50, 60, -5);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GraphTest, OutTextDrawsTheEightByEightFont) {
  Fill(2);
  SetColor(11);
  SetWriteMode(kXORPut);  // does not apply to text
  OutTextXY(100, 50, "A\xDB");
  const Font& font = m_.fonts->graph;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // The highest bit of a row byte is the leftmost column. Pixels that are off keep the
      // background 2, so text is drawn without a box behind it.
      bool on = font.rows['A'][row] & (0x80 >> col);
      EXPECT_EQ(GetPixel(100 + col, 50 + row), on ? 11 : 2) << col << "," << row;
      // Characters advance by 8 pixels, so the second cell starts at x = 108 and ends at 115.
      EXPECT_EQ(GetPixel(108 + col, 50 + row), 11) << "full block";
    }
  EXPECT_EQ(GetPixel(116, 50), 2);
  EXPECT_EQ(GetPixel(108, 58), 2);
}

TEST_F(GraphTest, OutTextIsClippedAtTheEdges) {
  OutTextXY(-4, -4, "\xDB");
  EXPECT_EQ(Lit().size(), 16u);
  ClearDevice();
  // Only columns 636 to 639 and rows 476 to 479 of the first block are visible, 16 pixels. The
  // second block starts at 644, off the screen.
  OutTextXY(636, 476, "\xDB\xDB");
  EXPECT_EQ(Lit().size(), 16u);
}

TEST_F(GraphTest, ImageRoundTripsInBothModes) {
  // One pixel in each column, in rows that repeat every 5 and colours that repeat every 16, so a
  // shifted or transposed image would not match.
  for (int i = 0; i < 30; ++i) PutPixel(10 + i, 20 + i % 5, i % 16);
  // An image takes its header and one byte per pixel, and the corners may come in either order.
  EXPECT_EQ(ImageSize(10, 20, 39, 24), kImageHeaderBytes + 30u * 5u);
  EXPECT_EQ(ImageSize(39, 24, 10, 20), ImageSize(10, 20, 39, 24));
  std::vector<uint8_t> image(ImageSize(10, 20, 39, 24));
  GetImage(10, 20, 39, 24, image.data());

  PutImage(100, 200, image.data(), kNormalPut);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 30; ++i)
      ASSERT_EQ(GetPixel(100 + i, 200 + j), GetPixel(10 + i, 20 + j)) << i << "," << j;
  EXPECT_EQ(GetPixel(130, 200), 0) << "both corners inclusive, no more";

  // Exclusive-or put twice restores what was there.
  Fill(6);
  std::vector<uint8_t> before(m_.frame.begin(), m_.frame.end());
  PutImage(300, 300, image.data(), kXORPut);
  // Offset (11, 1) in the image holds colour 11, since 11 % 5 is row 1. The result is 6 ^ 11 = 13.
  EXPECT_EQ(GetPixel(311, 301), 6 ^ (11 % 16));
  PutImage(300, 300, image.data(), kXORPut);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), m_.frame.begin()));
}

TEST_F(GraphTest, SinglePixelImagesXorAMarker) {
  // The screen device's one-pixel images of each colour.
  std::vector<uint8_t> image(ImageSize(5, 5, 5, 5));
  PutPixel(5, 5, 13);
  GetImage(5, 5, 5, 5, image.data());
  PutPixel(5, 5, 0);
  PutImage(70, 70, image.data(), kXORPut);
  EXPECT_EQ(GetPixel(70, 70), 13);
  PutImage(70, 70, image.data(), kXORPut);
  EXPECT_EQ(GetPixel(70, 70), 0);
}

TEST_F(GraphTest, ImagesAreClippedAtTheEdges) {
  Fill(1);
  // The image is 10 by 10, and its first five columns and rows lie off the screen. Put at (635,
  // 475), just that part is visible, so the empty result shows that off-screen pixels are read as
  // 0.
  std::vector<uint8_t> image(ImageSize(-5, -5, 4, 4));
  GetImage(-5, -5, 4, 4, image.data());
  ClearDevice();
  PutImage(635, 475, image.data(), kNormalPut);
  // Only the on-screen quarter of the image was taken from the screen, and
  // only its top-left part lands on the screen.
  std::set<Pixel> lit = Lit();
  EXPECT_TRUE(lit.empty());
  Fill(0);
  PutPixel(0, 0, 9);
  GetImage(0, 0, 9, 9, image.data());
  PutImage(636, 476, image.data(), kNormalPut);
  EXPECT_EQ(GetPixel(636, 476), 9);
  // Image pixel (9, 9) lands on (0, 0). It is 0, and a copy writes zeros too, so the 9 there
  // disappears.
  PutImage(-9, -9, image.data(), kNormalPut);  // nothing of the image is on the screen but (0, 0)
  EXPECT_EQ(GetPixel(0, 0), 0);
}

TEST_F(GraphTest, HugeCoordinatesAreClippedQuickly) {
  auto start = std::chrono::steady_clock::now();
  SetColor(7);
  // The x difference is 4294967295, which does not fit a 32-bit int, so the clipping has to
  // compute in a wider type.
  Line(INT_MIN, 240, INT_MAX, 240);
  EXPECT_EQ(Lit().size(), 640u);
  ClearDevice();
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // slope exactly one
  EXPECT_EQ(Lit().size(), 480u);
  EXPECT_EQ(GetPixel(100, 100), 7);
  ClearDevice();
  // On this line x + y is -1, so it passes just outside the corner (0, 0). For this and several
  // later calls it is enough that they return in time.
  Line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  Line(INT_MIN, INT_MIN, INT_MIN, INT_MAX);
  Line(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  Line(320, 240, INT_MAX, INT_MIN + 1);
  EXPECT_EQ(GetPixel(320, 240), 7);
  SetWriteMode(kXORPut);
  const PointType far[] = {{INT_MIN, 0}, {INT_MAX, 479}, {0, INT_MIN}};
  DrawPoly(3, far);

  // A circle through the top of the screen, its centre two thousand million
  // pixels below.
  ClearDevice();
  Circle(320, INT_MAX, INT_MAX - 100);
  std::set<Pixel> rim = Lit();
  EXPECT_TRUE(rim.count({320, 100}));
  // The rim drops far less than a pixel over 320 columns, about 320 * 320 / (2 * 2147483547), so
  // it fills row 100 with one pixel per column.
  EXPECT_EQ(rim.size(), 640u);
  EXPECT_TRUE(Connected(rim));
  Circle(INT_MIN, INT_MIN, INT_MAX);
  Circle(INT_MAX, INT_MAX, INT_MAX);
  Arc(0, 0, INT_MIN, INT_MAX, INT_MAX);
  Arc(320, 240, 45, 44, INT_MAX);
  Arc(INT_MIN, 240, -720, 720, 5);

  OutTextXY(INT_MAX, INT_MAX, "text");
  OutTextXY(INT_MIN, INT_MIN, "text");
  OutTextXY(INT_MAX - 3, 0, "\xDB\xDB");

  // The size of so large an area cannot be represented, and 0 reports that instead of a wrapped
  // number.
  EXPECT_EQ(ImageSize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
  std::vector<uint8_t> image(ImageSize(0, 0, 9, 9));
  GetImage(0, 0, 9, 9, image.data());
  ClearDevice();
  // Positions where x or y plus the image's width or height would overflow an int, such as INT_MAX
  // - 5 + 9. None of the image may wrap round onto the screen.
  for (auto [x, y] : {Pixel{INT_MAX, INT_MAX}, Pixel{INT_MIN, INT_MIN}, Pixel{INT_MAX, 0},
                      Pixel{0, INT_MIN}, Pixel{INT_MAX - 5, INT_MAX - 5}}) {
    PutImage(x, y, image.data(), kNormalPut);
    PutImage(x, y, image.data(), kXORPut);
  }
  EXPECT_TRUE(Lit().empty());
  auto elapsed = std::chrono::steady_clock::now() - start;
  // Visiting four thousand million positions for each shape would take far longer than this limit.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 5)
      << "clipping must not step over the invisible part";
}

TEST(SaturateToPixel, RoundsHalvesToEvenAndSaturates) {
  // Converting a double beyond the range of int is undefined in C++, so such values have to be
  // caught before the cast. 2147483646.6 still rounds to INT_MAX in range, while 2147483647.4
  // already lies above it.
  const struct {
    double v;
    int want;
  } cases[] = {
      {0.0, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {-0.4, 0},
      {638.0000001, 638},
      {2147483646.6, INT_MAX},
      {2147483647.4, INT_MAX},
      {1e300, INT_MAX},
      {std::numeric_limits<double>::infinity(), INT_MAX},
      {-2147483648.4, INT_MIN},
      {-1e300, INT_MIN},
      {-std::numeric_limits<double>::infinity(), INT_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturateToPixel(c.v), c.want) << c.v;
}

TEST_F(GraphTest, DrawingTouchesTheMachine) {
  // Runs one drawing call and tells whether the generation counter rose. How far it rises is left
  // open.
  auto bumps = [&](auto draw) {
    uint64_t before = m_.generation;
    draw();
    return m_.generation > before;
  };
  EXPECT_TRUE(bumps([] { PutPixel(1, 1, 2); }));
  EXPECT_TRUE(bumps([] { Line(0, 0, 5, 5); }));
  EXPECT_TRUE(bumps([] { Circle(50, 50, 5); }));
  EXPECT_TRUE(bumps([] { OutTextXY(0, 0, "A"); }));
  EXPECT_TRUE(bumps([] { ClearDevice(); }));
  std::vector<uint8_t> image(ImageSize(0, 0, 1, 1));
  GetImage(0, 0, 1, 1, image.data());
  EXPECT_TRUE(bumps([&] { PutImage(3, 3, image.data(), kNormalPut); }));
}

}  // namespace
}  // namespace kos
