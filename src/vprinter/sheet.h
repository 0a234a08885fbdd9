// The sheet a page is printed on: A4 or US Letter, with the 8 x 10 inch
// printable area centred on it. Header-only, so that every way of putting a
// page on paper places the area alike without linking anything.
#pragma once

#include <cmath>

#include "vprinter/options.h"
#include "vprinter/page.h"

namespace vprinter {

// The resolution a sheet is measured in (and its PNG drawn at).
constexpr int kPngDpi = 300;

// The sheet's size in inches.
inline void SheetInches(Paper paper, double* width_in, double* height_in) {
  if (paper == Paper::kLetter) {
    *width_in = 8.5;
    *height_in = 11;
  } else {
    *width_in = 210 / 25.4;
    *height_in = 297 / 25.4;
  }
}

// The sheet in 300 dpi pixels, and where the printable area's top-left
// corner stands on it (whole pixels, so that laser dots fall on pixels).
struct Sheet {
  int width_px, height_px;
  int area_left_px, area_top_px;
};

inline Sheet SheetFor(Paper paper) {
  double w, h;
  SheetInches(paper, &w, &h);
  Sheet s;
  s.width_px = static_cast<int>(std::lround(w * kPngDpi));
  s.height_px = static_cast<int>(std::lround(h * kPngDpi));
  s.area_left_px = static_cast<int>(std::lround((s.width_px - kAreaWidthIn * kPngDpi) / 2));
  s.area_top_px = static_cast<int>(std::lround((s.height_px - kAreaHeightIn * kPngDpi) / 2));
  return s;
}

}  // namespace vprinter
