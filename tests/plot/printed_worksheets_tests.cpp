// The worksheets printed through the headless program on each printer
// kind, compared with the expected streams under tests/golden/printer/, and
// what a printed page must show: where its dots and its title stand, how
// it begins and ends, and how Esc, Alt-X, a busy printer and a write error
// end the printing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/golden.h"

namespace kos {
namespace {

const std::string kEsc = "\x1b";
const std::string kCrLf = "\r\n";

constexpr const char* kToWorksheets = "x{Down}{Down}{Down}{Enter}";
// Keys that confirm an options screen as proposed, from its first field.
constexpr const char* kConfirmOrbitOptions = "{Enter}{Enter}{Enter}{Enter}Y";  // entries 3..6
constexpr const char* kConfirmTimeLineOptions = "{Enter}{Enter}{Enter}Y";      // entries 1, 2
// Holds the next key back until the trace (or the printing) is done.
constexpr const char* kWait = "{idle:600000}";

// The keys from the start to the "Send to Printer? (Y/N)" of a worksheet,
// with its options as proposed.
std::string WorksheetKeys(int entry) {
  std::string keys = kToWorksheets;
  for (int i = 1; i < entry; ++i) keys += "{Down}";
  return keys + "{Enter}" + (entry <= 2 ? kConfirmTimeLineOptions : kConfirmOrbitOptions) + kWait;
}

// The worksheets: their entry in the worksheets menu and their name in
// tests/golden/printer/.
struct Sheet {
  int entry;
  const char* name;
};
constexpr Sheet kSheets[] = {{1, "zodiac_time_line"}, {2, "solar_time_line"}, {3, "helio_inner"},
                             {4, "helio_outer"},      {5, "geo_inner"},       {6, "geo_outer"}};

class PrintedWorksheets : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& dir : dirs_) std::filesystem::remove_all(dir);
  }
  // Runs the keys with a setup for the printer kind; the printer prints
  // into the file out.prn of the working folder.
  testing::RunResult Run(char kind, const std::string& keys) {
    dir_ = testing::MakeWorkDir();
    dirs_.push_back(dir_);
    testing::PutSetupFile(dir_, 'C', kind);
    return testing::RunHeadless(keys, dir_, {"--printer", dir_ + "/out.prn"});
  }
  std::string Printed() const { return testing::ReadFile(dir_ + "/out.prn"); }
  std::string SnapText(const std::string& name) const {
    return testing::ReadFile(dir_ + "/snap/" + name + ".txt");
  }
  bool AtWorksheetsMenu(const std::string& snap) const {
    return SnapText(snap).find("Worksheets") != std::string::npos &&
           SnapText(snap).find("Geocentric Orbits / Outer") != std::string::npos;
  }

  std::string dir_;
  std::vector<std::string> dirs_;
};

// The bitmap of a dot-matrix stream, bands top first, as the printer would
// print it; false when the stream is not one page of bands.
struct DotPage {
  std::vector<std::vector<uint8_t>> bands;  // top band first
  bool Dot(int x, int y) const {            // y counts upwards from the bottom row
    const int b = static_cast<int>(bands.size()) - 1 - y / 8;
    if (b < 0 || b >= static_cast<int>(bands.size()) || x < 0 || x >= 960) return false;
    return (bands[b][x] >> (y % 8) & 1) != 0;
  }
};

