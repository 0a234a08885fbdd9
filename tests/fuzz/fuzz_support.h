// What the fuzz targets share: a scratch folder the run works in (the
// program reads its files from the current folder) and a headless machine
// driven by a key script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/frontend/headless/headless.h"
#include "platform/machine.h"

namespace kos::fuzz {

// Makes a private scratch folder the current folder (once per process).
void EnterScratchFolder();

// Writes data as the file name of the scratch folder.
void PutFile(const char* name, const uint8_t* data, size_t size);

// A fresh machine in text mode, keys from the script, attached while it
// lives; the program's state is reset first.
class FuzzMachine {
 public:
  explicit FuzzMachine(const std::string& keys);
  ~FuzzMachine();
  Machine& machine() { return *machine_; }

 private:
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<HeadlessFrontend> frontend_;
};

}  // namespace kos::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
