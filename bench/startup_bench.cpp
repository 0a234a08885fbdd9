// The program's own start-up work in a batch run, without the loader's: a
// headless title-and-exit (the machine, the key script, the title screen,
// the exit prompt), and the reading of the two console fonts, which a run
// pays once, at the first glyph it draws (a snapshot, text in graphics).
// The whole process is timed from outside (hyperfine, /usr/bin/time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/frontend/headless/headless.h"
#include "settings/setup.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;

void BM_HeadlessTitleAndExit(benchmark::State& state) {
  // A folder of its own with the data files, as the program is installed,
  // and a colour setup, so that the program goes straight to the title.
  const fs::path old_cwd = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("kosmora-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const char* name : {"help.txt", "kolines.txt", "kostars.txt"})
    fs::copy_file(fs::path(KOSMORA_SOURCE_DIR "/data") / name, folder / name,
                  fs::copy_options::overwrite_existing);
  kos::SetupRecord setup;
  setup.ColorMode = 'C';
  const kos::SetupBytes bytes = kos::EncodeSetup(setup);
  std::ofstream(folder / "kosetup4.1", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  fs::current_path(folder);
  const std::vector<std::string> args = {"--headless", "--keys", "x{Esc}Y", "--date", "1992-01-05"};
  for (auto _ : state) {
    if (kos::RunHeadless(args, kos::StartProgram) != 0) {
      state.SkipWithError("the title-and-exit did not end with status 0");
      break;
    }
  }
  fs::current_path(old_cwd);
  fs::remove_all(folder);
}

void BM_ReadConsoleFonts(benchmark::State& state) {
  const std::string dir = std::string(kos::kConsoleFontDir) + "/";
  for (auto _ : state) {
    kos::Font text = kos::LoadPsfFont(dir + kos::kTextFontFile);
    kos::Font graph = kos::LoadPsfFont(dir + kos::kGraphFontFile);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(graph);
  }
}

BENCHMARK(BM_HeadlessTitleAndExit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadConsoleFonts)->Unit(benchmark::kMicrosecond);

}  // namespace
