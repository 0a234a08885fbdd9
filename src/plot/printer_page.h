// The printer page both printer devices draw on: its geometry (filled by
// whichever printer page was begun last), the world-to-dot mapping, and
// the line stepper with which the dot-matrix device draws its lines and the
// laser device its sloping line pieces. Points are world points, one unit
// one inch of paper from the page centre.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "plot/plot_settings.h"

namespace kos {

// ---- printer page geometry

enum class PrinterPageKind { kLaser, kDotMatrix };

extern PrinterPageKind PageKind;
extern int16_t DotsPerInchX;  // 120 dot-matrix, 300 laser
extern int16_t DotsPerInchY;  // 72 nine-pin, 60 twenty-four-pin, 300 laser
extern int16_t PageMaxX;      // last dot column: 959 dot-matrix, 2399 laser
extern int16_t PageMaxY;      // last dot row: 719 nine-pin, 599 twenty-four-pin, 2999 laser
extern int16_t LastBand;      // 89 nine-pin, 74 twenty-four-pin, 374 laser (unused there)
// The clip bounds of dots: from <= X < below in x, the same in y.
extern int16_t ClipFromX, ClipBelowX;
extern int16_t ClipFromY, ClipBelowY;

// Sets the geometry of a printer kind: "N", "T" or "L" (any other letter:
// nine-pin). SetClipBounds follows separately, as each device begins.
void SetPageGeometry(char printer_kind);
// The clip bounds of the current PageKind: x from 0 below 960 and y from 0
// below 8 * (LastBand + 1) on a dot-matrix page; 2400 by 3000 on a laser page.
void SetClipBounds();
// Puts the geometry and the clip bounds back to their start (a nine-pin page).
void ResetPrinterPage();

// ---- world points to dots

// The dot of a world point (one unit one inch from the page centre;
// PlotScale is not applied), rounded to nearest, halves to even, and
// whether it lies on the page. Rows count upwards from the bottom of a
// dot-matrix page and downwards from the top of a laser page. Far-off
// points saturate at the 16-bit range.
struct DotPosition {
  int16_t x = 0;
  int16_t y = 0;
  bool inside = false;
};
DotPosition MapToDots(WorldPoint point);

// A real dot coordinate to the nearest integer, halves to even, saturated
// at the 16-bit range (NaN gives 0).
int16_t NearestDot(double v);

// ---- lines

// Steps along the line from dot (x1, y1) to dot (x2, y2): one dot at a time
// along its longer axis (towards the second end), the matching fraction
// along the other, both ends included. visit(x, y) is called at each of
// the points with its real coordinates, which the device rounds; a line of
// one point is visited once.
template <class Visit>
void StepLine(int x1, int y1, int x2, int y2, Visit&& visit) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  int n = 0;
  double step_x = 0.0;
  double step_y = 0.0;
  if (std::abs(dy) <= std::abs(dx)) {
    n = std::abs(dx);
    step_x = (dx > 0) - (dx < 0);
    step_y = n == 0 ? 0.0 : static_cast<double>(dy) / n;
  } else {
    n = std::abs(dy);
    step_y = (dy > 0) - (dy < 0);
    step_x = static_cast<double>(dx) / n;
  }
  double x = x1;
  double y = y1;
  for (int i = 0; i <= n; ++i) {
    visit(x, y);
    x += step_x;
    y += step_y;
  }
}

}  // namespace kos
