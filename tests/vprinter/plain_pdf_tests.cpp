// The page's PDF without cairo (the browser's pages): a well-formed file of
// the sheet's size; dots where cairo's picture of the same page has them,
// for made-up pages and for the program's own printer streams on each
// printer kind; text that reads back, at its place and pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "vprinter/plain_pdf.h"
#include "vprinter/reader.h"
#include "vprinter/render.h"

namespace vprinter {
namespace {

namespace fs = std::filesystem;

// The tests draw, read and inspect their PDFs with command-line tools run through here. Error
// output is merged into the result, which lets a test demand an empty string as proof that a tool
// had no complaint. The exit status is dropped, so a failure shows only in the text or in a
// missing file.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// How poppler's picture of a PDF compares with cairo's of the same page.
struct Likeness {
  // Wanted is cairo's picture and got is poppler's, in every comparison between the two.
  long want_ink = 0, got_ink = 0;
  long differing = 0;  // pixels inked in one and not in the other
  long strays = 0;     // inked in one with no ink of the other within a pixel
};
// The loops run to the larger of the two sizes, and a pixel outside a picture counts as white.
// Pictures a pixel apart in size can be compared, and so can an empty Bitmap, which simply counts
// the ink of the other one.
Likeness Compare(const Bitmap& want, const Bitmap& got) {
  auto ink = [](const Bitmap& b, int x, int y) {
    return x >= 0 && y >= 0 && x < b.width && y < b.height && b.At(x, y);
  };
  // Looks at the pixel and its eight neighbours, so ink moved by one pixel in any direction still
  // counts as near.
  auto near = [&](const Bitmap& b, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (ink(b, x + dx, y + dy)) return true;
    return false;
  };
  Likeness l;
  for (int y = 0; y < std::max(want.height, got.height); ++y) {
    for (int x = 0; x < std::max(want.width, got.width); ++x) {
      const bool w = ink(want, x, y), g = ink(got, x, y);
      l.want_ink += w;
      l.got_ink += g;
      l.differing += w != g;
      // If cairo inks only column 10 and poppler only column 11 of a row, differing grows by 2 and
      // strays by 0. At column 12 instead, strays would grow by 2 as well.
      l.strays += (w && !near(got, x, y)) + (g && !near(want, x, y));
    }
  }
  return l;
}
// The dots of the page whose middle cairo inks and poppler does not.
long MissedDots(const Page& page, Paper paper, const Bitmap& want, const Bitmap& got) {
  const Sheet sheet = SheetFor(paper);
  long missed = 0;
  for (const DotLayer& layer : page.layers) {
    for (int row = 0; row < layer.height; ++row) {
      for (int column = 0; column < layer.width; ++column) {
        if (!layer.Get(column, row)) continue;
        // The half takes the middle of the dot: column 480 at 120 dpi gives 480.5 * 300 / 120 =
        // 1201.25, cut to 1201, or pixel 1241 on A4. The middle is inked even when the edges round
        // differently.
        const int x = sheet.area_left_px + static_cast<int>((column + 0.5) * kPngDpi / layer.dpi_x);
        const int y = sheet.area_top_px + static_cast<int>((row + 0.5) * kPngDpi / layer.dpi_y);
        // Only dots that cairo shows are counted, so one erased by a white rectangle isn't missed.
        // The bounds are checked for poppler's picture alone, because its size comes from a file
        // that may be short or unreadable.
        if (want.At(x, y) && !(x < got.width && y < got.height && got.At(x, y))) ++missed;
      }
    }
  }
  return missed;
}

class PlainPdfTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = kos::testing::MakeWorkDir(false); }
  void TearDown() override { fs::remove_all(dir_); }

