// The laser printer device and its raster blocks: the page's command
// stream, text at the cursor, rectangles for straight lines, raster blocks
// for discs, sloping lines and arcs, their clipping to the page, and the
// write error of the printer stream.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/printer.h"
#include "platform/runtime.h"
#include "plot/dot_matrix_printer.h"
#include "plot/laser_printer.h"
#include "plot/laser_raster.h"
#include "plot/plot.h"
#include "state/program_state.h"
#include "support/golden.h"
#include "support/test_machine.h"

namespace kos {
namespace {

const std::string kEsc = "\x1b";
const std::string kStyle1 = kEsc + "(10U" + kEsc + "(s0p10.00h12.0v0s0b3T";

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// A raster block as sent: ESC *p x "x" y "Y", ESC *r1A, rows, ESC *rB.
struct Block {
  int x = 0, y = 0;
  int row_bytes = 0;
  std::vector<std::string> rows;
};

// The raster blocks of a stream, in order; anything else is skipped.
std::vector<Block> Blocks(const std::string& s) {
  std::vector<Block> blocks;
  int x = 0, y = 0;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 3, kEsc + "*p") == 0) {
      size_t end = 0;
      x = std::stoi(s.substr(i + 3), &end);
      i += 3 + end + 1;  // "x"
      y = std::stoi(s.substr(i), &end);
      i += end + 1;  // "Y"
    } else if (s.compare(i, 5, kEsc + "*r1A") == 0) {
      blocks.push_back({x, y, 0, {}});
      i += 5;
    } else if (s.compare(i, 3, kEsc + "*b") == 0 && !blocks.empty()) {
      size_t end = 0;
      const int n = std::stoi(s.substr(i + 3), &end);
      i += 3 + end + 1;  // "W"
      blocks.back().row_bytes = n;
      blocks.back().rows.push_back(s.substr(i, n));
      i += n;
    } else {
      ++i;
    }
  }
  return blocks;
}

// The page dots that the raster blocks of a stream set.
std::set<std::pair<int, int>> RasterDots(const std::string& s) {
  std::set<std::pair<int, int>> dots;
  for (const Block& b : Blocks(s))
    for (size_t r = 0; r < b.rows.size(); ++r)
      for (size_t i = 0; i < b.rows[r].size(); ++i)
        for (int bit = 0; bit < 8; ++bit)
          if (static_cast<uint8_t>(b.rows[r][i]) & (0x80 >> bit))
            dots.insert({b.x + static_cast<int>(8 * i) + bit, b.y + static_cast<int>(r)});
  return dots;
}

class LaserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tm_ = std::make_unique<testing::TestMachine>();
    ResetProgramState();
    OutputDevice = 'L';
    SetPageGeometry('L');
    SetClipBounds();
  }
  void TearDown() override {
    ResetProgramState();
    tm_.reset();
  }
  // What one drawing call sends (the port holds it for the end of the
  // page: it is handed on here).
  template <typename F>
  std::string Sent(F draw) {
    PrinterFlush();
    const size_t before = tm_->Printed().size();
    draw();
    PrinterFlush();
    return tm_->Printed().substr(before);
  }
  // The world point of laser dot (x, y).
  static WorldPoint At(double x, double y) { return {(x - 1200) / 300.0, (1500 - y) / 300.0}; }

  std::unique_ptr<testing::TestMachine> tm_;
};

TEST_F(LaserTest, AnEmptyPage) {
  LaserBeginPage();
  LaserEndPage();
  EXPECT_EQ(tm_->Printed(), kEsc + "E" + kEsc + "&l 0X" + kEsc + "&l0L" + kEsc + "*t300R" + kEsc +
                                "*r3000T" + kEsc + "*r2400S" + kEsc + "&l0O" + kEsc + "&l8C" +
                                kEsc + "&l3E" + kStyle1 + kEsc + "&a0.0000c1.2200R" +
                                std::string(40, ' ') + "\f" + kEsc + "E");
  EXPECT_EQ(PageKind, PrinterPageKind::kLaser);
  EXPECT_EQ(ClipBelowX, 2400);
  EXPECT_EQ(ClipBelowY, 3000);
}

