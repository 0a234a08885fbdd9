#include "platform/frontend/sdl/window_size.h"

#include <algorithm>
#include <cmath>

namespace kos {

WindowSize FirstWindowSize(int usable_width, int usable_height) {
  const int most_w = static_cast<int>(std::floor(std::max(0, usable_width) * kFirstWindowShare));
  const int most_h = static_cast<int>(std::floor(std::max(0, usable_height) * kFirstWindowShare));
  const int multiple = std::min(most_w / 640, most_h / 480);
  if (multiple >= 1) return {640 * multiple, 480 * multiple};
  // Steps of 4 x 3 pixels keep the ratio exact.
  const int steps = std::min(most_w / 4, most_h / 3);
  return {std::max(kMinimumWindowWidth, 4 * steps), std::max(kMinimumWindowHeight, 3 * steps)};
}

}  // namespace kos
