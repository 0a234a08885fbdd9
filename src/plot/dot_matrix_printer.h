// The dot-matrix printer device: the nine-pin ("N") and twenty-four-pin
// ("T") printers. A whole page is drawn into a bitmap in memory and printed
// at the end of the page in 8-dot graphics bands. The plotting layer has
// already converted the codes that differ between devices; points are world
// points, one unit one inch of paper from the page centre.
#pragma once

#include <cstdint>
#include <string>

#include "plot/plot.h"

namespace kos {

// Takes the page bitmap from the heap and clears it.
void DotBeginPage();
// Prints the bitmap band by band (Esc stops it), ejects the page and frees
// the bitmap.
void DotEndPage();
// A marker of the plotting layer's type; the device converts it to a blob
// size (1 -> 0, 2 -> 2, 3 -> 4, any other value as it is).
void DotMarker(int16_t type, WorldPoint point);
// A blob of the given size (0 a plus sign three dots wide); stars come here
// directly with sizes 3, 2, 1 or 0.
void DotBlob(WorldPoint point, int16_t size);
// A line with the ends taken to (x * mag + off_x, y * mag + off_y);
// width_code 0 thin, 4 heaviest, anything else heavy.
void DotLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
             int16_t width_code);
// Text in the device's 9 x 7 glyphs; justification in either case.
void DotText(char justification, WorldPoint point, const std::string& text);
// A circle of radius_inches around the point.
void DotCircle(WorldPoint centre, double radius_inches);

}  // namespace kos
