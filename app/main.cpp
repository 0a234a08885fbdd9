// kosmora: the window by default (--printer DEST for its printer port, else
// every page as PDF and PNG in the documents folder's KOSMORA);
// --headless for tests and batch use;
// --positions DATE | FROM TO [STEP] for a table of positions; --events for a table of
// events; --help, --version.
// A leading --here keeps the installed program in the current folder.
#include <cstdio>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>
#endif

#include "planet_finder.h"
#include "platform/frontend/headless/headless.h"
#include "platform/frontend/usage.h"
#include "platform/frontend/window.h"
#include "platform/printer_destination.h"
#include "platform/program_folder.h"
#include "shell/program.h"

namespace {

int Usage() {
  std::fputs(kos::kUsage, stderr);
  return 64;
}

// --help and --version, asked for: on standard output, status 0 (74 when
// that cannot be written).
int Print(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 74;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // Under node the WebAssembly run time's own umask starts at 0777, which
  // would give every new file (the setup file) mode 0000: take the
  // process's, so that new files get the modes they get natively.
  umask(static_cast<mode_t>(EM_ASM_INT({ return process.umask(); })));
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  bool here = !args.empty() && args[0] == "--here";
  if (here) args.erase(args.begin());
  // The window and the headless program run in the program's folder.
  if (args.empty() || args[0] == "--printer" || args[0] == "--headless") {
    std::string error = kos::EnterProgramFolder(here, args);
    if (!error.empty()) {
      std::fprintf(stderr, "kosmora: %s\n", error.c_str());
      return 1;
    }
  }
  if (args.size() == 1 && args[0] == "--help") return Print(kos::kUsage);
  if (args.size() == 1 && args[0] == "--version")
    return Print(std::string("kosmora ") + KOSMORA_VERSION + "\n");
  if (args.empty()) return kos::RunWindow(kos::WindowPrinterDestination());
  if (args[0] == "--printer") {
    if (args.size() != 2 || !kos::PrinterDestinationProblem(args[1]).empty()) return Usage();
    return kos::RunWindow(args[1]);
  }
  if (args[0] == "--headless") return kos::RunHeadless(args, kos::StartProgram);
  if (args[0] == "--positions") {
    if (args.size() < 2 || args.size() > 4) return Usage();
    return kos::PrintPositions({args.begin() + 1, args.end()});
  }
  if (args[0] == "--events") return kos::PrintEvents({args.begin() + 1, args.end()});
  return Usage();
}
