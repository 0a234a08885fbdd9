// kosmora: the window by default (--printer DEST for its printer port);
// --headless for tests and batch use;
// --positions DATE for a table of positions.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/frontend/headless/headless.h"
#include "platform/frontend/window.h"
#include "platform/printer_sink.h"
#include "shell/positions.h"
#include "shell/program.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kosmora [--printer DEST]\n"
               "       kosmora --headless --keys SCRIPT | --keys-file FILE\n"
               "               [--date YYYY-MM-DD] [--time HH:MM:SS] [--snap-dir DIR]"
               " [--printer DEST]\n"
               "       kosmora --positions YYYY-MM-DD | JULIAN.DAY\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return kos::RunWindow(kos::StartProgram);
  if (args[0] == "--printer") {
    if (args.size() != 2 || !kos::PrinterDestinationProblem(args[1]).empty()) return Usage();
    return kos::RunWindow(kos::StartProgram, args[1]);
  }
  if (args[0] == "--headless") return kos::RunHeadless(args, kos::StartProgram);
  if (args[0] == "--positions") {
    if (args.size() != 2) return Usage();
    return kos::PrintPositions(args[1]);
  }
  return Usage();
}
