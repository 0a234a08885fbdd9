/*
 * Builds mouse events from a text cell, a pixel or a fraction of the picture, and lets screens
 * read queued mouse events as they are or as keys. The reads that accept both first convert the
 * mouse events standing before the next key, since a plain key read would drop them.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <cmath>

#include "platform/crt.h"

namespace kos {

namespace {

// The text screen's rows over the graphics screen's height.
constexpr double kPixelsPerRow = static_cast<double>(kGraphHeight) / kTextRows;
// A whole number of pixels: MouseAtPixel does not cap the column it divides out, so the screen
// width must be a multiple of the column count.
constexpr int kPixelsPerColumn = kGraphWidth / kTextCols;

// Turns the mouse events before the keys into the keys they stand for;
// the events that stand for none are dropped.
void MouseToKeys(Machine& m, const MouseKeys& keys) {
  while (m.MouseFirst()) {
    const std::vector<uint8_t>* codes = nullptr;
    switch (m.mouse.front().event.action) {
      case MouseAction::kLeftPress:
        codes = &keys.left;
        break;
      case MouseAction::kRightPress:
        codes = &keys.right;
        break;
      case MouseAction::kWheelUp:
        codes = &keys.wheel_up;
        break;
      case MouseAction::kWheelDown:
        codes = &keys.wheel_down;
        break;
      default:
        break;
    }
    if (codes == nullptr || codes->empty()) {
      m.TakeMouseEvent();
    } else {
      // Stops after the first event that stands for keys, so the ones behind it stay queued for a
      // later call.
      m.MouseEventToKeys(*codes);
      return;
    }
  }
}

}  // namespace

MouseEvent MouseAtCell(MouseAction action, int col, int row) {
  MouseEvent event;
  event.action = action;
  event.col = std::clamp(col, 1, kTextCols);
  event.row = std::clamp(row, 1, kTextRows);
  event.x = (event.col - 1) * kPixelsPerColumn + kPixelsPerColumn / 2;
  event.y = static_cast<int>((event.row - 0.5) * kPixelsPerRow);
  return event;
}

MouseEvent MouseAtPixel(MouseAction action, int x, int y) {
  MouseEvent event;
  event.action = action;
  event.x = std::clamp(x, 0, kGraphWidth - 1);
  event.y = std::clamp(y, 0, kGraphHeight - 1);
  event.col = event.x / kPixelsPerColumn + 1;
  event.row = std::min(kTextRows, static_cast<int>(event.y / kPixelsPerRow) + 1);
  return event;
}

bool MouseAtPicturePoint(MouseAction action, double fx, double fy, MouseEvent& event) {
  // Written as a negation so that NaN, which fails these comparisons, is refused too; event is
  // then left untouched.
  if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) return false;
  event.action = action;
  // Fraction 0 gives column 1; the cap is for a fraction just below 1 whose product rounds up to
  // the full count.
  event.col = std::min(kTextCols, static_cast<int>(fx * kTextCols) + 1);
  event.row = std::min(kTextRows, static_cast<int>(fy * kTextRows) + 1);
  event.x = std::min(kGraphWidth - 1, static_cast<int>(fx * kGraphWidth));
  event.y = std::min(kGraphHeight - 1, static_cast<int>(fy * kGraphHeight));
  return true;
}

void WaitForKeyOrMouse() {
  Machine& m = CurrentMachine();
  if (m.keys.empty() && m.mouse.empty()) m.frontend->WaitForKeyOrMouse(m);
}

bool MouseEventNext() {
  return CurrentMachine().MouseFirst();
}

MouseEvent ReadMouseEvent() {
  return CurrentMachine().TakeMouseEvent();
}

bool KeyPressedOrMouse(const MouseKeys& keys) {
  const bool pressed = KeyPressed();
  Machine& m = CurrentMachine();
  MouseToKeys(m, keys);
  return pressed || !m.keys.empty();
}

uint8_t ReadKeyCodeOrMouse(const MouseKeys& keys) {
  Machine& m = CurrentMachine();
  MouseToKeys(m, keys);
  // The wait may end with an event that stands for no key; MouseToKeys drops it and the wait
  // starts again.
  while (m.keys.empty()) {
    m.frontend->WaitForKeyOrMouse(m);
    MouseToKeys(m, keys);
  }
  return m.TakeKeyCode();
}

uint8_t ScreenCharAt(int col, int row) {
  if (col < 1 || col > kTextCols || row < 1 || row > kTextRows) return 0;
  return CurrentMachine().Cell(col, row).ch;
}

bool CellInWindow(int col, int row, int& x, int& y) {
  const Machine& m = CurrentMachine();
  // Both edges belong to the window: with win_x1 at 5, column 7 becomes x 3 and column 4 is
  // refused.
  if (col < m.win_x1 || col > m.win_x2 || row < m.win_y1 || row > m.win_y2) return false;
  x = col - m.win_x1 + 1;
  y = row - m.win_y1 + 1;
  return true;
}

}  // namespace kos
