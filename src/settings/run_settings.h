// The run settings: the global parameters every view reads -- the start
// date, the time step, the set of bodies and the view options. Data only:
// the screens that ask for them are the shell's. (The output device and
// the plot scale belong to the plotting layer.)
#pragma once

#include <cstdint>

namespace kos {

extern int16_t StartYear;
extern int16_t StartMonth;  // 1..12
extern int16_t StartDay;
extern double StartJD;       // Julian Day of the start date
extern double MinJD;         // lowest allowed start: 0.0
extern double MaxJD;         // the start must be below it: 13689323.5
extern double IntervalDays;  // time step between calculations, days
extern uint8_t BodyMask;     // bit i set = BodyIndex i is shown
extern char InnerOuter;      // "I", "O", or "N" not asked
extern char SelectBodies;    // "Y" pick bodies, "N" no
extern char SunAt;           // "N" noon, "M" midnight, "R" rise, "S" set; 0 until asked
extern char SendToPrinter;   // answer of "Send to Printer? (Y/N)"
extern bool OrbitPanelShown;
extern bool TrailsOn;
extern double VerticalExaggeration;
extern int16_t ViewNumber;
extern int16_t MenuChoice;  // main-menu index minus 2
extern char ConfirmAnswer;  // scratch of the "O.K.? (Y/N)" fields

// Resets every run setting to its start value (tests).
void ResetRunSettings();

}  // namespace kos
