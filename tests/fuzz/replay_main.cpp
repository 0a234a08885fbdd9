// Runs a fuzz target once over every file of the folders (or files) named
// on the command line, without the fuzzer: the corpus replay of the tests.
// A fault ends the run as it would in the fuzzer (the sanitizers, an
// abort); otherwise it prints how many inputs it ran.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv) {
  long inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path place = std::filesystem::absolute(argv[i]);
    if (std::filesystem::is_directory(place)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(place))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        RunFile(file);
        ++inputs;
      }
    } else if (std::filesystem::is_regular_file(place)) {
      RunFile(place);
      ++inputs;
    } else {
      std::fprintf(stderr, "replay: no input at %s\n", argv[i]);
      return 1;
    }
  }
  std::printf("replay: %ld inputs ran\n", inputs);
  return 0;
}
