#include "shell/options_screens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "console/console.h"
#include "console/forms.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "plot/plot.h"
#include "settings/run_settings.h"
#include "settings/setup.h"

namespace kos {

namespace {

// Every prompt of the options screen ends in column 42; its field follows.
constexpr int kPromptWidth = 42;

void IntervalLine() {
  WriteRight("Time Interval Between Calculations: ", kPromptWidth);
  // The interval in whole days, held to what six cells can show.
  const double days = std::isnan(IntervalDays) ? 0.0 : std::nearbyint(IntervalDays);
  const long shown = std::lrint(std::clamp(days, -99999.0, 999999.0));
  RegisterField(6, 'R', IntervalDays, std::to_string(shown) + "|");
  WriteLn(" Days");
}

void SelectLine() {
  WriteRight("Select Individual Planets? (Y/N): ", kPromptWidth);
  RegisterField(1, 'C', SelectBodies, "NY");
}

void DeviceLine() {
  WriteRight("Send to Screen or Printer? (S/P): ", kPromptWidth);
  RegisterField(1, 'C', OutputDevice, std::string{kScreenDevice, kPrinterAnswer});
}

}  // namespace

void StartDateScreen() {
  for (;;) {
    ClrScr();
    int year = 0, month = 0, day = 0, day_of_week = 0;
    GetDate(year, month, day, day_of_week);
    GotoXY(1, 5);
    BeginForm();
    Write("                  Starting Date:             Year: ");
    RegisterField(4, 'I', StartYear, std::to_string(year));
    Write("                                            Month: ");
    RegisterField(2, 'I', StartMonth, std::to_string(month));
    Write("                                              Day: ");
    RegisterField(2, 'I', StartDay, std::to_string(day));
    WriteLn();
    WriteLn();
    Write("                    O.K.? (Y/N, or <ESC> to quit): ");
    RegisterField(1, 'C', ConfirmAnswer, "YN");
    EditForm('Y');
    if (BackedOut()) return;
    StartJD = DateToJulianDay(StartYear, StartMonth, StartDay);
    if (MinJD <= StartJD && StartJD < MaxJD) return;
  }
}

void PickBodies(uint8_t& mask) {
  ClrScr();
  GotoXY(1, 5);
  WriteRight("(Use spacebar to toggle choices)", 56);
  WriteLn();
  WriteLn();
  BeginForm();
  bool ticked[kBodyCount] = {};
  for (int body = 0; body < kBodyCount; ++body) {
    if (!(mask & (1u << body))) continue;
    WriteRight(std::string(BodyTable[body].name), 40);
    Write(": [");
    RegisterField(1, 't', ticked[body], " |");
    WriteLn("]");
  }
  WriteLn();
  WriteRight(" O.K.? (Y/N): ", 42);
  RegisterField(1, 'C', ConfirmAnswer, "YN");
  EditForm('Y');
  // Alt-X leaves at once: the view the bodies were picked for never runs.
  if (AltXPressed) LeaveProgram();
  if (BackedOut()) return;
  uint8_t picked = 0;
  for (int body = 0; body < kBodyCount; ++body)
    if (ticked[body]) picked = static_cast<uint8_t>(picked | (1u << body));
  mask = picked;
}

void OptionsScreen(int16_t view) {
  VerticalExaggeration = 1.0;
  ClrScr();
  GotoXY(1, 5);
  BeginForm();
  if (view == kHeliocentricInnerView || view == kGeocentricInnerView) {
    PlotScale = 1.5;
    IntervalDays = 5.0;
    BodyMask = kInnerBodies;
  } else if (view == kHeliocentricOuterView || view == kGeocentricOuterView) {
    PlotScale = 0.3;
    IntervalDays = 30.0;
    BodyMask = kOuterBodies;
  }
  switch (view) {
    case kZodiacTimeLineView:
    case kSolarTimeLineView:
      SelectLine();
      DeviceLine();
      WriteLn();
      break;
    case kHeliocentricInnerView:
    case kHeliocentricOuterView:
    case kGeocentricInnerView:
    case kGeocentricOuterView:
      IntervalLine();
      WriteLn();
      SelectLine();
      WriteLn();
      DeviceLine();
      WriteLn();
      break;
    case kEclipticMotionView:
      SelectLine();
      WriteLn();
      WriteRight("Vertical exaggeration factor: ", kPromptWidth);
      RegisterField(4, 'R', VerticalExaggeration, "1");
      WriteLn();
      IntervalLine();
      WriteLn();
      break;
    case kSplitScreenView:
      WriteRight("Sun at: Noon, Midnight, Rise, Set: ", kPromptWidth);
      RegisterField(1, 'C', SunAt, "SNMR");
      WriteLn();
      if (OrbitPanelShown) {
        WriteRight("Display Inner or Outer Planets? (I/O): ", kPromptWidth);
        RegisterField(1, 'C', InnerOuter, "IO");
        WriteLn();
      }
      SelectLine();
      WriteLn();
      IntervalLine();
      WriteLn();
      break;
    default:
      return;
  }
  int16_t year = 0, month = 0, day = 0;
  JulianDayToDate(StartJD, year, month, day);
  WriteLn();
  char change_date = 'N';
  WriteRight("Change Start Date? (Y/N): ", kPromptWidth);
  RegisterField(1, 'C', change_date, "NY|");
  Write("  (Currently ");
  WriteRight(year, 4);
  Write(" ");
  Write(std::string(MonthAbbrev[month]));
  Write(" ");
  Write(std::to_string(day));
  Write(")");
  WriteLn();
  WriteLn();
  WriteLn();
  char confirm = 'Y';
  WriteRight(" O.K.? (Y/N): ", kPromptWidth);
  RegisterField(1, 'C', confirm, "YN");
  EditForm('Y');
  if (OutputDevice == kPrinterAnswer) OutputDevice = Setup.PrinterType;
  TrailsOn = false;
  if (change_date == 'Y') StartDateScreen();
}

}  // namespace kos
