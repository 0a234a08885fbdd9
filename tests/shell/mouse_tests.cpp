// The mouse on every kind of screen, through the headless key script: each
// click, right click or wheel step must reach exactly the screen (text,
// attributes, picture, state and beeps) that the keys it stands for reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/golden.h"
#include "support/headless_run.h"

namespace kos {
namespace {

using testing::ReadFile;
using testing::RunHeadless;

class MouseRun : public kos::testing::HeadlessRunTest {
 protected:
  // Runs script and keeps its end snapshot (all four files) and status.
  std::string EndOf(const std::string& script, int& status) {
    std::filesystem::remove_all(dir_ + "/snap");
    testing::RunResult r = RunHeadless(script, dir_);
    status = r.status;
    std::string all;
    for (const char* ext : {".txt", ".attr", ".info", ".png"})
      all += std::string(ext) + "\n" + ReadFile(Snap(std::string("end") + ext));
    return all;
  }
};

struct MouseCase {
  const char* screen;
  const char* before;  // keys that reach the screen
  const char* mouse;   // what the mouse does there
  const char* keys;    // the keys it stands for
};

// Main menu: Help Topics / Notes on row 10, Motion Along the Ecliptic 12,
// Split-Screen Animations 13, Worksheets 14, Modify Setup 16, from column
// 25. The worksheets menu lists from row 8, the frame lists from row 5,
// the help topics from row 4 with a "(More)" mark on row 23.
const MouseCase kCases[] = {
    {"main menu: Worksheets", "x", "{click:14,30}", "{Down}{Down}{Down}{Enter}"},
    {"main menu: the bar's own entry", "x", "{click:10,25}", "{Enter}"},
    {"main menu: the bar's right end", "x", "{click:12,57}", "{Down}{Enter}"},
    {"main menu: the wheel", "x", "{wheel:down}{wheel:down}{wheel:up}{snap:s}{Enter}",
     "{Down}{Down}{Up}{snap:s}{Enter}"},
    {"main menu: the wheel past the end", "x", "{wheel:down}{wheel:down}{wheel:down}{wheel:down}",
     "{Down}{Down}{Down}{Down}"},
    {"main menu: a separator beeps", "x", "{click:11,30}{Enter}", "{Ins}{Enter}"},
    {"main menu: outside the list beeps", "x", "{click:14,70}{click:3,30}{Enter}",
     "{Ins}{Ins}{Enter}"},
    {"main menu: a right click", "x", "{rclick:1,1}", "{Esc}"},
    {"worksheets menu: Solar Time Line", "x{Down}{Down}{Down}{Enter}", "{click:9,30}",
     "{Down}{Enter}"},
    {"worksheets menu: a right click", "x{Down}{Down}{Down}{Enter}", "{rclick:9,30}", "{Esc}"},
    {"left frame list", "x{Down}{Down}{Enter}", "{click:9,10}", "{Down}{Down}{Enter}"},
    {"right frame list", "x{Down}{Down}{Enter}{Enter}", "{click:9,50}", "{Down}{Enter}"},
    {"help topics: an entry", "x{Enter}", "{click:5,30}", "{Down}{Enter}"},
    {"help topics: the (More) mark beeps", "x{Enter}", "{click:23,37}{Enter}", "{Ins}{Enter}"},
    {"help topics: the wheel scrolls", "x{Enter}",
     "{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}"
     "{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}"
     "{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}{wheel:down}",
     "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
     "{Down}{Down}{Down}{Down}{Down}{Down}{Down}"},
    {"help topics: a click after scrolling", "x{Enter}{End}", "{click:10,30}{Enter}",
     "{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Enter}{Enter}"},
    {"help page: a click goes on", "x{Enter}{Down}{Down}{Enter}{Enter}", "{click:12,40}", " "},
    {"help page: the wheel pages on", "x{Enter}{Down}{Down}{Enter}{Enter}",
     "{wheel:down}{wheel:up}", "{PgDn}{PgUp}"},
    {"help page: a right click", "x{Enter}{Down}{Down}{Enter}{Enter}", "{rclick:12,40}", "{Esc}"},
    {"options: a field clicked", "x{Down}{Enter}", "{click:9,45}5{Enter}", "{Down}{Down}5{Enter}"},
    {"options: a failing field keeps the cursor", "x{Down}{Enter}{Down}x",
     "{click:9,43}{snap:s}{Bksp}2{click:12,43}", "{Down}{snap:s}{Bksp}2{Down}{Down}"},
    {"options: the letter of a (Y/N) prompt", "x{Down}{Enter}", "{click:5,37}{snap:s}{click:15,37}",
     "Y{snap:s}{PgDn}Y"},
    {"options: N of a (Y/N) prompt", "x{Down}{Enter}", "{click:12,39}", "{Down}{Down}{Down}N"},
    {"options: a click beside the fields", "x{Down}{Enter}", "{click:20,10}{click:7,20}{Enter}",
     "{Enter}"},
    {"options: a right click", "x{Down}{Enter}{Down}", "{rclick:20,10}", "{Esc}"},
    {"exit prompt: Y", "x{Esc}", "{click:10,57}", "Y"},
    {"exit prompt: N", "x{Esc}", "{click:10,59}", "N"},
    {"animation: a step and Esc", "x{Down}{Enter}{PgDn}Y",
     "{click:100,100 px}{idle:300}{rclick:5,5}", " {idle:300}{Esc}"},
    {"animation: steps", "x{Down}{Enter}{PgDn}Y{Enter}{idle:200}", "{click:1,1}{click:639,479 px}",
     "  "},
    {"split screen: a step", "x{Down}{Down}{Enter}{Enter}{Enter}{PgDn}Y", "{click:20,40}{idle:100}",
     " {idle:100}"},
    {"time line: the printer prompt", "x{Down}{Down}{Down}{Enter}{Enter}{PgDn}Y",
     "{click:320,470 px}{rclick:1,1}", " {Esc}"},
    {"time line: a step while it draws", "x{Down}{Down}{Down}{Enter}{Enter}{PgDn}Y", "{click:1,30}",
     " "},
    {"orbits: stopped by a click", "x{Down}{Down}{Down}{Enter}{Down}{Down}{Enter}{PgDn}Y",
     "{click:2,2}{rclick:2,2}", " {Esc}"},
};

TEST_F(MouseRun, EachClickReachesTheScreenItsKeysReach) {
  for (const MouseCase& c : kCases) {
    int mouse_status = 0;
    int keys_status = 0;
    const std::string by_mouse = EndOf(std::string(c.before) + c.mouse, mouse_status);
    const std::string by_keys = EndOf(std::string(c.before) + c.keys, keys_status);
    EXPECT_EQ(mouse_status, keys_status) << c.screen;
    EXPECT_TRUE(by_mouse == by_keys) << c.screen << "\nby mouse:\n"
                                     << by_mouse.substr(0, 2100) << "\nby keys:\n"
                                     << by_keys.substr(0, 2100);
    if (std::string(c.mouse).find("{snap:s}") != std::string::npos) {
      EndOf(std::string(c.before) + c.mouse, mouse_status);
      const std::string mouse_s = ReadFile(Snap("s.txt")) + ReadFile(Snap("s.info"));
      EndOf(std::string(c.before) + c.keys, keys_status);
      EXPECT_EQ(mouse_s, ReadFile(Snap("s.txt")) + ReadFile(Snap("s.info"))) << c.screen;
    }
  }
}

// The cases above must show something: the screens they reach differ from
// the one the mouse started on.
TEST_F(MouseRun, AClickOnWorksheetsOpensTheWorksheetsMenu) {
  int status = 0;
  EndOf("x{click:14,30}", status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(Row("end", 6).substr(35, 10), "Worksheets");
  EndOf("x{click:15,30}", status);
  EXPECT_EQ(Row("end", 8).substr(35, 9), "Main Menu") << "a separator chooses nothing";
  EXPECT_NE(ReadFile(Snap("end.info")).find("beeps: 1"), std::string::npos);
}

TEST_F(MouseRun, AKeyAndAClickActInTheOrderTheyCame) {
  int status = 0;
  // Down first, then the click on the entry under the bar: Motion Along
  // the Ecliptic; the click first chooses Help Topics, and Down moves on
  // in the list of topics.
  EndOf("x{Down}{click:12,30}", status);
  EXPECT_NE(ReadFile(Snap("end.txt")).find("Select Individual Planets?"), std::string::npos);
  EndOf("x{click:10,30}{Down}", status);
  EXPECT_NE(ReadFile(Snap("end.txt")).find("Topics"), std::string::npos);
}

TEST_F(MouseRun, ScreensThatDoNotReadTheMouseIgnoreIt) {
  int status = 0;
  // The title screen waits for any key: clicks there do nothing, and the
  // key after them is still the one that goes on.
  const std::string clicked = EndOf("{click:12,40}{rclick:12,40}{wheel:down}x", status);
  EXPECT_EQ(clicked, EndOf("x", status));
  // Alt-X after clicks still leaves at once.
  EndOf("x{click:10,30}{Alt-X}", status);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kos