TEST_F(LaserTest, PclTextStylesAndNumbers) {
  struct Case {
    int x, y;
    int16_t style;
    const char* text;
    std::string sent;
  } cases[] = {
      {0, 50, 1, "", kStyle1 + kEsc + "&a0.0000c1.2200R"},
      {375, 89, 1, "X", kStyle1 + kEsc + "&a12.5000c2.0000RX"},
      {36, 25, 0, "ab", kEsc + "(8U" + kEsc + "(s0p16.67h8.5v0s0b0T" + kEsc + "&a2.0000c0.5000Rab"},
      {2399, 2999, 2, "Z",
       kEsc + "(8U" + kEsc + "(s0p10.00h12.0v0s3b3T" + kEsc + "&a79.9667c59.9800RZ"},
      {100, 100, 3, "no such style", ""},
      {100, 100, -1, "no such style", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sent([&] { PclText(c.x, c.y, c.style, c.text); }), c.sent) << c.text;
}

TEST_F(LaserTest, TextJustification) {
  const std::string twenty(20, 'T');
  struct Case {
    const char* what;
    char justification;
    WorldPoint point;
    std::string text;
    std::string cursor;  // empty: nothing sent
  } cases[] = {
      // Dot (1200, 1471), then style 1's 11 dots: column 40, row 29.64.
      {"at the world origin", 'l', {0, 0}, "SUN", "40.0000c29.6400R"},
      {"20 characters right-justified: 2 inches left", 'r', {0, 0}, twenty, "20.0000c29.6400R"},
      {"centred", 'c', {0, 0}, "ABCD", "38.0000c29.6400R"},
      {"only lower-case letters are known", 'R', {0, 0}, "ABCD", "40.0000c29.6400R"},
      {"anchor off the page", 'l', {4.1, 0}, "X", ""},
      {"anchor above the page", 'l', {0, 5.0}, "X", ""},
  };
  for (const Case& c : cases) {
    const std::string sent = Sent([&] { LaserText(c.justification, c.point, c.text); });
    EXPECT_EQ(sent, c.cursor.empty() ? "" : kStyle1 + kEsc + "&a" + c.cursor + c.text) << c.what;
  }
}

TEST_F(LaserTest, StraightLinesAreRectangles) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;  // dots
    int16_t width_code;
    std::string sent;
  } cases[] = {
      {"horizontal, thin", 100, 1000, 400, 1000, 0, kEsc + "*p100x1000Y" + kEsc + "*c300a1b0P"},
      {"horizontal, heavy", 100, 1000, 400, 1000, 1, kEsc + "*p100x999Y" + kEsc + "*c300a3b0P"},
      {"horizontal, ends reversed", 400, 1000, 100, 1000, 0,
       kEsc + "*p100x1000Y" + kEsc + "*c300a1b0P"},
      {"vertical left of the page: still sent", -150, 200, -150, 500, 1,
       kEsc + "*p-151x200Y" + kEsc + "*c3a300b0P"},
      {"vertical, ends reversed", 700, 500, 700, 200, 0, kEsc + "*p700x200Y" + kEsc + "*c1a300b0P"},
      {"horizontal above the page: still sent", 100, -50, 400, -50, 0,
       kEsc + "*p100x-50Y" + kEsc + "*c300a1b0P"},
      {"horizontal across the right edge", 2300, 1000, 2600, 1000, 0,
       kEsc + "*p2300x1000Y" + kEsc + "*c100a1b0P"},
      {"horizontal across the left edge", -100, 1000, 50, 1000, 0,
       kEsc + "*p0x1000Y" + kEsc + "*c50a1b0P"},
      {"horizontal right of the page", 2500, 1000, 2600, 1000, 0, ""},
      {"vertical across the top", 500, -100, 500, 100, 0, kEsc + "*p500x0Y" + kEsc + "*c1a100b0P"},
      {"vertical below the page", 500, 3100, 500, 3200, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string sent =
        Sent([&] { LaserLine(At(c.x1, c.y1), At(c.x2, c.y2), 1.0, 0.0, 0.0, c.width_code); });
    EXPECT_EQ(sent, c.sent) << c.what;
  }
  // mag and the offsets move both ends first: (0, 0)-(1, 0) at mag 0.6 and
  // offX 0.25 runs from dot 1275 to 1455.
  EXPECT_EQ(Sent([] {
              LaserLine({0, 0}, {1, 0}, 0.6, 0.25, 0.0, 0);
            }),
            kEsc + "*p1275x1500Y" + kEsc + "*c180a1b0P");
}

