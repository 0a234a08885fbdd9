#include "support/launch_seam.h"

#include "plot/plot.h"
#include "settings/run_settings.h"
#include "state/program_state.h"

// The linker sends each call of a wrapped entry point to its wrapper below
// and gives the entry point itself the "__real_" name.
#define KOS_SYMBOL(prefix, mangled) __asm__(prefix #mangled)

namespace kos::testing {

LaunchRecord LastLaunch;
bool RunLaunchedViews = true;

namespace {

void ResetLaunches() {
  LastLaunch = LaunchRecord{};
  RunLaunchedViews = true;
}
const StateReset kLaunchesReset{ResetLaunches};

void NoteLaunch(int16_t left_code = -1, int16_t right_code = -1) {
  ++LastLaunch.runs;
  LastLaunch.view = ViewNumber;
  LastLaunch.device = OutputDevice;
  LastLaunch.body_mask = BodyMask;
  LastLaunch.left_code = left_code;
  LastLaunch.right_code = right_code;
}

}  // namespace

void RealTimeLineWorksheet(bool solar) KOS_SYMBOL("__real_", _ZN3kos17TimeLineWorksheetEb);
void RealHeliocentricOrbitWorksheet(uint8_t mask)
    KOS_SYMBOL("__real_", _ZN3kos26HeliocentricOrbitWorksheetEh);
void RealGeocentricOrbitWorksheet() KOS_SYMBOL("__real_", _ZN3kos24GeocentricOrbitWorksheetEv);
void RealRunEclipticMotion() KOS_SYMBOL("__real_", _ZN3kos17RunEclipticMotionEv);
void RealRunSplitScreen(int16_t left, int16_t right)
    KOS_SYMBOL("__real_", _ZN3kos14RunSplitScreenEss);

void WrapTimeLineWorksheet(bool solar) KOS_SYMBOL("__wrap_", _ZN3kos17TimeLineWorksheetEb);
void WrapHeliocentricOrbitWorksheet(uint8_t mask)
    KOS_SYMBOL("__wrap_", _ZN3kos26HeliocentricOrbitWorksheetEh);
void WrapGeocentricOrbitWorksheet() KOS_SYMBOL("__wrap_", _ZN3kos24GeocentricOrbitWorksheetEv);
void WrapRunEclipticMotion() KOS_SYMBOL("__wrap_", _ZN3kos17RunEclipticMotionEv);
void WrapRunSplitScreen(int16_t left, int16_t right)
    KOS_SYMBOL("__wrap_", _ZN3kos14RunSplitScreenEss);

void WrapTimeLineWorksheet(bool solar) {
  NoteLaunch();
  if (RunLaunchedViews) RealTimeLineWorksheet(solar);
}

void WrapHeliocentricOrbitWorksheet(uint8_t mask) {
  NoteLaunch();
  if (RunLaunchedViews) RealHeliocentricOrbitWorksheet(mask);
}

void WrapGeocentricOrbitWorksheet() {
  NoteLaunch();
  if (RunLaunchedViews) RealGeocentricOrbitWorksheet();
}

void WrapRunEclipticMotion() {
  NoteLaunch();
  if (RunLaunchedViews) RealRunEclipticMotion();
}

void WrapRunSplitScreen(int16_t left, int16_t right) {
  NoteLaunch(left, right);
  if (RunLaunchedViews) RealRunSplitScreen(left, right);
}

}  // namespace kos::testing
