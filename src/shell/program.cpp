#include "shell/program.h"

#include "console/console.h"
#include "shell/main_menu.h"
#include "state/program_state.h"

namespace kos {

void StartProgram() {
  // Every subsystem's state takes its start value, the body labels' among
  // them.
  ResetProgramState();
  InitConsole();
  PagingKeys = "HIPQ";
  // The printer stream "LPT1" opens at its first byte (platform printer port).
  RunProgram();
}

}  // namespace kos
