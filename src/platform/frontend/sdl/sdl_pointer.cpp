/*
 * Turns one SDL button or wheel event into mouse events for the machine. The pointer's window
 * position becomes a fraction of the picture, from which MouseAtPicturePoint fills in the event;
 * if either step fails, the result is empty. Nothing is remembered between calls.
 */
#include "platform/frontend/sdl/sdl_pointer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/mouse.h"

namespace kos {

namespace {

// A flick of the wheel that reports many steps at once moves no further.
constexpr int kMostWheelSteps = 5;

}  // namespace

bool PointerOnPicture(const PointerArea& area, double px, double py, double& fx, double& fy) {
  if (area.window_w <= 0 || area.window_h <= 0 || area.drawable_w <= 0 || area.drawable_h <= 0)
    return false;
  // The picture's box in drawable pixels, as it is drawn.
  int w = area.drawable_w;
  // The same whole-number arithmetic as SdlPresenter::PictureIn, and the two must stay in step or
  // clicks land beside what is drawn. A 1000 x 600 drawable gives 750, too high, so the box
  // becomes 800 x 600 with left = 100.
  int h = area.drawable_w * 3 / 4;
  if (h > area.drawable_h) {
    h = area.drawable_h;
    w = area.drawable_h * 4 / 3;
  }
  const int left = (area.drawable_w - w) / 2;
  const int top = (area.drawable_h - h) / 2;
  const double x = px * area.drawable_w / area.window_w;
  const double y = py * area.drawable_h / area.window_h;
  fx = (x - left) / w;
  fy = (y - top) / h;
  // On the bars fx and fy are still set, but lie outside the range.
  return fx >= 0 && fx < 1 && fy >= 0 && fy < 1;
}

std::vector<MouseEvent> TranslateMouse(const SDL_Event& event, const PointerArea& area) {
  std::vector<MouseEvent> events;
  double fx = 0;
  double fy = 0;
  MouseEvent at;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      MouseAction action;
      if (event.button.button == SDL_BUTTON_LEFT) {
        action = down ? MouseAction::kLeftPress : MouseAction::kLeftRelease;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        action = down ? MouseAction::kRightPress : MouseAction::kRightRelease;
      } else {
        break;
      }
      // A release over the bars is dropped too, even if its press was reported.
      if (PointerOnPicture(area, event.button.x, event.button.y, fx, fy) &&
          MouseAtPicturePoint(action, fx, fy, at)) {
        events.push_back(at);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      int steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) break;
      const MouseAction action = steps > 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
      if (!PointerOnPicture(area, event.wheel.mouseX, event.wheel.mouseY, fx, fy) ||
          !MouseAtPicturePoint(action, fx, fy, at)) {
        break;
      }
      // Eight steps at once give five equal events.
      events.assign(std::min(std::abs(steps), kMostWheelSteps), at);
      break;
    }
    default:
      break;
  }
  return events;
}

}  // namespace kos
