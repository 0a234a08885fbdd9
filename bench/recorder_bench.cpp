// The recorder's own cost for each picture a 60 Hz display shows of an
// animation at delay 0 (the drawing of the frame is not counted), and the
// size of the GIF of ten seconds of it: "Motion Along the Ecliptic" with
// trails, and the split screen's heliocentric view beside the zodiac.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "ecliptic_scene.h"
#include "platform/fonts.h"
#include "platform/gif_recorder.h"
#include "platform/machine.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "split_scene.h"
#include "state/program_state.h"
#include "views/ecliptic_motion.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRefreshMs = 1000.0 / 60.0;
constexpr int kTenSecondsOfFrames = 600;

uintmax_t RecordedBytes(const fs::path& folder) {
  uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

// Records the frames that draw_frame draws, one a refresh: the recorder's
// time per frame is the benchmark's; gif_bytes_10s is the size of ten
// seconds of it.
void RecordFrames(benchmark::State& state, kos::Machine& m,
                  const std::function<void()>& draw_frame) {
  const fs::path folder = kos::bench::TemporaryFolder();
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  uintmax_t ten_seconds = 0;
  {
    const fs::path sized = folder / "ten-seconds";
    fs::create_directory(sized);
    kos::GifRecorder recorder(sized.string());
    for (int i = 0; i < kTenSecondsOfFrames; ++i) {
      draw_frame();
      recorder.Show(m, {true, true}, static_cast<int64_t>(i * kRefreshMs));
    }
    recorder.Stop(static_cast<int64_t>(kTenSecondsOfFrames * kRefreshMs));
    ten_seconds = RecordedBytes(sized);
  }
  {
    const fs::path timed = folder / "timed";
    fs::create_directory(timed);
    kos::GifRecorder recorder(timed.string());
    int64_t frame = 0;
    for (auto _ : state) {
      state.PauseTiming();
      draw_frame();
      state.ResumeTiming();
      recorder.Show(m, {true, true},
                    static_cast<int64_t>(static_cast<double>(frame++) * kRefreshMs));
    }
    recorder.Stop(static_cast<int64_t>(static_cast<double>(frame) * kRefreshMs));
  }
  state.counters["gif_bytes_10s"] = static_cast<double>(ten_seconds);
  fs::remove_all(folder);
}

void BM_RecordEclipticMotion(benchmark::State& state) {
  const fs::path old_cwd = fs::current_path();
  fs::current_path(fs::path(KOSMORA_SOURCE_DIR) / "data");
  kos::Machine m;
  kos::bench::StartEclipticScene(m, 2020, 1, 1);
  kos::TrailsOn = true;
  RecordFrames(state, m, [] {
    kos::DrawEclipticFrame();
    kos::EclipticMotion.jd += kos::IntervalDays;
  });
  kos::ResetProgramState();
  kos::AttachMachine(nullptr);
  fs::current_path(old_cwd);
}

void BM_RecordSplitScreen(benchmark::State& state) {
  const fs::path old_cwd = fs::current_path();
  fs::current_path(fs::path(KOSMORA_SOURCE_DIR) / "data");
  kos::Machine m;
  kos::bench::StartSplitScene(m, kos::kHelioInnerPanel, kos::kZodiacPanel, 2020, 8, 1, 'S', true);
  RecordFrames(state, m, kos::bench::NextSplitFrame);
  kos::bench::EndSplitScene();
  fs::current_path(old_cwd);
}

BENCHMARK(BM_RecordEclipticMotion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordSplitScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
