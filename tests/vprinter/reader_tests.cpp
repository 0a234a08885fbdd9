// The virtual printer's reader, fed streams as the printer devices send
// them (laser PCL, nine- and twenty-four-pin ESC/P bands, plain text lines)
// and malformed ones: it never crashes or hangs and yields what it can.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/golden.h"
#include "vprinter/reader.h"

namespace vprinter {
namespace {

const std::string kEsc = "\x1B";

// ---- the laser printer's bytes

std::string LaserBeginPage() {
  return kEsc + "E" + kEsc + "&l 0X" + kEsc + "&l0L" + kEsc + "*t300R" + kEsc + "*r3000T" + kEsc +
         "*r2400S" + kEsc + "&l0O" + kEsc + "&l8C" + kEsc + "&l3E" + kEsc + "(10U" + kEsc +
         "(s0p10.00h12.0v0s0b3T" + kEsc + "&a0.0000c1.2200R" + std::string(40, ' ');
}
std::string LaserEndPage() {
  return "\f" + kEsc + "E";
}
// Text in style 1 with its anchor at dot (x, y), as the laser device sends it.
std::string LaserText(int x, int y, const std::string& text) {
  char place[64];
  std::snprintf(place, sizeof place, "&a%6.4fc%6.4fR", x / 30.0, (y + 11) / 50.0);
  return kEsc + "(10U" + kEsc + "(s0p10.00h12.0v0s0b3T" + kEsc + place + text;
}
std::string LaserRect(int x, int y, int w, int h) {
  return kEsc + "*p" + std::to_string(x) + "x" + std::to_string(y) + "Y" + kEsc + "*c" +
         std::to_string(w) + "a" + std::to_string(h) + "b0P";
}
// A raster block at (x, y): rows of bytes as given.
std::string LaserRaster(int x, int y, const std::vector<std::string>& rows) {
  std::string s = kEsc + "*p" + std::to_string(x) + "x" + std::to_string(y) + "Y" + kEsc + "*r1A";
  for (const std::string& row : rows) s += kEsc + "*b" + std::to_string(row.size()) + "W" + row;
  return s + kEsc + "*rB";
}

// ---- the dot-matrix printer's bytes

// A page of bands (bands[0] the bottom band), as the dot-matrix device
// sends it: the top band first, each with its trailing empty columns cut.
std::string DotMatrixPage(const std::vector<std::string>& bands) {
  std::string s = kEsc + "3" + std::string(1, 24);
  for (size_t b = bands.size(); b-- > 0;) {
    std::string band = bands[b];
    while (!band.empty() && band.back() == 0) band.pop_back();
    if (!band.empty())
      s += kEsc + "L" + std::string(1, static_cast<char>(band.size() % 256)) +
           std::string(1, static_cast<char>(band.size() / 256)) + band;
    s += "\r\n";
  }
  return s + kEsc + "A" + std::string(1, 12) + "\r\n\r\n\f";
}
// Bands for a page of that many bands with one dot at dot (x, y), y
// counted upwards from the bottom row as the dot-matrix device counts it.
std::vector<std::string> OneDot(int band_count, int x, int y) {
  std::vector<std::string> bands(band_count, std::string(960, '\0'));
  bands[y / 8][x] = static_cast<char>(1 << (y % 8));
  return bands;
}

std::vector<Page> Read(const std::string& stream, bool finish = true) {
  std::vector<Page> pages;
  StreamReader reader([&pages](Page&& page) {
    pages.push_back(std::move(page));
    return true;
  });
  EXPECT_TRUE(reader.Feed(stream));
  if (finish) {
    EXPECT_TRUE(reader.Finish());
  }
  return pages;
}

std::vector<std::pair<int, int>> DotsOf(const DotLayer& layer) {
  std::vector<std::pair<int, int>> dots;
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      if (layer.Get(x, y)) dots.emplace_back(x, y);
    }
  }
  return dots;
}

