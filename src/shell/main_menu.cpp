#include "shell/main_menu.h"

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "console/console.h"
#include "console/forms.h"
#include "console/help_viewer.h"
#include "console/list_selector.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "shell/launch_menus.h"
#include "shell/setup_screen.h"

namespace kos {

const std::array<std::string_view, 7> MainMenuItems = {
    "Help Topics / Notes",
    "",
    "Motion Along the Ecliptic",
    "Split-Screen Animations",
    "Worksheets",
    "",
    "Modify Setup",
};

void ExitPrompt() {
  ClrScr();
  GotoXY(1, 10);
  WriteRight("Do you wish to exit the program now? (Y/N): ", 62);
  char answer = 'N';
  AskChoice(answer, "NY");
  if (answer == 'Y') LeaveProgram();
  EscPressed = false;
}

void TitleScreen() {
  ClrScr();
  TextBackground(FieldBackColor);
  SetBorderColor(static_cast<uint8_t>(FieldBackColor));
  ClrScr();
  DrawFrame(5, 3, 75, 22, NormalTextColor, NormalBackColor, 'D');
  DrawFrame(25, 7, 55, 9, FieldTextColor, FieldBackColor, 'D');
  Write(" K O S M O R A");
  Window(6, 4, 74, 21);
  TextColor(NormalTextColor);
  TextBackground(NormalBackColor);
  GotoXY(30, 13);
  Write(std::string(kProgramVersion));
  GotoXY(32, 14);
  Write(std::string(kReleaseDate));
  GotoXY(22, 16);
  Write("[ Type Any Key to Continue ]");
  WaitKey();
  Window(1, 1, 80, 25);
  if (EscPressed) ExitPrompt();
}

void MainMenu() {
  for (;;) {
    IntervalDays = Setup.CalcInterval;
    WrapSpan = 9999.0;  // no wrap-around of drawn lines
    ClrScr();
    EscPressed = false;
    GotoXY(1, 8);
    for (size_t i = 0; i < MainMenuItems.size(); ++i)
      SetListItem(static_cast<int>(i) + 1, MainMenuItems[i]);
    WriteRight("Main Menu", 44);
    WriteLn();
    int16_t choice = 0;
    SelectFromList(25, 10, static_cast<int16_t>(MainMenuItems.size()), 32, choice);
    MenuChoice = static_cast<int16_t>(choice - 2);
    if (BackedOut()) return;
    switch (MenuChoice) {
      case -1:  // "Help Topics / Notes"
        HelpViewer();
        break;
      case 1:  // "Motion Along the Ecliptic"
      case 2:  // "Split-Screen Animations"
        AnimationLauncher();
        break;
      case 3:  // "Worksheets"
        WorksheetsMenu();
        break;
      case 5:  // "Modify Setup"
        ModifySetupScreen();
        break;
      default:
        break;
    }
    if (AltXPressed) return;
  }
}

void RunProgram() {
  SelectBodies = 'N';
  ResetOrbits();  // the first position request computes afresh
  SetupFileName = "kosetup4.1";
  LoadOrCreateSetup();
  if (AltXPressed) LeaveProgram();
  TitleScreen();
  MinJD = kMinJD;  // start dates: MinJD <= JD < MaxJD (0 h on 30 December 32767)
  MaxJD = kMaxJD;
  int year = 0, month = 0, day = 0, day_of_week = 0;
  GetDate(year, month, day, day_of_week);
  // A clock past the last allowed start (29 December 32767) starts there
  // rather than at a year wrapped to 16 bits, which fell below MinJD.
  if (year > 32767 || (year == 32767 && month == 12 && day >= 30)) {
    year = 32767;
    month = 12;
    day = 29;
  }
  StartYear = static_cast<int16_t>(year);
  StartMonth = static_cast<int16_t>(month);
  StartDay = static_cast<int16_t>(day);
  StartJD = DateToJulianDay(StartYear, StartMonth, StartDay);
  for (;;) {
    if (AltXPressed) LeaveProgram();
    MainMenu();
    if (AltXPressed) LeaveProgram();
    if (EscPressed) ExitPrompt();
  }
}

}  // namespace kos
