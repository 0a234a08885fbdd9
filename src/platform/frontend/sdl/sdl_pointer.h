// The window's mouse: SDL's button and wheel events turned into the PC's
// mouse events, at the text cell and pixel under the pointer. The picture
// is the largest 4:3 box of the window, centred: the bars beside or above
// it are no part of the screen, and a click there is none.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/machine.h"

namespace kos {

// The sizes the pointer is measured against: the window in its own points
// (the pointer's unit) and its drawable in pixels (the picture's).
struct PointerArea {
  int window_w = 0;
  int window_h = 0;
  int drawable_w = 0;
  int drawable_h = 0;
};

// Where the point (px, py) of the window (in points) lies on the picture,
// as fractions of its width and height in [0, 1); false on the bars.
bool PointerOnPicture(const PointerArea& area, double px, double py, double& fx, double& fy);

// The mouse events of an SDL event (a press or release of the left or the
// right button, wheel steps); none for other events and the bars.
std::vector<MouseEvent> TranslateMouse(const SDL_Event& event, const PointerArea& area);

}  // namespace kos
