// Reads an animated GIF back as the pictures a player shows: each frame
// drawn over the ones before ("leave in place"), with its delay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kos::testing {

struct GifFrame {
  int x = 0, y = 0, w = 0, h = 0;  // the frame's own rectangle
  int delay_cs = 0;
  int disposal = 0;
  std::vector<uint8_t> rgb;  // the whole screen after the frame, 8-bit RGB
};

struct GifMovie {
  int width = 0;
  int height = 0;
  bool loops = false;  // a NETSCAPE2.0 loop block
  std::vector<GifFrame> frames;
};

// False (with why) when the file is not a GIF giflib can read.
bool ReadGif(const std::string& path, GifMovie& movie, std::string& why);

}  // namespace kos::testing
