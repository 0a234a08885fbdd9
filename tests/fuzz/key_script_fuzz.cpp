// The headless key-script parser: any text as a key script. It parses or
// throws std::invalid_argument; a parsed script is then typed into a
// machine whose reads take every key, as far as a bounded number of reads.
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/crt.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  try {
    kos::ParseKeyScript(script);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  kos::fuzz::FuzzMachine machine(script);
  try {
    for (int i = 0; i < 4096; ++i) {
      if (kos::KeyPressed()) kos::ReadKey();
      kos::ReadKey();
    }
  } catch (const kos::HaltExit&) {
  }
  return 0;
}
