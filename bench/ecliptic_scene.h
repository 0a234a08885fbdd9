// What the benchmarks of "Motion Along the Ecliptic" share: a temporary
// folder to work in, and the animation started as its options leave it
// by default.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/machine.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "views/ecliptic_motion.h"

namespace kos::bench {

// A new empty folder under the system's temporary one; empty when none
// can be made.
inline std::filesystem::path TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kosmora-bench-XXXXXX").string();
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back('\0');
  if (!mkdtemp(dir.data())) return {};
  return dir.data();
}

// Starts "Motion Along the Ecliptic" on m from 0 h of year-month-day, in
// colour, one day a step, the Sun, Mercury, Venus, Mars, Jupiter and
// Saturn shown, without trails: the program's state is reset first, m
// attached and given the console fonts. The star catalogs are read from
// the current folder.
inline void StartEclipticScene(kos::Machine& m, int16_t year, int16_t month, int16_t day) {
  kos::ResetProgramState();
  m.fonts = kos::LoadConsoleFonts();
  kos::AttachMachine(&m);
  kos::Setup.ColorMode = 'C';
  kos::SetBodyColors();
  kos::StartYear = year;
  kos::StartMonth = month;
  kos::StartDay = day;
  kos::MinJD = kos::kMinJD;
  kos::MaxJD = kos::kMaxJD;
  kos::IntervalDays = 1.0;
  kos::BodyMask = 119;
  kos::VerticalExaggeration = 1.0;
  kos::OutputDevice = 'S';
  kos::ClipX = 5.0;
  kos::ClipY = 1.0;
  kos::BeginPlot();
  kos::StartEclipticMotion();
}

}  // namespace kos::bench
