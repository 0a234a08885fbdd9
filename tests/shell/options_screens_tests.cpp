// The run-settings screens: the start date, the body picker and the options
// screen of every view, driven by key scripts.
#include <gtest/gtest.h>

#include <limits>

#include "console/console.h"
#include "console/forms.h"
#include "console/list_selector.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "shell/main_menu.h"
#include "shell/options_screens.h"
#include "state/program_state.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

// The settings screens run inside the test process: a test builds a TestMachine with a key script,
// calls the screen function, then checks program-wide variables and the text left on the screen.
// Those variables outlive a test, so SetUp resets them and fixes a known date range, start day and
// interval. Values a test wants the screen to see must be set after that reset and before the
// call. The TestMachine must stay alive until its text has been read.
class RunSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first so that the values assigned below stand whatever the reset does to them.
    ResetProgramState();
    MinJD = 0.0;
    MaxJD = 13689323.5;
    StartJD = 2448626.5;  // 1992 January 5
    IntervalDays = 1.0;
  }
  // Runs screen with keys; a script that runs out leaves the screen as it
  // was at the final wait.
  template <typename F>
  void RunUntilKeysEnd(TestMachine& tm, F screen) {
    (void)tm;
    // A script that runs out inside a screen throws HaltExit with code 3. Catching it here lets
    // the test look at the half-finished screen; other exceptions still fail the test.
    try {
      screen();
    } catch (const HaltExit& e) {
      ASSERT_EQ(e.code, 3);
    }
  }
};

TEST_F(RunSettingsTest, StartDateScreenSetsTheJulianDay) {
  TestMachine tm("2000{Enter}1{Enter}1{Enter}Y");
  StartDateScreen();
  EXPECT_FALSE(EscPressed);
  EXPECT_EQ(StartYear, 2000);
  EXPECT_EQ(StartMonth, 1);
  EXPECT_EQ(StartDay, 1);
  // Julian days begin at noon, so midnight at the start of 2000 January 1 ends in .5.
  EXPECT_DOUBLE_EQ(StartJD, 2451544.5);
}

TEST_F(RunSettingsTest, StartDateScreenProposesTodayAndIsLaidOut) {
  // A stored date unlike the machine's own shows that the proposal comes from today's date and not
  // from these variables.
  StartYear = 1900;
  StartMonth = 7;
  StartDay = 20;
  TestMachine tm("");
  RunUntilKeysEnd(tm, [] { StartDateScreen(); });
  const std::pair<int, std::string> rows[] = {
      {5, "                  Starting Date:             Year: 1992"},
      {6, "                                            Month: 1_"},
      {7, "                                              Day: 5_"},
      {10, "                    O.K.? (Y/N, or <ESC> to quit): Y"},
  };
  // One cell more than the text is compared, and it must be blank, so a field drawn too wide is
  // noticed. The underscores are the unfilled cells of a field.
  for (const auto& [row, text] : rows)
    EXPECT_EQ(tm.Text(1, row, static_cast<int>(text.size()) + 1), text + " ") << row;
}

TEST_F(RunSettingsTest, StartDateScreenAcceptsMonthThirteen) {
  TestMachine tm("1999{Enter}13{Enter}1{Enter}Y");
  StartDateScreen();
  EXPECT_DOUBLE_EQ(StartJD, 2451544.5);  // the calendar arithmetic makes it 2000 January 1
}

TEST_F(RunSettingsTest, StartDateScreenRepeatsUntilValidAndEscKeepsTheOldDay) {
  // The typed date gives 2451544.5, half a day under this limit, so the screen starts over and the
  // script's Esc reaches the second pass.
  MinJD = 2451545.0;  // so that 2000 January 1 lies below the range
  TestMachine tm("2000{Enter}1{Enter}1{Enter}Y{snap:again}{Esc}");
  StartDateScreen();
  EXPECT_TRUE(EscPressed);
  EXPECT_EQ(StartYear, 1992) << "the second pass proposed today's date again";
}

TEST_F(RunSettingsTest, EscOnTheStartDateScreenKeepsStartJD) {
  TestMachine tm("2000{Enter}{Esc}");
  StartDateScreen();
  EXPECT_TRUE(EscPressed);
  // Enter stores the year at once, while StartJD changes only when the whole date is accepted.
  // After Esc the two can therefore disagree.
  EXPECT_EQ(StartYear, 2000);
  EXPECT_DOUBLE_EQ(StartJD, 2448626.5);
}

TEST_F(RunSettingsTest, PickerOffersTheMaskedBodiesAndKeepsTheTickedOnes) {
  // Three Downs reach Mars. A space ticks the body and moves on, so the second space ticks
  // Jupiter; Down then passes Saturn to reach the O.K. field.
  TestMachine tm("{Down}{Down}{Down}  {Down}Y");
  // 119 is 64 + 32 + 16 + 4 + 2 + 1, so bit 3 is clear and that body is not offered. Mars keeps
  // bit 4 and Jupiter bit 5, although they are fourth and fifth on the list: 16 + 32 = 48.
  uint8_t mask = 119;
  PickBodies(mask);
  EXPECT_EQ(mask, 48);  // Mars and Jupiter
}

