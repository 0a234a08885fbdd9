// The worksheets menu and the animation launcher: the lists and their
// places, the body sets each view starts with, the printer path of the
// worksheets, the split-screen pair and its panel codes, and the ways back.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "console/forms.h"
#include "console/list_selector.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "shell/launch_menus.h"
#include "state/program_state.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/launch_seam.h"
#include "support/test_machine.h"
#include "views/pacing.h"
#include "views/split_state.h"

namespace kos {
namespace {

using testing::LastLaunch;

// Keys that confirm an options screen as proposed, from its first field.
constexpr const char* kConfirmOrbitOptions = "{Enter}{Enter}{Enter}{Enter}Y";  // views 3..6
constexpr const char* kConfirmTimeLineOptions = "{Enter}{Enter}{Enter}Y";      // views 1, 2
// Holds the answer to "Send to Printer? (Y/N)" back until the trace is done.
constexpr const char* kWaitForPrompt = "{idle:600000}";

// The list keys that choose entry n (1..6) of the worksheets menu.
std::string WorksheetKeys(int n) {
  std::string keys;
  for (int i = 1; i < n; ++i) keys += "{Down}";
  return keys + "{Enter}";
}

class LaunchMenusTest : public ::testing::Test {
 protected:
  // The zodiac time line and the animations read the star catalogs of the
  // current folder.
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    dir_ = kos::testing::MakeWorkDir();
    ASSERT_FALSE(dir_.empty());
    std::filesystem::current_path(dir_);
  }
  void Start(const std::string& keys) {
    ResetProgramState();
    tm_.reset();  // its destructor detaches the machine: first the old one
    tm_ = std::make_unique<kos::testing::TestMachine>(keys);
    kos::Setup.ColorMode = 'C';
    kos::Setup.PrinterType = 'N';  // not the record's default, so that its use shows
    StartYear = 1992;
    StartMonth = 1;
    StartDay = 5;
    StartJD = DateToJulianDay(StartYear, StartMonth, StartDay);
    MinJD = 0.0;
    MaxJD = 13689323.5;
    IntervalDays = 1.0;
  }
  void TearDown() override {
    ResetScreenState();
    tm_.reset();
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(dir_);
  }

  // Runs a menu; true when it waited for a key after the script was used
  // up, false when it returned.
  static bool RunsOut(void (*menu)()) {
    try {
      menu();
    } catch (const HaltExit& e) {
      EXPECT_EQ(e.code, 3);
      return true;
    }
    return false;
  }

