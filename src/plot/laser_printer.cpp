#include "plot/laser_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/printer.h"
#include "plot/laser_raster.h"
#include "plot/printer_page.h"

namespace kos {

namespace {

const std::string kEsc(1, '\x1b');
constexpr char kFormFeed = 12;
constexpr int kLaserDpi = 300;
constexpr int kRowHeightDots = 50;  // the vertical motion index of 8/48 inch
constexpr int kBannerSpaces = 40;

std::string Decimal(long v) {
  return std::to_string(v);
}

// A real in decimal with 4 decimals in a field of at least 6 characters.
std::string Fixed4(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%6.4f", v);
  return buf;
}

long NearestLong(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  constexpr double kLimit = 1e15;  // far beyond any page, still exact in a double
  return static_cast<long>(std::clamp(r, -kLimit, kLimit));
}

// One-sided clip of the segment's coordinates a (the clipped axis) and b
// against bound, from above (upper) or below. The ends are first ordered so
// that a1 <= a2, the other axis going with them. False when nothing is left.
bool ClipOneSided(double& a1, double& b1, double& a2, double& b2, double bound, bool upper) {
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  if (a1 < bound && bound < a2) {
    const double v = b1 + (b2 - b1) * (bound - a1) / (a2 - a1);
    if (upper) {
      a2 = bound;
      b2 = v;
    } else {
      a1 = bound;
      b1 = v;
    }
    return true;
  }
  return upper ? !(a1 > bound) : !(a2 < bound);
}

}  // namespace

void PclText(int x, int y, int16_t style, const std::string& text) {
  const int w = style == 0 ? 18 : 30;
  if (style == 1) y += 11;
  std::string select;
  switch (style) {
    case 0:
      select = kEsc + "(8U" + kEsc + "(s0p16.67h8.5v0s0b0T";
      break;
    case 1:
      select = kEsc + "(10U" + kEsc + "(s0p10.00h12.0v0s0b3T";
      break;
    case 2:
      select = kEsc + "(8U" + kEsc + "(s0p10.00h12.0v0s3b3T";
      break;
    default:
      return;  // no such style: nothing at all is sent
  }
  PrinterPut(select);
  PrinterPut(kEsc + "&a" + Fixed4(static_cast<double>(x) / w) + "c" +
             Fixed4(static_cast<double>(y) / kRowHeightDots) + "R" + text);
}

void PclRectangleLine(double x1, double y1, double x2, double y2, int16_t w) {
  long ix1 = NearestLong(x1), iy1 = NearestLong(y1);
  long ix2 = NearestLong(x2), iy2 = NearestLong(y2);
  if (ix1 == ix2) {
    if (iy2 < iy1) std::swap(iy1, iy2);
    PrinterPut(kEsc + "*p" + Decimal(ix1 - w) + "x" + Decimal(iy1) + "Y");
    PrinterPut(kEsc + "*c" + Decimal(2 * w + 1) + "a" + Decimal(iy2 - iy1) + "b0P");
  } else {
    if (ix2 < ix1) std::swap(ix1, ix2);
    PrinterPut(kEsc + "*p" + Decimal(ix1) + "x" + Decimal(iy1 - w) + "Y");
    PrinterPut(kEsc + "*c" + Decimal(ix2 - ix1) + "a" + Decimal(2 * w + 1) + "b0P");
  }
}

void LaserBeginPage() {
  SetPrinterKind('L');
  PageKind = PrinterPageKind::kLaser;
  PrinterPut(kEsc + "E");
  PrinterPut(kEsc + "&l 0X");  // the copy count: always a space and the digit 0
  PrinterPut(kEsc + "&l0L");
  PrinterPut(kEsc + "*t" + Decimal(kLaserDpi) + "R");
  PrinterPut(kEsc + "*r" + Decimal(10 * kLaserDpi) + "T");
  PrinterPut(kEsc + "*r" + Decimal(8 * kLaserDpi) + "S");
  PrinterPut(kEsc + "&l" + Decimal(0) + "O");  // portrait
  PrinterPut(kEsc + "&l8C");
  PrinterPut(kEsc + "&l3E");
  PclText(0, kRowHeightDots, 1, "");
  PrinterPut(std::string(kBannerSpaces, ' '));
  SetPageGeometry('L');
  SetClipBounds();
}

// The page's drawing, held by the port, is handed on with its end.
void LaserEndPage() {
  PrinterPut(std::string(1, kFormFeed));
  PrinterWrite(kEsc + "E");
}

void LaserDisc(int16_t radius_dots, WorldPoint point) {
  // The only laser operation that applies PlotScale.
  const long x = NearestLong(point.x * kLaserDpi * PlotScale) + 1200;
  const long y = 1500 - NearestLong(point.y * kLaserDpi * PlotScale);
  constexpr long kMax = std::numeric_limits<int>::max() / 2;
  RasterDisc(static_cast<int>(std::clamp(x, -kMax, kMax)),
             static_cast<int>(std::clamp(y, -kMax, kMax)), radius_dots);
}

void LaserLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
               int16_t width_code) {
  const DotPosition a = MapToDots({p1.x * mag + off_x, p1.y * mag + off_y});
  const DotPosition b = MapToDots({p2.x * mag + off_x, p2.y * mag + off_y});
  double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  bool left = true;
  if (x1 != x2) {
    left = ClipOneSided(x1, y1, x2, y2, ClipBelowX, true) &&
           ClipOneSided(x1, y1, x2, y2, ClipFromX, false);
  }
  if (y1 == y2) {  // horizontal: never clipped in y
    if (left) PclRectangleLine(x1, y1, x2, y2, width_code);
    return;
  }
  if (!left) return;
  if (!ClipOneSided(y1, x1, y2, x2, ClipBelowY, true) ||
      !ClipOneSided(y1, x1, y2, x2, ClipFromY, false))
    return;
  if (x1 == x2) {  // vertical: never clipped in x
    PclRectangleLine(x1, y1, x2, y2, width_code);
  } else {
    RasterSlopedLine(x1, y1, x2, y2, width_code);
  }
}

void LaserText(char justification, WorldPoint point, const std::string& text) {
  const double length = static_cast<double>(text.size());
  // 10 characters an inch; only the lower-case letters are recognised.
  if (justification == 'r') point.x -= length / 10.0;
  if (justification == 'c') point.x -= length / 20.0;
  point.y += 0.096;
  const DotPosition d = MapToDots(point);
  if (d.inside) PclText(d.x, d.y, 1, text);
}

void LaserCircle(WorldPoint centre, double radius_inches) {
  const DotPosition c = MapToDots(centre);
  const double rd = std::nearbyint(kLaserDpi * radius_inches);
  const int r = std::isnan(rd) ? 0 : static_cast<int>(std::clamp(rd, 0.0, 32767.0));
  const double k = 0.70710678119 * r;  // the 45-degree point
  RasterArc(c.x, c.y, r, c.x, c.y - r, c.x + k, c.y - k);
  RasterArc(c.x, c.y, r, c.x + k, c.y - k, c.x + r, c.y);
}

}  // namespace kos