TEST_F(LaserTest, SlopingLinesAreRasterBlocks) {
  // Through the device: clipped at the page's left edge first.
  const std::string sent = Sent([&] { LaserLine(At(-100, 100), At(100, 104), 1.0, 0.0, 0.0, 0); });
  const std::vector<Block> blocks = Blocks(sent);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].x, 0);
  EXPECT_EQ(blocks[0].y, 102);
  EXPECT_EQ(blocks[0].rows.size(), 3u);
  for (const auto& [x, y] : RasterDots(sent)) EXPECT_GE(x, 0);

  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    int half_width;
    size_t blocks;
    int row_bytes;  // of the first block
    size_t rows;    // of the first block
  } cases[] = {
      {"(0,0)-(100,2): one block 101 x 3", 0, 0, 100, 2, 0, 1, 101 / 8 + 1, 3},
      {"(0,0)-(100,100): 8 pieces", 0, 0, 100, 100, 0, 8, 13 / 8 + 1, 13},
      {"steep: 8 pieces too", 500, 500, 400, 600, 0, 8, 13 / 8 + 1, 13},
      {"a pen 1 dot each side", 100, 100, 200, 102, 1, 1, 103 / 8 + 1, 3},
      {"8 dots wide: 2 bytes a row", 300, 300, 307, 303, 0, 1, 2, 4},
  };
  for (const Case& c : cases) {
    const std::string out = Sent([&] { RasterSlopedLine(c.x1, c.y1, c.x2, c.y2, c.half_width); });
    const std::vector<Block> b = Blocks(out);
    SCOPED_TRACE(c.what);
    ASSERT_EQ(b.size(), c.blocks);
    EXPECT_EQ(b[0].row_bytes, c.row_bytes);
    EXPECT_EQ(b[0].rows.size(), c.rows);
    // The pieces join up: every dot of the line's own course is set.
    const std::set<std::pair<int, int>> dots = RasterDots(out);
    const double n = std::max(std::fabs(c.x2 - c.x1), std::fabs(c.y2 - c.y1));
    for (int i = 0; i <= n; ++i) {
      const int x = static_cast<int>(std::nearbyint(c.x1 + (c.x2 - c.x1) * i / n));
      const int y = static_cast<int>(std::nearbyint(c.y1 + (c.y2 - c.y1) * i / n));
      EXPECT_TRUE(dots.count({x, y}) || dots.count({x, y - 1}) || dots.count({x, y + 1}))
          << x << "," << y;
    }
  }
}

