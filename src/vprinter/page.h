// One printed page as the virtual printer sees it: texts, filled rectangles
// and layers of dots, placed in inches from the top-left corner of the
// printer's 8 x 10 inch printable area (x to the right, y downwards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vprinter {

constexpr double kAreaWidthIn = 8.0;
constexpr double kAreaHeightIn = 10.0;

// A run of characters in a monospaced font: x of the first character's
// left edge and y of the baseline, in inches.
struct TextRun {
  double x_in = 0;
  double y_in = 0;
  double pitch_in = 0.1;  // advance per character
  double height_pt = 12;  // font size
  bool bold = false;
  std::string text;  // code page 437 bytes
};

// A rectangle filled with ink of the given darkness (1 black, 0 white:
// a white rectangle erases what is under it).
struct FillRect {
  double x_in = 0, y_in = 0, width_in = 0, height_in = 0;
  double ink = 1;
};

// Dots at a fixed resolution covering the printable area from its top-left
// corner: one byte per dot, 0 or 1, row by row.
struct DotLayer {
  int dpi_x = 0, dpi_y = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> dots;

  DotLayer() = default;
  DotLayer(int dpi_x_, int dpi_y_);
  void Set(int64_t column, int64_t row) {
    if (column < 0 || row < 0 || column >= width || row >= height) return;
    dots[static_cast<size_t>(row) * width + static_cast<size_t>(column)] = 1;
  }
  bool Get(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return false;
    return dots[static_cast<size_t>(row) * width + column] != 0;
  }
  bool Any() const;
};

// Which printer's stream made the page.
enum class PageKind { kLaser, kNinePin, kTwentyFourPin };

struct Page {
  PageKind kind = PageKind::kLaser;
  std::vector<TextRun> texts;
  std::vector<FillRect> rects;
  std::vector<DotLayer> layers;

  // True when nothing visible is on the page.
  bool Blank() const;
  // The topmost line of text (a worksheet's or a help topic's heading, a
  // time line's column labels): its runs from the left, each without its
  // outer spaces, a space apart; "" when the page has no text.
  std::string TopLine() const;
};

}  // namespace vprinter
