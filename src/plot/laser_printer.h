// The laser printer device ("L"): PCL commands at 300 dots per inch, sent
// at once for every plotting call. The plotting layer has already converted
// the codes that differ between devices (marker types, star sizes); points
// are world points, one unit one inch of paper from the page centre.
#pragma once

#include <cstdint>
#include <string>

#include "plot/plot_settings.h"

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
// A circle of radius_inches around the point, drawn as eight arcs.
void LaserCircle(WorldPoint centre, double radius_inches);

// Text at dot (x, y) of the page in font style 0 (16.67 pitch, 8.5 point),
// 1 (10 pitch, 12 point, PC symbol set; style 1 stands 11 dots lower) or 2
// (the same in bold): the symbol set and font commands, then the cursor
// moved to column x / width and row y / 50 (width 18 dots for style 0, 30
// otherwise), then the text. Any other style sends nothing.
void PclText(int x, int y, int16_t style, const std::string& text);
// A horizontal or vertical line from dot (x1, y1) to (x2, y2) (rounded to
// whole dots) as a solid rectangle its length long and 2w + 1 dots thick,
// centred on the line.
void PclRectangleLine(double x1, double y1, double x2, double y2, int16_t w);

}  // namespace kos