  // A second PDF in the same test needs another name, or it replaces the first.
  std::string Write(const Page& page, Paper paper, const std::string& name = "page.pdf") {
    const std::string pdf = PlainPdf(page, paper);
    // An ASSERT can't be used in a function that returns a value, so the test goes on with the
    // empty file and fails later as well.
    EXPECT_FALSE(pdf.empty());
    const std::string path = dir_ + "/" + name;
    kos::testing::WriteFile(path, pdf);
    return path;
  }
  // The PDF as poppler draws it at 300 dpi in black and white.
  Bitmap Draw(const std::string& pdf) {
    // pdftoppm adds .pbm to this base name itself; -singlefile keeps it from adding a page number.
    const std::string base = dir_ + "/drawn";
    Output("pdftoppm -r 300 -mono -singlefile '" + pdf + "' '" + base + "'");
    const std::string pbm = kos::testing::ReadFile(base + ".pbm");
    // Removing the picture keeps a later Draw that fails from reading this one as its own.
    fs::remove(base + ".pbm");
    Bitmap b;
    std::istringstream in(pbm);
    std::string magic;
    in >> magic >> b.width >> b.height;
    // Exactly one whitespace byte separates the height from the pixels. Reading with >> would also
    // skip pixel bytes that happen to look like whitespace.
    in.get();
    // Each row is padded to whole bytes: 2481 pixels take 311.
    const size_t row_bytes = (static_cast<size_t>(b.width) + 7) / 8;
    const size_t start = static_cast<size_t>(in.tellg());
    EXPECT_EQ(magic, "P4");
    // A missing or cut-off picture becomes an empty Bitmap instead of a read past the end, and the
    // ink checks of the callers then fail.
    if (magic != "P4" || pbm.size() < start + row_bytes * b.height) return Bitmap{};
    b.ink.resize(static_cast<size_t>(b.width) * b.height);
    // The leftmost pixel is the highest bit of its byte and 1 means black: x = 10 is in byte 1,
    // shifted right by 7 - 2 = 5.
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.ink[static_cast<size_t>(y) * b.width + x] =
            (static_cast<unsigned char>(pbm[start + row_bytes * y + x / 8]) >> (7 - x % 8)) & 1;
    return b;
  }
  std::string dir_;
};

TEST_F(PlainPdfTest, TheFileIsWellFormed) {
  // Every object where the cross-reference table says, the table where
  // the trailer says; the sheet's size as poppler reads it.
  struct Case {
    Paper paper;
    const char* size;
  };
  Page page;
  page.layers.emplace_back(300, 300);
  page.layers[0].Set(10, 10);
  // Brackets and backslashes delimit and escape strings inside a PDF, so this text breaks the
  // page's content unless they are escaped.
  page.texts.push_back(TextRun{1, 1, 0.1, 12, false, "(brackets) and \\ back"});
  for (const Case& c : {Case{Paper::kA4, "595.276 x 841.89 pts (A4)"},
                        Case{Paper::kLetter, "612 x 792 pts (letter)"}}) {
    const std::string pdf = PlainPdf(page, c.paper);
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    // The search runs from the end of the file, where the trailer stands. The number begins 10
    // characters on, after the word and its newline.
    const size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    int first = -1, count = 0;
    table >> first >> count;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 9) << "seven objects, one image and the free entry";
    // Takes the newline after "0 9", so that the fixed 20-byte entries are read from their first
    // digit.
    table.get();
    for (int i = 0; i < count; ++i) {
      std::string entry(20, '\0');
      table.read(entry.data(), 20);
      ASSERT_EQ(entry.size(), 20u);
      if (i == 0) {
        // Entry 0 is the head of the list of free objects and points at no object, so it has no
        // offset to follow.
        EXPECT_EQ(entry, "0000000000 65535 f \n");
        continue;
      }
      EXPECT_EQ(entry.substr(10), " 00000 n \n") << i;
      // The first ten digits are the object's byte offset. At that place the file must read, for
      // object 3, "3 0 obj", which is the number's digits plus 7 characters with the newline.
      const size_t at = std::stoul(entry.substr(0, 10));
      EXPECT_EQ(pdf.compare(at, std::to_string(i).size() + 7, std::to_string(i) + " 0 obj\n"), 0)
          << "object " << i << " at " << at;
    }
    EXPECT_NE(pdf.find("/Size 9 /Root 1 0 R"), std::string::npos);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    const std::string path = Write(page, c.paper);
    const std::string info = Output("pdfinfo '" + path + "'");
    EXPECT_NE(info.find(std::string(c.size) + "\n"), std::string::npos) << info;
    EXPECT_EQ(info.find("Error"), std::string::npos) << info;
    // The text itself goes to /dev/null, so whatever is left in the output is a warning or an
    // error.
    EXPECT_EQ(Output("pdftotext '" + path + "' /dev/null"), "") << "poppler finds nothing wrong";
    // The standard fonts, not embedded.
    const std::string fonts = Output("pdffonts '" + path + "'");
    // The newline ties the name to the start of a line, and the space after it keeps Courier from
    // matching Courier-Bold.
    for (const char* font : {"\nCourier ", "\nCourier-Bold "}) {
      const size_t line = fonts.find(font);
      ASSERT_NE(line, std::string::npos) << font << " in:\n" << fonts;
      EXPECT_NE(fonts.find("Type 1            WinAnsi          no ", line), std::string::npos)
          << fonts;
    }
  }
}

