#include "platform/run_on_machine.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace kos {

int RunOnMachine(Machine& m, const std::function<void()>& program) {
  AttachMachine(&m);
  int status = 0;
  std::optional<RunErrorExit> failure;
  try {
    program();
  } catch (const HaltExit& halt) {
    status = halt.code;
  } catch (const RunErrorExit& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure = RunErrorExit{kErrHeapExhausted, "allocating memory"};
  }
  if (failure) {
    std::string message = failure->Message();
    std::fprintf(stderr, "%s\n", message.c_str());
    try {
      // Back to the text screen, cleared as a mode switch clears it.
      if (m.mode != DisplayMode::kText) RestoreCrtMode();
      WriteLn();
      WriteLn(message);
      m.frontend->ShowFatalReport(m);
    } catch (const HaltExit&) {
      // the window was closed while the report was shown
    }
    status = 1;
  }

  m.sound_hz = 0;
  AttachMachine(nullptr);
  return status;
}

}  // namespace kos
