// The first window's size for the usable areas of common and odd displays:
// the largest whole multiple of 640 x 480 within 90 % of the area, else the
// largest 4:3 size, never below the smallest window.
#include <gtest/gtest.h>

#include "platform/frontend/sdl/window_size.h"

namespace kos {
namespace {

TEST(FirstWindowSize, IsTheLargestWholeMultipleWithinNinetyPercent) {
  struct Case {
    int usable_width, usable_height;
    WindowSize expected;
  };
  const Case cases[] = {
      {1366, 768, {640, 480}},  // the laptop: 960 x 720 filled it to its last pixel
      {1366, 740, {640, 480}},  // the same under a panel
      {1024, 768, {640, 480}},   {1280, 1024, {640, 480}},  // 960 rows would be 94 % of it
      {1920, 1080, {1280, 960}},                            // 960 rows are 89 %
      {1920, 1050, {640, 480}},                             // under a panel they are 91 %
      {2560, 1440, {1280, 960}}, {3840, 2160, {2560, 1920}},
      {768, 1366, {640, 480}},  // a display turned upright: its width bounds it
      {1200, 1920, {640, 480}},  {800, 600, {640, 480}},
      {712, 534, {640, 480}},  // 90 % is just 640 x 480
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstWindowSize(c.usable_width, c.usable_height), c.expected)
        << c.usable_width << " x " << c.usable_height;
  }
}

TEST(FirstWindowSize, ASmallDisplayGetsTheLargest4To3SizeThatFits) {
  struct Case {
    int usable_width, usable_height;
    WindowSize expected;
  };
  const Case cases[] = {
      {711, 533, {636, 477}},                          // 90 % is just short of 640 x 480
      {640, 480, {576, 432}}, {640, 400, {480, 360}},  // the height bounds it
      {500, 480, {448, 336}},  // the width bounds it: 450 columns, in steps of 4
      {300, 200, {320, 240}},  // never below the smallest window
      {0, 0, {320, 240}},     {-5, 768, {320, 240}},
  };
  for (const Case& c : cases) {
    const WindowSize size = FirstWindowSize(c.usable_width, c.usable_height);
    EXPECT_EQ(size, c.expected) << c.usable_width << " x " << c.usable_height;
    EXPECT_EQ(size.width * 3, size.height * 4) << "4:3";
  }
}

}  // namespace
}  // namespace kos
