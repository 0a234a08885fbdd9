// The setup file: any bytes as kosetup4.1, loaded at start; the record
// must decode and encode back to the same bytes, and a pass through the
// setup screen confirmed with its default answers must write exactly 77
// bytes with the reserved bytes and the body set unchanged.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/runtime.h"
#include "settings/setup.h"
#include "shell/setup_screen.h"

namespace {

// Runs step; true when it returned, false when the program ended (a
// run-time error, the end of the keys or the exit).
template <typename Step>
bool Runs(Step step) {
  try {
    step();
    return true;
  } catch (const kos::RunErrorExit&) {
  } catch (const kos::HaltExit&) {
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kos::fuzz::EnterScratchFolder();
  kos::fuzz::PutFile("kosetup4.1", data, size);
  kos::fuzz::FuzzMachine machine("{Enter}{Enter}{Enter}{Enter}Y");
  kos::SetupFileName = "kosetup4.1";
  const bool loaded = Runs([] { kos::LoadOrCreateSetup(); });
  if (loaded != (size >= kos::kSetupRecordSize)) std::abort();
  if (!loaded) return 0;
  kos::SetupBytes bytes;
  std::memcpy(bytes.data(), data, bytes.size());
  if (kos::EncodeSetup(kos::Setup) != bytes) std::abort();
  if (kos::EncodeSetup(kos::DecodeSetup(bytes)) != bytes) std::abort();
  Runs([] { kos::ModifySetupScreen(); });
  // Saved (77 bytes) or, when the keys did not confirm, left as it was.
  std::error_code error;
  const auto now = std::filesystem::file_size("kosetup4.1", error);
  if (error || (now != kos::kSetupRecordSize && now != size)) std::abort();
  kos::LoadSetup();
  const kos::SetupBytes saved = kos::EncodeSetup(kos::Setup);
  if (std::memcmp(saved.data(), bytes.data(), 71) != 0) std::abort();
  return 0;
}
