#include "state/program_state.h"

#include <vector>

namespace kos {

namespace {

// Built at its first use, so that registrations made while the program's
// variables are initialised find it ready whatever their order.
std::vector<ResetFunction>& Resets() {
  static std::vector<ResetFunction> resets;
  return resets;
}

}  // namespace

StateReset::StateReset(ResetFunction reset) {
  Resets().push_back(reset);
}

void ResetProgramState() {
  for (ResetFunction reset : Resets()) reset();
}

}  // namespace kos
