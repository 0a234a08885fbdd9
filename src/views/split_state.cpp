#include "views/split_state.h"

#include <numbers>

#include "settings/run_settings.h"
#include "state/program_state.h"

namespace kos {

double DomeRadius = 1.0;
double LeftPanelScale = 1.0;
double RightPanelScale = 1.0;
std::array<BodyPoints, 2> PanelPoints{};
bool FrameDrawn = false;
std::array<PixelPoint, 2> PanelOrigins{};
JulianDay CurrentJD = 0.0;
double SunLongitude = 0.0;
double PreviousSunLongitude = 0.0;
std::array<SphericalPosition, kBodyCount> ElongationTable{};

double SunAtElongationOffset() {
  constexpr double pi = std::numbers::pi;
  switch (SunAt) {
    case 'M':
      return 3.0 * pi / 2.0;
    case 'R':
      return pi;
    case 'S':
      return 0.0;
    default:
      return pi / 2.0;
  }
}

double PanelScale(int side) {
  return side == 0 ? LeftPanelScale : RightPanelScale;
}

void ResetSplitState() {
  DomeRadius = 1.0;
  LeftPanelScale = RightPanelScale = 1.0;
  PanelPoints = {};
  FrameDrawn = false;
  PanelOrigins = {};
  CurrentJD = 0.0;
  SunLongitude = PreviousSunLongitude = 0.0;
  ElongationTable = {};
}
const StateReset kSplitStateReset{ResetSplitState};

}  // namespace kos