TEST_F(PlainPdfTest, DotsAndRectanglesLandWhereCairoPutsThem) {
  struct Case {
    const char* what;
    int dpi_x, dpi_y;
    std::vector<std::pair<int, int>> dots;
  };
  // The grids differ in how many pixels a dot takes: one on the laser, 2.5 by 4.17 at 120 by 72,
  // 2.5 by 5 at 120 by 60, and 5 by 4.17 at 60 by 72.
  const std::vector<Case> cases = {
      {"laser corners", 300, 300, {{0, 0}, {2399, 2999}}},
      {"laser middle", 300, 300, {{1200, 1500}, {1201, 1500}, {1200, 1501}}},
      {"nine-pin", 120, 72, {{0, 0}, {480, 359}, {959, 719}}},
      {"twenty-four-pin", 120, 60, {{1, 1}, {959, 599}}},
      {"nine-pin at 60 dpi", 60, 72, {{5, 100}, {300, 300}}},
  };
  for (Paper paper : {Paper::kA4, Paper::kLetter}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Page page;
      page.layers.emplace_back(c.dpi_x, c.dpi_y);
      for (auto [x, y] : c.dots) page.layers[0].Set(x, y);
      const Bitmap want = RenderBitmap(page, paper);
      const Bitmap got = Draw(Write(page, paper));
      // poppler's sheet is a whole number of pixels rounded up.
      EXPECT_NEAR(got.width, want.width, 1);
      EXPECT_NEAR(got.height, want.height, 1);
      const Likeness l = Compare(want, got);
      // Two blank pictures would agree on everything below, so there has to be some ink first.
      EXPECT_GT(l.want_ink, 0);
      EXPECT_EQ(MissedDots(page, paper, want, got), 0);
      EXPECT_EQ(l.strays, 0);
      // A dot wider than a pixel may take a pixel more or less in either
      // picture; a laser dot is one pixel in both.
      if (c.dpi_x == kPngDpi) {
        EXPECT_EQ(l.differing, 0);
      }
    }
  }
}

TEST_F(PlainPdfTest, RectanglesAreFilledAndWhiteOnesErase) {
  Page page;
  page.layers.emplace_back(300, 300);
  for (int x = 0; x < 300; ++x) page.layers[0].Set(x, 900);
  page.rects.push_back(FillRect{100 / 300.0, 100 / 300.0, 30 / 300.0, 20 / 300.0, 1});
  // The white rectangle covers columns 200 to 209 and one row either side of row 900, so it takes
  // 10 dots from the line of 300. This holds only if rectangles are drawn over the dots.
  page.rects.push_back(FillRect{200 / 300.0, 899 / 300.0, 10 / 300.0, 3 / 300.0, 0});
  const Bitmap want = RenderBitmap(page, Paper::kA4);
  const Bitmap got = Draw(Write(page, Paper::kA4));
  const Likeness l = Compare(want, got);
  EXPECT_EQ(l.want_ink, 290 + 30 * 20);
  EXPECT_EQ(l.got_ink, 290 + 30 * 20);
  // Equal counts alone could hide ink in the wrong place, so the pictures must also match pixel
  // for pixel.
  EXPECT_EQ(l.differing, 0);
}

struct Word {
  std::string text;
  // The y values grow downwards, so y_min is the top of the box.
  double x_min, x_max, y_min, y_max;
};
// The words of the PDF with their boxes, in points from the sheet's
// top-left corner.
std::vector<Word> WordsOf(const std::string& pdf) {
  const std::string html = Output("pdftotext -bbox '" + pdf + "' -");
  std::vector<Word> words;
  for (size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
    const size_t end = html.find("</word>", at);
    // The closing tag is left out, so everything after the first '>' is the word itself.
    const std::string tag = html.substr(at, end - at);
    auto attribute = [&](const char* name) {
      const size_t a = tag.find(std::string(name) + "=\"");
      // Skips the name, the equals sign and the opening quote, 6 characters for xMin; atof then
      // stops at the closing quote.
      return std::atof(tag.c_str() + a + std::string(name).size() + 2);
    };
    words.push_back(Word{tag.substr(tag.find('>') + 1), attribute("xMin"), attribute("xMax"),
                         attribute("yMin"), attribute("yMax")});
    at = end;
  }
  return words;
}

