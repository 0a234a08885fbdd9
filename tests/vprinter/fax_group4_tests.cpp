// The dots' fax data as cairo puts it in a PDF and poppler reads it back:
// pictures that take each of the coding's modes, runs of every length up
// to past a whole row, rows that end in black, and a picture wider than
// the longest make-up code.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/golden.h"
#include "vprinter/fax_group4.h"

namespace vprinter {
namespace {

// Writes a PDF page of width by height points holding the fax data as an
// image mask a point a dot, as the printed pages hold it. The mask's own
// pixels are left clear: the page's ink can only be the fax data's.
void WriteFaxPdf(const std::string& path, const std::string& fax, int width, int height) {
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), width, height);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
  const std::string params = "Columns=" + std::to_string(width) +
                             " Rows=" + std::to_string(height) + " K=-1 BlackIs1=true";
  cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_CCITT_FAX,
                              reinterpret_cast<const unsigned char*>(fax.data()), fax.size(),
                              nullptr, nullptr);
  cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
                              reinterpret_cast<const unsigned char*>(params.data()), params.size(),
                              nullptr, nullptr);
  cairo_t* cr = cairo_create(pdf);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_destroy(cr);
  cairo_surface_finish(pdf);
  cairo_surface_destroy(pdf);
  cairo_surface_destroy(mask);
}

// The PDF's page as poppler draws it a pixel a point, a byte a pixel (1
// for black); empty when it cannot.
std::vector<uint8_t> Drawn(const std::string& dir, const std::string& pdf) {
  const std::string command =
      "pdftoppm -r 72 -mono -singlefile '" + pdf + "' '" + dir + "/fax' 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  const std::string pbm = kos::testing::ReadFile(dir + "/fax.pbm");
  int width = 0, height = 0, used = 0;
  if (std::sscanf(pbm.c_str(), "P4 %d %d%n", &width, &height, &used) != 2) return {};
  const size_t row_bytes = (static_cast<size_t>(width) + 7) / 8;
  const size_t start = static_cast<size_t>(used) + 1;
  if (pbm.size() < start + row_bytes * height) return {};
  std::vector<uint8_t> dots(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      dots[static_cast<size_t>(y) * width + x] =
          (static_cast<unsigned char>(pbm[start + row_bytes * y + x / 8]) >> (7 - x % 8)) & 1;
  return dots;
}
TEST(FaxGroup4, PopplerReadsBackEveryDot) {
  struct Case {
    const char* what;
    int width, height;
    bool (*ink)(int x, int y, std::mt19937& random);
  };
  const Case cases[] = {
      {"white", 64, 16, [](int, int, std::mt19937&) { return false; }},
      {"black, rows ending in black", 70, 9, [](int, int, std::mt19937&) { return true; }},
      {"noise", 203, 120, [](int, int, std::mt19937& random) { return random() % 2 == 1; }},
      {"sparse noise", 517, 90, [](int, int, std::mt19937& random) { return random() % 50 == 0; }},
      {"edges that lean by 0 to 9 dots a row (vertical and pass modes)", 300, 100,
       [](int x, int y, std::mt19937&) { return (x + (y / 10) * (y % 10)) / 13 % 2 == 1; }},
      {"runs of every length to past the row", 2700, 64,
       [](int x, int y, std::mt19937&) { return x / (1 + y * 43) % 2 == 1; }},
      {"a checkerboard", 33, 33, [](int x, int y, std::mt19937&) { return (x + y) % 2 == 0; }},
  };
  const std::string dir = kos::testing::MakeWorkDir(false);
  std::mt19937 random(1993);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> dots(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        dots[static_cast<size_t>(y) * c.width + x] = c.ink(x, y, random);
    WriteFaxPdf(dir + "/fax.pdf", FaxGroup4(dots.data(), c.width, c.height), c.width, c.height);
    const std::vector<uint8_t> drawn = Drawn(dir, dir + "/fax.pdf");
    ASSERT_EQ(drawn.size(), dots.size());
    long wrong = 0;
    for (size_t i = 0; i < dots.size(); ++i) wrong += drawn[i] != dots[i];
    EXPECT_EQ(wrong, 0) << "of " << dots.size() << " dots";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vprinter
