// The size of the window when it first opens, from the usable area of its
// display (the display less its panels and docks): the display's picture
// is 4:3, and sharpest at whole multiples of 640 x 480.
#pragma once

namespace kos {

// Below this the picture is too small to read; the window never gets
// smaller.
constexpr int kMinimumWindowWidth = 320;
constexpr int kMinimumWindowHeight = 240;
// The share of the usable area the first window takes at most, in height
// and in width.
constexpr double kFirstWindowShare = 0.9;

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The first window for a usable area of usable_width x usable_height: the
// largest whole multiple of 640 x 480 that takes at most kFirstWindowShare
// of it; where not even 640 x 480 does, the largest 4:3 size that does,
// but not below the minimum.
WindowSize FirstWindowSize(int usable_width, int usable_height);

}  // namespace kos
