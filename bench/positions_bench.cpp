// A year of daily positions tables, as `kosmora --positions FROM TO`
// prints them: the table written in the process, and (natively) the whole
// program run once for it, start-up and exit included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include "planet_finder.h"

namespace {

const std::vector<std::string> kYear = {"2000-01-01", "2001-01-01"};

void BM_PositionsYearTable(benchmark::State& state) {
  std::FILE* out = std::fopen("/dev/null", "w");
  if (!out) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  for (auto _ : state) {
    if (kos::PrintPositions(kYear, out) != 0) {
      state.SkipWithError("the table was not written");
      break;
    }
  }
  std::fclose(out);
}
BENCHMARK(BM_PositionsYearTable)->Unit(benchmark::kMillisecond);

#ifndef __EMSCRIPTEN__
// The program itself, its table thrown away, as a user's script runs it.
void BM_PositionsYearProcess(benchmark::State& state) {
  const std::string program = KOSMORA_BINARY_DIR "/kosmora";
  std::vector<std::string> words = {program, "--positions", kYear[0], kYear[1]};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not print the table");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_PositionsYearProcess)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