TEST_F(PlainPdfTest, TextStandsAtItsPlaceWithItsPitch) {
  struct Case {
    const char* what;
    TextRun run;
  };
  // None of the texts contains a space, so each run must read back as a single word. If the
  // characters were spread too far apart, pdftotext could split it.
  const Case cases[] = {
      {"10 pitch", {1.0, 2.0, 0.1, 12, false, "MMMMMMMMMM"}},
      {"bold", {1.0, 3.0, 0.1, 12, true, "BOLD"}},
      {"16.67 pitch, small", {0.5, 4.0, 1 / 16.67, 8.5, false, "condensed"}},
      {"wide", {2.0, 9.5, 0.2, 12, false, "wide"}},
  };
  for (Paper paper : {Paper::kA4, Paper::kLetter}) {
    const Sheet sheet = SheetFor(paper);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Page page;
      page.texts.push_back(c.run);
      const std::vector<Word> words = WordsOf(Write(page, paper));
      ASSERT_EQ(words.size(), 1u);
      const Word& w = words[0];
      EXPECT_EQ(w.text, c.run.text);
      // Pixels become points at 72 / 300: on A4 the margin is 40 * 0.24 = 9.6, so a run at 1 inch
      // starts at 81.6.
      const double left = sheet.area_left_px * 72.0 / 300 + c.run.x_in * 72;
      const double baseline = sheet.area_top_px * 72.0 / 300 + c.run.y_in * 72;
      EXPECT_NEAR(w.x_min, left, 0.01);
      // The box spans the characters' full advances and not just their ink, so ten at 0.1 inch are
      // exactly 72 points wide.
      EXPECT_NEAR(w.x_max - w.x_min, c.run.text.size() * c.run.pitch_in * 72, 0.01);
      // The box has to straddle the baseline. For 12-point text at 204.96 the top must lie above
      // 198.96, and the bottom between 204.96 and 210.96.
      EXPECT_LT(w.y_min, baseline - c.run.height_pt / 2);
      EXPECT_GT(w.y_max, baseline);
      EXPECT_LT(w.y_max, baseline + c.run.height_pt / 2);
    }
  }
}

TEST_F(PlainPdfTest, BoldTextIsTheBoldFont) {
  long ink[2];
  for (bool bold : {false, true}) {
    Page page;
    page.texts.push_back(TextRun{1, 1, 0.1, 12, bold, "MMMMMMMMMM"});
    // Comparing with an empty Bitmap is only a way to count the drawn ink; bold serves as the
    // index, 0 for regular and 1 for bold.
    ink[bold] = Compare(Bitmap{}, Draw(Write(page, Paper::kA4))).got_ink;
  }
  EXPECT_GT(ink[0], 500);
  EXPECT_GT(ink[1], ink[0] * 1.3) << "bold strokes are wider";
}

TEST_F(PlainPdfTest, CodePage437ReadsBackInTheFontsCharacters) {
  struct Case {
    const char* cp437;
    const char* read_back;  // UTF-8
  };
  // Windows' character set has no box-drawing characters, so lines and corners turn into |, -, =
  // and +, single and double corners alike. Each stays one character wide, which keeps tables
  // aligned.
  const Case cases[] = {
      {"caf\x82 na\x8Bve \xF8 \xF1 \xAB \x9C", "café naïve ° ± ½ £"},
      {"\xDA\xC4\xC4\xBF \xC9\xCD\xCD\xBB", "+--+ +==+"},  // box corners and lines
      {"\xB3x\xBA \xC3\xC5\xB4", "|x| +++"},
      {"\xE3 \xEC \xDB", "? ? #"},  // no Windows equivalent
      {"(a\\b)", "(a\\b)"},
  };
  Page page;
  double y = 1;
  // Each case stands an inch below the one before, so no two share a line of the extracted text.
  for (const Case& c : cases) page.texts.push_back(TextRun{1, y++, 0.1, 12, false, c.cp437});
  const std::string text = Output("pdftotext -layout '" + Write(page, Paper::kA4) + "' -");
  for (const Case& c : cases)
    EXPECT_NE(text.find(c.read_back), std::string::npos) << c.read_back << " in:\n" << text;
  // The control code and 0xFF, a no-break space in code page 437, become plain spaces, while 0x7F
  // becomes a question mark.
  EXPECT_EQ(Cp437ToWinAnsi(std::string("\x01\x7F\xFF", 3)), " ? ");
}

