// The two submenus that launch the views: the worksheets menu and the
// animation launcher of the two animation entries of the main menu.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kos {

// The worksheets menu: entry i (from 0) is the worksheet of ViewNumber i + 1.
extern const std::array<std::string_view, 6> WorksheetItems;

// The frames of the split screen, as the left and right lists show them;
// frame f (1..5) is entry f - 1.
extern const std::array<std::string_view, 5> FrameItems;

// The right list by the left choice (index 1..5; 0 unused): the first frame
// it shows and the number of its entries. The left choice itself is left
// out: a separator in the middle, or cut off at either end.
extern const std::array<int16_t, 6> RightListFirst;
extern const std::array<int16_t, 6> RightListCount;

// The split-screen panel codes, indexed 1..10 (0 unused) by 2 * frame - 1
// for the inner and 2 * frame for the outer planets: 0 heliocentric inner,
// 1 heliocentric outer, 2 geocentric inner, 3 geocentric outer, 4 Earth and
// Sun inner, 5 Earth and Sun outer, 6 zodiac, 7 dome of the sky.
inline constexpr std::array<uint8_t, 11> PanelCode = {0, 7, 7, 6, 6, 0, 1, 2, 3, 4, 5};

// The loop of the "Worksheets" entry; returns on Esc (or Alt-X) in its
// list, on the options screen or at the printer-ready prompt.
void WorksheetsMenu();
// The loop of "Motion Along the Ecliptic" (MenuChoice 1) and
// "Split-Screen Animations" (MenuChoice 2); returns on Esc (or Alt-X) in a
// list or on the options screen.
void AnimationLauncher();

}  // namespace kos
