// The split-screen animation driver: the same moment from two viewpoints
// side by side, stepping time by IntervalDays. It lays out the two panels,
// draws their backgrounds once, asks each panel to move its bodies and
// decorations at every frame, shows the date and the Julian Day, and
// handles the keys for stepping, running, trails, rays, names and quitting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/calendar.h"

namespace kos {

// The key help under the panels; the dome beside the zodiac, which leave
// no trace dots, leave out "T=Trail".
inline constexpr std::string_view kSplitKeyHelp =
    "<Esc>=Quit / <Space>=Step / T=Trail / R=Rays / N=Names / <Enter>=Continue";
inline constexpr std::string_view kSplitKeyHelpNoTrails =
    "<Esc>=Quit / <Space>=Step / R=Rays / N=Names / <Enter>=Continue";

// Runs the pair of panels (left_code, right_code: panel codes 0..7, never
// the same) on the open screen page until Esc, which it reports through
// EscPressed; Alt-X leaves the program at once.
void RunSplitScreen(int16_t left_code, int16_t right_code);

// The parts of a run, for tests and benchmarks. BeginSplitScreen does the
// set-up: the date area's image, the panel geometry, the key help, the
// dome radius and the panel scales, both backgrounds, the start instant.
// DrawSplitScreenFrame draws one frame at CurrentJD: the positions, both
// panels' decorations and bodies, the date area; it sets FrameDrawn.
// EndSplitScreen releases the date area's image.
void BeginSplitScreen(int16_t left_code, int16_t right_code);
void DrawSplitScreenFrame();
void EndSplitScreen();

// The date text of the date area: the year, a blank, the month's
// abbreviation and the day right-aligned in three ("1992 Jan  5").
std::string SplitDateText(JulianDay jd);

}  // namespace kos
