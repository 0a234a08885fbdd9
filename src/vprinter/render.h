// Puts pages on paper: a PDF (text kept as text in a monospaced font, dots
// as 1-bit image masks at their own resolution) and a PNG of the sheet at
// 300 dots per inch in black and white, as a laser printer would have
// inked it. The printable area is centred on the sheet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "vprinter/options.h"
#include "vprinter/page.h"
#include "vprinter/sheet.h"

struct _cairo_surface;

namespace vprinter {

// The sheet as black (1) and white (0) pixels, row by row.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  bool At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x] != 0; }
};

// Puts pages on paper one after another, keeping its pictures from page to
// page: the sheet at 300 dpi, a bit a pixel, and the PDF's masks of dots.
// The dots go straight into the sheet's bits, each where cairo's
// nearest-neighbour picture of its layer puts it; the rectangles and the
// text are cairo's.
class PagePainter {
 public:
  PagePainter() = default;
  ~PagePainter();
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  // Draws the page on the sheet; the picture holds until the next call.
  void Paint(const Page& page, Paper paper);
  int width() const { return width_; }
  int height() const { return height_; }
  bool At(int x, int y) const;

  // Each writes one file, opened for writing and left open for the caller
  // to close; false, with the reason, when it cannot. The PNG is the
  // picture of the last Paint.
  bool WritePng(std::FILE* file, std::string* error) const;
  bool WritePdf(const Page& page, Paper paper, std::FILE* file, std::string* error);

 private:
  _cairo_surface* Mask(const DotLayer& layer);

  _cairo_surface* sheet_ = nullptr;  // CAIRO_FORMAT_A1, 1 for ink
  int width_ = 0, height_ = 0;
  std::vector<_cairo_surface*> masks_;  // A1, one for each layer size
  std::vector<int> columns_, rows_;     // the dots at each pixel of the area
  std::vector<int> spans_;              // the first pixel of each column's dots
  std::vector<uint8_t> line_;           // a row of the sheet's bits
};

// The page as a painter draws it, a byte a pixel.
Bitmap RenderBitmap(const Page& page, Paper paper);

// The monospaced font family the pages use: Liberation Mono, else DejaVu
// Sans Mono, else whatever the system calls monospace.
const std::string& FontFamily();

// Code page 437 text as UTF-8.
std::string Cp437ToUtf8(const std::string& text);

}  // namespace vprinter