// The pages the reader makes of a stream.
std::vector<Page> PagesOf(const std::string& stream) {
  std::vector<Page> pages;
  // The callback takes the page over by moving it. It refers to the local vector, so the reader
  // must be done before this function returns.
  StreamReader reader([&](Page&& page) {
    pages.push_back(std::move(page));
    return true;
  });
  reader.Feed(stream);
  reader.Finish();
  return pages;
}

TEST_F(PlainPdfTest, TheProgramsPrintedPagesLookAsOnTheDesktop) {
  // The program's printer streams as the printer tests keep them: the
  // dots as cairo draws them, the text read back.
  struct Case {
    const char* stream;
    std::vector<std::string> words;
  };
  // An empty word list means that only the picture is checked for that stream.
  const Case cases[] = {
      {"helio_inner.L", {"Heliocentric Orbits of Mercury, Venus, Earth, and Mars Starting 1992"}},
      {"helio_inner.N", {}},
      {"helio_inner.T", {}},
      {"zodiac_time_line.L", {"Tau", "Ari", "Jan 5:", "1992", "Mercury", "Saturn"}},
      {"geo_outer.N", {}},
      {"solar_time_line.T", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    const std::vector<Page> pages = PagesOf(kos::testing::ReadFile(
        kos::testing::SourceDir() + "/tests/golden/printer/" + c.stream + ".prn"));
    ASSERT_EQ(pages.size(), 1u);
    const std::string pdf = Write(pages[0], Paper::kA4);
    // The text is left out of the pictures: the fonts differ.
    Page dots_only = pages[0];
    dots_only.texts.clear();
    const Bitmap want = RenderBitmap(dots_only, Paper::kA4);
    // The other name leaves page.pdf in place with its text, which is read back further down.
    const Bitmap got = Draw(Write(dots_only, Paper::kA4, "dots.pdf"));
    const Likeness l = Compare(want, got);
    // Guards against a stream that yields a nearly blank page, on which the comparisons would
    // prove little.
    ASSERT_GT(l.want_ink, 1000);
    EXPECT_EQ(MissedDots(dots_only, Paper::kA4, want, got), 0);
    EXPECT_EQ(l.strays, 0);
    if (pages[0].kind == PageKind::kLaser) {
      // Laser dots are one pixel each, so the pictures must be identical. Larger dots round
      // differently at their edges, hence the 15% allowed below: 10000 wanted pixels accept 8500
      // to 11500.
      EXPECT_EQ(l.differing, 0);
    } else {
      EXPECT_NEAR(l.got_ink, l.want_ink, l.want_ink * 0.15) << "black pixels";
    }
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    for (const std::string& word : c.words)
      EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
  }
}

TEST_F(PlainPdfTest, ADotMatrixPrintedTopicReadsBack) {
  // A help topic printed on the nine-pin printer: plain text lines.
  const std::string work = kos::testing::MakeWorkDir();
  kos::testing::PutSetupFile(work, 'C', 'N');
  const kos::testing::RunResult r =
      kos::testing::RunHeadless("x{Enter}{Down}{Enter}P{Enter}{idle:600000}x", work);
  EXPECT_EQ(r.status, 3) << r.std_err;
  const std::vector<Page> pages = PagesOf(kos::testing::ReadFile(work + "/LPT1.PRN"));
  // The directory goes as soon as the stream has been read and before the ASSERT, which would
  // leave the test early and the files behind.
  fs::remove_all(work);
  ASSERT_FALSE(pages.empty());
  const std::string text = Output("pdftotext -layout '" + Write(pages[0], Paper::kA4) + "' -");
  EXPECT_NE(text.find("ABOUT KOSMORA"), std::string::npos) << text;
  EXPECT_NE(text.find("KOSMORA is a classroom planetarium"), std::string::npos) << text;
}

}  // namespace
}  // namespace vprinter
