// Laser raster blocks: discs, sloping line pieces and circle arcs rendered
// into a small scratch raster and sent to the laser printer as PCL raster
// graphics at their place on the page. Positions are page dots, columns
// from the left edge, rows down from the top.
#pragma once

#include <cstdint>

namespace kos {

// A filled disc of radius_dots centred on dot (x, y).
void RasterDisc(int16_t x, int16_t y, int16_t radius_dots);
// A line that is neither horizontal nor vertical, drawn with a horizontal
// pen of half_width dots, in pieces small enough to send cheaply.
void RasterSlopedLine(double x1, double y1, double x2, double y2, int16_t half_width);
// The arc of the circle of radius_dots about (xc, yc) from (x1, y1) to
// (x2, y2), within one octant, with its mirror images in the other three
// quadrants.
void RasterArc(int16_t xc, int16_t yc, int16_t radius_dots, double x1, double y1, double x2,
               double y2);

}  // namespace kos