TEST(VirtualPrinterReader, LaserPagePlacesTextRectanglesAndRasterDots) {
  // A disc of radius 1 (3 x 3 dots, 1 byte a row) centred on dot (1200, 1500).
  const std::vector<std::string> disc = {"\x40", "\xE0", "\x40"};
  const std::string stream = LaserBeginPage() + LaserText(1200, 1471, "Sun") +
                             LaserRect(100, 1000, 300, 1) + LaserRaster(1199, 1499, disc) +
                             LaserEndPage();
  const std::vector<Page> pages = Read(stream);
  ASSERT_EQ(pages.size(), 1u);
  const Page& page = pages[0];
  EXPECT_EQ(page.kind, PageKind::kLaser);

  // Column 40 at 30 dots; row 29.64 of 50 dots, the baseline 3/4 of a row
  // below the row's top.
  std::vector<TextRun> words;
  for (const TextRun& t : page.texts)
    if (t.text.find_first_not_of(' ') != std::string::npos) words.push_back(t);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, "Sun");
  EXPECT_DOUBLE_EQ(words[0].x_in, 4.0);
  EXPECT_NEAR(words[0].y_in, (29.64 + 0.75) * 50 / 300, 1e-9);
  EXPECT_DOUBLE_EQ(words[0].pitch_in, 0.1);
  EXPECT_DOUBLE_EQ(words[0].height_pt, 12);
  EXPECT_FALSE(words[0].bold);

  ASSERT_EQ(page.rects.size(), 1u);
  EXPECT_DOUBLE_EQ(page.rects[0].x_in, 100 / 300.0);
  EXPECT_DOUBLE_EQ(page.rects[0].y_in, 1000 / 300.0);
  EXPECT_DOUBLE_EQ(page.rects[0].width_in, 1.0);
  EXPECT_DOUBLE_EQ(page.rects[0].height_in, 1 / 300.0);
  EXPECT_EQ(page.rects[0].ink, 1);

  ASSERT_EQ(page.layers.size(), 1u);
  EXPECT_EQ(page.layers[0].dpi_x, 300);
  const std::vector<std::pair<int, int>> want = {
      {1200, 1499}, {1199, 1500}, {1200, 1500}, {1201, 1500}, {1200, 1501}};
  EXPECT_EQ(DotsOf(page.layers[0]), want);
}

TEST(VirtualPrinterReader, LaserFontsAndCursorCommands) {
  struct Case {
    const char* what;
    std::string commands;
    double x_in, y_in, pitch_in, height_pt;
    bool bold;
  };
  const std::vector<Case> cases = {
      {"bold style 2", kEsc + "(8U" + kEsc + "(s0p10.00h12.0v0s3b3T" + kEsc + "&a10c2R", 1.0,
       2.75 * 50 / 300, 0.1, 12, true},
      {"small style 0", kEsc + "(8U" + kEsc + "(s0p16.67h8.5v0s0b0T" + kEsc + "&a10c2R", 10 / 16.67,
       2.75 * 50 / 300, 1 / 16.67, 8.5, false},
      {"dots", kEsc + "*p600x900Y", 2.0, 3.0, 0.1, 12, false},
      {"relative dots", kEsc + "*p600x900Y" + kEsc + "*p+30x-300Y", 2.1, 2.0, 0.1, 12, false},
      {"decipoints", kEsc + "&a720h1440V", 1.0, 2.0, 0.1, 12, false},
      {"lines per inch", kEsc + "&l3D" + kEsc + "&a1R", 0, 1.75 / 3, 0.1, 12, false},
      {"push and pop", kEsc + "*p300x300Y" + kEsc + "&f0S" + kEsc + "*p900x900Y" + kEsc + "&f1S",
       1.0, 1.0, 0.1, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Page> pages = Read(kEsc + "E" + c.commands + "X\f");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].texts.size(), 1u);
    const TextRun& t = pages[0].texts[0];
    EXPECT_NEAR(t.x_in, c.x_in, 1e-3);
    EXPECT_NEAR(t.y_in, c.y_in, 1e-9);
    EXPECT_NEAR(t.pitch_in, c.pitch_in, 1e-9);
    EXPECT_DOUBLE_EQ(t.height_pt, c.height_pt);
    EXPECT_EQ(t.bold, c.bold);
  }
}