  // The bodies the picker on the screen offers, e.g. "Sun,Mercury".
  std::string Offered() const {
    std::string names;
    for (int row = 7; row <= 13; ++row) {
      if (tm_->Text(41, row, 3) != ": [") continue;
      std::string name = tm_->Text(1, row, 40);
      name.erase(0, name.find_first_not_of(' '));
      if (!names.empty()) names += ',';
      names += name;
    }
    return names;
  }
  bool ScreenShows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (tm_->Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  bool AtWorksheetsMenu() const { return tm_->Text(36, 6, 10) == "Worksheets"; }

  std::filesystem::path old_cwd_;
  std::string dir_;
  std::unique_ptr<kos::testing::TestMachine> tm_;
};

// ---------------------------------------------------------------- worksheets

TEST_F(LaunchMenusTest, WorksheetsMenuLayout) {
  Start("");
  ClipX = ClipY = 1.0;
  EXPECT_TRUE(RunsOut(WorksheetsMenu));
  EXPECT_EQ(tm_->Text(1, 6, 45), std::string(35, ' ') + "Worksheets");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(tm_->Text(27, 8 + i, 29),
              std::string(WorksheetItems[i]) + std::string(29 - WorksheetItems[i].size(), ' '));
  EXPECT_EQ(tm_->Text(27, 14, 29), std::string(29, ' '));
  EXPECT_NE(tm_->Attr(27, 8), tm_->Attr(27, 9));  // the bar on the first entry
  EXPECT_EQ(ClipX, 5.0);
  EXPECT_EQ(ClipY, 99.0);
}

TEST_F(LaunchMenusTest, WorksheetsMenuBacksOutOnEscAndAltX) {
  for (const char* keys :
       {"{Esc}", "{Alt-X}", "{Down}{Down}{Enter}{Esc}", "{Down}{Down}{Enter}{Enter}{Alt-X}"}) {
    Start(keys);
    EXPECT_FALSE(RunsOut(WorksheetsMenu)) << keys;
    EXPECT_EQ(LastLaunch.runs, 0) << keys;
  }
}

// Each view's body set: the bodies it always needs are not offered by the
// picker and are in the set whatever is ticked.
TEST_F(LaunchMenusTest, WorksheetBodySets) {
  struct Case {
    int16_t view;
    bool pick;
    const char* ticks;  // picker keys up to its "O.K.?" field: Enter passes a
                        // toggle, Space ticks it and passes it
    const char* offered;
    uint8_t mask;
  } cases[] = {
      {1, false, "", "", 119},
      {2, true, "{Enter}{Enter}{Enter}{Enter}{Enter}", "Mercury,Venus,Mars,Jupiter,Saturn", 1},
      {1, true, "{Enter} {Enter}{Enter}{Enter}", "Mercury,Venus,Mars,Jupiter,Saturn", 5},
      {3, false, "", "", 31},
      {4, false, "", "", 121},
      {4, true, "{Enter}{Enter}{Enter}{Enter}", "Earth,Mars,Jupiter,Saturn", 1},
      {4, true, "{Enter} {Enter}{Enter}", "Earth,Mars,Jupiter,Saturn", 17},
      {5, false, "", "", 31},
      {5, true, "{Enter}{Enter}{Enter}{Enter}", "Sun,Mercury,Venus,Mars", 8},
      {6, true, " {Enter}{Enter} ", "Sun,Mars,Jupiter,Saturn", 73},
  };
  for (const Case& c : cases) {
    const bool orbits = c.view >= 3;
    std::string options = orbits ? (c.pick ? "{Enter}Y{Enter}{Enter}Y" : kConfirmOrbitOptions)
                                 : (c.pick ? "Y{Enter}{Enter}Y" : kConfirmTimeLineOptions);
    std::string keys = WorksheetKeys(c.view) + options;
    if (c.pick) {
      Start(keys);
      EXPECT_TRUE(RunsOut(WorksheetsMenu));
      EXPECT_EQ(Offered(), c.offered) << "view " << c.view;
      keys += std::string(c.ticks) + "Y";
    }
    Start(keys);
    testing::RunLaunchedViews = false;
    EXPECT_TRUE(RunsOut(WorksheetsMenu));
    EXPECT_TRUE(AtWorksheetsMenu()) << "view " << c.view;  // back in the list
    EXPECT_EQ(LastLaunch.runs, 1) << "view " << c.view;
    EXPECT_EQ(LastLaunch.view, c.view);
    EXPECT_EQ(LastLaunch.device, 'S');
    EXPECT_EQ(int{LastLaunch.body_mask}, int{c.mask}) << "view " << c.view << " " << c.ticks;
  }
}

TEST_F(LaunchMenusTest, AnOldPrinterAnswerDoesNotPrint) {
  // The screen run starts with SendToPrinter cleared: a view that asks
  // nothing leaves it so, and nothing goes to the printer.
  Start(WorksheetKeys(1) + kConfirmTimeLineOptions);
  testing::RunLaunchedViews = false;
  SendToPrinter = 'Y';
  EXPECT_TRUE(RunsOut(WorksheetsMenu));
  EXPECT_TRUE(AtWorksheetsMenu());
  EXPECT_EQ(LastLaunch.runs, 1);
  EXPECT_EQ(SendToPrinter, 0);
  EXPECT_EQ(OutputDevice, 'S');
}

TEST_F(LaunchMenusTest, YesAtThePromptPrintsAfterTheScreen) {
  const std::string to_prompt = WorksheetKeys(3) + kConfirmOrbitOptions + kWaitForPrompt + "Y";
  Start(to_prompt);
  EXPECT_TRUE(RunsOut(WorksheetsMenu));
  EXPECT_EQ(tm_->Text(1, 8, 57), std::string(23, ' ') + "Type any key when Printer is Ready");
  EXPECT_EQ(OutputDevice, 'N');
  EXPECT_EQ(LastLaunch.runs, 1);

  // Any key: the worksheet again, on the printer (where it ends with a
  // beep), then the menu once more.
  Start(to_prompt + " ");
  EXPECT_TRUE(RunsOut(WorksheetsMenu));
  EXPECT_TRUE(AtWorksheetsMenu());
  EXPECT_EQ(LastLaunch.runs, 2);
  EXPECT_EQ(LastLaunch.view, 3);
  EXPECT_EQ(LastLaunch.device, 'N');
  EXPECT_EQ(LastLaunch.body_mask, 31);
  EXPECT_EQ(tm_->beeps(), 1);

  // "N" at the prompt: no printing.
  Start(WorksheetKeys(3) + kConfirmOrbitOptions + kWaitForPrompt + "N");
  EXPECT_TRUE(RunsOut(WorksheetsMenu));
  EXPECT_TRUE(AtWorksheetsMenu());
  EXPECT_EQ(LastLaunch.runs, 1);
  EXPECT_EQ(OutputDevice, 'S');
}

TEST_F(LaunchMenusTest, PrinterChosenOnTheOptionsScreen) {
  // "Geocentric Orbits / Outer" at one-day steps on the printer: the trace
  // runs long enough for the script to end it while "Processing Output"
  // is shown.
  Start(WorksheetKeys(6) + "1{Enter}{Enter}P{Enter}Y ");
  EXPECT_TRUE(RunsOut(WorksheetsMenu));
  EXPECT_EQ(tm_->Text(1, 8, 48), std::string(31, ' ') + "Processing Output");
  EXPECT_EQ(LastLaunch.runs, 1);  // no screen run before it
  EXPECT_EQ(LastLaunch.device, 'N');
  EXPECT_EQ(LastLaunch.body_mask, 121);
}

TEST_F(LaunchMenusTest, EscAtPrinterReadyAbandonsThePrinting) {
  for (const char* key : {"{Esc}"}) {
    Start(WorksheetKeys(2) + "{Enter}P{Enter}Y" + key);
    EXPECT_FALSE(RunsOut(WorksheetsMenu)) << key;
    EXPECT_EQ(LastLaunch.runs, 0) << key;
  }
}

// ---------------------------------------------------------------- animations

TEST_F(LaunchMenusTest, EachAnimationPassStartsFromFreshSettings) {
  for (int16_t choice : {1, 2}) {
    Start("");
    MenuChoice = choice;
    kos::Setup.DefaultBodyMask = 0x55;
    InnerOuter = 'O';
    SelectBodies = 'Y';
    BodyMask = 0;
    OutputDevice = 'L';
    ClipX = ClipY = 1.5;
    LabelCursor = 4;
    LabelAnchor = {1.0, 1.0};
    EXPECT_TRUE(RunsOut(AnimationLauncher));
    EXPECT_EQ(InnerOuter, 'N');
    EXPECT_EQ(SelectBodies, 'N');
    EXPECT_EQ(BodyMask, 0x55);
    EXPECT_EQ(OutputDevice, 'S');
    EXPECT_EQ(ViewNumber, choice + 7);
    EXPECT_EQ(LabelCursor, 0);
    EXPECT_EQ(LabelAnchor.x, 0.0);
    EXPECT_EQ(LabelAnchor.y, 3.3);
    // The ecliptic motion keeps its strip clipped; the split screen does not clip.
    EXPECT_EQ(ClipX, choice == 1 ? 5.0 : 9999.0);
    EXPECT_EQ(ClipY, choice == 1 ? 1.0 : 9999.0);
  }
}

TEST_F(LaunchMenusTest, EclipticMotionBodies) {
  // No picking: the setup's default set (Sun, Mercury, Venus, Mars,
  // Jupiter, Saturn); picking: the ticked bodies alone, nothing added.
  Start("{Enter}{Enter}{Enter}{Enter}Y{Esc}");
  MenuChoice = 1;
  EXPECT_TRUE(RunsOut(AnimationLauncher));
  EXPECT_EQ(LastLaunch.runs, 1);
  EXPECT_EQ(LastLaunch.view, 8);
  EXPECT_EQ(LastLaunch.body_mask, 119);
  EXPECT_TRUE(ScreenShows("Vertical exaggeration factor: "));  // the next pass

  Start("Y{Enter}{Enter}{Enter}Y");
  MenuChoice = 1;
  EXPECT_TRUE(RunsOut(AnimationLauncher));
  EXPECT_EQ(Offered(), "Sun,Mercury,Venus,Mars,Jupiter,Saturn");
  Start("Y{Enter}{Enter}{Enter}Y{Enter}{Enter}{Enter} {Enter}{Enter}Y");
  testing::RunLaunchedViews = false;
  MenuChoice = 1;
  EXPECT_TRUE(RunsOut(AnimationLauncher));
  EXPECT_EQ(LastLaunch.body_mask, 16);  // Mars
}

TEST_F(LaunchMenusTest, AnimationLauncherBacksOutOnEscAndAltX) {
  struct Case {
    int16_t choice;
    const char* keys;
  } cases[] = {
      {1, "{Esc}"},
      {1, "{Alt-X}"},
      {2, "{Esc}"},
      {2, "{Alt-X}"},
      {2, "{Enter}{Esc}"},
      {2, "{Enter}{Alt-X}"},
      {2, "{Down}{Enter}{Enter}{Enter}{Esc}"},
      {2, "{Down}{Enter}{Enter}{Enter}{Alt-X}"},
  };
  for (const Case& c : cases) {
    Start(c.keys);
    MenuChoice = c.choice;
    EXPECT_FALSE(RunsOut(AnimationLauncher)) << c.choice << " " << c.keys;
    EXPECT_EQ(LastLaunch.runs, 0) << c.keys;
  }
}

TEST_F(LaunchMenusTest, LeftFrameList) {
  Start("");
  MenuChoice = 2;
  EXPECT_TRUE(RunsOut(AnimationLauncher));
  EXPECT_EQ(tm_->Text(1, 5, 25), std::string(15, ' ') + "Left Frame");
  for (int f = 1; f <= 5; ++f)
    EXPECT_EQ(tm_->Text(6, f + 6, 28).substr(0, FrameItems[f - 1].size()), FrameItems[f - 1]);
}

TEST_F(LaunchMenusTest, RightFrameListLeavesTheLeftChoiceOutInPlace) {
  for (int left = 1; left <= 5; ++left) {
    std::string keys;
    for (int i = 1; i < left; ++i) keys += "{Down}";
    Start(keys + "{Enter}");
    MenuChoice = 2;
    EXPECT_TRUE(RunsOut(AnimationLauncher));
    EXPECT_EQ(tm_->Text(1, 5, 25), std::string(15, ' ') + "Left Frame");
    EXPECT_EQ(tm_->Text(40, 5, 23), std::string(12, ' ') + "Right Frame");
    const std::string chosen(FrameItems[left - 1]);
    EXPECT_EQ(tm_->Text(3, left + 6, chosen.size()), chosen);
    // Each right entry on the row of the same frame in the left list.
    for (int f = 1; f <= 5; ++f) {
      const std::string want = f == left ? "" : std::string(FrameItems[f - 1]);
      EXPECT_EQ(tm_->Text(45, f + 6, 29), want + std::string(29 - want.size(), ' '))
          << "left " << left << " frame " << f;
    }
    // The bar starts on the right list's first entry.
    const int first_row = left == 1 ? 8 : 7;
    EXPECT_NE(tm_->Attr(45, first_row), tm_->Attr(45, left == 2 ? 9 : 10)) << "left " << left;
  }
}

TEST_F(LaunchMenusTest, SplitScreenPairs) {
  struct Case {
    const char* lists;    // left list, then right list
    const char* options;  // the options screen for view 9
    const char* picks;    // picker keys, "" when not picking
    bool orbit_panel;
    const char* offered;
    int left_code, right_code;
    uint8_t mask;
  } cases[] = {
      // Zodiac and dome: no orbit panel, no inner/outer question.
      {"{Down}{Enter}{Enter}", "{Enter}{Enter}{Enter}{Enter}Y", "", false, "", 6, 7, 119},
      {"{Down}{Enter}{Enter}", "{Enter}Y{Enter}{Enter}Y",
       "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", false, "Sun,Mercury,Venus,Mars,Jupiter,Saturn",
       6, 7, 0},
      // Heliocentric and geocentric, outer planets.
      {"{Down}{Down}{Enter}{Down}{Down}{Enter}", "{Enter}O{Enter}{Enter}{Enter}Y", "", true, "", 1,
       3, 121},
      // Dome and heliocentric, inner (proposed).
      {"{Enter}{Down}{Enter}", "{Enter}{Enter}{Enter}{Enter}{Enter}Y", "", true, "", 7, 0, 31},
      // Earth and Sun with the dome, inner, picking: the Sun and the Earth
      // are not offered and are always in the set.
      {"{End}{Enter}{Enter}", "{Enter}{Enter}Y{Enter}{Enter}Y", "{Enter}{Enter}{Enter}", true,
       "Mercury,Venus,Mars", 4, 7, 9},
      {"{End}{Enter}{Enter}", "{Enter}{Enter}Y{Enter}{Enter}Y", "{Enter} {Enter}", true,
       "Mercury,Venus,Mars", 4, 7, 13},
      // Geocentric and Earth and Sun, outer, picking.
      {"{Down}{Down}{Down}{Enter}{End}{Enter}", "{Enter}OY{Enter}{Enter}Y", " {Enter} ", true,
       "Mars,Jupiter,Saturn", 3, 5, 89},
  };
  // The zodiac panel reads the star catalogs from the current folder; Esc
  // at the animation's first frame ends it.
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  const std::string dir = kos::testing::MakeWorkDir();
  std::filesystem::current_path(dir);
  for (const Case& c : cases) {
    std::string keys = std::string(c.lists) + c.options;
    if (*c.picks) {
      Start(keys);
      testing::RunLaunchedViews = false;
      MenuChoice = 2;
      EXPECT_TRUE(RunsOut(AnimationLauncher));
      EXPECT_EQ(Offered(), c.offered) << c.lists;
      keys += std::string(c.picks) + "Y";
    }
    Start(keys + "{Esc}");
    MenuChoice = 2;
    EXPECT_TRUE(RunsOut(AnimationLauncher));
    EXPECT_EQ(OrbitPanelShown, c.orbit_panel) << c.lists;
    EXPECT_EQ(LastLaunch.runs, 1) << c.lists << c.options;
    EXPECT_EQ(LastLaunch.view, 9);
    EXPECT_EQ(LastLaunch.left_code, c.left_code) << c.lists;
    EXPECT_EQ(LastLaunch.right_code, c.right_code) << c.lists;
    EXPECT_EQ(int{LastLaunch.body_mask}, int{c.mask}) << c.lists << c.picks;
    EXPECT_EQ(tm_->Text(16, 5, 10), "Left Frame") << "the launcher loops";
  }
  std::filesystem::current_path(old_cwd);
  std::filesystem::remove_all(dir);
}

TEST_F(LaunchMenusTest, InnerOuterAskedOnlyWithAnOrbitPanel) {
  const struct {
    const char* lists;
    bool asked;
  } cases[] = {
      {"{Down}{Enter}{Enter}", false},  // zodiac and dome
      {"{Enter}{Enter}", false},        // dome and zodiac
      {"{Enter}{Down}{Enter}", true},   // dome and heliocentric
      {"{End}{Enter}{Enter}", true},    // Earth and Sun and dome
  };
  for (const auto& [lists, asked] : cases) {
    Start(lists);
    MenuChoice = 2;
    EXPECT_TRUE(RunsOut(AnimationLauncher));
    EXPECT_EQ(OrbitPanelShown, asked) << lists;
    EXPECT_EQ(ScreenShows("Display Inner or Outer Planets? (I/O): "), asked) << lists;
    EXPECT_TRUE(ScreenShows("Sun at: Noon, Midnight, Rise, Set: ")) << lists;
  }
}

// ---------------------------------------------------------------- end to end

// The pixels of a snapshot, RGB.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  long Count(uint32_t colour) const {
    long n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += At(x, y) == colour;
    return n;
  }
  bool RowHas(int y, int x1, int x2, uint32_t colour) const {
    for (int x = x1; x <= x2; ++x)
      if (At(x, y) == colour) return true;
    return false;
  }
};

