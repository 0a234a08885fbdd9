// The machine's own parts: the framebuffer as a value, and where the glyphs
// come from (given by the front-end, read at their first use, or none).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/fonts.h"
#include "platform/machine.h"

namespace kos {
namespace {

TEST(Framebuffer, StartsBlackAndCopiesAreIndependent) {
  Framebuffer frame;
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint8_t p) { return p == 0; }));
  frame[0] = 1;
  frame[Framebuffer::kPixels - 1] = 15;
  Framebuffer copy = frame;
  EXPECT_EQ(copy, frame);
  copy[Framebuffer::kPixels - 1] = 2;
  EXPECT_EQ(frame[Framebuffer::kPixels - 1], 15);
  EXPECT_FALSE(copy == frame);
  Framebuffer assigned;
  assigned = copy;
  EXPECT_EQ(assigned, copy);
  assigned.fill(9);
  EXPECT_EQ(std::count(assigned.begin(), assigned.end(), 9), long{Framebuffer::kPixels});
  EXPECT_EQ(copy[0], 1);
}

TEST(MachineGlyphs, GivenReadAtFirstUseOrNone) {
  Machine none;
  EXPECT_EQ(none.Glyphs(), nullptr);

  Machine on_first_use;
  on_first_use.fonts_on_first_use = true;
  EXPECT_EQ(on_first_use.Glyphs(), LoadConsoleFonts().get());

  // Fonts the front-end gives win over reading the system's.
  Machine given;
  given.fonts_on_first_use = true;
  given.fonts = std::make_shared<const Fonts>();
  EXPECT_EQ(given.Glyphs(), given.fonts.get());
}

}  // namespace
}  // namespace kos
