#include "settings/run_settings.h"

#include "astro/orbits.h"
#include "astro/positions.h"
#include "state/program_state.h"

namespace kos {

int16_t StartYear = 0;
int16_t StartMonth = 0;
int16_t StartDay = 0;
double StartJD = 0.0;
double MinJD = 0.0;
double MaxJD = 0.0;
double IntervalDays = 0.0;
uint8_t BodyMask = 0;
char InnerOuter = 'N';
char SelectBodies = 'N';
char SunAt = 0;
char SendToPrinter = 0;
bool OrbitPanelShown = false;
bool TrailsOn = false;
double VerticalExaggeration = 1.0;
int16_t ViewNumber = 0;
int16_t MenuChoice = 0;
char ConfirmAnswer = 0;

void ResetRunSettings() {
  StartYear = StartMonth = StartDay = 0;
  StartJD = MinJD = MaxJD = 0.0;
  IntervalDays = 0.0;
  BodyMask = 0;
  InnerOuter = 'N';
  SelectBodies = 'N';
  SunAt = 0;
  SendToPrinter = 0;
  OrbitPanelShown = false;
  TrailsOn = false;
  VerticalExaggeration = 1.0;
  ViewNumber = 0;
  MenuChoice = 0;
  ConfirmAnswer = 0;
}
const StateReset kRunSettingsReset{ResetRunSettings};
// The astronomy engine knows nothing of the program's state: its tables of
// the last positions are reset here, beside the settings they are computed
// from.
const StateReset kOrbitsReset{ResetOrbits};
const StateReset kPositionsReset{ResetPositions};

}  // namespace kos
