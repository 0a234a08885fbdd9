// The run settings: the global parameters every view reads -- the start
// date, the time step, the set of bodies and the view options. Data only:
// the screens that ask for them are the shell's. (The output device and
// the plot scale belong to the plotting layer.)
#pragma once

#include <cstdint>

namespace kos {

// The values of ViewNumber: the worksheets in the order of the worksheets
// menu, then the two animations (7 is no view).
enum View : int16_t {
  kZodiacTimeLineView = 1,
  kSolarTimeLineView = 2,
  kHeliocentricInnerView = 3,
  kHeliocentricOuterView = 4,
  kGeocentricInnerView = 5,
  kGeocentricOuterView = 6,
  kEclipticMotionView = 8,
  kSplitScreenView = 9,
};

// Body masks, bit i for BodyIndex i (0 the Sun .. 6 Saturn).
constexpr uint8_t kSunBit = 1u << 0;
constexpr uint8_t kEarthBit = 1u << 3;
constexpr uint8_t kAllBodies = 0x7F;
constexpr uint8_t kInnerBodies = 31;      // Sun, Mercury, Venus, Earth, Mars
constexpr uint8_t kOuterBodies = 121;     // Sun, Earth, Mars, Jupiter, Saturn
constexpr uint8_t kTimeLineBodies = 118;  // Mercury, Venus, Mars, Jupiter, Saturn
constexpr uint8_t kDefaultBodies = 119;   // all but the Earth: the setup's first default

// The device letters of OutputDevice and of the setup's PrinterType, and
// the options screen's answer for the printer, which becomes PrinterType.
constexpr char kScreenDevice = 'S';
constexpr char kLaserPrinter = 'L';
constexpr char kNinePinPrinter = 'N';
constexpr char kTwentyFourPinPrinter = 'T';
constexpr char kPrinterAnswer = 'P';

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
extern int16_t ViewNumber;  // a View; 0 before the first
extern int16_t MenuChoice;  // main-menu index minus 2
extern char ConfirmAnswer;  // scratch of the "O.K.? (Y/N)" fields

// Resets every run setting to its start value (tests).
void ResetRunSettings();

}  // namespace kos
