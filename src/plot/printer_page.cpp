#include "plot/printer_page.h"

#include <cmath>
#include <limits>

#include "state/program_state.h"

namespace kos {

PrinterPageKind PageKind = PrinterPageKind::kDotMatrix;
int16_t DotsPerInchX = 120;
int16_t DotsPerInchY = 72;
int16_t PageMaxX = 959;
int16_t PageMaxY = 719;
int16_t LastBand = 89;
int16_t ClipFromX = 0;
int16_t ClipBelowX = 960;
int16_t ClipFromY = 0;
int16_t ClipBelowY = 720;

const StateReset kPrinterPageReset{ResetPrinterPage};

void SetPageGeometry(char printer_kind) {
  if (printer_kind == 'L') {
    PageKind = PrinterPageKind::kLaser;
    DotsPerInchX = 300;
    DotsPerInchY = 300;
    PageMaxX = 2399;
    PageMaxY = 2999;
    LastBand = 374;
    return;
  }
  PageKind = PrinterPageKind::kDotMatrix;
  DotsPerInchX = 120;
  PageMaxX = 959;
  if (printer_kind == 'T') {
    DotsPerInchY = 60;
    PageMaxY = 599;
    LastBand = 74;
  } else {
    DotsPerInchY = 72;
    PageMaxY = 719;
    LastBand = 89;
  }
}

void SetClipBounds() {
  ClipFromX = 0;
  ClipFromY = 0;
  if (PageKind == PrinterPageKind::kLaser) {
    ClipBelowX = 2400;
    ClipBelowY = 3000;
  } else {
    ClipBelowX = 960;  // the dot-matrix page's columns
    ClipBelowY = static_cast<int16_t>(8 * (LastBand + 1));
  }
}

void ResetPrinterPage() {
  SetPageGeometry('N');
  SetClipBounds();
}

int16_t NearestDot(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (r <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(r);
}

DotPosition MapToDots(WorldPoint point) {
  DotPosition d;
  d.x = NearestDot(DotsPerInchX * point.x + (PageMaxX + 1) / 2.0);
  if (PageKind == PrinterPageKind::kDotMatrix) {
    d.y = NearestDot(DotsPerInchY * point.y + (PageMaxY + 1) / 2.0);
  } else {
    d.y = NearestDot(-point.y * DotsPerInchY + (PageMaxY + 1) / 2.0);
  }
  d.inside = d.x >= 0 && d.x <= PageMaxX && d.y >= 0 && d.y <= PageMaxY;
  return d;
}

}  // namespace kos
