// Puts pages on paper: a PDF (text kept as text in a monospaced font, dots
// as images at their own resolution) and a PNG of the sheet at 300 dots per
// inch in black and white, as a laser printer would have inked it. The
// printable area is centred on the sheet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "vprinter/options.h"
#include "vprinter/page.h"
#include "vprinter/sheet.h"

namespace vprinter {

// The sheet as black (1) and white (0) pixels, row by row.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
  bool At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x] != 0; }
};
Bitmap RenderBitmap(const Page& page, Paper paper);

// Each writes one file, opened for writing and left open for the caller to
// close; false, with the reason, when it cannot.
bool WritePdf(const Page& page, Paper paper, std::FILE* file, std::string* error);
bool WritePng(const Bitmap& bitmap, std::FILE* file, std::string* error);

// The monospaced font family the pages use: Liberation Mono, else DejaVu
// Sans Mono, else whatever the system calls monospace.
const std::string& FontFamily();

// Code page 437 text as UTF-8.
std::string Cp437ToUtf8(const std::string& text);

}  // namespace vprinter
