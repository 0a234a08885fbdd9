// The virtual printer's pages on paper: where dots, rectangles and text land
// on the sheet, the PDF's text, and the folder the pages go into.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/golden.h"
#include "vprinter/folder.h"
#include "vprinter/render.h"

namespace vprinter {
namespace {

namespace fs = std::filesystem;

// Bounds are inclusive pixel positions. The starting values are the wrong way round, left and top
// at 2^30 and right and bottom at -1, so the first black pixel sets all four. On a blank page they
// stay that way and count stays 0, which callers can test.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  double cx = 0, cy = 0;  // centre of the ink
  long count = 0;
};
InkBox InkOf(const Bitmap& b) {
  InkBox box;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (!b.At(x, y)) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
      // Sums pixel centres, not corners: a single black pixel in column 40 gives cx 40.5. That
      // matches the (x + 0.5) the tests use for a dot's centre.
      box.cx += x + 0.5;
      box.cy += y + 0.5;
      ++box.count;
    }
  }
  // Turns the sums into means. A blank bitmap skips the division by zero and keeps its centre at
  // 0, 0.
  if (box.count) {
    box.cx /= box.count;
    box.cy /= box.count;
  }
  return box;
}

// Makes a page of one layer at the given resolution. Positions count in that layer's own dots from
// its top left, not in pixels of the sheet.
Page WithDots(int dpi_x, int dpi_y, const std::vector<std::pair<int, int>>& dots) {
  Page page;
  page.layers.emplace_back(dpi_x, dpi_y);
  for (auto [x, y] : dots) page.layers[0].Set(x, y);
  return page;
}

TEST(VirtualPrinterPages, TheAreaIsCentredOnTheSheet) {
  struct Case {
    Paper paper;
    int width, height, left, top;
  };
  // The printed area is 2400 by 3000 pixels, 8 by 10 inches at 300 dpi, and the margins are half
  // of what is left. On A4 that is (2480 - 2400) / 2 = 40 and (3508 - 3000) / 2 = 254; on letter,
  // 75 and 150.
  for (const Case& c :
       {Case{Paper::kA4, 2480, 3508, 40, 254}, Case{Paper::kLetter, 2550, 3300, 75, 150}}) {
    const Sheet s = SheetFor(c.paper);
    EXPECT_EQ(s.width_px, c.width);
    EXPECT_EQ(s.height_px, c.height);
    EXPECT_EQ(s.area_left_px, c.left);
    EXPECT_EQ(s.area_top_px, c.top);
  }
}

TEST(VirtualPrinterPages, DotsLandOnTheirPixels) {
  struct Case {
    const char* what;
    int dpi_x, dpi_y, x, y;
  };
  // The 8 by 10 inch area holds 2400 x 3000 laser dots, 960 x 720 at 120 x 72 dpi and 960 x 600 at
  // 120 x 60, so (2399, 2999) and (959, 599) are the last dots of their grids.
  const std::vector<Case> cases = {
      {"laser top left", 300, 300, 0, 0},     {"laser bottom right", 300, 300, 2399, 2999},
      {"laser middle", 300, 300, 1200, 1500}, {"nine-pin", 120, 72, 480, 359},
      {"twenty-four-pin", 120, 60, 959, 599},
  };
  for (Paper paper : {Paper::kA4, Paper::kLetter}) {
    const Sheet sheet = SheetFor(paper);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const InkBox ink = InkOf(RenderBitmap(WithDots(c.dpi_x, c.dpi_y, {{c.x, c.y}}), paper));
      // The dot covers [x, x + 1) / dpi inches from the area's corner.
      EXPECT_NEAR(ink.cx, sheet.area_left_px + (c.x + 0.5) * 300.0 / c.dpi_x, 0.6);
      // Worked for the nine-pin dot (480, 359) on A4: the centre is due at 40 + 480.5 * 2.5 =
      // 1241.25 across and 254 + 359.5 * 300 / 72 = 1751.9 down. Pixels are whole, so the ink's
      // centre can be about half a pixel off.
      EXPECT_NEAR(ink.cy, sheet.area_top_px + (c.y + 0.5) * 300.0 / c.dpi_y, 0.6);
      // A nine-pin dot is 2.5 by 4.17 pixels, 10.4 in area, but inks whole pixels: 2 or 3 across
      // by 4 or 5 down. The wide tolerance lets 2 x 4 = 8 or 3 x 4 = 12 pass.
      EXPECT_NEAR(ink.count, (300.0 / c.dpi_x) * (300.0 / c.dpi_y), 3.5);
    }
  }
}

