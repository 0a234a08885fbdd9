// A page as a PDF without a graphics library: one sheet (A4 or US Letter)
// with the printable area placed as on every other sheet (sheet.h); text
// in the standard Courier fonts, which every PDF reader has (nothing is
// embedded), each character advancing by the run's pitch; filled rectangles
// in their grey; each layer of dots as a black-and-white image at its own
// resolution. Code page 437 characters become their Windows Latin-1
// equivalents; those without one are drawn as a plain character near them
// ('+', '-', '|' and '=' for the box-drawing lines, '#' for the blocks,
// '?' for the rest). It needs nothing but the page and zlib, so the page
// in a browser can make it too.
#pragma once

#include <string>

#include "vprinter/options.h"
#include "vprinter/page.h"

namespace vprinter {

// The PDF file's bytes; empty when memory runs out.
std::string PlainPdf(const Page& page, Paper paper);

// Code page 437 text in the fonts' encoding (WinAnsiEncoding), one byte a
// character; control characters become spaces.
std::string Cp437ToWinAnsi(const std::string& text);

}  // namespace vprinter