TEST(VirtualPrinterReader, DotMatrixBandsOnEachPrinterKind) {
  // The printer kind shows in how far the bands move the paper: 90 bands of
  // 24/216 inch on a nine-pin printer, 75 of 24/180 inch on a 24-pin one.
  struct Case {
    const char* what;
    int bands;
    PageKind kind;
    int dpi_y;
  };
  const std::vector<Case> cases = {{"nine-pin", 90, PageKind::kNinePin, 72},
                                   {"twenty-four-pin", 75, PageKind::kTwentyFourPin, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rows = 8 * c.bands;
    const std::vector<std::pair<int, int>> dots = {
        {0, 0}, {959, rows - 1}, {480, rows / 2}, {300, 13}};
    for (auto [x, y] : dots) {
      const std::vector<Page> pages = Read(DotMatrixPage(OneDot(c.bands, x, y)));
      ASSERT_EQ(pages.size(), 1u);
      EXPECT_EQ(pages[0].kind, c.kind);
      ASSERT_EQ(pages[0].layers.size(), 1u);
      const DotLayer& layer = pages[0].layers[0];
      EXPECT_EQ(layer.dpi_x, 120);
      EXPECT_EQ(layer.dpi_y, c.dpi_y);
      // Row 0 of the page is its bottom row; the layer counts from the top.
      const std::vector<std::pair<int, int>> want = {{x, rows - 1 - y}};
      EXPECT_EQ(DotsOf(layer), want) << "dot " << x << "," << y;
    }
  }
}

TEST(VirtualPrinterReader, APrinterToldBeforeThePagePlacesAPageStoppedEarly) {
  // Esc stops a page after its top bands (the form feed still follows):
  // told nothing, the reader takes the short paper movement for a
  // twenty-four-pin page, 1.2 times too tall. The dot's row is the same at
  // either kind's resolution; its resolution is not.
  const std::string nine = DotMatrixPage(OneDot(90, 10, 700));
  const std::string twenty_four = DotMatrixPage(OneDot(75, 10, 580));
  auto stopped = [](const std::string& page) { return page.substr(0, page.size() / 3) + "\f"; };
  struct Case {
    const char* what;
    char told;
    std::string stream;
    PageKind kind;
    int dpi_y;
  };
  const Case cases[] = {
      {"nine-pin stopped, told nothing", 0, stopped(nine), PageKind::kTwentyFourPin, 60},
      {"nine-pin stopped, told N", 'N', stopped(nine), PageKind::kNinePin, 72},
      {"twenty-four-pin stopped, told T", 'T', stopped(twenty_four), PageKind::kTwentyFourPin, 60},
      {"a whole nine-pin page, told N", 'N', nine, PageKind::kNinePin, 72},
      {"the laser's letter leaves it to the page", 'L', nine, PageKind::kNinePin, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Page> pages;
    StreamReader reader([&pages](Page&& page) {
      pages.push_back(std::move(page));
      return true;
    });
    reader.SetPrinterKind(c.told);
    EXPECT_TRUE(reader.Feed(c.stream));
    EXPECT_TRUE(reader.Finish());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].kind, c.kind);
    ASSERT_EQ(pages[0].layers.size(), 1u);
    EXPECT_EQ(pages[0].layers[0].dpi_y, c.dpi_y);
    const std::vector<std::pair<int, int>> want = {{10, 19}};
    EXPECT_EQ(DotsOf(pages[0].layers[0]), want);
  }
  // The printer stays told over the jobs that follow, until told otherwise.
  std::vector<PageKind> kinds;
  StreamReader reader([&kinds](Page&& page) {
    kinds.push_back(page.kind);
    return true;
  });
  reader.SetPrinterKind('N');
  for (int job = 0; job < 2; ++job) {
    reader.Feed(stopped(nine));
    reader.Finish();
  }
  reader.SetPrinterKind(0);
  reader.Feed(stopped(nine));
  reader.Finish();
  const std::vector<PageKind> want = {PageKind::kNinePin, PageKind::kNinePin,
                                      PageKind::kTwentyFourPin};
  EXPECT_EQ(kinds, want);
}

