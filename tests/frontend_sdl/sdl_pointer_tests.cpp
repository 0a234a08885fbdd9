// The window's mouse: where a pointer position falls on the picture at
// several window sizes and in full screen (the bars beside or above the
// picture are no part of it), and which SDL events are the PC's mouse
// events. The window driven by the mouse is in window_tests.cpp.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/frontend/sdl/sdl_pointer.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace kos {
namespace {

struct MapCase {
  const char* what;
  PointerArea area;
  double px, py;  // in window points
  bool on_picture;
  int col, row;
};

TEST(SdlPointer, APointerPositionFallsOnTheCellUnderIt) {
  // 960 x 720: the picture fills the window. 1280 x 720 (a wide full
  // screen): bars of 160 beside a 960 x 720 picture. 800 x 900: bars of
  // 150 above and below an 800 x 600 picture. A display at twice the
  // density: points are half its pixels.
  const MapCase cases[] = {
      {"filled, first cell", {960, 720, 960, 720}, 0, 0, true, 1, 1},
      {"filled, last cell", {960, 720, 960, 720}, 959.5, 719.5, true, 80, 25},
      {"filled, Worksheets", {960, 720, 960, 720}, 30 * 12 - 6, 14 * 28.8 - 14, true, 30, 14},
      {"wide, left bar", {1280, 720, 1280, 720}, 159, 300, false, 0, 0},
      {"wide, right bar", {1280, 720, 1280, 720}, 1120, 300, false, 0, 0},
      {"wide, first cell", {1280, 720, 1280, 720}, 160, 0, true, 1, 1},
      {"wide, last cell", {1280, 720, 1280, 720}, 1119, 719, true, 80, 25},
      {"tall, top bar", {800, 900, 800, 900}, 400, 149, false, 0, 0},
      {"tall, bottom bar", {800, 900, 800, 900}, 400, 750, false, 0, 0},
      {"tall, middle", {800, 900, 800, 900}, 400, 450, true, 41, 13},
      {"dense display", {640, 480, 1280, 960}, 320, 240, true, 41, 13},
      {"dense display, last cell", {640, 480, 1280, 960}, 639.9, 479.9, true, 80, 25},
      {"no window", {0, 0, 0, 0}, 0, 0, false, 0, 0},
  };
  for (const MapCase& c : cases) {
    double fx = 0;
    double fy = 0;
    ASSERT_EQ(PointerOnPicture(c.area, c.px, c.py, fx, fy), c.on_picture) << c.what;
    if (!c.on_picture) continue;
    MouseEvent event;
    ASSERT_TRUE(MouseAtPicturePoint(MouseAction::kLeftPress, fx, fy, event)) << c.what;
    EXPECT_EQ(event.col, c.col) << c.what;
    EXPECT_EQ(event.row, c.row) << c.what;
  }
}

TEST(SdlPointer, ButtonsAndTheWheelBecomeMouseEvents) {
  const PointerArea area{960, 720, 960, 720};
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 12 * 29 + 6;
  e.button.y = 28 * 13 + 14;
  std::vector<MouseEvent> events = TranslateMouse(e, area);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].action, MouseAction::kRightPress);
  EXPECT_EQ(events[0].col, 30);
  EXPECT_EQ(events[0].row, 14);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  ASSERT_EQ(TranslateMouse(e, area).size(), 1u);
  EXPECT_EQ(TranslateMouse(e, area)[0].action, MouseAction::kLeftRelease);
  e.button.button = SDL_BUTTON_MIDDLE;
  EXPECT_TRUE(TranslateMouse(e, area).empty()) << "the middle button is none of the PC's";
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  e.wheel.mouseX = 100;
  e.wheel.mouseY = 100;
  events = TranslateMouse(e, area);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].action, MouseAction::kWheelDown);
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(TranslateMouse(e, area)[0].action, MouseAction::kWheelUp);
  e.wheel.y = 40;
  EXPECT_EQ(TranslateMouse(e, area).size(), 5u) << "a flick moves five steps at most";
}

}  // namespace
}  // namespace kos
