// Runs the program on a machine: the front-ends' way in, where the
// run-time library's ways out (platform/runtime.h) end.
#pragma once

#include <functional>

namespace kos {

struct Machine;

// Runs program on the machine (attached for the call) and turns its way out
// into an exit status: the returned value, Halt's code, or 1 after a run-time
// error, whose report goes to standard error and onto the screen. Running out
// of memory anywhere is run-time error 203.
int RunOnMachine(Machine& m, const std::function<void()>& program);

}  // namespace kos