// A layer drawn as an image of its dots scaled to the sheet by cairo's
// nearest-neighbour filter, on a grey picture: the way the pages were
// drawn before their dots went straight into the sheet's bits.
Bitmap CairosPicture(const DotLayer& layer, Paper paper) {
  const Sheet sheet = SheetFor(paper);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.width_px, sheet.height_px);
  // The mask has one byte a dot, 255 where ink goes through and 0 where the white paper stays.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, layer.width, layer.height);
  unsigned char* data = cairo_image_surface_get_data(mask);
  // Cairo may pad its rows, so rows are stepped by the stride and not by the layer's width.
  const int stride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x) data[y * stride + x] = layer.Get(x, y) ? 255 : 0;
  // The bytes were written behind cairo's back; it has to be told before it draws from the
  // surface.
  cairo_surface_mark_dirty(mask);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The last transform set is the first applied to a point: dots are divided by the dpi into
  // inches, moved by the margin in inches, then multiplied up to pixels. Dot column 480 at 120 dpi
  // on A4 goes to 4 inches, then to 4 * 300 + 40 = 1240. Changing the order of these calls would
  // move the picture.
  cairo_scale(cr, kPngDpi, kPngDpi);
  cairo_translate(cr, static_cast<double>(sheet.area_left_px) / kPngDpi,
                  static_cast<double>(sheet.area_top_px) / kPngDpi);
  cairo_scale(cr, 1.0 / layer.dpi_x, 1.0 / layer.dpi_y);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  // Cairo's default filter would blend neighbouring dots into greys at their edges; nearest gives
  // each pixel one dot's value.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  // Drawing must be finished in memory before the pixels are read directly.
  cairo_surface_flush(surface);
  Bitmap b;
  b.width = sheet.width_px;
  b.height = sheet.height_px;
  b.ink.resize(static_cast<size_t>(b.width) * b.height);
  // An RGB24 pixel takes four bytes. The picture is grey, so one colour byte is enough to judge
  // it: a clear top bit, a value below 128, counts as ink. The pointer belongs to the surface,
  // which is therefore destroyed after the loop.
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      b.ink[static_cast<size_t>(y) * b.width + x] =
          (pixels[static_cast<size_t>(y) * cairo_image_surface_get_stride(surface) + 4 * x] &
           0x80) == 0;
  cairo_surface_destroy(mask);
  cairo_surface_destroy(surface);
  return b;
}

