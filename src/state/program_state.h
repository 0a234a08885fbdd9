// One reset of all program state. Every subsystem that keeps state in
// variables at namespace scope has a reset that gives them their start
// values, and registers it here with one line beside the state, at namespace
// scope in its own .cpp:
//
//   const StateReset kOrbitsReset{ResetOrbits};
//
// (a const object at namespace scope is private to its file, so every file
// may use the same kind of name). ResetProgramState runs every registered
// reset: the program's start calls it, and so does every test's fresh
// start, so that state added with a new view cannot be carried from one run
// into the next.
//
// The astronomy engine depends on nothing, not even on this: the run
// settings register its resets (settings/run_settings.cpp).
//
// The resets run in no particular order: each sets its own state only and
// needs no machine attached.
#pragma once

namespace kos {

using ResetFunction = void (*)();

// Registers reset with ResetProgramState when the program starts.
class StateReset {
 public:
  explicit StateReset(ResetFunction reset);
};

// Gives every registered piece of state its start value.
void ResetProgramState();

}  // namespace kos
