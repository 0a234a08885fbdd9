// The background stars and the constellation figures of the zodiac, drawn
// from the two catalog files of the current folder: "kostars.txt" (one star
// a line: x, y, visual magnitude) and "kolines.txt" (one figure segment a
// line: x1, y1, x2, y2). Both are in strip units:
//
//   x = L / 36, L = 270 - lambda (degrees) brought into -180 < L <= 180,
//   y = M / 36, M = (180 / pi) ln(tan(pi/4 + |beta| / 2)), negative for
//       beta < 0 (the Mercator ordinate of the ecliptic latitude),
//
// so x runs from -5 to 5 with longitude growing to the left (x = 0 is
// longitude 270 degrees), the units in which the star bands place the
// planets. They are drawn either as a flat strip about the ecliptic or as a
// polar chart about the south ecliptic pole.
#pragma once

#include "plot/plot.h"
#include "views/split_state.h"

namespace kos {

// Replaces a point in strip units by its place on the polar chart: the
// south ecliptic pole at the origin, the ecliptic on the circle of radius
// DomeRadius, the north pole at twice it; longitude lambda at the angle
// lambda - pi from the x axis (x = 0, longitude 270 degrees, straight up).
void StripToPolar(WorldPoint& point);

// Reads "kostars.txt" and "kolines.txt" afresh and draws them.
// Flat (polar false): a star goes to (x * scale + x_offset,
// y * scale * VerticalExaggeration + y_offset); a segment has its y values
// multiplied by VerticalExaggeration and is drawn with PlotLineWrapped
// with mag scale and offsets x_offset, y_offset (the plotting layer scales,
// wraps and clips). Polar: a star goes to StripToPolar(x, y); a segment's
// ends get the exaggeration, then StripToPolar, and then the same
// PlotLineWrapped call. Stars are drawn with PlotStar in colour 15 only
// when |point y| < ClipY (the setting itself, not divided by PlotScale),
// segments in colour 7 with width code 0.
// A missing file or a number that cannot be read ends the program with a
// run-time error at "reading kostars.txt" or "reading kolines.txt".
void DrawStarCatalog(double scale, double x_offset, double y_offset, bool polar);

}  // namespace kos
