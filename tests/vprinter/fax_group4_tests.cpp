// The dots' fax data read back by poppler: pictures that take each of the
// coding's modes, runs of every length up to past a whole row, rows that
// end in black, and a picture wider than the longest make-up code.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/golden.h"
#include "vprinter/fax_group4.h"

namespace vprinter {
namespace {

// A PDF page of width by height points that is the fax data as an image
// mask a point a dot, as the virtual printer's PDFs hold it.
std::string FaxPdf(const std::string& fax, int width, int height) {
  const std::string size = std::to_string(width) + " " + std::to_string(height);
  const std::string content =
      "q " + std::to_string(width) + " 0 0 " + std::to_string(height) + " 0 0 cm /Dots Do Q";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size +
          "] /Resources << /XObject << /Dots 5 0 R >> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /XObject /Subtype /Image /ImageMask true /Width " + std::to_string(width) +
          " /Height " + std::to_string(height) +
          " /BitsPerComponent 1 /Decode [1 0] /Filter /CCITTFaxDecode /DecodeParms << /K -1 "
          "/Columns " +
          std::to_string(width) + " /Rows " + std::to_string(height) +
          " /BlackIs1 true >> /Length " + std::to_string(fax.size()) + " >>\nstream\n" + fax +
          "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// The PDF's page as poppler draws it a pixel a point, a byte a pixel (1
// for black); empty when it cannot.
std::vector<uint8_t> Drawn(const std::string& dir, const std::string& pdf) {
  kos::testing::WriteFile(dir + "/fax.pdf", pdf);
  const std::string command =
      "pdftoppm -r 72 -mono -singlefile '" + dir + "/fax.pdf' '" + dir + "/fax' 2>&1";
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
    const std::vector<uint8_t> drawn =
        Drawn(dir, FaxPdf(FaxGroup4(dots.data(), c.width, c.height), c.width, c.height));
    ASSERT_EQ(drawn.size(), dots.size());
    long wrong = 0;
    for (size_t i = 0; i < dots.size(); ++i) wrong += drawn[i] != dots[i];
    EXPECT_EQ(wrong, 0) << "of " << dots.size() << " dots";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vprinter
