// The dot-matrix printer device: the page geometry shared with the laser,
// the page bitmap (dots, blobs, lines, text, circles) and the byte stream
// of a printed page, with the printer waits and the ways to stop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/crt.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "plot/dot_matrix_printer.h"
#include "plot/plot.h"
#include "state/program_state.h"
#include "support/test_machine.h"

namespace kos {
namespace {

const std::string kEsc = "\x1b";
const std::string kCrLf = "\r\n";

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The stream of a page: the start, the band lines given (top band first),
// the end and the form feed.
std::string PageStream(const std::string& bands) {
  return kEsc + "3" + Bytes({24}) + bands + kEsc + "A" + Bytes({12}) + kCrLf + kCrLf + "\f";
}

TEST(PrinterPageGeometry, MapToDotsAndClipBounds) {
  struct Case {
    char kind;
    WorldPoint point;
    int x, y;
    bool inside;
    int below_x, below_y;
  } cases[] = {
      {'N', {0, 0}, 480, 360, true, 960, 720},
      {'T', {0, 0}, 480, 300, true, 960, 600},
      {'L', {0, 0}, 1200, 1500, true, 2400, 3000},
      {'N', {4, 5}, 960, 720, false, 960, 720},  // one past the last column and row
      {'T', {4, 5}, 960, 600, false, 960, 600},
      {'N', {-4, -5}, 0, 0, true, 960, 720},
      {'L', {1, 1}, 1500, 1200, true, 2400, 3000},  // laser rows count downwards
      {'L', {-4, 5}, 0, 0, true, 2400, 3000},
      // Halves go to the even neighbour: 487.5, 373.5; 502.5, 364.5; 1237.5, 1387.5.
      {'N', {1.0 / 16, 3.0 / 16}, 488, 374, true, 960, 720},
      {'N', {3.0 / 16, 1.0 / 16}, 502, 364, true, 960, 720},
      {'L', {1.0 / 8, 3.0 / 8}, 1238, 1388, true, 2400, 3000},
      {'T', {1e9, -1e9}, 32767, -32768, false, 960, 600},  // saturated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " (" + std::to_string(c.point.x) + ", " +
                 std::to_string(c.point.y) + ")");
    SetPageGeometry(c.kind);
    SetClipBounds();
    const DotPosition d = MapToDots(c.point);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_EQ(d.inside, c.inside);
    EXPECT_EQ(ClipFromX, 0);
    EXPECT_EQ(ClipFromY, 0);
    EXPECT_EQ(ClipBelowX, c.below_x);
    EXPECT_EQ(ClipBelowY, c.below_y);
  }
  ResetDotMatrixPrinter();
}

class DotMatrixTest : public ::testing::Test {
 protected:
  // A fresh machine with the key script and an empty page of the kind.
  void Start(char kind, const std::string& keys = "") {
    tm_.reset();
    tm_ = std::make_unique<testing::TestMachine>(keys);
    ResetProgramState();
    OutputDevice = kind;
    DotBeginPage();
  }
  void SetUp() override { Start('N'); }
  void TearDown() override {
    ResetProgramState();
    tm_.reset();
  }
  // Ends the page and gives everything printed.
  // The page as the printer port ends it (its job with it, which hands on
  // the bytes the sink holds).
  std::string Print() {
    DotEndPage();
    PrinterEndJob();
    return tm_->Printed();
  }
  static bool Dot(int x, int y) {
    if (x < 0 || x >= kBandBytes || y < 0 || y / 8 >= static_cast<int>(PageBands.size()))
      return false;
    return ((*PageBands[y / 8])[x] >> (y % 8) & 1) != 0;
  }
  static int DotsInRow(int y) {
    int n = 0;
    for (int x = 0; x < kBandBytes; ++x) n += Dot(x, y);
    return n;
  }
  static int DotsOnPage() {
    int n = 0;
    for (int y = 0; y < 8 * static_cast<int>(PageBands.size()); ++y) n += DotsInRow(y);
    return n;
  }
  // The world point of dot (x, y) on a dot-matrix page.
  static WorldPoint At(int x, int y) {
    return {(x - (PageMaxX + 1) / 2.0) / DotsPerInchX, (y - (PageMaxY + 1) / 2.0) / DotsPerInchY};
  }