TEST_F(RunSettingsTest, PickerLayout) {
  TestMachine tm("");
  uint8_t mask = 119;
  RunUntilKeysEnd(tm, [&] { PickBodies(mask); });
  EXPECT_EQ(tm.Text(25, 5, 32), "(Use spacebar to toggle choices)");
  const char* names[] = {"Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"};
  // Names are right-aligned to end in column 40 with the colon in 41: Sun starts at 41 - 3 = 38,
  // Mercury at 34.
  for (int i = 0; i < 6; ++i) {
    std::string want = std::string(names[i]) + ": [ ]";
    EXPECT_EQ(tm.Text(41 - static_cast<int>(std::string(names[i]).size()), 7 + i,
                      static_cast<int>(want.size())),
              want);
  }
  EXPECT_EQ(tm.Text(29, 14, 15), " O.K.? (Y/N): Y");
  // The picker writes its result only on confirmation, so a run cut short leaves the caller's mask
  // alone.
  EXPECT_EQ(mask, 119);
}

TEST_F(RunSettingsTest, PickerNothingTickedGivesZeroAndEscKeepsTheMask) {
  {
    TestMachine tm("{PgDn}Y");
    uint8_t mask = 121;
    PickBodies(mask);
    EXPECT_EQ(mask, 0);
  }
  {
    // The space ticks a body before Esc, so this also shows that ticks already made are dropped.
    TestMachine tm(" {Esc}");
    uint8_t mask = 121;
    PickBodies(mask);
    EXPECT_EQ(mask, 121);
  }
}

// Each view's options screen: the rows its prompts stand on (every prompt
// ends in column 42, its field starts in column 43).
struct OptionsLayout {
  int16_t view;
  std::vector<std::pair<int, std::string>> rows;  // row, text from column 1
};

TEST_F(RunSettingsTest, OptionsScreenLayoutOfEveryView) {
  const std::string interval = "      Time Interval Between Calculations: ";
  const std::string select = "        Select Individual Planets? (Y/N): ";
  const std::string device = "        Send to Screen or Printer? (S/P): ";
  const std::string change = "                Change Start Date? (Y/N): N  (Currently 1992 Jan 5)";
  const std::string ok = "                             O.K.? (Y/N): Y";
  const OptionsLayout layouts[] = {
      {1, {{5, select + "N"}, {6, device + "S"}, {9, change}, {12, ok}}},
      {2, {{5, select + "N"}, {6, device + "S"}, {9, change}, {12, ok}}},
      {3,
       {{5, interval + "5_____ Days"},
        {7, select + "N"},
        {9, device + "S"},
        {12, change},
        {15, ok}}},
      {6,
       {{5, interval + "30____ Days"},
        {7, select + "N"},
        {9, device + "S"},
        {12, change},
        {15, ok}}},
      {8,
       {{5, select + "N"},
        {7, "            Vertical exaggeration factor: 1___"},
        {9, interval + "1_____ Days"},
        {12, change},
        {15, ok}}},
      {9,
       {{5, "       Sun at: Noon, Midnight, Rise, Set: S"},
        {7, select + "N"},
        {9, interval + "1_____ Days"},
        {12, change},
        {15, ok}}},
  };
  for (const OptionsLayout& layout : layouts) {
    // The previous view may have put its own scale, interval and mask into the shared variables,
    // so each pass starts from the fixture's values again.
    SetUp();
    TestMachine tm("");
    RunUntilKeysEnd(tm, [&] { OptionsScreen(layout.view); });
    for (const auto& [row, text] : layout.rows)
      EXPECT_EQ(tm.Text(1, row, static_cast<int>(text.size())), text)
          << "view " << layout.view << " row " << row;
  }
}

TEST_F(RunSettingsTest, OptionsScreenPresetsOfTheOrbitWorksheets) {
  // 31 sets bits 0 to 4, which takes in the Sun, Mercury, Venus and Mars. 121 is 1 + 8 + 16 + 32 +
  // 64: it drops Mercury and Venus and adds Jupiter and Saturn.
  struct Preset {
    int16_t view;
    double scale, interval;
    uint8_t mask;
  } presets[] = {{3, 1.5, 5.0, 31}, {4, 0.3, 30.0, 121}, {5, 1.5, 5.0, 31}, {6, 0.3, 30.0, 121}};
  for (const Preset& p : presets) {
    SetUp();
    TestMachine tm("");
    // The script is empty, so the values checked below were stored before the screen waited for
    // its first key.
    RunUntilKeysEnd(tm, [&] { OptionsScreen(p.view); });
    EXPECT_DOUBLE_EQ(PlotScale, p.scale) << p.view;
    EXPECT_DOUBLE_EQ(IntervalDays, p.interval) << p.view;
    EXPECT_EQ(BodyMask, p.mask) << p.view;
  }
}

