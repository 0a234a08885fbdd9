// One frame of "Motion Along the Ecliptic", headless: the positions of the
// Sun, Mercury, Venus, Mars, Jupiter and Saturn, their markers moved in
// both bands (with trail segments in the star band, or without), and the
// date area put back and written again. The key poll and the pacing are
// not part of a frame's own work. The page is set up once, in a folder
// with empty star and line files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "ecliptic_scene.h"
#include "platform/machine.h"
#include "state/program_state.h"
#include "views/ecliptic_motion.h"

namespace {

namespace fs = std::filesystem;

void BM_EclipticFrame(benchmark::State& state) {
  const fs::path dir = kos::bench::TemporaryFolder();
  if (dir.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir);
  std::ofstream("kostars.txt").close();
  std::ofstream("kolines.txt").close();

  kos::Machine m;
  kos::bench::StartEclipticScene(m, 1992, 1, 5);
  kos::TrailsOn = state.range(0) != 0;

  for (auto _ : state) {
    kos::DrawEclipticFrame();
    kos::EclipticMotion.jd += kos::IntervalDays;
    benchmark::DoNotOptimize(m.frame.data());
  }

  kos::ResetProgramState();
  kos::AttachMachine(nullptr);
  fs::current_path(old_cwd);
  fs::remove_all(dir);
}

BENCHMARK(BM_EclipticFrame)->ArgName("trails")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
