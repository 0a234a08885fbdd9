// Laser raster blocks: discs, sloping line pieces and circle arcs rendered
// into a small scratch raster and sent to the laser printer as PCL raster
// graphics at their place on the page. Positions are page dots, columns
// from the left edge, rows down from the top; blocks are clipped to the
// page's clip bounds.
#pragma once

#include <array>
#include <cstdint>

namespace kos {

// 256 rows of 32 bytes (256 x 256 dots). Dot column c of row r is bit
// (7 - c mod 8) of byte 32r + c div 8: the most significant bit of a byte
// is its leftmost dot, as PCL raster rows are sent. Every drawing operation
// clears it first; nothing carries over between calls.
constexpr int kRasterDots = 256;
constexpr int kRasterRowBytes = kRasterDots / 8;
extern std::array<uint8_t, kRasterDots * kRasterRowBytes> ScratchRaster;

// The largest disc radius whose block fits the raster (2r + 1 <= 255).
constexpr int kMaxRasterDiscRadius = 127;

// Raster operations. Dots outside the raster read as clear and are not
// stored.
void ClearRaster();
void SetRasterDot(int row, int column);
void ClearRasterDot(int row, int column);
bool RasterDot(int row, int column);
// Exchanges row k with row h - 1 - k for the first h rows.
void FlipRasterRows(int h);
// Within each of the first h rows, exchanges the dots at columns k and
// w - 1 - k.
void FlipRasterColumns(int w, int h);
// For each of the first n rows, sets every dot between its leftmost and its
// rightmost set dot (the rightmost searched from column n - 1 down).
void FillRasterRows(int n);

// Sends the first h rows and w columns of the raster as a block whose
// top-left corner is dot (x - off_x, y - off_y), clipped to the page: a
// cursor command, the raster start, one transfer of w div 8 + 1 bytes a
// row, the raster end. A block wholly off the page sends nothing.
void SendRasterBlock(int x, int off_x, int y, int off_y, int w, int h);

// A filled disc of radius_dots centred on dot (x, y); radius 0 gives one
// dot. Radii above kMaxRasterDiscRadius are drawn as that radius.
void RasterDisc(int x, int y, int radius_dots);
// A line that is neither horizontal nor vertical, drawn with a horizontal
// pen of half_width dots, split at its midpoint until each piece's block is
// cheap to send.
void RasterSlopedLine(double x1, double y1, double x2, double y2, int half_width);
// The arc of the circle of radius_dots about (xc, yc) from (x1, y1) to
// (x2, y2), within one octant, with its three mirror images in the other
// quadrants.
void RasterArc(int xc, int yc, int radius_dots, double x1, double y1, double x2, double y2);

}  // namespace kos
