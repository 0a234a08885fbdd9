// The PC's mouse beside its keyboard: button presses and releases and wheel
// steps wait in the input in the order they came with the keys. A screen
// that reads the mouse takes its events from these operations; a key read
// (ReadKeyCode, KeyPressed) never sees them, and a mouse event that stands
// before a key it takes is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace kos {

// The event at the pointer's place: a text cell (1-based, clamped to the
// screen) with the graphics pixel at its centre; a graphics pixel (clamped)
// with the text cell it lies in; a point of the picture as fractions of its
// width and height, [0, 1) each (false when the point is outside it).
MouseEvent MouseAtCell(MouseAction action, int col, int row);
MouseEvent MouseAtPixel(MouseAction action, int x, int y);
bool MouseAtPicturePoint(MouseAction action, double fx, double fy, MouseEvent& event);

// Blocks until a key or a mouse event waits.
void WaitForKeyOrMouse();
// Whether the next input is a mouse event (the input is not polled).
bool MouseEventNext();
// Takes the next mouse event (MouseEventNext must be true).
MouseEvent ReadMouseEvent();

// The screens that take a mouse button or a wheel step as a key: the codes
// each stands for, empty for none (that event is passed over).
struct MouseKeys {
  std::vector<uint8_t> left;
  std::vector<uint8_t> right;
  std::vector<uint8_t> wheel_up;
  std::vector<uint8_t> wheel_down;
};
// KeyPressed, with the mouse's presses and steps before the keys turned
// into the keys they stand for.
bool KeyPressedOrMouse(const MouseKeys& keys);
// ReadKeyCode, waiting for a mouse event that stands for a key too.
uint8_t ReadKeyCodeOrMouse(const MouseKeys& keys);

// The character the text screen shows in a cell (1-based screen
// coordinates), 0 outside the screen.
uint8_t ScreenCharAt(int col, int row);
// A cell (screen coordinates) in coordinates of the current window; false
// when it lies outside the window.
bool CellInWindow(int col, int row, int& x, int& y);

}  // namespace kos