  std::unique_ptr<testing::TestMachine> tm_;
};

TEST_F(DotMatrixTest, EmptyPageStreams) {
  for (auto [kind, bands] : {std::pair{'N', 90}, std::pair{'T', 75}}) {
    Start(kind);
    EXPECT_EQ(PageBands.size(), static_cast<size_t>(bands)) << kind;
    EXPECT_EQ(Print(), PageStream(Repeat(kCrLf, bands))) << kind;
    EXPECT_TRUE(PageBands.empty()) << kind << ": the bands are freed";
    EXPECT_FALSE(EscPressed);
  }
}

TEST_F(DotMatrixTest, BandsAreSentTopFirstUpToTheirLastDot) {
  SetDot(300, 0);  // bottom band: 301 columns, count bytes 45 and 1
  SetDot(5, 3);
  SetDot(0, 719);  // top row of the top band: bit 7 of column 0
  SetDot(960, 8);  // off the bitmap: dropped
  SetDot(3, 720);
  EXPECT_EQ(BandLength[0], 301);
  EXPECT_EQ(BandLength[1], 0);
  std::string bottom(301, '\0');
  bottom[5] = 0x08;
  bottom[300] = 0x01;
  EXPECT_EQ(Print(), PageStream(kEsc + "L" + Bytes({1, 0, 0x80}) + kCrLf + Repeat(kCrLf, 88) +
                                kEsc + "L" + Bytes({45, 1}) + bottom + kCrLf));
}

TEST_F(DotMatrixTest, BlobsAndMarkers) {
  // Row widths from the centre row outwards, each mirrored above and below.
  struct Case {
    int16_t size;
    std::vector<int> widths;
  } cases[] = {
      {0, {3, 1}}, {1, {5, 3}}, {2, {7, 5, 3}}, {3, {9, 7, 5}}, {4, {11, 9, 7, 5}}, {-2, {3, 1}},
  };
  const int cx = 400, cy = 300;
  for (const Case& c : cases) {
    Start('N');
    DotBlob(At(cx, cy), c.size);
    SCOPED_TRACE("size " + std::to_string(c.size));
    const int n = static_cast<int>(c.widths.size());
    for (int i = 0; i < n; ++i)
      for (int y : {cy - i, cy + i}) {
        EXPECT_EQ(DotsInRow(y), c.widths[i]) << "row " << y;
        EXPECT_TRUE(Dot(cx - c.widths[i] / 2, y) && Dot(cx + c.widths[i] / 2, y)) << "row " << y;
      }
    EXPECT_EQ(DotsInRow(cy - n) + DotsInRow(cy + n), 0);
  }
  // Markers: type 1 is blob 0, 2 is 2, 3 is 4; other types are the size.
  for (auto [type, size] : {std::pair<int16_t, int16_t>{1, 0}, {2, 2}, {3, 4}, {5, 5}, {0, 0}}) {
    Start('T');
    DotBlob(At(cx, cy), size);
    const std::vector<uint8_t> blob((*PageBands[cy / 8]).begin(), (*PageBands[cy / 8]).end());
    const int dots = DotsOnPage();
    Start('T');
    DotMarker(type, At(cx, cy));
    EXPECT_EQ(DotsOnPage(), dots) << "type " << type;
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), (*PageBands[cy / 8]).begin()))
        << "type " << type;
  }
}

TEST_F(DotMatrixTest, BlobsAtThePageEdge) {
  DotBlob(At(0, 100), 0);  // the left arm is lost, the rest stays
  EXPECT_EQ(DotsOnPage(), 4);
  EXPECT_TRUE(Dot(0, 100) && Dot(1, 100) && Dot(0, 99) && Dot(0, 101));
  DotBlob(At(-1, 200), 4);  // the anchor is off the page: nothing at all
  DotBlob(At(400, 720), 4);
  EXPECT_EQ(DotsOnPage(), 4);
}

