#include "views/split_state.h"

#include "state/program_state.h"

namespace kos {

double DomeRadius = 1.0;
double LeftPanelScale = 1.0;
double RightPanelScale = 1.0;
std::array<BodyPoints, 2> PanelPoints{};
bool FrameDrawn = false;

void ResetSplitState() {
  DomeRadius = 1.0;
  LeftPanelScale = RightPanelScale = 1.0;
  PanelPoints = {};
  FrameDrawn = false;
}
const StateReset kSplitStateReset{ResetSplitState};

}  // namespace kos
