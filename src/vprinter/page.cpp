/*
 * Sizes a layer of dots, tells whether a page shows anything and picks out its topmost text. Blank
 * turns to the layers' Any only after texts and rectangles have shown nothing, which spares many
 * pages the long scan. TopLine works from the text runs alone, so a page of dots gives "".
 */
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
  // memcpy reads the word whatever the alignment of the bytes; of 20 dots, two words cover 16 and
  // any_of the last 4.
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

std::string Page::TopLine() const {
  std::vector<const TextRun*> line;
  for (const TextRun& run : texts) {
    if (run.text.find_first_not_of(' ') == std::string::npos) continue;
    // y grows downwards: a lower run is skipped, a higher one starts the line afresh. With y of
    // 1.0, 0.5 and 0.5 the first run is dropped and the other two stay.
    if (!line.empty() && run.y_in > line[0]->y_in) continue;
    if (!line.empty() && run.y_in < line[0]->y_in) line.clear();
    line.push_back(&run);
  }
  std::sort(line.begin(), line.end(),
            [](const TextRun* a, const TextRun* b) { return a->x_in < b->x_in; });
  std::string text;
  for (const TextRun* run : line) {
    const size_t first = run->text.find_first_not_of(' ');
    const size_t last = run->text.find_last_not_of(' ');
    if (!text.empty()) text += ' ';
    text += run->text.substr(first, last - first + 1);
  }
  return text;
}

}  // namespace vprinter