TEST_F(LaserTest, DiscBlocks) {
  // Radius 2 whole: rows 3, 5, 5, 5, 3 dots wide, one byte a row.
  EXPECT_EQ(Sent([] { RasterDisc(1200, 1500, 2); }),
            kEsc + "*p1198x1498Y" + kEsc + "*r1A" + kEsc + "*b1W" + Bytes({0x70}) + kEsc + "*b1W" +
                Bytes({0xF8}) + kEsc + "*b1W" + Bytes({0xF8}) + kEsc + "*b1W" + Bytes({0xF8}) +
                kEsc + "*b1W" + Bytes({0x70}) + kEsc + "*rB");
  EXPECT_EQ(Sent([] { RasterDisc(100, 100, 0); }),
            kEsc + "*p100x100Y" + kEsc + "*r1A" + kEsc + "*b1W" + Bytes({0x80}) + kEsc + "*rB");

  // Every disc is its radius round, row by row symmetric.
  for (int r : {1, 4, 8, 12, 30}) {
    const std::set<std::pair<int, int>> dots = RasterDots(Sent([&] { RasterDisc(500, 500, r); }));
    for (const auto& [x, y] : dots) {
      EXPECT_LE(std::hypot(x - 500, y - 500), r + 0.75) << "radius " << r;
      EXPECT_TRUE(dots.count({1000 - x, y}) && dots.count({x, 1000 - y})) << "radius " << r;
    }
    EXPECT_TRUE(dots.count({500 - r, 500}) && dots.count({500, 500 + r})) << "radius " << r;
  }

  // Clipped at the page edges.
  const std::set<std::pair<int, int>> whole = RasterDots(Sent([] { RasterDisc(103, 100, 8); }));
  const std::string left = Sent([] { RasterDisc(3, 100, 8); });
  const std::vector<Block> b = Blocks(left);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].x, 0);  // the first 5 columns lost: 12 dots wide from column 0
  EXPECT_EQ(b[0].row_bytes, 2);
  EXPECT_EQ(b[0].rows.size(), 17u);
  std::set<std::pair<int, int>> shifted;
  for (const auto& [x, y] : whole)
    if (x - 100 >= 0) shifted.insert({x - 100, y});
  EXPECT_EQ(RasterDots(left), shifted);

  const std::vector<Block> top = Blocks(Sent([] { RasterDisc(100, 3, 8); }));
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].y, 0);
  EXPECT_EQ(top[0].rows.size(), 12u);
  const std::vector<Block> bottom = Blocks(Sent([] { RasterDisc(100, 2995, 8); }));
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(bottom[0].y, 2987);
  EXPECT_EQ(bottom[0].rows.size(), 13u);
  const std::vector<Block> right = Blocks(Sent([] { RasterDisc(2396, 100, 8); }));
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].row_bytes, 12 / 8 + 1);

  // Wholly off the page: nothing.
  for (auto [x, y] :
       {std::pair{100, -20}, std::pair{100, 3009}, std::pair{-9, 100}, std::pair{2409, 100}})
    EXPECT_EQ(Sent([&] { RasterDisc(x, y, 8); }), "") << x << "," << y;
}

TEST_F(LaserTest, MarkersAndStarsAreDiscs) {
  struct Case {
    const char* what;
    bool star;
    double value;  // marker type or star magnitude
    size_t diameter;
  } cases[] = {
      {"marker 1", false, 1, 5},
      {"marker 2", false, 2, 17},
      {"marker 3", false, 3, 25},
      {"marker 0: a dot", false, 0, 1},
      {"marker 6: radius 6", false, 6, 13},
      {"star 1.5", true, 1.5, 17},
      {"star 2.5", true, 2.5, 13},
      {"star 3.5", true, 3.5, 9},
      {"star 6", true, 6, 5},
  };
  for (const Case& c : cases) {
    const std::string sent = Sent([&] {
      if (c.star) {
        PlotStar(c.value, 14, {0, 0}, false);
      } else {
        PlotMarker(static_cast<int16_t>(c.value), 14, {0, 0}, false);
      }
    });
    const std::vector<Block> b = Blocks(sent);
    ASSERT_EQ(b.size(), 1u) << c.what;
    EXPECT_EQ(b[0].rows.size(), c.diameter) << c.what;
    EXPECT_EQ(b[0].x, 1200 - static_cast<int>(c.diameter / 2)) << c.what;
  }
  // The marker position, alone of the laser's, is scaled by PlotScale.
  PlotScale = 1.5;
  const std::vector<Block> b = Blocks(Sent([] { PlotMarker(3, 14, {1, -1}, false); }));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].x, 1200 + 450 - 12);
  EXPECT_EQ(b[0].y, 1500 + 450 - 12);
  EXPECT_EQ(Sent([] {
              LaserText('l', {1, 0}, "X");
            }),
            kStyle1 + kEsc + "&a50.0000c29.6400RX");  // text is not scaled
}

