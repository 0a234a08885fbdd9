// The help file: any text as help.txt, read through the viewer. The first
// byte picks the topic (its low five bits, from the top of the list) and
// the screen or the printer (its high bit); the rest is the file. The
// keys page on through the topic, then list the entire file, then leave.
#include <cstdio>
#include <string>

#include "console/help_viewer.h"
#include "fuzz/fuzz_support.h"
#include "platform/printer.h"
#include "platform/runtime.h"

namespace {

std::string Repeat(const char* key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kos::fuzz::EnterScratchFolder();
  if (size < 1) return 0;
  kos::fuzz::PutFile("help.txt", data + 1, size - 1);
  std::remove("printer.out");
  const int topic = data[0] % 32;
  const char* device = (data[0] & 0x80) != 0 ? "P" : "S";
  const std::string keys = Repeat("{Down}", topic) + "{Enter}" + device + Repeat(" ", 40) +
                           "{Esc}{Home}{Enter}S" + Repeat(" ", 40) + "{Esc}{Esc}";
  kos::fuzz::FuzzMachine machine(keys);
  kos::SetPrinterDestination("printer.out");
  try {
    kos::HelpViewer();
  } catch (const kos::RunErrorExit&) {
  } catch (const kos::HaltExit&) {
  }
  return 0;
}