TEST_F(DotMatrixTest, TextGlyphsAndJustification) {
  const auto& glyph = [](char c) { return GlyphTable[c - ' ']; };
  struct Case {
    const char* what;
    char justification;
    const char* text;
    int x, y;       // anchor dot
    int first_col;  // the first glyph column
  } cases[] = {
      {"right-justified", 'r', "AB", 500, 364, 476},
      {"right, upper-case letter", 'R', "AB", 500, 364, 476},
      {"centred", 'c', "AB", 500, 364, 488},
      {"left", 'l', "AB", 500, 364, 500},
      {"lower case prints upper case", 'l', "ab", 500, 364, 500},
  };
  for (const Case& c : cases) {
    Start('N');
    DotText(c.justification, At(c.x, c.y), c.text);
    SCOPED_TRACE(c.what);
    // Glyph bit 0 on row y - 4 = 360, the bottom row of band 45.
    const auto& band = *PageBands[45];
    for (int k = 0; k < kGlyphColumns; ++k) {
      EXPECT_EQ(band[c.first_col + k], glyph('A')[k]) << "column " << k;
      EXPECT_EQ(band[c.first_col + 12 + k], glyph('B')[k]) << "column " << k;
    }
    EXPECT_EQ(band[c.first_col - 1], 0);
    EXPECT_EQ(DotsOnPage(), DotsInRow(360) + DotsInRow(361) + DotsInRow(362) + DotsInRow(363) +
                                DotsInRow(364) + DotsInRow(365) + DotsInRow(366));
  }

  // A glyph across two bands: rows 362..368, bit 6 goes into band 46.
  Start('N');
  DotText('l', At(100, 366), "A");
  EXPECT_EQ((*PageBands[45])[100], 0x0F << 2);
  EXPECT_EQ((*PageBands[45])[103], 0x00);
  EXPECT_EQ((*PageBands[46])[103], 0x01);  // 0x40 << 2
  // The band counts every glyph column written, the blank last ones too.
  DotText('l', At(300, 364), "I");
  EXPECT_EQ(BandLength[45], 309);

  // At the bottom of the page the rows below 0 are dropped; at the top the
  // rows above the page.
  Start('N');
  DotText('l', At(100, 1), "I");
  EXPECT_EQ((*PageBands[0])[104], 0x7F >> 3);
  DotText('l', At(200, 719), "I");
  EXPECT_EQ((*PageBands[89])[204], (0x7F << 3) & 0xFF);
  // Columns past the right edge are dropped; blank and unknown characters
  // print nothing; an anchor off the page prints nothing at all.
  DotText('l', At(955, 400), "H");
  EXPECT_EQ(BandLength[49], 960);
  EXPECT_EQ(DotsInRow(399), 3);  // columns 955, 957 and 959 of the H's bar
  const int dots = DotsOnPage();
  DotText('l', At(500, 500), " !/@[~\x01");
  DotText('r', At(960, 300), "H");
  EXPECT_EQ(DotsOnPage(), dots);
}

TEST_F(DotMatrixTest, LinesDrawWithAHorizontalPen) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int16_t width_code;
    int dots;
    std::vector<std::pair<int, int>> expected;  // (row, dots in it)
  } cases[] = {
      {"thin horizontal", 100, 300, 110, 300, 0, 11, {{300, 11}, {299, 0}, {301, 0}}},
      {"heavy horizontal: only longer", 100, 300, 110, 300, 1, 13, {{300, 13}, {299, 0}}},
      {"width code 4", 110, 300, 100, 300, 4, 17, {{300, 17}}},
      {"other codes are heavy", 100, 300, 110, 300, 7, 13, {{300, 13}}},
      {"thin vertical", 100, 300, 100, 310, 0, 11, {{300, 1}, {310, 1}, {311, 0}}},
      {"heavy vertical: three across", 100, 300, 100, 310, 1, 33, {{305, 3}}},
      {"diagonal", 100, 300, 110, 310, 0, 11, {{305, 1}}},
      {"a single dot", 100, 300, 100, 300, 0, 1, {{300, 1}}},
      {"clipped at the left edge", -5, 300, 5, 300, 0, 6, {{300, 6}}},
  };
  for (const Case& c : cases) {
    Start('N');
    DotLine(At(c.x1, c.y1), At(c.x2, c.y2), 1.0, 0.0, 0.0, c.width_code);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DotsOnPage(), c.dots);
    for (auto [row, n] : c.expected) EXPECT_EQ(DotsInRow(row), n) << "row " << row;
  }
  // mag and the offsets move both ends before the mapping: (0, 0)-(1, 0)
  // at mag 0.6 and offX 0.25 runs from column 510 to 582.
  Start('N');
  DotLine({0, 0}, {1, 0}, 0.6, 0.25, 0.0, 0);
  EXPECT_EQ(DotsInRow(360), 73);
  EXPECT_TRUE(Dot(510, 360) && Dot(582, 360));
}

