// The settings every device of the plotting layer shares with it: the
// world's points, the device chosen, the magnification, the clip and wrap
// limits. Below the devices and the layer that hands them its calls.
#pragma once

#include <cstddef>

namespace kos {

// A point of a plot's world: origin at the centre of the screen or page,
// x to the right, y upwards. On the screen one unit is XScale pixels across
// and YScale pixels up (times PlotScale); on the printers one inch.
struct WorldPoint {
  double x = 0.0;
  double y = 0.0;
};

// "S" screen, "L" laser, "N" nine-pin, "T" twenty-four-pin dot-matrix.
extern char OutputDevice;
// Global magnification: the screen multiplies every position by it, the
// laser marker positions only, the dot-matrix device never. It also divides
// the clip limits of wrapped lines.
extern double PlotScale;
// Half-width and half-height of the clip rectangle of PlotLineWrapped,
// world units before division by PlotScale (9999: no clipping).
extern double ClipX;
extern double ClipY;
// Half the period of the horizontal wrap-around of lines, world units
// (9999: no wrap).
extern double WrapSpan;

// Longest text PlotText passes on to a device.
constexpr size_t kMaxPlotTextLength = 81;

// Resets the shared plot settings to their start values: OutputDevice "S",
// PlotScale 1, ClipX = ClipY = WrapSpan = 9999 (tests).
void ResetPlotSettings();

}  // namespace kos
