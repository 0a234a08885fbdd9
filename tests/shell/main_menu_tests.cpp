// End-to-end runs of the program's spine: title screen, main menu, exit
// prompt, and the ways out (exit statuses of the headless program).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden.h"
#include "support/headless_run.h"

namespace kos {
namespace {

using testing::ReadFile;
using testing::RunHeadless;

// Runs the whole program headless on scripted keys and judges it by its exit status, its error
// text and the snapshot files it leaves. A {snap:name} step in a script writes files under that
// name, which the tests read back through Row and Snap. Status 0 means the user left by Y or
// Alt-X, 3 that the script ran out first, and 64 that the command line was refused. Running out
// also writes a snapshot named "end", so its presence or absence tells the two endings apart.
class SpineRun : public kos::testing::HeadlessRunTest {};

TEST_F(SpineRun, TitleMenuAndExit) {
  testing::RunResult r =
      RunHeadless("{snap:title}x{snap:menu}{Down}{snap:down}{Esc}{snap:exit}Y", dir_);
  EXPECT_EQ(r.status, 0) << r.std_err;
  for (const char* file : {"title.txt", "title.attr", "title.png", "menu.txt", "menu.attr",
                           "down.attr", "exit.txt", "exit.attr"}) {
    EXPECT_GOLDEN(std::string("spine/") + file, Snap(file));
  }
  // The places the screens are laid out at.
  EXPECT_EQ(Row("menu", 8).substr(35, 9), "Main Menu");
  // Row counts from 1 but substr from 0, so offset 24 is screen column 25.
  EXPECT_EQ(Row("menu", 10).substr(24, 19), "Help Topics / Notes");
  EXPECT_EQ(Row("menu", 12).substr(24, 25), "Motion Along the Ecliptic");
  EXPECT_EQ(Row("exit", 10).substr(18, 44), "Do you wish to exit the program now? (Y/N): ");
  // The prompt fills offsets 18 to 61 (18 + 44 = 62), so offset 62 is the answer field, already
  // showing N.
  EXPECT_EQ(Row("exit", 10).substr(62, 1), "N");
  EXPECT_FALSE(std::filesystem::exists(Snap("end.txt")));
}

TEST_F(SpineRun, ScriptUsedUpEndsWithStatusThreeAndAnEndSnapshot) {
  // The script stops with the exit prompt unanswered, so the end snapshot must show that prompt.
  testing::RunResult r = RunHeadless("x{Down}{Esc}", dir_);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(Row("end", 10).substr(18, 44), "Do you wish to exit the program now? (Y/N): ");
  for (const char* ext : {".txt", ".attr", ".png", ".info"})
    EXPECT_TRUE(std::filesystem::exists(Snap(std::string("end") + ext))) << ext;
}

TEST_F(SpineRun, StayingAtTheExitPromptReturnsToTheMainMenu) {
  for (const char* answer : {"N", "n", "{Enter}", "{Esc}"}) {
    // Each pass writes the same names; without this, a run that wrote no snapshot could pass on
    // the files of the one before.
    std::filesystem::remove_all(dir_ + "/snap");
    testing::RunResult r = RunHeadless(std::string("x{Esc}") + answer + "{snap:back}", dir_);
    EXPECT_EQ(r.status, 3) << answer;
    EXPECT_EQ(Row("back", 8).substr(35, 9), "Main Menu") << answer;
  }
}

TEST_F(SpineRun, EscOnTheTitleScreenAsksBeforeTheMainMenu) {
  // N leads straight on to the main menu: no further key is typed before the second snapshot.
  testing::RunResult r = RunHeadless("{Esc}{snap:ask}N{snap:menu}", dir_);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(Row("ask", 10).substr(18, 44), "Do you wish to exit the program now? (Y/N): ");
  EXPECT_EQ(Row("menu", 8).substr(35, 9), "Main Menu");
}

// A virtual clock run past the year 32767 starts at the last allowed date,
// 29 December 32767, instead of a year wrapped to 16 bits.
TEST_F(SpineRun, AClockPastTheLastYearStartsOnTheLastAllowedDate) {
  std::string keys;
  // Starting from 9999, this reaches roughly the year 35 000, beyond 32767. The idling comes
  // before the x, so the clock has already run past the limit when the options screen opens.
  for (int i = 0; i < 800; ++i) keys += "{idle:999999999999}";  // about 25 000 years
  keys += "x{Down}{Down}{Down}{Enter}{Down}{Down}{Enter}{snap:options}";
  testing::WriteFile(dir_ + "/keys.txt", keys);
  testing::RunResult r = testing::RunKosmora({"--headless", "--date", "9999-12-31", "--snap-dir",
                                              dir_ + "/snap", "--keys-file", dir_ + "/keys.txt"},
                                             dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  const std::string screen = testing::ReadFile(dir_ + "/snap/options.txt");
  EXPECT_NE(screen.find("(Currently 32767 Dec 29)"), std::string::npos) << screen;
}

TEST_F(SpineRun, AltXEndsTheProgramAtOnce) {
  for (const char* keys : {"x{Alt-X}", "x{Esc}{Alt-X}", "{Alt-X}", "x{Down}{Down}{Alt-X}"}) {
    // An end.txt left by an earlier pass would fail the absence check below.
    std::filesystem::remove_all(dir_ + "/snap");
    testing::RunResult r = RunHeadless(keys, dir_);
    EXPECT_EQ(r.status, 0) << keys;
    EXPECT_FALSE(std::filesystem::exists(Snap("end.txt"))) << keys;
  }
}

TEST_F(SpineRun, EveryMainMenuKeyMovesTheBar) {
  // The highlighted row after each key, read from the attribute dump.
  testing::RunResult r = RunHeadless(
      "x{snap:k0}{End}{snap:k1}{Up}{snap:k2}{Home}{snap:k3}w{snap:k4}h{snap:k5}{PgDn}{snap:k6}"
      "{PgUp}{snap:k7}{Right}{snap:k8}{Left}{snap:k9}s{snap:k10}",
      dir_);
  EXPECT_EQ(r.status, 3);
  // Rows 11 and 15 are separators the bar skips: Up from 16 lands on 14, and Right from 10 on 12.
  // The letters w, h and s jump to rows 14, 10 and 13.
  const int want_row[] = {10, 16, 14, 10, 14, 10, 16, 10, 12, 10, 13};
  for (int k = 0; k <= 10; ++k) {
    std::string attr = ReadFile(Snap("k" + std::to_string(k) + ".attr"));
    int bar_row = 0;
    // A dump line is 161 characters, two hex digits for each of 80 cells plus a line end. Row 12
    // at column 25 is thus at 11 * 161 + 48 = 1819. If no row has 1F, bar_row stays 0 and matches
    // no expected row.
    for (int row = 10; row <= 16; ++row)
      if (attr.substr((row - 1) * 161 + 24 * 2, 2) == "1F") bar_row = row;
    EXPECT_EQ(bar_row, want_row[k]) << "after key " << k;
  }
}

TEST_F(SpineRun, AKeyFileTypesItsScriptAndItsLineEndsTypeNothing) {
  // Both CR LF and plain LF are covered. A line end typed as Enter after {Esc} would decline the
  // exit, and Y would come too late to give status 0.
  testing::WriteFile(dir_ + "/keys.txt", "{snap:title}x\r\n{snap:menu}\n{Esc}\nY\n");
  testing::RunResult r =
      testing::RunKosmora({"--headless", "--date", "1992-01-05", "--time", "23:59:59", "--snap-dir",
                           dir_ + "/snap", "--keys-file", dir_ + "/keys.txt"},
                          dir_);
  EXPECT_EQ(r.status, 0) << r.std_err;
  EXPECT_EQ(Row("menu", 8).substr(35, 9), "Main Menu");
}

TEST_F(SpineRun, BadCommandLinesExitWith64) {
  const std::vector<std::vector<std::string>> bad = {
      {"--headless"},
      {"--headless", "--keys"},
      {"--headless", "--keys", "x", "--date", "1992-02-30"},
      {"--headless", "--keys", "x", "--time", "25:00:00"},
      {"--headless", "--keys", "{Nope}"},
      {"--headless", "--keys", "x", "--frobnicate", "1"},
      {"--headless", "--keys-file", "/nonexistent/keys"},
      {"--headless", "--keys", "x", "--keys", "y"},
      {"--bogus"},
  };
  for (const auto& args : bad) {
    testing::RunResult r = testing::RunKosmora(args, dir_);
    EXPECT_EQ(r.status, 64) << args.back();
    EXPECT_NE(r.std_err.find("usage"), std::string::npos) << args.back();
  }
  // The message names the option whose value is missing.
  const std::vector<std::pair<std::vector<std::string>, std::string>> missing = {
      {{"--headless", "--record", "--keys", "x"}, "kosmora: --record needs a value"},
      {{"--headless", "--keys", "x", "--snap-dir", "--record", "r"}, "--snap-dir needs a value"},
      {{"--headless", "--keys", "x", "--record", ""}, "kosmora: --record needs a folder"},
      {{"--headless", "--keys", "x", "--snap-dir", ""}, "kosmora: --snap-dir needs a folder"},
  };
  // An option name following --snap-dir or --record counts as a missing value, while an empty
  // string counts as a value that names no folder, hence the two wordings.
  for (const auto& [args, message] : missing) {
    testing::RunResult r = testing::RunKosmora(args, dir_);
    EXPECT_EQ(r.status, 64) << message;
    EXPECT_NE(r.std_err.find(message), std::string::npos) << r.std_err;
  }
}

}  // namespace
}  // namespace kos
