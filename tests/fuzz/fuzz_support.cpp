#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/fonts.h"
#include "state/program_state.h"

namespace kos::fuzz {

namespace {

std::string scratch;

void RemoveScratch() {
  if (!scratch.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
}

}  // namespace

void EnterScratchFolder() {
  if (!scratch.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "kosmora-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  scratch = pattern;
  std::filesystem::current_path(scratch);
  std::atexit(RemoveScratch);
}

void PutFile(const char* name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(name);
    std::abort();
  }
}

FuzzMachine::FuzzMachine(const std::string& keys) : machine_(std::make_unique<Machine>()) {
  static const auto fonts = LoadConsoleFonts();
  ResetProgramState();
  HeadlessOptions options;
  options.keys = keys;
  options.start.year = 1993;
  options.start.month = 11;
  options.start.day = 30;
  options.start.hour = 12;
  frontend_ = std::make_unique<HeadlessFrontend>(options);
  machine_->fonts = fonts;
  machine_->frontend = frontend_.get();
  AttachMachine(machine_.get());
}

FuzzMachine::~FuzzMachine() {
  AttachMachine(nullptr);
}

}  // namespace kos::fuzz
