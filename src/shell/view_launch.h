// The one place where the menus start a view: a worksheet on the open page,
// the ecliptic motion or the split screen. The menus call LaunchView; it
// goes through the launcher in force, which is StartView unless a test has
// put its own in front of it (to note each start, and to let the view run
// or not).
#pragma once

#include <cstdint>

#include "settings/run_settings.h"

namespace kos {

// The pair of panel codes of a split-screen run (0..7); -1 for other views.
struct SplitPanels {
  int16_t left_code = -1;
  int16_t right_code = -1;
};

// Runs view: the time lines and the orbit worksheets for BodyMask as the
// menus left it, the ecliptic motion, the split screen with panels. Any
// other value starts nothing.
void StartView(View view, SplitPanels panels = {});

// Starts view through the launcher in force.
void LaunchView(View view, SplitPanels panels = {});

using ViewLauncher = void (*)(View view, SplitPanels panels);
// Puts launcher in StartView's place for every later LaunchView (nullptr:
// StartView again). The program never does; a test binary does once, at
// its start.
void ReplaceViewLauncher(ViewLauncher launcher);

}  // namespace kos