TEST(VirtualPrinterReader, BandCountBytesGiveTheColumns) {
  // A band whose highest dot is in column 300 goes out with 45 and 1.
  const std::vector<Page> pages = Read(DotMatrixPage(OneDot(90, 300, 100)));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(DotsOf(pages[0].layers[0]).front().first, 300);
  EXPECT_NE(DotMatrixPage(OneDot(90, 300, 100)).find(kEsc + "L\x2D\x01"), std::string::npos);
}

TEST(VirtualPrinterReader, PlainTextLinesAtTenCharactersAndSixLinesAnInch) {
  std::string stream;
  for (int i = 0; i < 56; ++i) stream += " line " + std::to_string(i) + "\r\n";
  const std::vector<Page> pages = Read(stream + "\f");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].texts.size(), 56u);
  for (int i = 0; i < 56; ++i) {
    const TextRun& t = pages[0].texts[i];
    EXPECT_EQ(t.text, " line " + std::to_string(i));
    EXPECT_DOUBLE_EQ(t.x_in, 0);
    EXPECT_NEAR(t.y_in - pages[0].texts[0].y_in, i / 6.0, 1e-9);
    EXPECT_DOUBLE_EQ(t.pitch_in, 0.1);
  }
}

TEST(VirtualPrinterReader, PagesEndAtFormFeedsAndAtTheEndOfTheStream) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<PageKind> kinds;
  };
  const std::string laser = LaserBeginPage() + LaserText(600, 600, "L") + LaserEndPage();
  const std::string nine = DotMatrixPage(OneDot(90, 10, 700));
  const std::string text = "help\r\n";
  const std::vector<Case> cases = {
      {"an empty laser page leaves no sheet", LaserBeginPage() + LaserEndPage(), {}},
      {"an empty dot-matrix page neither", DotMatrixPage(std::vector<std::string>(90)), {}},
      {"laser, then nine-pin, then laser",
       laser + nine + laser,
       {PageKind::kLaser, PageKind::kNinePin, PageKind::kLaser}},
      {"help text, the laser reset first", kEsc + "E" + text + "\f", {PageKind::kLaser}},
      {"a last page without a form feed", laser + text, {PageKind::kLaser, PageKind::kLaser}},
      {"a laser page cut short", LaserBeginPage() + LaserText(600, 600, "cut"), {PageKind::kLaser}},
      // Cut short, a nine-pin page cannot be told from a twenty-four-pin one.
      {"a dot-matrix page cut short", nine.substr(0, nine.size() / 2), {PageKind::kTwentyFourPin}},
      {"two form feeds, one sheet", text + "\f\f", {PageKind::kNinePin}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PageKind> kinds;
    for (const Page& p : Read(c.stream)) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
  EXPECT_EQ(Read(laser + text, false).size(), 1u) << "the open page waits for more";
}

TEST(VirtualPrinterReader, BytesInPiecesReadAsTheWholeStream) {
  const std::string stream = LaserBeginPage() + LaserText(300, 300, "pieces") +
                             LaserRaster(10, 10, {"\xFF\x01", "\x80\x80"}) + LaserEndPage() +
                             DotMatrixPage(OneDot(75, 5, 5)) + "text\r\n\f";
  const std::vector<Page> whole = Read(stream);
  for (size_t piece : {size_t{1}, size_t{2}, size_t{7}}) {
    SCOPED_TRACE(piece);
    std::vector<Page> pages;
    StreamReader reader([&pages](Page&& page) {
      pages.push_back(std::move(page));
      return true;
    });
    for (size_t i = 0; i < stream.size(); i += piece) reader.Feed(stream.substr(i, piece));
    reader.Finish();
    ASSERT_EQ(pages.size(), whole.size());
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(pages[p].kind, whole[p].kind);
      ASSERT_EQ(pages[p].texts.size(), whole[p].texts.size());
      for (size_t t = 0; t < pages[p].texts.size(); ++t)
        EXPECT_EQ(pages[p].texts[t].text, whole[p].texts[t].text);
      ASSERT_EQ(pages[p].layers.size(), whole[p].layers.size());
      for (size_t l = 0; l < pages[p].layers.size(); ++l)
        EXPECT_EQ(pages[p].layers[l].dots, whole[p].layers[l].dots);
    }
  }
}

