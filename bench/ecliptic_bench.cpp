// One frame of "Motion Along the Ecliptic", headless: the positions of the
// Sun, Mercury, Venus, Mars, Jupiter and Saturn, their markers moved in
// both bands (with trail segments in the star band, or without), and the
// date area put back and written again. The key poll and the pacing are
// not part of a frame's own work. The page is set up once, in a folder
// with empty star and line files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace {

namespace fs = std::filesystem;

void BM_EclipticFrame(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "kosmora-bench-XXXXXX").string();
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back('\0');
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir.data());
  std::ofstream("kostars.txt").close();
  std::ofstream("kolines.txt").close();

  kos::ResetProgramState();
  kos::Machine m;
  m.fonts = kos::LoadConsoleFonts();
  kos::AttachMachine(&m);
  kos::Setup.ColorMode = 'C';
  kos::SetBodyColors();
  kos::StartYear = 1992;
  kos::StartMonth = 1;
  kos::StartDay = 5;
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
  kos::TrailsOn = state.range(0) != 0;

  for (auto _ : state) {
    kos::DrawEclipticFrame();
    kos::EclipticMotion.jd += kos::IntervalDays;
    benchmark::DoNotOptimize(m.frame.data());
  }

  kos::ResetProgramState();
  kos::AttachMachine(nullptr);
  fs::current_path(old_cwd);
  fs::remove_all(dir.data());
}

BENCHMARK(BM_EclipticFrame)->ArgName("trails")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
