#include "plot/plot_settings.h"

#include "settings/run_settings.h"
#include "state/program_state.h"

namespace kos {

char OutputDevice = kScreenDevice;
double PlotScale = 1.0;
double ClipX = 9999.0;
double ClipY = 9999.0;
double WrapSpan = 9999.0;

void ResetPlotSettings() {
  OutputDevice = kScreenDevice;
  PlotScale = 1.0;
  ClipX = 9999.0;
  ClipY = 9999.0;
  WrapSpan = 9999.0;
}
const StateReset kPlotSettingsReset{ResetPlotSettings};

}  // namespace kos
