// Glyphs from the console fonts of the system's console-setup package, read
// through their Unicode table with the CP437-to-Unicode mapping: 8 x 16 for
// the text screen, 8 x 8 for graphics text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kos {

constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";
constexpr const char* kTextFontFile = "Uni2-VGA16.psf.gz";
constexpr const char* kGraphFontFile = "Uni2-VGA8.psf.gz";
constexpr int kMaxFontHeight = 32;

// One 8-pixel-wide font of 256 CP437 glyphs; each row is a byte, bit 7 the
// leftmost pixel. Rows at and below `height` are 0. A character the font
// file lacks has blank rows and found false.
struct Font {
  int height = 0;
  std::array<std::array<uint8_t, kMaxFontHeight>, 256> rows{};
  std::array<bool, 256> found{};
};

struct Fonts {
  Font text;   // 8 x 16
  Font graph;  // 8 x 8
};

// Reads one gzip-compressed PSF font (version 1 or 2) from path and picks the
// glyph of every CP437 character through the font's Unicode table (for the
// pointers 0x10 and 0x11 a like-shaped triangle when the font lacks them); a
// character the font lacks is blank. Fonts wider than 8 pixels keep their
// leftmost 8 columns. Throws std::runtime_error naming the file (and the
// package to install) when it is missing, unreadable or not a PSF font, or
// has no Unicode table.
Font LoadPsfFont(const std::string& path);

// Loads both fonts from kConsoleFontDir (once per process; later calls share
// them). The 8 x 16 font lacks some of the PC's pictures (faces, card suits,
// shades, half blocks); those are taken from the 8 x 8 font with each row
// doubled. A missing or unreadable font file throws std::runtime_error with a
// message naming the file and the package to install.
std::shared_ptr<const Fonts> LoadConsoleFonts();

// Whether both font files of kConsoleFontDir can be opened, without reading
// them: throws as LoadConsoleFonts does for a file that is missing or cannot
// be opened. A front-end that reads the fonts only when a glyph is first
// drawn checks them at start-up with this.
void CheckConsoleFonts();

}  // namespace kos