bool ReadDotPage(const std::string& s, DotPage& page) {
  const std::string start = kEsc + "3" + std::string(1, 24);
  const std::string end = kEsc + "A" + std::string(1, 12) + kCrLf + kCrLf + "\f";
  if (s.compare(0, start.size(), start) != 0 || s.size() < end.size() ||
      s.compare(s.size() - end.size(), end.size(), end) != 0)
    return false;
  std::vector<uint8_t> band(960, 0);
  for (size_t i = start.size(); i < s.size() - end.size();) {
    if (s.compare(i, 2, kEsc + "L") == 0) {
      const size_t n = static_cast<uint8_t>(s[i + 2]) + 256u * static_cast<uint8_t>(s[i + 3]);
      if (n > 960) return false;
      for (size_t c = 0; c < n; ++c) band[c] = static_cast<uint8_t>(s[i + 4 + c]);
      i += 4 + n;
    } else if (s.compare(i, 2, kCrLf) == 0) {
      page.bands.push_back(band);
      band.assign(960, 0);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

TEST_F(PrintedWorksheets, EachWorksheetOnEachPrinter) {
  for (const Sheet& sheet : kSheets) {
    for (char kind : {'L', 'N', 'T'}) {
      const std::string keys =
          WorksheetKeys(sheet.entry) + "Y " + kWait + "{snap:back}{Esc}{snap:main}";
      const testing::RunResult r = Run(kind, keys);
      const std::string name = std::string(sheet.name) + "." + kind + ".prn";
      EXPECT_EQ(r.status, 3) << name << ": " << r.std_err;
      EXPECT_TRUE(AtWorksheetsMenu("back")) << name;
      EXPECT_GOLDEN("printer/" + name, dir_ + "/out.prn");
    }
  }
}

TEST_F(PrintedWorksheets, HeliocentricInnerOnTheLaser) {
  Run('L', WorksheetKeys(3) + "Y " + kWait + "{Esc}");
  const std::string s = Printed();
  const std::string begin = kEsc + "E" + kEsc + "&l 0X" + kEsc + "&l0L" + kEsc + "*t300R" + kEsc +
                            "*r3000T" + kEsc + "*r2400S" + kEsc + "&l0O" + kEsc + "&l8C" + kEsc +
                            "&l3E";
  const std::string style1 = kEsc + "(10U" + kEsc + "(s0p10.00h12.0v0s0b3T";
  EXPECT_EQ(s.substr(0, begin.size()), begin);
  // The title at (-3.9, 4.9) inches: dot (30, 1), 11 dots lower in style 1.
  EXPECT_NE(s.find(style1 + kEsc +
                   "&a1.0000c0.2400RHeliocentric Orbits of Mercury, Venus, Earth, "
                   "and Mars Starting 1992 Jan  5"),
            std::string::npos);
  // The Sun: a disc of radius 12 at the page centre, the first block.
  EXPECT_NE(s.find(kEsc + "*p1188x1488Y" + kEsc + "*r1A"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 3), "\f" + kEsc + "E");
  // The dots: one disc block each, of diameter 17 (the first step), 5
  // (the others) or 25 (the Sun), and nothing else drawn.
  size_t blocks = 0, starts = 0;
  for (size_t at = s.find(kEsc + "*r1A"); at != std::string::npos;
       at = s.find(kEsc + "*r1A", at + 1))
    ++blocks;
  for (size_t at = s.find(kEsc + "*p"); at != std::string::npos; at = s.find(kEsc + "*p", at + 1))
    ++starts;
  EXPECT_EQ(blocks, starts);
  EXPECT_GT(blocks, 4u + 18 + 45 + 74);
  EXPECT_EQ(s.find(kEsc + "*c"), std::string::npos) << "no rectangles";
}

TEST_F(PrintedWorksheets, HeliocentricInnerOnTheDotMatrixPrinters) {
  struct Case {
    char kind;
    size_t bands;
    int centre_y, dots_per_inch_y;
  } cases[] = {{'N', 90, 360, 72}, {'T', 75, 300, 60}};
  for (const Case& c : cases) {
    Run(c.kind, WorksheetKeys(3) + "Y " + kWait + "{Esc}");
    DotPage page;
    ASSERT_TRUE(ReadDotPage(Printed(), page)) << c.kind;
    EXPECT_EQ(page.bands.size(), c.bands) << c.kind;
    // The Sun: a blob of size 4 around the centre, rows 11, 9, 7, 5 wide.
    for (int x = 480 - 5; x <= 480 + 5; ++x) EXPECT_TRUE(page.Dot(x, c.centre_y)) << c.kind;
    EXPECT_FALSE(page.Dot(480 - 6, c.centre_y) || page.Dot(480 + 6, c.centre_y)) << c.kind;
    EXPECT_TRUE(page.Dot(480 - 2, c.centre_y + 3) && !page.Dot(480 - 3, c.centre_y + 3));
    // One inch per AU: the Earth's ring about an inch out, nothing between
    // it and Venus's ring at 0.72 inch.
    int earth = 0, between = 0;
    for (int y = 0; y < static_cast<int>(8 * c.bands); ++y)
      for (int x = 0; x < 960; ++x) {
        if (!page.Dot(x, y)) continue;
        const double r =
            std::hypot((x - 480) / 120.0, (y - c.centre_y) / double(c.dots_per_inch_y));
        earth += r > 0.95 && r < 1.05;
        between += r > 0.78 && r < 0.93;
      }
    EXPECT_GE(earth, 74) << c.kind;
    EXPECT_EQ(between, 0) << c.kind;
  }
}

TEST_F(PrintedWorksheets, WaysOutOfADotMatrixPage) {
  struct Case {
    const char* what;
    std::string keys;
    int status;
    std::string printed;  // empty: some bands, then the form feed
  } cases[] = {
      {"Esc while the bands print", WorksheetKeys(3) + "Y {idle:250}{Esc}{snap:back}", 3, ""},
      {"Esc while the printer is busy",
       WorksheetKeys(3) + "Y{printer:busy} {idle:400}{Esc}{snap:back}", 3, "\f"},
      {"Esc while out of paper", WorksheetKeys(3) + "Y{printer:nopaper} {idle:400}{Esc}{snap:back}",
       3, "\f"},
  };
  for (const Case& c : cases) {
    const testing::RunResult r = Run('N', c.keys);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(r.status, c.status) << r.std_err;
    const std::string s = Printed();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), '\f') << "the page is ejected";
    if (c.printed.empty()) {
      EXPECT_EQ(s.substr(0, 3), kEsc + "3" + std::string(1, 24));
      EXPECT_EQ(s.find(kEsc + "A"), std::string::npos) << "the page was not finished";
    } else {
      EXPECT_EQ(s, c.printed);
    }
    EXPECT_TRUE(AtWorksheetsMenu("back"));
  }
  // Alt-X while the printer is busy ends the program, the setup file as it
  // was.
  const testing::RunResult r = Run('N', WorksheetKeys(3) + "Y{printer:busy} {idle:400}{Alt-X}");
  EXPECT_EQ(r.status, 0) << r.std_err;
  EXPECT_EQ(Printed(), "");
  const std::string expected_dir = testing::MakeWorkDir(false);
  dirs_.push_back(expected_dir);
  testing::PutSetupFile(expected_dir, 'C', 'N');
  EXPECT_EQ(testing::ReadFile(dir_ + "/kosetup4.1"),
            testing::ReadFile(expected_dir + "/kosetup4.1"));
}

TEST_F(PrintedWorksheets, ALaserWriteErrorEndsTheProgramWithTheReport) {
  dir_ = testing::MakeWorkDir();
  dirs_.push_back(dir_);
  testing::PutSetupFile(dir_, 'C', 'L');
  const std::string setup = testing::ReadFile(dir_ + "/kosetup4.1");
  std::filesystem::create_directory(dir_ + "/folder");
  const testing::RunResult r = testing::RunHeadless(WorksheetKeys(3) + "Y " + kWait + "{Esc}", dir_,
                                                    {"--printer", dir_ + "/folder"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.std_err.find("Runtime error 160"), std::string::npos) << r.std_err;
  EXPECT_EQ(testing::ReadFile(dir_ + "/kosetup4.1"), setup);
}

}  // namespace
}  // namespace kos
