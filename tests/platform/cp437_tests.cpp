// Code page 437 as the PC displays it, and its UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace kos {
namespace {

TEST(Cp437, MapsTheDisplaySet) {
  const struct {
    uint8_t ch;
    char32_t want;
  } cases[] = {
      {0x00, 0x0000}, {0x01, 0x263A}, {0x0F, 0x263C}, {0x1F, 0x25BC}, {'A', 'A'},
      {0x7E, '~'},    {0x7F, 0x2302}, {0x80, 0x00C7}, {0xB0, 0x2591}, {0xC4, 0x2500},
      {0xC9, 0x2554}, {0xCD, 0x2550}, {0xDB, 0x2588}, {0xE0, 0x03B1}, {0xF8, 0x00B0},
      {0xFB, 0x221A}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.ch), c.want) << int(c.ch);
}

TEST(Cp437, EveryCharacterHasItsOwnCodePoint) {
  std::vector<char32_t> seen;
  for (int ch = 0; ch < 256; ++ch) seen.push_back(Cp437ToUnicode(static_cast<uint8_t>(ch)));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(Cp437, ConvertsToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("A \xC9\xCD\xBB"), "A \u2554\u2550\u2557");
  EXPECT_EQ(Cp437ToUtf8("\xFB\xF8\x82\xFF"), "\u221A\u00B0\u00E9\u00A0");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace kos
