// Every start of a view from the menus, seen from outside the program: the
// test binary puts its own launcher in front of the shell's StartView
// (shell/view_launch.h), so that each start passes through here on its way
// to the view and is noted.
#pragma once

#include <cstdint>

namespace kos::testing {

// What was started last, noted as the view is called.
struct LaunchRecord {
  int16_t runs = 0;        // views started since the reset
  int16_t view = 0;        // ViewNumber of the latest run
  char device = 0;         // OutputDevice of the latest run
  uint8_t body_mask = 0;   // BodyMask the latest view started with
  int16_t left_code = -1;  // the split-screen pair of the latest run; -1 none
  int16_t right_code = -1;
};

// Cleared by ResetProgramState.
extern LaunchRecord LastLaunch;
// Whether a noted start goes on into the view (true after ResetProgramState).
// A test of the menus alone turns it off, so that what it sees does not
// hang on what the views do.
extern bool RunLaunchedViews;

}  // namespace kos::testing