TEST_F(RunSettingsTest, OptionsScreenAnswers) {
  kos::Setup.PrinterType = 'N';
  // Y and P each fill a one-letter field and move on without Enter. The lone Enter keeps N for the
  // start date, and the last Y confirms.
  TestMachine tm("12{Enter}YP{Enter}Y");
  OptionsScreen(4);
  EXPECT_DOUBLE_EQ(IntervalDays, 12.0);
  EXPECT_EQ(SelectBodies, 'Y');
  EXPECT_EQ(OutputDevice, 'N') << "P becomes the setup's printer";
  EXPECT_FALSE(TrailsOn);
}

// An interval too large or too small for six cells, or not a number, is
// proposed held to what the field shows; confirming it stores that value.
TEST_F(RunSettingsTest, AnIntervalThatDoesNotFitIsProposedHeldToItsField) {
  // The minus sign uses one of the six cells, so the lower limit has five digits. 9.3e18 lies just
  // above 2^63, too large for a signed 64-bit integer.
  const struct {
    double interval;
    const char* shown;
    double stored;
  } cases[] = {{1e300, "999999", 999999.0},
               {-1e300, "-99999", -99999.0},
               {9.3e18, "999999", 999999.0},
               {std::numeric_limits<double>::quiet_NaN(), "0_____", 0.0},
               {12.4, "12____", 12.0}};
  for (const auto& c : cases) {
    ResetProgramState();
    TestMachine tm("{PgDn}Y");
    // View 8 proposes the interval it finds here, whereas views 3 to 6 put in their own. PgDn in
    // the script jumps past the field without editing it, and confirming still stores the held
    // value.
    IntervalDays = c.interval;
    OptionsScreen(8);
    EXPECT_EQ(tm.Text(43, 9, 6), c.shown) << c.interval;
    EXPECT_EQ(tm.Text(49, 9, 5), " Days") << c.interval;
    EXPECT_DOUBLE_EQ(IntervalDays, c.stored) << c.interval;
  }
}

TEST_F(RunSettingsTest, OptionsScreenRealFieldsTakeFractions) {
  // Down skips the planet question, the two numbers fill the exaggeration and interval fields, and
  // Enter keeps the start date.
  TestMachine tm("{Down}2.5{Enter}.25{Enter}{Enter}Y");
  OptionsScreen(8);
  EXPECT_DOUBLE_EQ(VerticalExaggeration, 2.5);
  EXPECT_DOUBLE_EQ(IntervalDays, 0.25);
}

TEST_F(RunSettingsTest, SplitScreenAsksInnerOrOuterOnlyWithAnOrbitPanel) {
  {
    OrbitPanelShown = false;
    // M moves on by itself, and the four Enters accept planet selection, interval, start date and
    // O.K. With the orbit panel shown, the extra question comes second and O answers it, so four
    // Enters again finish the screen.
    TestMachine tm("M{Enter}{Enter}{Enter}{Enter}");
    OptionsScreen(9);
    EXPECT_EQ(SunAt, 'M');
    EXPECT_EQ(InnerOuter, 'N');
  }
  {
    SetUp();
    OrbitPanelShown = true;
    TestMachine tm("{Enter}O{Enter}{Enter}{Enter}{Enter}");
    OptionsScreen(9);
    EXPECT_EQ(tm.Text(4, 7, 40), "Display Inner or Outer Planets? (I/O): O");
    EXPECT_EQ(InnerOuter, 'O');
    EXPECT_EQ(SunAt, 'S');
  }
}

TEST_F(RunSettingsTest, ChangeStartDateFollowsEvenAfterEsc) {
  // PgDn and Up reach the start-date question, Y answers it and Esc leaves from the O.K. field.
  // The date screen opens all the same, and the rest of the script fills it in.
  TestMachine tm("{PgDn}{Up}Y{Esc}{snap:date}2000{Enter}1{Enter}1{Enter}Y");
  OptionsScreen(1);
  EXPECT_FALSE(EscPressed) << "the start-date screen cleared it";
  EXPECT_DOUBLE_EQ(StartJD, 2451544.5);
}

TEST_F(RunSettingsTest, OtherViewsAskNothing) {
  TestMachine tm("");
  OptionsScreen(7);
  // No form was built, so there is no last field and row 5 stays blank.
  EXPECT_EQ(LastField, -1);
  EXPECT_EQ(tm.Row(5), std::string(80, ' '));
}

TEST_F(RunSettingsTest, MainMenuResetsTheIntervalFromTheSetupOnEveryPass) {
  kos::Setup.CalcInterval = 5;
  IntervalDays = 30.0;
  // The interval is replaced before Esc is read, since no other key is pressed. MainMenu returns
  // on Esc without asking to exit.
  TestMachine tm("{Esc}");
  MainMenu();
  EXPECT_DOUBLE_EQ(IntervalDays, 5.0);
}

}  // namespace
}  // namespace kos
