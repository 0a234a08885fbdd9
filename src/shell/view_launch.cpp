/*
 * Turns a view value into a call of the routine that runs it, with one replaceable function
 * pointer tested on each launch before that choice is made.
 */
#include "shell/view_launch.h"

#include "views/ecliptic_motion.h"
#include "views/orbit_worksheets.h"
#include "views/split_screen.h"
#include "views/time_line.h"

namespace kos {

namespace {

// Not program state: the wiring of the binary, set before any run.
constinit ViewLauncher Launcher = nullptr;

}  // namespace

void StartView(View view, SplitPanels panels) {
  switch (view) {
    case kZodiacTimeLineView:
      TimeLineWorksheet(false);
      break;
    case kSolarTimeLineView:
      TimeLineWorksheet(true);
      break;
    case kHeliocentricInnerView:
    case kHeliocentricOuterView:
      HeliocentricOrbitWorksheet(BodyMask);
      break;
    case kGeocentricInnerView:
    case kGeocentricOuterView:
      // Inner or outer is read from ViewNumber, not from view, so ViewNumber must already match:
      // kGeocentricOuterView there traces the planets out to Saturn, otherwise Mercury to Mars.
      GeocentricOrbitWorksheet();
      break;
    case kEclipticMotionView:
      RunEclipticMotion();
      break;
    case kSplitScreenView:
      RunSplitScreen(panels.left_code, panels.right_code);
      break;
    default:
      break;
  }
}

void LaunchView(View view, SplitPanels panels) {
  // A replacement that wants the view to run must call StartView; calling LaunchView would come
  // straight back here without end.
  if (Launcher != nullptr) {
    Launcher(view, panels);
  } else {
    StartView(view, panels);
  }
}

void ReplaceViewLauncher(ViewLauncher launcher) {
  Launcher = launcher;
}

}  // namespace kos
