// The laser printer device ("L"): PCL commands at 300 dots per inch, sent
// at once for every plotting call. The plotting layer has already converted
// the codes that differ between devices (marker types, star sizes); points
// are world points, one unit one inch of paper from the page centre.
#pragma once

#include <cstdint>
#include <string>

#include "plot/plot.h"

namespace kos {

// Resets the printer and sets up an 8 x 10 inch portrait page.
void LaserBeginPage();
// Ejects the page and resets the printer.
void LaserEndPage();
// A filled disc of radius_dots around the point (radius 0: a single dot);
// the only laser operation that applies PlotScale to the position.
void LaserDisc(int16_t radius_dots, WorldPoint point);
// A line with the ends taken to (x * mag + off_x, y * mag + off_y);
// width_code 0 thin, otherwise a pen half-width in dots.
void LaserLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
               int16_t width_code);
// Text in the printer's 10-pitch font; justification "l", "c" or "r"
// (lower case only).
void LaserText(char justification, WorldPoint point, const std::string& text);
// A circle of radius_inches around the point.
void LaserCircle(WorldPoint centre, double radius_inches);

}  // namespace kos
