// Every worksheet printed through the headless program on each printer kind
// to the virtual printer, the page's picture compared with the expected one
// under tests/golden/vprinter/; the Sun's disc at the same spot of the paper
// on every printer; the laser page's text read back from its PDF.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/golden.h"

namespace kos {
namespace {

constexpr const char* kToWorksheets = "x{Down}{Down}{Down}{Enter}";
// Holds the next key back until the drawing (or the printing) is done.
constexpr const char* kWait = "{idle:600000}";

struct Sheet {
  int entry;  // in the worksheets menu
  const char* name;
};
constexpr Sheet kSheets[] = {{1, "zodiac"},      {2, "solar"},     {3, "helio_inner"},
                             {4, "helio_outer"}, {5, "geo_inner"}, {6, "geo_outer"}};

// The keys that print the worksheet: the time lines choose the printer in
// their options, the orbit worksheets answer "Send to Printer?" after the
// screen; then any key when the printer is ready.
std::string PrintKeys(int entry) {
  std::string keys = kToWorksheets;
  for (int i = 1; i < entry; ++i) keys += "{Down}";
  keys += "{Enter}";
  if (entry <= 2) return keys + "{Enter}P{Enter}{Enter}" + kWait + " " + kWait;
  return keys + "{Enter}{Enter}{Enter}{Enter}Y" + kWait + "Y " + kWait;
}

class PrintedPages : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& dir : dirs_) std::filesystem::remove_all(dir);
  }
  // Prints the worksheet on the printer kind into the folder "pages" of a
  // fresh working folder, which it returns.
  std::string Print(const Sheet& sheet, char kind) { return Print(PrintKeys(sheet.entry), kind); }
  std::string Print(const std::string& keys, char kind) {
    const std::string dir = testing::MakeWorkDir();
    dirs_.push_back(dir);
    testing::PutSetupFile(dir, 'C', kind);
    const testing::RunResult r =
        testing::RunHeadless(keys, dir, {"--printer", "pdf:" + dir + "/pages"});
    EXPECT_EQ(r.status, 3) << keys << " " << kind << ": " << r.std_err;
    return dir + "/pages";
  }
  std::vector<std::string> dirs_;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> grey;
  bool Ink(int x, int y) const { return grey[static_cast<size_t>(y) * width + x] < 128; }
};
bool ReadPicture(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.grey.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.grey.data(), 0, nullptr) != 0;
}

class EachWorksheet : public PrintedPages, public ::testing::WithParamInterface<Sheet> {};

TEST_P(EachWorksheet, OnEachPrinter) {
  const Sheet& sheet = GetParam();
  for (char kind : {'L', 'N', 'T'}) {
    const std::string pages = Print(sheet, kind);
    const std::string name = std::string(sheet.name) + "." + kind + ".png";
    EXPECT_TRUE(std::filesystem::exists(pages + "/page-0001.pdf")) << name;
    EXPECT_FALSE(std::filesystem::exists(pages + "/page-0002.pdf")) << name << ": one page";
    EXPECT_GOLDEN("vprinter/" + name, pages + "/page-0001.png");
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, EachWorksheet, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<Sheet>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PrintedPages, TheSunStandsOnTheSameSpotOnEveryPrinter) {
  // The heliocentric sheet's Sun at the world origin; the ink near the
  // middle of the printable area (the centre of the A4 sheet) is its disc.
  struct Spot {
    char kind;
    double x, y;
    double dot_x, dot_y;  // the printer's dot, in 300 dpi pixels
  };
  std::vector<Spot> spots;
  for (auto [kind, dot_x, dot_y] :
       {std::tuple{'L', 1.0, 1.0}, {'N', 2.5, 300.0 / 72}, {'T', 2.5, 300.0 / 60}}) {
    Picture picture;
    ASSERT_TRUE(ReadPicture(Print(kSheets[2], kind) + "/page-0001.png", picture)) << kind;
    const int cx = picture.width / 2, cy = picture.height / 2;
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = cy - 40; y <= cy + 40; ++y)
      for (int x = cx - 40; x <= cx + 40; ++x)
        if (picture.Ink(x, y)) sx += x + 0.5, sy += y + 0.5, ++n;
    ASSERT_GT(n, 0) << kind << ": no Sun";
    spots.push_back({kind, sx / n, sy / n, dot_x, dot_y});
  }
  for (const Spot& s : spots) {
    EXPECT_NEAR(s.x, spots[0].x, s.dot_x) << s.kind;
    EXPECT_NEAR(s.y, spots[0].y, s.dot_y) << s.kind;
  }
}

TEST_F(PrintedPages, APageStoppedWithEscIsDrawnForItsPrinter) {
  // Esc while the bands print: the top bands are printed, the form feed
  // follows. The page is drawn as its printer prints it, so that what was
  // printed stands where the whole page has it; read as the other kind of
  // dot-matrix printer it would be 1.2 times too tall or too short.
  for (char kind : {'N', 'T'}) {
    // The keys that print the sheet, with Esc a moment into the printing.
    std::string keys = PrintKeys(kSheets[2].entry);
    keys = keys.substr(0, keys.size() - std::string(kWait).size()) + "{idle:250}{Esc}";
    Picture whole, stopped;
    ASSERT_TRUE(ReadPicture(Print(kSheets[2], kind) + "/page-0001.png", whole)) << kind;
    ASSERT_TRUE(ReadPicture(Print(keys, kind) + "/page-0001.png", stopped)) << kind;
    ASSERT_EQ(stopped.grey.size(), whole.grey.size());
    long ink = 0, astray = 0, whole_ink = 0;
    for (int y = 0; y < whole.height; ++y)
      for (int x = 0; x < whole.width; ++x) {
        whole_ink += whole.Ink(x, y);
        if (!stopped.Ink(x, y)) continue;
        ++ink;
        astray += !whole.Ink(x, y);
      }
    EXPECT_GT(ink, 0) << kind << ": nothing printed";
    EXPECT_LT(ink, whole_ink) << kind << ": the printing was not stopped";
    EXPECT_EQ(astray, 0) << kind << ": " << astray << " of " << ink << " ink pixels astray";
  }
}

std::string PdfText(const std::string& pdf) {
  std::string text;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    pclose(p);
  }
  return text;
}

TEST_F(PrintedPages, TheLaserPagesTextCanBeReadBack) {
  struct Case {
    const Sheet& sheet;
    std::vector<std::string> words;
  };
  // The printed time line has no title: its labels are its text.
  const Case cases[] = {
      {kSheets[0],
       {"Tau", "Ari", "Psc", "Gem", "Jan 5:", "Dec 30:", "1992", "1993", "Mercury", "Saturn"}},
      {kSheets[2], {"Heliocentric Orbits of Mercury, Venus, Earth, and Mars Starting 1992"}},
  };
  for (const Case& c : cases) {
    const std::string text = PdfText(Print(c.sheet, 'L') + "/page-0001.pdf");
    for (const std::string& want : c.words)
      EXPECT_NE(text.find(want), std::string::npos) << want << " in:\n" << text;
  }
}

}  // namespace
}  // namespace kos