TEST(VirtualPrinterReader, UnknownCommandsAreSkippedByTheirSyntax) {
  // Each command must vanish whole: only "ab" is printed.
  struct Case {
    const char* what;
    std::string stream;
  };
  const std::vector<Case> cases = {
      {"PCL two-character command", kEsc + "E" + "a" + kEsc + "9" + "b"},
      {"PCL parameterised command", kEsc + "E" + "a" + kEsc + "&u300D" + "b"},
      {"PCL combined command", kEsc + "E" + "a" + kEsc + "&k2g12h0S" + "b"},
      {"PCL command with data", kEsc + "E" + "a" + kEsc + "(s5WXYZVWb"},
      {"PCL data inside a combined command", kEsc + "E" + "a" + kEsc + "*b2m3wXYZ0M" + "b"},
      {"ESC/P command with one byte", "a" + kEsc + "x\x01" + "b"},
      {"ESC/P command with two bytes", "a" + kEsc + std::string("e\x00\x05", 3) + "b"},
      {"ESC/P extended command", "a" + kEsc + std::string("(U\x01\x00\x0A", 5) + "b"},
      {"ESC/P tab list", "a" + kEsc + std::string("D\x08\x10\x00", 4) + "b"},
      {"ESC/P 24-dot graphics", "a" + kEsc + std::string("*\x27\x01\x00XYZ", 7) + "b"},
      {"ESC/P reset and spacing", "a" + kEsc + "@" + kEsc + "2" + "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Page> pages = Read(c.stream + "\f");
    ASSERT_EQ(pages.size(), 1u);
    std::string printed;
    for (const TextRun& t : pages[0].texts) printed += t.text;
    EXPECT_EQ(printed, "ab");
  }
}

TEST(VirtualPrinterReader, MalformedStreamsStillYieldTheirPages) {
  struct Case {
    const char* what;
    std::string stream;
    size_t pages;
  };
  const std::string page = LaserBeginPage() + LaserText(600, 600, "kept");
  const std::vector<Case> cases = {
      {"a raster row count larger than the data",
       page + kEsc + "*p10x10Y" + kEsc + "*r1A" + kEsc + "*b50W\xFF\xFF", 1},
      {"a huge raster count", page + kEsc + "*r1A" + kEsc + "*b99999999999999999999W\xFF", 1},
      {"a huge band count", "dots\r\n" + kEsc + "L\xFF\xFF\xFF\xFF", 1},
      {"a block far off the page",
       page + LaserRaster(99999999, -99999999, {"\xFF"}) + LaserRect(-5000000, 9000000, 10, 10) +
           kEsc + "*p-99999999999x99999999999Y" + kEsc + "*c99999999999a99999999999b0P",
       1},
      {"a huge cursor move, then text",
       page + kEsc + "&a99999999999999C" + kEsc + "&a-9999999999R" + "x", 1},
      {"a command cut off", page + kEsc + "*p12", 1},
      {"an escape at the end", page + kEsc, 1},
      {"a value with many digits",
       page + kEsc + "(s" + std::string(5000, '9') + "." + std::string(5000, '9') + "H" + "x", 1},
      {"a NUL list without its NUL", "a" + kEsc + "D" + std::string(100, '\x01') + "b", 1},
      {"no character spacing: all text on one spot",
       page + kEsc + "&k0H" + std::string(2000000, 'x'), 1},
      {"many rectangles",
       page +
           [] {
             std::string many;
             for (int i = 0; i < 150000; ++i) many += LaserRect(i % 2400, 100, 1, 1);
             return many;
           }(),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Page> pages = Read(c.stream);
    EXPECT_EQ(pages.size(), c.pages);
    for (const Page& p : pages)
      EXPECT_LE(p.texts.size() + p.rects.size(), StreamReader::kMaxItemsPerPage);
  }
}

TEST(VirtualPrinterReader, RandomBytesNeverCrashOrHang) {
  std::mt19937 random(1993);
  for (int run = 0; run < 40; ++run) {
    // Bytes drawn mostly from the command alphabet, so that commands start.
    std::string stream(20000, '\0');
    const std::string alphabet = kEsc + "\f\r\n*&()Ebpca0123456789.-+xXyYWwRrCcAL3 ";
    for (char& c : stream)
      c = random() % 3 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
    std::vector<Page> pages;
    StreamReader reader([&pages](Page&& page) {
      pages.push_back(std::move(page));
      return true;
    });
    reader.Feed(stream);
    reader.Finish();
    for (const Page& p : pages) {
      EXPECT_FALSE(p.Blank());
      EXPECT_LE(p.texts.size() + p.rects.size(), StreamReader::kMaxItemsPerPage);
    }
  }
  EXPECT_GE(ReadStreamForFuzzing(reinterpret_cast<const uint8_t*>("x\f"), 2), 1);
  EXPECT_EQ(ReadStreamForFuzzing(nullptr, 0), 0);
}

TEST(VirtualPrinterReader, APageThatCannotBeKeptIsReported) {
  StreamReader reader([](Page&&) { return false; });
  EXPECT_TRUE(reader.Feed("no page yet"));
  EXPECT_FALSE(reader.Feed("\f"));
  EXPECT_TRUE(reader.Feed("next"));
  EXPECT_FALSE(reader.Finish());
}

TEST(VirtualPrinterReader, ThePagesTopLineIsItsHighestTextFromTheLeft) {
  // The title a print job is listed by: a worksheet's heading, a time
  // line's column labels (a run each), nothing where the text is dots.
  struct Case {
    const char* stream;
    const char* top_line;
  };
  const Case cases[] = {
      {"helio_inner.L",
       "Heliocentric Orbits of Mercury, Venus, Earth, and Mars Starting 1992 Jan  5"},
      {"zodiac_time_line.L", "Tau Ari Psc Aqr Cap Sgr Sco Lib Vir Leo Cnc Gem"},
      {"helio_inner.N", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Page> pages = Read(kos::testing::ReadFile(
        kos::testing::SourceDir() + "/tests/golden/printer/" + c.stream + ".prn"));
    ASSERT_EQ(pages.size(), 1u) << c.stream;
    EXPECT_EQ(pages[0].TopLine(), c.top_line) << c.stream;
  }
  // Runs out of order, blank runs and lower lines.
  Page page;
  page.texts = {{3, 1, 0.1, 12, false, "  right "},
                {1, 0.5, 0.1, 12, false, "    "},
                {1, 1, 0.1, 12, false, " left"},
                {1, 2, 0.1, 12, false, "below"}};
  EXPECT_EQ(page.TopLine(), "left right");
}

}  // namespace
}  // namespace vprinter
