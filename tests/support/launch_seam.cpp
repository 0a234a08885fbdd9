#include "support/launch_seam.h"

#include "plot/plot.h"
#include "settings/run_settings.h"
#include "shell/view_launch.h"
#include "state/program_state.h"

namespace kos::testing {

LaunchRecord LastLaunch;
bool RunLaunchedViews = true;

namespace {

void ResetLaunches() {
  LastLaunch = LaunchRecord{};
  RunLaunchedViews = true;
}
const StateReset kLaunchesReset{ResetLaunches};

// Notes the start, then goes on into the view unless a test said not to.
void NoteLaunch(View view, SplitPanels panels) {
  ++LastLaunch.runs;
  LastLaunch.view = ViewNumber;
  LastLaunch.device = OutputDevice;
  LastLaunch.body_mask = BodyMask;
  LastLaunch.left_code = panels.left_code;
  LastLaunch.right_code = panels.right_code;
  if (RunLaunchedViews) StartView(view, panels);
}

// In force from the test binary's start, for every test.
const bool kLauncherInPlace = (ReplaceViewLauncher(NoteLaunch), true);

}  // namespace

}  // namespace kos::testing