TEST(VirtualPrinterPages, DotsInkThePixelsCairosScaledPictureInks) {
  // Every resolution the printers' streams give, on both sheets, with dots
  // at random: the same pixels, one by one, so that no page's picture
  // changes by a pixel.
  std::mt19937 random(29);
  // One laser resolution and seven widths by two heights make 15 resolutions, so 30 pictures over
  // the two sheets. The fixed seed gives the same dots on each run.
  std::vector<std::pair<int, int>> resolutions = {{300, 300}};
  for (int dpi_x : {60, 72, 80, 90, 120, 144, 240})
    for (int dpi_y : {60, 72}) resolutions.emplace_back(dpi_x, dpi_y);
  for (Paper paper : {Paper::kA4, Paper::kLetter}) {
    for (auto [dpi_x, dpi_y] : resolutions) {
      SCOPED_TRACE(std::to_string(dpi_x) + " x " + std::to_string(dpi_y) + " dpi");
      Page page;
      page.layers.emplace_back(dpi_x, dpi_y);
      // Fills the layer's array directly, about one dot in three black, so the whole grid is
      // covered, its edges included.
      for (uint8_t& dot : page.layers[0].dots) dot = random() % 3 == 0;
      const Bitmap want = CairosPicture(page.layers[0], paper);
      const Bitmap got = RenderBitmap(page, paper);
      // The sizes must agree before the loop below uses one index for both bitmaps.
      ASSERT_EQ(got.width, want.width);
      ASSERT_EQ(got.height, want.height);
      // Differences are counted and checked once. An A4 sheet has 2480 * 3508, about 8.7 million
      // pixels, and a check on each could flood the log.
      long differing = 0;
      for (size_t i = 0; i < want.ink.size(); ++i) differing += want.ink[i] != got.ink[i];
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(VirtualPrinterPages, APainterDrawsEachPageAlone) {
  // The painter keeps its pictures from page to page: nothing of the page
  // before, on another sheet or the same, is left on the next.
  Page first = WithDots(300, 300, {{10, 10}, {2399, 2999}});
  first.layers.emplace_back(120, 72);
  first.layers[1].Set(500, 300);
  first.rects.push_back(FillRect{1, 1, 2, 2, 1});
  first.texts.push_back(TextRun{1.0, 5.0, 0.1, 12, false, "FIRST"});
  Page second = WithDots(120, 60, {{0, 0}, {959, 599}});
  second.texts.push_back(TextRun{2.0, 7.0, 0.1, 12, true, "SECOND"});
  for (Paper paper : {Paper::kA4, Paper::kLetter}) {
    const Bitmap want = RenderBitmap(second, paper);
    // A new painter for each pair of sheets, so exactly one page comes before the one compared.
    // The pairs cover a change of sheet both ways and no change.
    for (Paper before : {Paper::kA4, Paper::kLetter}) {
      PagePainter painter;
      painter.Paint(first, before);
      painter.Paint(second, paper);
      ASSERT_EQ(painter.width(), want.width);
      ASSERT_EQ(painter.height(), want.height);
      long differing = 0;
      for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) differing += painter.At(x, y) != want.At(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(VirtualPrinterPages, RectanglesAreFilledToTheDot) {
  Page page;
  // Left, top, width and height are in inches, and the last value is 1 for black. 100 pixels in
  // and 300 wide ends at column 100 + 300 - 1 = 399; 1000 down and 3 high ends at row 1002.
  page.rects.push_back(FillRect{100 / 300.0, 1000 / 300.0, 1.0, 3 / 300.0, 1});
  const Sheet sheet = SheetFor(Paper::kA4);
  const InkBox ink = InkOf(RenderBitmap(page, Paper::kA4));
  EXPECT_EQ(ink.left, sheet.area_left_px + 100);
  EXPECT_EQ(ink.right, sheet.area_left_px + 399);
  EXPECT_EQ(ink.top, sheet.area_top_px + 1000);
  EXPECT_EQ(ink.bottom, sheet.area_top_px + 1002);
  EXPECT_EQ(ink.count, 300 * 3);
  // Rectangles are painted in the order of the list, so this white one, added last, cuts columns
  // 200 to 209 out of all three rows: 900 - 30 = 870 = 290 * 3.
  page.rects.push_back(FillRect{200 / 300.0, 900 / 300.0, 10 / 300.0, 1.0, 0});  // erases
  EXPECT_EQ(InkOf(RenderBitmap(page, Paper::kA4)).count, 290 * 3);
}

TEST(VirtualPrinterPages, TextKeepsItsPitchAndStandsOnItsBaseline) {
  const Sheet sheet = SheetFor(Paper::kA4);
  struct Case {
    const char* what;
    double pitch_in, height_pt;
    bool bold;
  };
  for (const Case& c : {Case{"10 pitch", 0.1, 12, false}, Case{"bold", 0.1, 12, true},
                        Case{"16.67 pitch", 1 / 16.67, 8.5, false}}) {
    SCOPED_TRACE(c.what);
    Page page;
    // The run starts 1 inch across and its baseline is 2 inches down the area, hence the 300 and
    // 600 pixels below. M suits the check because it has no part below the baseline.
    page.texts.push_back(TextRun{1.0, 2.0, c.pitch_in, c.height_pt, c.bold, "MMMMMMMMMM"});
    const InkBox ink = InkOf(RenderBitmap(page, Paper::kA4));
    // Stops here on a blank page, whose box still has its starting bounds and would make the
    // checks below meaningless.
    ASSERT_GT(ink.count, 0);
    const double x0 = sheet.area_left_px + 300, baseline = sheet.area_top_px + 600;
    EXPECT_GE(ink.left, x0 - 2);
    // At 10 pitch a character is 0.1 * 300 = 30 pixels wide, so the ink must end between 270 and
    // 302 pixels from the start. At 16.67 pitch it is about 18 pixels wide, and the range is about
    // 162 to 182.
    EXPECT_LE(ink.right, x0 + 10 * c.pitch_in * 300 + 2) << "ten characters at the pitch";
    EXPECT_GT(ink.right, x0 + 9 * c.pitch_in * 300) << "the tenth character is there";
    EXPECT_LE(ink.bottom, baseline + 1);
    // The ink must be lower than the full character height: 12 points are 50 pixels at 300 dpi,
    // 8.5 points about 35.
    EXPECT_GT(ink.top, baseline - c.height_pt / 72 * 300);
  }
}

TEST(VirtualPrinterPages, TheSunStandsOnTheSameSpotOnEveryPrinter) {
  // The Sun's disc at the world origin: on the laser page centred on dot
  // (1200, 1500), on a nine-pin page on (480, 360) and a twenty-four-pin
  // page on (480, 300), rows counted from the bottom there.
  auto disc = [](int dpi_x, int dpi_y, int cx, int cy, int radius_dots_x) {
    std::vector<std::pair<int, int>> dots;
    // Dots are not square on the pin printers, so the radius down is scaled to look round on
    // paper: 5 dots across become 5 * 72 / 120 = 3 down, and at 60 dpi 2, as the division drops
    // the half.
    const int ry = radius_dots_x * dpi_y / dpi_x;
    for (int y = -ry; y <= ry; ++y)
      for (int x = -radius_dots_x; x <= radius_dots_x; ++x)
        if (double(x) * x / (radius_dots_x * radius_dots_x) + double(y) * y / (ry * ry) <= 1)
          dots.emplace_back(cx + x, cy + y);
    return dots;
  };
  const InkBox laser =
      InkOf(RenderBitmap(WithDots(300, 300, disc(300, 300, 1200, 1500, 12)), Paper::kA4));
  // The layer counts rows from the top, so row 360 from the bottom of 720 becomes 719 - 360 = 359.
  // The twenty-four-pin row 300 of 600 becomes 299 in the same way.
  const InkBox nine =
      InkOf(RenderBitmap(WithDots(120, 72, disc(120, 72, 480, 719 - 360, 5)), Paper::kA4));
  const InkBox twenty_four =
      InkOf(RenderBitmap(WithDots(120, 60, disc(120, 60, 480, 599 - 300, 5)), Paper::kA4));
  for (const auto& [name, ink, dot_px] :
       {std::tuple{"nine-pin", nine, 300.0 / 72}, std::tuple{"24-pin", twenty_four, 300.0 / 60}}) {
    // The centres may differ by up to one dot of the coarser printer. Down the A4 page the laser's
    // is at 254 + 1500.5 = 1754.5 and the nine-pin's at about 1751.9, a gap of 2.6 against the
    // 4.17 allowed.
    EXPECT_NEAR(ink.cx, laser.cx, 300.0 / 120) << name;
    EXPECT_NEAR(ink.cy, laser.cy, dot_px) << name;
  }
}

// Runs pdftotext and collects what it prints. Its error output is mixed in, so a failed run shows
// in the test's message; the result is empty if the command cannot be started. The path goes
// inside single quotes and must not contain one.
std::string PdfText(const std::string& path) {
  std::string text;
  if (FILE* p = popen(("pdftotext -layout '" + path + "' - 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
    pclose(p);
  }
  return text;
}

// Gives each test its own work directory and removes it with all it holds afterwards, so no test
// sees another's pages.
class VirtualPrinterFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = kos::testing::MakeWorkDir(false); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(VirtualPrinterFolder, ThePdfKeepsTheTextAsText) {
  Page page;
  page.texts.push_back(TextRun{1.0, 1.0, 0.1, 12, false, "ZODIAC TIME LINE"});
  page.texts.push_back(TextRun{1.0, 2.0, 0.1, 12, true, "Ari Tau Gem"});
  // In code page 437 byte 82 is é and F8 is the degree sign; the text read back is compared with
  // them in UTF-8.
  page.texts.push_back(TextRun{1.0, 3.0, 0.1, 12, false, "caf\x82 \xF8"});  // CP437
  const std::string pdf = dir_ + "/text.pdf";
  std::string error;
  std::FILE* file = std::fopen(pdf.c_str(), "wb");
  ASSERT_TRUE(file);
  PagePainter painter;
  EXPECT_TRUE(painter.WritePdf(page, Paper::kA4, file, &error)) << error;
  // The PDF goes through a buffered stream that this test opened and must close: pdftotext can
  // read the whole file only after the close has written out the rest.
  ASSERT_EQ(std::fclose(file), 0);
  const std::string text = PdfText(pdf);
  for (const char* want : {"ZODIAC TIME LINE", "Ari Tau Gem", "café °"})
    EXPECT_NE(text.find(want), std::string::npos) << want << " in:\n" << text;
  EXPECT_TRUE(FontFamily() == "Liberation Mono" || FontFamily() == "DejaVu Sans Mono")
      << FontFamily();
}

TEST_F(VirtualPrinterFolder, PagesAreNumberedOnFromWhatTheFolderHolds) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string next;
  };
  // The next number is one above the highest found, and gaps are not filled: 1 and 7 give 8.
  // Numbers compare by value whatever their leading zeros, so the long 42 loses to the row of
  // nines, which carries into one more digit. Names that do not fit the page pattern exactly are
  // passed over.
  const std::vector<Case> cases = {
      {"an empty folder", {}, "1"},
      {"pages 1 and 7", {"page-0001.pdf", "page-0007.png"}, "8"},
      {"a number past four digits", {"page-12345.pdf"}, "12346"},
      {"ten digits", {"page-999999999.pdf", "page-1000000000.pdf"}, "1000000001"},
      {"more digits than any integer holds",
       {"page-99999999999999999999999.png", "page-0000000000000000000000000000042.pdf"},
       "100000000000000000000000"},
      {"zero", {"page-0000.pdf", "page-0.png"}, "1"},
      {"other files",
       {"page-0009.txt", "page-x.pdf", "notes.pdf", ".page-0050.pdf.part", "page-.pdf",
        "page-12a.png"},
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's index names its folder, so no case finds another's files. This needs the loop to
    // go by reference, since the index comes from the element's address.
    const std::string folder = dir_ + "/" + std::to_string(&c - cases.data());
    fs::create_directories(folder);
    for (const std::string& f : c.files) kos::testing::WriteFile(folder + "/" + f, "");
    EXPECT_EQ(NextPageNumber(folder), c.next);
  }
  // A folder that does not exist counts as an empty one.
  EXPECT_EQ(NextPageNumber(dir_ + "/missing"), "1");
  // Numbers are padded with zeros to four digits, and longer ones are kept whole.
  EXPECT_EQ(PageName("3"), "page-0003");
  EXPECT_EQ(PageName("1000000000"), "page-1000000000");
}

// What a shared folder may hold under the names the program uses: links
// planted at the temporary names the pages were once written under, folders
// left there, pages of long numbers. The page is written as a new file, the
// files there are left as they were, and the page takes a number no file
// has.
TEST_F(VirtualPrinterFolder, NothingInTheFolderIsWrittenThroughOrReplaced) {
  const std::string victim = dir_ + "/victim";
  struct Case {
    const char* what;
    std::vector<std::string> links;    // to the victim
    std::vector<std::string> folders;  // made in the folder
    std::vector<std::string> files;    // holding "keep"
    std::string page;
  };
  // A number counts as taken if either of its two names is: the link at page-0001.png moves the
  // PDF on to page-0002 as well.
  const std::vector<Case> cases = {
      {"links at the temporary names",
       {".page-0001.pdf.part", ".page-0001.png.part"},
       {},
       {},
       "page-0001"},
      {"folders at the temporary names",
       {},
       {".page-0001.pdf.part", ".page-0001.png.part"},
       {},
       "page-0001"},
      {"a link at a page name", {"page-0001.png"}, {}, {}, "page-0002"},
      {"ten-digit pages", {}, {}, {"page-999999999.pdf", "page-1000000000.pdf"}, "page-1000000001"},
  };
  Page page;
  page.texts.push_back(TextRun{0, 1, 0.1, 12, false, "shared"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The victim lies outside the page folders and is written afresh for each case, so a change
    // shows in the case that caused it.
    kos::testing::WriteFile(victim, "another user's file");
    PrinterOptions options;
    options.folder = dir_ + "/" + std::to_string(&c - cases.data());
    fs::create_directories(options.folder);
    for (const std::string& l : c.links) fs::create_symlink(victim, options.folder + "/" + l);
    // The inner folder x keeps these folders from being empty, so a plain remove or rename could
    // not quietly take their place.
    for (const std::string& f : c.folders) fs::create_directories(options.folder + "/" + f + "/x");
    for (const std::string& f : c.files) kos::testing::WriteFile(options.folder + "/" + f, "keep");
    PageFolder folder(options);
    std::string name, error;
    ASSERT_TRUE(folder.Write(page, &name, &error)) << error;
    EXPECT_EQ(name, c.page + ".pdf");
    EXPECT_EQ(kos::testing::ReadFile(victim), "another user's file");
    for (const char* ext : {".pdf", ".png"}) {
      const fs::path written = options.folder + "/" + c.page + ext;
      // symlink_status does not follow links, so a link standing at the page's name fails here
      // even if it leads to a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written))) << written;
    }
    for (const std::string& l : c.links)
      EXPECT_TRUE(fs::is_symlink(options.folder + "/" + l)) << l << " is left as it was";
    for (const std::string& f : c.folders)
      EXPECT_TRUE(fs::exists(options.folder + "/" + f + "/x")) << f << " is left as it was";
    for (const std::string& f : c.files)
      EXPECT_EQ(kos::testing::ReadFile(options.folder + "/" + f), "keep") << f;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(options.folder)) ++entries;
    // The 2 are the new PDF and PNG. With two planted links the folder must hold exactly four
    // entries.
    EXPECT_EQ(entries, c.links.size() + c.folders.size() + c.files.size() + 2)
        << "no temporary file is left";
  }
}

TEST_F(VirtualPrinterFolder, EachPageIsAPdfAndAPngAndNothingElse) {
  PrinterOptions options;
  options.folder = dir_ + "/new/sub";  // made with its parents
  PageFolder folder(options);
  Page page;
  page.texts.push_back(TextRun{0, 1, 0.1, 12, false, "one"});
  std::string name, error;
  ASSERT_TRUE(folder.Write(page, &name, &error)) << error;
  EXPECT_EQ(name, "page-0001.pdf");
  // The same PageFolder writes again, and the second page must take the next number.
  ASSERT_TRUE(folder.Write(page, &name, &error)) << error;
  EXPECT_EQ(name, "page-0002.pdf");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(options.folder))
    files.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before comparing.
  std::sort(files.begin(), files.end());
  const std::vector<std::string> want = {"page-0001.pdf", "page-0001.png", "page-0002.pdf",
                                         "page-0002.png"};
  EXPECT_EQ(files, want);
  // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
  // comparison starts at index 1.
  EXPECT_EQ(kos::testing::ReadFile(options.folder + "/page-0001.png").substr(1, 3), "PNG");
  EXPECT_EQ(kos::testing::ReadFile(options.folder + "/page-0001.pdf").substr(0, 5), "%PDF-");
  // The umask can be read only by setting it, so the second call puts the old value back at once.
  // With a umask of 022 the files must have mode 0644.
  const mode_t mask = umask(022);
  umask(mask);
  for (const std::string& f : want) {
    struct stat st;
    ASSERT_EQ(stat((options.folder + "/" + f).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << f << ": readable as the umask allows";
  }
}

TEST_F(VirtualPrinterFolder, AFolderThatCannotBeWrittenFails) {
  kos::testing::WriteFile(dir_ + "/file", "");
  fs::create_directories(dir_ + "/locked");
  // The owner may list and enter the folder but not create files in it.
  chmod((dir_ + "/locked").c_str(), 0500);
  const bool root = geteuid() == 0;  // root writes anywhere
  struct Case {
    const char* what;
    std::string folder;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"a file in the way", dir_ + "/file", true},
      {"below a file", dir_ + "/file/sub", true},
      {"a folder without write permission", dir_ + "/locked", !root},
  };
  Page page;
  page.texts.push_back(TextRun{0, 1, 0.1, 12, false, "x"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrinterOptions options;
    options.folder = c.folder;
    PageFolder folder(options);
    std::string name, error;
    // The constructor is given the bad folder too, but it is Write that must report the failure,
    // with a message in error.
    EXPECT_EQ(folder.Write(page, &name, &error), !c.fails);
    if (c.fails) {
      EXPECT_FALSE(error.empty());
    }
  }
  // Gives back the write permission so that TearDown can delete whatever the folder holds.
  chmod((dir_ + "/locked").c_str(), 0700);
}

TEST(VirtualPrinterOptions, FolderAndPaper) {
  struct Case {
    std::string text;
    bool ok;
    std::string folder;
    Paper paper;
  };
  // The text after a comma is split off when it names a paper; otherwise the comma belongs to the
  // folder, as in "a,b". Without a paper the sheet is A4. An unknown paper or an empty folder name
  // is an error, and in those rows the folder and paper columns are not compared.
  const std::vector<Case> cases = {
      {"out", true, "out", Paper::kA4},
      {"out,paper=letter", true, "out", Paper::kLetter},
      {"/tmp/a b,paper=a4", true, "/tmp/a b", Paper::kA4},
      {"a,b", true, "a,b", Paper::kA4},
      {"out,paper=legal", false, "", Paper::kA4},
      {"", false, "", Paper::kA4},
      {",paper=letter", false, "", Paper::kA4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PrinterOptions options;
    std::string error;
    EXPECT_EQ(ParsePrinterOptions(c.text, &options, &error), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options.folder, c.folder);
    EXPECT_EQ(options.paper, c.paper);
  }
}

TEST(VirtualPrinterText, CodePage437BecomesUnicode) {
  EXPECT_EQ(Cp437ToUtf8("Az ~"), "Az ~");
  // One byte becomes one character of several bytes in UTF-8, with samples from accented letters,
  // line drawing, Greek and symbols.
  EXPECT_EQ(Cp437ToUtf8("\x80\x9B\xB0\xC9\xE0\xF8\xFE"), "Ç¢░╔α°■");
  // Control codes come out as spaces, one for one, so the columns of the text keep their places.
  EXPECT_EQ(Cp437ToUtf8(std::string("\x01\x1F", 2)), "  ");
}

}  // namespace
}  // namespace vprinter
