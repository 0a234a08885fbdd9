// One time-line chart on the screen of a headless machine: the 600 steps
// with every body, the grid and the labels (and, for the zodiac, the star
// band read from the catalogs of data/), up to the prompt. In the window at
// delay 0 the chart takes this long plus the showing of its frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "astro/calendar.h"
#include "platform/fonts.h"
#include "platform/frontend/headless/headless.h"
#include "platform/machine.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "views/time_line.h"

namespace {

void RunChart(benchmark::State& state, bool solar) {
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(KOSMORA_SOURCE_DIR "/data");
  kos::ResetProgramState();
  kos::Machine machine;
  machine.fonts = kos::LoadConsoleFonts();
  kos::HeadlessOptions options;
  options.start.year = 1992;
  options.start.month = 1;
  options.start.day = 5;
  kos::HeadlessFrontend frontend(options);
  machine.frontend = &frontend;
  kos::AttachMachine(&machine);
  kos::Setup.ColorMode = 'C';
  kos::SetBodyColors();
  kos::StartYear = 1992;
  kos::StartMonth = 1;
  kos::StartDay = 5;
  kos::BodyMask = 119;
  kos::ClipX = 5.0;
  kos::ClipY = 99.0;
  kos::OutputDevice = 'S';
  for (auto _ : state) {
    // "N" at the prompt, held back until the chart is drawn (a new
    // script's first key counts its hold-back from the clock's start).
    frontend.SetScript("{idle:" + std::to_string(frontend.clock_ms() + 600000) + "}N");
    kos::BeginPlot();
    kos::TimeLineWorksheet(solar);
    kos::EndPlot();
  }
  kos::ResetScreenState();
  kos::AttachMachine(nullptr);
  std::filesystem::current_path(old_cwd);
}

void BM_ZodiacTimeLine(benchmark::State& state) {
  RunChart(state, false);
}
void BM_SolarTimeLine(benchmark::State& state) {
  RunChart(state, true);
}

BENCHMARK(BM_ZodiacTimeLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolarTimeLine)->Unit(benchmark::kMillisecond);

}  // namespace
