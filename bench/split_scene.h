// What the benchmarks of the split-screen animation share: the animation
// started on a machine without a display, a frame drawn and the clock
// stepped on, and the end of it.
#pragma once

#include <cstdint>

#include "platform/fonts.h"
#include "platform/machine.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "views/split_screen.h"
#include "views/split_state.h"

namespace kos::bench {

// Starts the split screen on m with the panels left and right from 0 h of
// year-month-day, in colour, one day a step, every body shown, the Sun at
// sun_at, trails as given: the program's state is reset first, m attached
// and given the console fonts. The star catalogs are read from the
// current folder.
inline void StartSplitScene(kos::Machine& m, int16_t left, int16_t right, int16_t year,
                            int16_t month, int16_t day, char sun_at, bool trails) {
  m.fonts = kos::LoadConsoleFonts();
  kos::AttachMachine(&m);
  kos::ResetProgramState();
  kos::Setup.ColorMode = 'C';
  kos::StartYear = year;
  kos::StartMonth = month;
  kos::StartDay = day;
  kos::MaxJD = 13689323.5;
  kos::IntervalDays = 1.0;
  kos::BodyMask = 0x7F;
  kos::SunAt = sun_at;
  kos::TrailsOn = trails;
  kos::ClipX = kos::ClipY = 9999.0;
  kos::OutputDevice = 'S';
  kos::BeginPlot();
  kos::BeginSplitScreen(left, right);
}

// One frame of the animation, then the clock one step on.
inline void NextSplitFrame() {
  kos::DrawSplitScreenFrame();
  kos::CurrentJD += kos::IntervalDays;
  kos::PreviousSunLongitude = kos::SunLongitude;
}

// Ends the split screen and detaches the machine.
inline void EndSplitScene() {
  kos::EndSplitScreen();
  kos::ResetScreenState();
  kos::AttachMachine(nullptr);
}

}  // namespace kos::bench
