// The plotting layer: every drawing of the views, in world coordinates,
// handed to the device named by OutputDevice -- the graphics screen ("S"),
// the laser printer ("L") or the nine-pin ("N") and twenty-four-pin ("T")
// dot-matrix printers. The layer converts the argument codes where the
// devices differ, clips and wraps lines, and otherwise forwards each call.
// With any other OutputDevice every operation does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "plot/plot_settings.h"

namespace kos {

// -1 below 0, +1 above, 0 for 0.
int16_t Sign(double x);

// Opens a page on the current device (the screen: graphics mode).
void BeginPlot();
// Closes the page: the screen returns to text mode (nothing is released);
// the printers print and eject.
void EndPlot();

// A body or trace marker. type: 1 smallest, 2, 3 largest (0 or below draws
// nothing on the screen; above 3 draws as 3). colour 0..15 (screen only);
// xor_mode: drawn in exclusive-or so that drawing it again removes it
// (screen only). On the laser the type becomes a disc radius in dots:
// 1 -> 2, 2 -> 8, 3 -> 12, any other value as it is.
void PlotMarker(int16_t type, int16_t colour, WorldPoint point, bool xor_mode);

// A star sized by its magnitude: m <= 1.5 largest, <= 2.5, <= 3.5, fainter
// smallest (a magnitude on a threshold takes the larger size).
void PlotStar(double magnitude, int16_t colour, WorldPoint point, bool xor_mode);

// A line from p1 to p2, each end first taken to (x * mag + off_x,
// y * mag + off_y). colour: screen only; width_code: printers only (0 thin,
// 1 heavy; the dot-matrix device also knows 4). Never clipped or wrapped.
void PlotLine(WorldPoint p1, WorldPoint p2, int16_t colour, double mag, double off_x, double off_y,
              int16_t width_code);

// A line on an x axis that wraps with period 2 * WrapSpan: ends more than
// WrapSpan apart in x are joined the short way across the seam, as two
// pieces; each piece is clipped with ClipSegment before PlotLine draws it.
void PlotLineWrapped(WorldPoint p1, WorldPoint p2, int16_t colour, double mag, double off_x,
                     double off_y, int16_t width_code);

// Text at a point; justification "l", "c" or "r" (the views pass lower
// case). Only the first 81 characters reach the device.
void PlotText(char justification, WorldPoint point, const std::string& text);

// A circle of radius world units (never multiplied by PlotScale).
void PlotCircle(WorldPoint centre, double radius);

// Clips the segment (x1, y1)-(x2, y2) in place to |x| <= ClipX / PlotScale
// and |y| <= ClipY / PlotScale, x first; visible is false when nothing is
// left. An end exactly on a limit is inside.
void ClipSegment(double& x1, double& y1, double& x2, double& y2, bool& visible);

}  // namespace kos
