// Puts pages on paper: a PDF (text kept as text in a monospaced font, dots
// as images at their own resolution) and a PNG of the sheet at 300 dots per
// inch in black and white, as a laser printer would have inked it. The
// printable area is centred on the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vprinter/options.h"
#include "vprinter/page.h"

namespace vprinter {

constexpr int kPngDpi = 300;

// The sheet in 300 dpi pixels, and where the printable area's top-left
// corner stands on it (whole pixels, so that laser dots fall on pixels).
struct Sheet {
  int width_px, height_px;
  int area_left_px, area_top_px;
};
Sheet SheetFor(Paper paper);

// The sheet as black (1) and white (0) pixels, row by row.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  bool At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x] != 0; }
};
Bitmap RenderBitmap(const Page& page, Paper paper);

// Each writes one file; false, with the reason, when it cannot.
bool WritePdf(const Page& page, Paper paper, const std::string& path, std::string* error);
bool WritePng(const Bitmap& bitmap, const std::string& path, std::string* error);

// The monospaced font family the pages use: Liberation Mono, else DejaVu
// Sans Mono, else whatever the system calls monospace.
const std::string& FontFamily();

// Code page 437 text as UTF-8.
std::string Cp437ToUtf8(const std::string& text);

}  // namespace vprinter
