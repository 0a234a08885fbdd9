// The dot-matrix printer device: the nine-pin ("N") and twenty-four-pin
// ("T") printers. A whole page is drawn into a bitmap in memory and printed
// at the end of the page in 8-dot graphics bands, top band first, in the
// printers' 8-pin double-density graphics mode; Esc stops the printing.
// The plotting layer has already converted the codes that differ between
// devices; points are world points, one unit one inch of paper from the
// page centre; the page geometry is the printer page's (plot/printer_page.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/plot_settings.h"
#include "plot/printer_page.h"

namespace kos {

// ---- the page bitmap of the dot-matrix device

constexpr int kBandBytes = 960;  // one byte per dot column

// One buffer per band, taken from the heap when the page begins and freed
// when it ends. Band b holds dot rows 8b to 8b + 7: byte c is dot column c,
// bit k (value 1 shl k) dot row 8b + k; row 0 is the bottom of the page.
extern std::vector<std::unique_ptr<std::array<uint8_t, kBandBytes>>> PageBands;
// Per band, the columns to send: 0 for an empty band, else one more than
// the highest column written.
extern std::vector<uint16_t> BandLength;

// The 9 x 7 glyphs of the characters from space (32) to "Z" (90), 9 column
// bytes each from left to right; bit 0 is the glyph's bottom row.
constexpr int kGlyphColumns = 9;
extern const std::array<std::array<uint8_t, kGlyphColumns>, 59> GlyphTable;

// Sets dot (x, y) of the page; dots off the bitmap are dropped.
void SetDot(int x, int y);
// Sets the dot only when the clip bounds contain it.
void SetDotClipped(int x, int y);
// Prints the page: the console line "(PRINTING--TYPE <ESC> TO ABORT)", then
// the bands, top first, each after a wait for the printer. Esc stops it and
// leaves EscPressed set; Alt-X leaves the program.
void PrintBands();
// Hands one byte to the BIOS printer service once the printer is ready;
// Esc while it is not ready gives up the byte; Alt-X leaves the program.
void SendRawByte(uint8_t byte);

// Frees the bitmap and puts the page geometry back to its start.
void ResetDotMatrixPrinter();

// ---- device operations (OutputDevice "N" or "T")

// Sets the geometry of the printer kind, takes the bands from the heap and
// clears them.
void DotBeginPage();
// Prints the bitmap band by band (Esc stops it), sends the form feed even
// after an abort, and frees the bitmap.
void DotEndPage();
// A marker of the plotting layer's type; the device converts it to a blob
// size (1 -> 0, 2 -> 2, 3 -> 4, any other value as it is).
void DotMarker(int16_t type, WorldPoint point);
// A blob of the given size (0 a plus sign three dots wide; 4 rows 11, 9, 7,
// 5 dots wide from the centre out); stars come here directly with sizes 3,
// 2, 1 or 0. Nothing is drawn when the point is off the page.
void DotBlob(WorldPoint point, int16_t size);
// A line with the ends taken to (x * mag + off_x, y * mag + off_y), drawn
// with a horizontal pen: width_code 0 one dot, 4 seven dots, any other
// three dots across.
void DotLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
             int16_t width_code);
// Text in the 9 x 7 glyphs, 12 columns a character, standing from 4 rows
// below the point to 2 above; justification "l", "c" or "r" in either case.
// Nothing is printed when the point is off the page.
void DotText(char justification, WorldPoint point, const std::string& text);
// A circle of radius_inches around the point.
void DotCircle(WorldPoint centre, double radius_inches);

}  // namespace kos
