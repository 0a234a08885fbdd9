#include "plot/laser_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/printer.h"
#include "plot/printer_page.h"
#include "state/program_state.h"

namespace kos {

std::array<uint8_t, kRasterDots * kRasterRowBytes> ScratchRaster{};

const StateReset kScratchRasterReset{ClearRaster};

namespace {

constexpr char kEsc = 27;

// The nearest dot, halves to even, held far outside any page (a line may be
// given ends far off the page) so that the conversion cannot overflow.
int Nearest(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1 << 28;
  return static_cast<int>(std::clamp(std::nearbyint(v), -kLimit, kLimit));
}

bool InRaster(int row, int column) {
  return row >= 0 && row < kRasterDots && column >= 0 && column < kRasterDots;
}

uint8_t& RasterByte(int row, int column) {
  return ScratchRaster[row * kRasterRowBytes + column / 8];
}

uint8_t RasterBit(int column) {
  return static_cast<uint8_t>(0x80 >> (column % 8));
}

// Byte i of raster row r as sent: bytes beyond the raster's 32 a row are
// sent clear (a block 256 dots wide or more sends more bytes a row than the
// raster holds).
uint8_t SentRowByte(int row, int i) {
  return i < kRasterRowBytes ? ScratchRaster[row * kRasterRowBytes + i] : 0;
}

// The fit test of a line piece or an arc's chord dx by dy dots across: it
// fits when it is below 256 dots each way and one block of it costs less
// than two blocks of its halves. cost(a, b) = nearest(a) * (trunc(b / 8) +
// 7) + 14 estimates a block's bytes: 7 of command a row, 14 a block; all in
// 16-bit arithmetic as designed (the values stay far inside it).
bool PieceFits(double dx, double dy) {
  if (!(dx < 256.0 && dy < 256.0)) return false;
  auto cost = [](double a, double b) {
    return static_cast<int16_t>(
        static_cast<int16_t>(Nearest(a)) * static_cast<int16_t>(std::trunc(b / 8.0) + 7) + 14);
  };
  return cost(dx, dy) < static_cast<int16_t>(2 * cost(dx / 2.0, dy / 2.0));
}

void RenderSlopedPiece(double x1, double y1, double x2, double y2, int w) {
  ClearRaster();
  int xa = Nearest(x1), ya = Nearest(y1);
  int xb = Nearest(x2), yb = Nearest(y2);
  if (xb < xa) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const int top = std::min(ya, yb);
  // The ends in raster coordinates: the block starts w dots left of the
  // left end, so that the pen fits.
  const int col_a = w, row_a = ya - top;
  const int col_b = xb - xa + w, row_b = yb - top;
  StepLine(col_a, row_a, col_b, row_b, [w](double fc, double fr) {
    const int c = Nearest(fc);
    const int r = Nearest(fr);
    for (int k = c - w; k <= c + w; ++k) SetRasterDot(r, k);  // the pen is horizontal
  });
  SendRasterBlock(xa - w, 0, top, 0, xb - xa + 2 * w + 1, std::abs(yb - ya) + 1);
}

void RenderArc(int xc, int yc, int r, double x1, double y1, double x2, double y2) {
  ClearRaster();
  int xa = Nearest(x1), ya = Nearest(y1);
  int xb = Nearest(x2), yb = Nearest(y2);
  if (xb < xa) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const int left = xa;
  const int top = std::min(ya, yb);
  const int width = xb - xa + 1;
  const int height = std::abs(yb - ya) + 1;
  const double cx = xc - left;
  const double cy = yc - top;
  const double r2 = static_cast<double>(r) * r;
  auto root = [r2](double d) { return std::sqrt(std::max(r2 - d * d, 0.0)); };
  if (height <= width) {
    const double s = cy > 0 ? -1.0 : 1.0;
    for (int j = 0; j < width; ++j)
      SetRasterDot(std::min(Nearest(cy + s * root(j - cx)), height - 1), j);
  } else {
    const double s = cx > 0 ? -1.0 : 1.0;
    for (int i = 0; i < height; ++i)
      SetRasterDot(i, std::min(Nearest(cx + s * root(i - cy)), width - 1));
  }
  // The block, then its mirror images below the centre, beside it, and
  // beside the first.
  SendRasterBlock(left, 0, top, 0, width, height);
  FlipRasterRows(height);
  const int mirrored_top = 2 * yc - top - height + 1;
  SendRasterBlock(left, 0, mirrored_top, 0, width, height);
  FlipRasterColumns(width, height);
  const int mirrored_left = 2 * xc - left - width + 1;
  SendRasterBlock(mirrored_left, 0, mirrored_top, 0, width, height);
  FlipRasterRows(height);
  SendRasterBlock(mirrored_left, 0, top, 0, width, height);
}

}  // namespace

void ClearRaster() {
  ScratchRaster.fill(0);
}

void SetRasterDot(int row, int column) {
  if (InRaster(row, column)) RasterByte(row, column) |= RasterBit(column);
}

void ClearRasterDot(int row, int column) {
  if (InRaster(row, column)) RasterByte(row, column) &= static_cast<uint8_t>(~RasterBit(column));
}

bool RasterDot(int row, int column) {
  return InRaster(row, column) && (RasterByte(row, column) & RasterBit(column)) != 0;
}

void FlipRasterRows(int h) {
  h = std::min(h, kRasterDots);
  for (int k = 0; k < h / 2; ++k)
    std::swap_ranges(ScratchRaster.begin() + k * kRasterRowBytes,
                     ScratchRaster.begin() + (k + 1) * kRasterRowBytes,
                     ScratchRaster.begin() + (h - 1 - k) * kRasterRowBytes);
}

void FlipRasterColumns(int w, int h) {
  for (int row = 0; row < std::min(h, kRasterDots); ++row)
    for (int k = 0; k < w / 2; ++k) {
      const bool a = RasterDot(row, k);
      const bool b = RasterDot(row, w - 1 - k);
      a ? SetRasterDot(row, w - 1 - k) : ClearRasterDot(row, w - 1 - k);
      b ? SetRasterDot(row, k) : ClearRasterDot(row, k);
    }
}

void FillRasterRows(int n) {
  for (int row = 0; row < std::min(n, kRasterDots); ++row) {
    int first = 0;
    while (first < n && !RasterDot(row, first)) ++first;
    int last = n - 1;
    while (last >= 0 && !RasterDot(row, last)) --last;
    for (int c = first; c <= last; ++c) SetRasterDot(row, c);
  }
}

void SendRasterBlock(int x, int off_x, int y, int off_y, int w, int h) {
  x -= off_x;
  y -= off_y;
  // Rows: cut at the bottom of the page, drop the rows above its top.
  if (y >= ClipBelowY) return;
  if (y + h > ClipBelowY) h = ClipBelowY - y;
  if (y + h - 1 < ClipFromY) return;
  if (y < ClipFromY) {
    const int d = ClipFromY - y;
    for (int i = 0; i + d < std::min(h, kRasterDots); ++i)
      std::copy_n(ScratchRaster.begin() + (d + i) * kRasterRowBytes, kRasterRowBytes,
                  ScratchRaster.begin() + i * kRasterRowBytes);
    h -= d;
    y = ClipFromY;
  }
  // Columns, the same at the page's right and left edges.
  if (x >= ClipBelowX) return;
  if (x + w > ClipBelowX) w = ClipBelowX - x;
  if (x + w - 1 < ClipFromX) return;
  if (x < ClipFromX) {
    const int d = ClipFromX - x;
    for (int row = 0; row < std::min(h, kRasterDots); ++row)
      for (int j = 0; j < kRasterDots; ++j)
        RasterDot(row, d + j) ? SetRasterDot(row, j) : ClearRasterDot(row, j);
    w -= d;
    x = ClipFromX;
  }
  if (w <= 0 || h <= 0) return;

  PrinterPut(std::string{kEsc} + "*p" + std::to_string(x) + "x" + std::to_string(y) + "Y");
  PrinterPut(std::string{kEsc} + "*r1A");
  const int n = w / 8 + 1;
  for (int row = 0; row < h; ++row) {
    std::string transfer = std::string{kEsc} + "*b" + std::to_string(n) + "W";
    for (int i = 0; i < n; ++i)
      transfer += static_cast<char>(row < kRasterDots ? SentRowByte(row, i) : 0);
    PrinterPut(transfer);
  }
  PrinterPut(std::string{kEsc} + "*rB");
}

void RasterDisc(int x, int y, int radius_dots) {
  if (radius_dots < 0) return;
  const int r = std::min(radius_dots, kMaxRasterDiscRadius);
  ClearRaster();
  const int d = 2 * r + 1;
  // The outline by eight-fold symmetry, one octant stepped through; the
  // centre is raster dot (r, r).
  for (int i = 0;; ++i) {
    const int c = Nearest(std::sqrt(static_cast<double>(r) * r - static_cast<double>(i) * i));
    if (i > c) break;
    for (int a : {r - i, r + i})
      for (int b : {r - c, r + c}) {
        SetRasterDot(a, b);
        SetRasterDot(b, a);
      }
  }
  FillRasterRows(d);
  SendRasterBlock(x, r, y, r, d, d);
}

void RasterSlopedLine(double x1, double y1, double x2, double y2, int half_width) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (PieceFits(std::fabs(x2 - x1), std::fabs(y2 - y1))) {
    RenderSlopedPiece(x1, y1, x2, y2, half_width);
    return;
  }
  const double mx = (x1 + x2) * 0.5;
  const double my = (y1 + y2) * 0.5;
  RasterSlopedLine(x1, y1, mx, my, half_width);
  RasterSlopedLine(mx, my, x2, y2, half_width);
}

void RasterArc(int xc, int yc, int radius_dots, double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const double mx = (x1 + x2) * 0.5 - xc;
  const double my = (y1 + y2) * 0.5 - yc;
  const double dist = std::hypot(mx, my);
  if (PieceFits(std::fabs(x2 - x1), std::fabs(y2 - y1)) || dist == 0.0) {
    RenderArc(xc, yc, radius_dots, x1, y1, x2, y2);
    return;
  }
  // The chord's midpoint pushed out onto the circle.
  const double px = xc + mx * radius_dots / dist;
  const double py = yc + my * radius_dots / dist;
  RasterArc(xc, yc, radius_dots, x1, y1, px, py);
  RasterArc(xc, yc, radius_dots, px, py, x2, y2);
}

}  // namespace kos
