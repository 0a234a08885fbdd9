// One frame of the split-screen animation, its own work without the pace:
// the positions of every body, both panels' decorations, markers and
// (with trails) trace dots, and the date area, drawn on a machine without
// a display. The dome beside the zodiac with all bodies is the heaviest
// pair (fourteen markers, the zodiac indicator's arcs, twelve dome ticks);
// the heliocentric beside the geocentric view with trails is the other
// kind of frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "split_scene.h"

namespace {

void RunFrames(benchmark::State& state, int16_t left, int16_t right, bool trails) {
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  // The zodiac's background reads the star catalogs from the current folder.
  std::filesystem::current_path(std::filesystem::path(KOSMORA_SOURCE_DIR) / "data");
  kos::Machine machine;
  kos::bench::StartSplitScene(machine, left, right, 1992, 1, 5, 'N', trails);
  for (auto _ : state) kos::bench::NextSplitFrame();
  benchmark::DoNotOptimize(machine.frame);
  kos::bench::EndSplitScene();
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
