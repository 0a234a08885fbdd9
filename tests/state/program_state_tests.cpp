// One reset of all program state: every subsystem's state is back at its
// start value after ResetProgramState, and a reset registered in one line
// takes part.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "console/forms.h"
#include "console/help_viewer.h"
#include "console/list_selector.h"
#include "plot/dot_matrix_printer.h"
#include "plot/laser_raster.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "views/pacing.h"

namespace kos {
namespace {

int registered_here = 0;
void ResetRegisteredHere() {
  registered_here = 0;
}
const StateReset kRegisteredHereReset{ResetRegisteredHere};

TEST(ProgramState, EverySubsystemsStateIsReset) {
  const struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> at_start;
  } cases[] = {
      {"orbits", [] { HelioXYZ[kMars].x = 3.0; }, [] { return HelioXYZ[kMars].x == 0.0; }},
      {"positions", [] { GeoXYZ[kVenus].y = 2.0; }, [] { return GeoXYZ[kVenus].y == 0.0; }},
      {"console", [] { EscPressed = AltXPressed = true; },
       [] { return !EscPressed && !AltXPressed; }},
      {"console colours", [] { SetTextColours(kMonochromeText); },
       [] { return NormalTextColor == kColourText.normal_text; }},
      {"forms", [] { LastField = 4; }, [] { return LastField == -1; }},
      {"help viewer", [] { PrintedLineCount = 17; }, [] { return PrintedLineCount == 0; }},
      {"list selector", [] { ListItems[1] = "item"; }, [] { return ListItems[1].empty(); }},
      {"plot settings", [] { OutputDevice = 'L'; }, [] { return OutputDevice == 'S'; }},
      {"screen", [] { MaxX = 639; }, [] { return MaxX == 0; }},
      {"printer page",
       [] {
         SetPageGeometry('L');
         BandLength.assign(75, 1);
       },
       [] { return PageMaxX == 959 && BandLength.empty(); }},
      {"laser raster", [] { ScratchRaster[100] = 0xFF; }, [] { return ScratchRaster[100] == 0; }},
      {"setup", [] { kos::Setup.ColorMode = 'C'; }, [] { return kos::Setup.ColorMode == 'M'; }},
      {"body colours", [] { BodyColors.fill(15); }, [] { return BodyColors[kSun] == 14; }},
      {"run settings", [] { StartYear = 1992; }, [] { return StartYear == 0; }},
      {"pacing", [] { PreviousFrameEnd = 5.0; }, [] { return PreviousFrameEnd == 0.0; }},
      {"body labels", [] { LabelCursor = 3; }, [] { return LabelCursor == 0; }},
      {"a reset registered in a test", [] { registered_here = 1; },
       [] { return registered_here == 0; }},
  };
  for (const Case& c : cases) c.change();
  for (const Case& c : cases) EXPECT_FALSE(c.at_start()) << c.what << " did not change";
  ResetProgramState();
  for (const Case& c : cases) EXPECT_TRUE(c.at_start()) << c.what;
}

}  // namespace
}  // namespace kos
