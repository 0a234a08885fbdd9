// Code page 437, the PC's character set, and the UTF-8 of the world outside:
// the screen dumps are written in UTF-8, typed UTF-8 text becomes CP437
// codes, and the fonts find their glyphs by the Unicode code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kos {

// The Unicode code point of a CP437 character, in the PC's display set
// (0x01 is U+263A, 0x7F U+2302; 0x00 is U+0000, shown blank).
char32_t Cp437ToUnicode(uint8_t ch);
// A CP437 string as UTF-8.
std::string Cp437ToUtf8(const std::string& s);
// The CP437 code that stands for a typed character: printable ASCII
// (32..126) itself, and the characters of codes 128..255 their code; -1 for
// any other character.
int UnicodeToCp437(char32_t cp);
// The UTF-8 sequence starting at s[at]: its length, with its code point in
// cp; 0 when the bytes there are no complete, shortest-form sequence.
size_t DecodeUtf8(std::string_view s, size_t at, char32_t& cp);

}  // namespace kos
