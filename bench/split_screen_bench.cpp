// One frame of the split-screen animation, its own work without the pace:
// the positions of every body, both panels' decorations, markers and
// (with trails) trace dots, and the date area, drawn on a machine without
// a display. The dome beside the zodiac with all bodies is the heaviest
// pair (fourteen markers, the zodiac indicator's arcs, twelve dome ticks);
// the heliocentric beside the geocentric view with trails is the other
// kind of frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/fonts.h"
#include "platform/machine.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "views/split_screen.h"
#include "views/split_state.h"

namespace {

void RunFrames(benchmark::State& state, int16_t left, int16_t right, bool trails) {
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  // The zodiac's background reads the star catalogs from the current folder.
  std::filesystem::current_path(std::filesystem::path(KOSMORA_SOURCE_DIR) / "data");
  kos::Machine machine;
  machine.fonts = kos::LoadConsoleFonts();
  kos::AttachMachine(&machine);
  kos::ResetProgramState();
  kos::Setup.ColorMode = 'C';
  kos::StartYear = 1992;
  kos::StartMonth = 1;
  kos::StartDay = 5;
  kos::MaxJD = 13689323.5;
  kos::IntervalDays = 1.0;
  kos::BodyMask = 0x7F;
  kos::SunAt = 'N';
  kos::TrailsOn = trails;
  kos::ClipX = kos::ClipY = 9999.0;
  kos::OutputDevice = 'S';
  kos::BeginPlot();
  kos::BeginSplitScreen(left, right);
  for (auto _ : state) {
    kos::DrawSplitScreenFrame();
    kos::CurrentJD += kos::IntervalDays;
    kos::PreviousSunLongitude = kos::SunLongitude;
  }
  benchmark::DoNotOptimize(machine.frame);
  kos::EndSplitScreen();
  kos::ResetScreenState();
  kos::AttachMachine(nullptr);
  std::filesystem::current_path(old_cwd);
}

void BM_SplitFrameDomeBesideZodiac(benchmark::State& state) {
  RunFrames(state, kos::kDomePanel, kos::kZodiacPanel, false);
}
void BM_SplitFrameHelioBesideGeoWithTrails(benchmark::State& state) {
  RunFrames(state, kos::kHelioInnerPanel, kos::kGeoInnerPanel, true);
}

BENCHMARK(BM_SplitFrameDomeBesideZodiac);
BENCHMARK(BM_SplitFrameHelioBesideGeoWithTrails);

}  // namespace