Picture ReadPicture(const std::string& path) {
  Picture pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  image.format = PNG_FORMAT_RGB;
  pic.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) return Picture{};
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  return pic;
}

constexpr uint32_t kYellow = 0xFFFF55;
constexpr uint32_t kCyan = 0x00AAAA;
constexpr uint32_t kBlue = 0x5555FF;  // the Earth, light blue
constexpr uint32_t kBrown = 0xAA5500;
constexpr uint32_t kWhite = 0xFFFFFF;

class LaunchMenusRun : public kos::testing::HeadlessRunTest {};

// Main menu -> "Worksheets".
constexpr const char* kToWorksheets = "x{Down}{Down}{Down}{Enter}";

TEST_F(LaunchMenusRun, WorksheetsMenuScreen) {
  kos::testing::RunResult r =
      kos::testing::RunHeadless(std::string(kToWorksheets) + "{snap:worksheets}", dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_GOLDEN("menus/worksheets.txt", Snap("worksheets.txt"));
  EXPECT_GOLDEN("menus/worksheets.attr", Snap("worksheets.attr"));
}

TEST_F(LaunchMenusRun, OrbitWorksheetsOnTheScreen) {
  const struct {
    int entry;
    const char* name;
  } sheets[] = {
      {3, "helio_inner"},
      {4, "helio_outer"},
      {5, "geo_inner"},
      {6, "geo_outer"},
  };
  for (const auto& s : sheets) {
    std::filesystem::remove_all(dir_ + "/snap");
    const std::string keys = std::string(kToWorksheets) + WorksheetKeys(s.entry) +
                             kConfirmOrbitOptions + kWaitForPrompt + "{snap:" + s.name +
                             "}N{snap:back}{Esc}{snap:main}";
    kos::testing::RunResult r = kos::testing::RunHeadless(keys, dir_);
    EXPECT_EQ(r.status, 3) << r.std_err;
    EXPECT_GOLDEN(std::string("menus/") + s.name + ".png", Snap(std::string(s.name) + ".png"));
    // "N": back to the worksheets menu; Esc there: back to the main menu.
    EXPECT_EQ(Row("back", 6).substr(35, 10), "Worksheets") << s.name;
    EXPECT_EQ(Row("main", 8).substr(35, 9), "Main Menu") << s.name;

    const Picture pic = ReadPicture(Snap(std::string(s.name) + ".png"));
    ASSERT_EQ(pic.width, 640) << s.name;
    ASSERT_EQ(pic.height, 480) << s.name;
    EXPECT_TRUE(pic.RowHas(4, 16, 30, kWhite)) << s.name << ": the title, top left";
    EXPECT_TRUE(pic.RowHas(450, 240, 400, kBrown)) << s.name << ": the prompt near the bottom";
    const bool helio = s.entry <= 4;
    // The Sun's disc at the centre of the heliocentric sheets, the Earth's
    // bar at the centre of the geocentric ones.
    EXPECT_EQ(pic.At(319, 239), helio ? kYellow : kBlue) << s.name;
    if (s.entry == 3) {
      EXPECT_EQ(pic.Count(kCyan), 9 + 17);  // Mercury: 18 dots, the first 3 x 3
    }
  }
}

TEST_F(LaunchMenusRun, EscAtPrinterReadyReturnsToTheMainMenu) {
  const std::string keys = std::string(kToWorksheets) + WorksheetKeys(3) + kConfirmOrbitOptions +
                           kWaitForPrompt + "Y{snap:ready}{Esc}{snap:main}";
  kos::testing::RunResult r = kos::testing::RunHeadless(keys, dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(Row("ready", 8),
            std::string(23, ' ') + "Type any key when Printer is Ready" + std::string(23, ' '));
  EXPECT_EQ(Row("main", 8).substr(35, 9), "Main Menu");
}

TEST_F(LaunchMenusRun, AltXInTheMenusEndsTheProgram) {
  for (const std::string& keys :
       {std::string(kToWorksheets) + "{Alt-X}", std::string("x{Down}{Down}{Enter}{Alt-X}"),
        std::string("x{Down}{Enter}{Enter}{Alt-X}"),
        // at a worksheet's "Send to Printer? (Y/N)"
        std::string(kToWorksheets) + WorksheetKeys(3) + kConfirmOrbitOptions + kWaitForPrompt +
            "{Alt-X}"}) {
    kos::testing::RunResult r = kos::testing::RunHeadless(keys, dir_);
    EXPECT_EQ(r.status, 0) << keys;
  }
}

}  // namespace
}  // namespace kos
