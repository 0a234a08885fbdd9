#include "shell/setup_screen.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/forms.h"
#include "platform/crt.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"

namespace kos {

void ApplyColorScheme() {
  SetBodyColors();
  SetTextColours(TextScheme());
  GraphicsBackColor = 0;
  TextColor(NormalTextColor);
  TextBackground(NormalBackColor);
  ClrScr();
}

void LoadOrCreateSetup() {
  if (FileExists(SetupFileName)) {
    LoadSetup();
    ApplyColorScheme();
    return;
  }
  Setup = SetupRecord{};
  Setup.ColorMode = 'M';
  ApplyColorScheme();
  ClrScr();
  GotoXY(1, 10);
  WriteRight("Color or Monochrome? (C/M): ", 54);
  AskChoice(Setup.ColorMode, "CM");
  ApplyColorScheme();
  SaveSetup();
}

void ModifySetupScreen() {
  ClrScr();
  GotoXY(1, 5);
  BeginForm();
  WriteLn(" Printer Type: ");
  Write("   Laser, Nine-pin Dot Matrix or Twenty-four pin Dot Matrix (L/N/T): ");
  RegisterField(
      1, 'C', Setup.PrinterType,
      std::string{Setup.PrinterType, kLaserPrinter, kNinePinPrinter, kTwentyFourPinPrinter});
  WriteLn();
  Write(" Calculation Interval: ");
  // Values a damaged file may hold are shown held to what the field's cells
  // can show.
  RegisterField(2, 'I', Setup.CalcInterval,
                std::to_string(std::clamp<int16_t>(Setup.CalcInterval, -9, 99)) + "|");
  WriteLn(" Days");
  WriteLn("   (Choose greater interval if computer is too slow)");
  WriteLn();
  Write(" Time Delay for Screen Display (0-9): ");
  RegisterField(1, 'i', Setup.TimeDelay,
                std::to_string(std::clamp<int16_t>(Setup.TimeDelay, 0, 9)));
  WriteLn("   (Choose 1 or greater if computer is too fast)");
  WriteLn();
  Write(" Color or Monochrome? (C/M): ");
  RegisterField(1, 'C', Setup.ColorMode, std::string(1, Setup.ColorMode) + "CM");
  WriteLn();
  Write(" O.K.? (Y/N): ");
  RegisterField(1, 'C', ConfirmAnswer, "YN");
  EditForm('Y');
  if (BackedOut()) return;
  ApplyColorScheme();
  SaveSetup();
}

}  // namespace kos
