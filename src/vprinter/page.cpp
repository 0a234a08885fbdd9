#include "vprinter/page.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vprinter {

DotLayer::DotLayer(int dpi_x_, int dpi_y_)
    : dpi_x(dpi_x_),
      dpi_y(dpi_y_),
      width(static_cast<int>(kAreaWidthIn * dpi_x_)),
      height(static_cast<int>(kAreaHeightIn * dpi_y_)),
      dots(static_cast<size_t>(width) * height, 0) {}

bool DotLayer::Any() const {
  // Eight dots at a time: a laser page's layer is millions of them.
  size_t i = 0;
  for (; i + 8 <= dots.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, dots.data() + i, 8);
    if (word) return true;
  }
  return std::any_of(dots.begin() + static_cast<std::ptrdiff_t>(i), dots.end(),
                     [](uint8_t d) { return d != 0; });
}

bool Page::Blank() const {
  for (const TextRun& t : texts)
    if (t.text.find_first_not_of(' ') != std::string::npos) return false;
  for (const FillRect& r : rects)
    if (r.ink > 0 && r.width_in > 0 && r.height_in > 0) return false;
  for (const DotLayer& l : layers)
    if (l.Any()) return false;
  return true;
}

}  // namespace vprinter