TEST_F(DotMatrixTest, CirclesStayOnTheirRadius) {
  DotCircle({0, 0}, 1.0);
  EXPECT_TRUE(Dot(600, 360) && Dot(360, 360) && Dot(480, 432) && Dot(480, 288));
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 960; ++x)
      if (Dot(x, y)) {
        const double r = std::hypot((x - 480) / 120.0, (y - 360) / 72.0);
        EXPECT_NEAR(r, 1.0, 0.02) << x << "," << y;
      }
  // A radius under a dot and a huge one end too.
  Start('N');
  DotCircle({0, 0}, 0.0);
  EXPECT_EQ(DotsOnPage(), 1);
  DotCircle({0, 0}, 1e7);
  DotCircle({-100, 0}, 100.5);
}

TEST_F(DotMatrixTest, PrintingShowsItsLineOnTheConsole) {
  GotoXY(49, 8);
  Write("Processing Output");
  Print();
  EXPECT_EQ(tm_->Text(1, 8, 80),
            std::string(25, ' ') + "(PRINTING--TYPE <ESC> TO ABORT)" + std::string(24, ' '));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 10);
  EXPECT_LT(tm_->machine().cursor_start, 0x20) << "the cursor is shown";
}

// Esc stops the bands; the form feed still follows. Alt-X leaves the
// program at once. The key script's first key comes 5 ms after the
// printing starts; every band polls the keyboard a few times, each poll
// 1 ms.
TEST_F(DotMatrixTest, StoppingThePrinting) {
  const std::string full = PageStream(Repeat(kCrLf, 90));
  struct Case {
    const char* what;
    uint8_t status;  // at the start of the printing
    const char* keys;
    enum { kWholePage, kEscaped, kLeft } end;
  } cases[] = {
      {"another key has no effect", kPrinterReady, "{idle:20}a", Case::kWholePage},
      {"Esc before a band", kPrinterReady, "{idle:20}{Esc}", Case::kEscaped},
      {"Alt-X before a band", kPrinterReady, "{idle:20}{Alt-X}", Case::kLeft},
      {"a busy printer is waited for", kPrinterBusy, "{idle:30}{printer:ready}a", Case::kWholePage},
      {"Esc while the printer is busy", kPrinterBusy, "{idle:30}{Esc}", Case::kEscaped},
      {"Esc while out of paper", kPrinterNoPaper, "{idle:30}{Esc}", Case::kEscaped},
      {"Alt-X while busy", kPrinterBusy, "{idle:30}{Alt-X}", Case::kLeft},
  };
  for (const Case& c : cases) {
    Start('N', c.keys);
    tm_->machine().printer_status = c.status;
    SetDot(10, 10);
    SCOPED_TRACE(c.what);
    std::string printed;
    int halt_code = -1;
    try {
      printed = Print();
    } catch (const HaltExit& e) {
      halt_code = e.code;
      printed = tm_->Printed();
    }
    if (c.end == Case::kLeft) {
      EXPECT_EQ(halt_code, 0) << "the program ends";
      EXPECT_TRUE(printed.empty() || printed.back() != '\f') << "no page is ejected";
      EXPECT_LT(printed.size(), full.size());
      continue;
    }
    EXPECT_EQ(halt_code, -1);
    EXPECT_EQ(EscPressed, c.end == Case::kEscaped);
    EXPECT_TRUE(PageBands.empty());
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), '\f');
    if (c.end == Case::kWholePage) {
      EXPECT_EQ(printed.size(), full.size() + 4 + 11);
      continue;
    }
    EXPECT_LT(printed.size(), full.size());
    if (c.status != kPrinterReady) {
      EXPECT_EQ(printed, "\f") << "nothing but the form feed while the printer was not ready";
    } else {
      // Some bands went out, the rest did not.
      EXPECT_EQ(printed.substr(0, 3), kEsc + "3" + Bytes({24}));
      EXPECT_EQ(printed.find(kEsc + "A"), std::string::npos);
    }
  }
}

TEST_F(DotMatrixTest, APrinterBusyInTheMiddleHoldsTheRestBack) {
  // The printer turns busy with the first key, a few bands down the page:
  // the device waits without sending, however long, until Esc.
  std::string printed[2];
  int i = 0;
  for (const char* keys :
       {"{idle:10}{printer:busy}a{idle:50}{Esc}", "{idle:10}{printer:busy}a{idle:900}{Esc}"}) {
    Start('N', keys);
    printed[i] = Print();
    EXPECT_TRUE(EscPressed) << keys;
    ++i;
  }
  EXPECT_EQ(printed[0], printed[1]);
  EXPECT_GT(printed[0].size(), 5u);
  EXPECT_LT(printed[0].size(), PageStream(Repeat(kCrLf, 90)).size());
}

}  // namespace
}  // namespace kos