TEST_F(LaserTest, CirclesAreArcsInFourQuadrants) {
  // Two arcs of an eighth, each split where its chord does not fit one
  // block, each block sent with its three mirror images.
  const std::string sent = Sent([] { LaserCircle({0, 0}, 0.1); });  // 30 dots
  EXPECT_EQ(Blocks(sent).size() % 4, 0u);
  EXPECT_GE(Blocks(sent).size(), 8u);
  const std::set<std::pair<int, int>> dots = RasterDots(sent);
  for (auto [x, y] :
       {std::pair{1200, 1470}, std::pair{1230, 1500}, std::pair{1200, 1530}, std::pair{1170, 1500}})
    EXPECT_TRUE(dots.count({x, y})) << x << "," << y;
  for (const auto& [x, y] : dots) {
    EXPECT_NEAR(std::hypot(x - 1200, y - 1500), 30.0, 1.0) << x << "," << y;
    EXPECT_TRUE(dots.count({2400 - x, y}) && dots.count({x, 3000 - y})) << x << "," << y;
  }
  // No gaps: every point of the circle has a dot beside it.
  auto closed = [](const std::set<std::pair<int, int>>& d, double r) {
    for (int degree = 0; degree < 360; ++degree) {
      const int x = static_cast<int>(std::lround(1200 + r * std::cos(degree * M_PI / 180)));
      const int y = static_cast<int>(std::lround(1500 + r * std::sin(degree * M_PI / 180)));
      bool near = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) near = near || d.count({x + dx, y + dy});
      if (!near) return false;
    }
    return true;
  };
  EXPECT_TRUE(closed(dots, 30));
  // A larger circle splits its arcs into more blocks, and still closes.
  const std::string big = Sent([] { LaserCircle({0, 0}, 1.5); });
  EXPECT_GT(Blocks(big).size(), Blocks(sent).size());
  const std::set<std::pair<int, int>> big_dots = RasterDots(big);
  EXPECT_TRUE(big_dots.count({1200, 1050}) && big_dots.count({1650, 1500}));
  EXPECT_TRUE(closed(big_dots, 450));
}

// A disc of radius 128 or more, and a nearly horizontal piece whose block
// is wider than the raster: neither reaches outside the raster.
TEST_F(LaserTest, BlocksThatWouldNotFitTheRaster) {
  const std::vector<Block> disc = Blocks(Sent([] { RasterDisc(1200, 1500, 200); }));
  ASSERT_EQ(disc.size(), 1u);
  EXPECT_EQ(disc[0].rows.size(), 255u);  // drawn as radius 127
  EXPECT_EQ(disc[0].row_bytes, 32);
  EXPECT_EQ(disc[0].x, 1200 - 127);

  // 256 dots long with a pen of 1 either side: 259 dots wide, 33 bytes a
  // row, the last one past the raster sent clear.
  const std::string sent = Sent([] { RasterSlopedLine(100, 10, 355.6, 12, 1); });
  const std::vector<Block> wide = Blocks(sent);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].row_bytes, 33);
  for (const std::string& row : wide[0].rows) EXPECT_EQ(row.back(), '\0');
  const std::set<std::pair<int, int>> dots = RasterDots(sent);
  EXPECT_TRUE(dots.count({100, 10}) && dots.count({354, 12}));
}

TEST_F(LaserTest, AWriteErrorIsARunTimeError) {
  const std::string dir = testing::MakeWorkDir(false);
  SetPrinterDestination(dir);  // a folder cannot be printed to
  try {
    LaserBeginPage();
    ADD_FAILURE() << "no run-time error";
  } catch (const RunErrorExit& e) {
    EXPECT_EQ(e.code, kErrDeviceWriteFault);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kos
