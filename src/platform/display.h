// The picture a monitor would show of the machine: 640 x 400 in text mode
// (8 x 16 glyphs), 640 x 480 in graphics mode, as 24-bit RGB.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace kos {

// The text screen's picture: 80 columns and 25 rows of 8 x 16 cells.
constexpr int kTextPictureWidth = 640;
constexpr int kTextPictureHeight = 400;

struct Rgb {
  uint8_t r, g, b;
};

// The default 16-colour palette.
extern const std::array<Rgb, 16> kPalette;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// Gives picture the size of the picture of the machine's display mode (as
// RenderDisplay makes it), all black; false, leaving it as it is, when it
// has that size already.
bool FitPictureToMode(const Machine& m, Picture& picture);

// blink_on: whether blinking characters are shown in this phase; the text
// cursor is drawn when show_cursor and the cursor is visible.
Picture RenderDisplay(const Machine& m, bool blink_on, bool show_cursor);

// A rectangle of the picture in pixels, (x, y) its top-left corner.
struct PictureRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PictureRect&) const = default;
};

// Draws the part rect of the picture of the machine's display into picture,
// which already has the size of the display mode's picture (as
// RenderDisplay gives it); the rest of picture is left as it is.
void RenderDisplayRect(const Machine& m, bool blink_on, bool show_cursor, PictureRect rect,
                       Picture& picture);

// What blinks on the text screen, in which phase at a time counted from
// the display's start: blinking characters change every 16 frames of a
// 60 Hz display, the cursor twice as often. In graphics nothing blinks.
struct BlinkPhase {
  bool blink_on = true;    // blinking characters are shown
  bool cursor_on = false;  // the text cursor is drawn
  bool operator==(const BlinkPhase&) const = default;
};

class BlinkTimer {
 public:
  static constexpr int64_t kBlinkHalfPeriodMs = 266;
  static constexpr int64_t kCursorHalfPeriodMs = kBlinkHalfPeriodMs / 2;

  // The phases ms milliseconds after the start; a screen without blinking
  // characters has them on, a hidden cursor is off.
  BlinkPhase At(const Machine& m, int64_t ms);
  // Milliseconds from ms until the phases next change what is shown; -1
  // when nothing on the screen blinks.
  int UntilNextChange(const Machine& m, int64_t ms);

 private:
  // Whether a character blinks (looked at again only when the screen changed).
  bool HasBlinkingCells(const Machine& m);

  uint64_t generation_ = ~uint64_t{0};
  bool blinking_ = false;
};

// Remembers what a display last showed, so that only what changed is drawn
// again: a blink phase of the cursor is its one cell, a changed character
// its cell, a few new pixels of a drawing just those.
class DisplayTracker {
 public:
  // At most this many parts are given; more are joined.
  static constexpr size_t kMaxParts = 12;
  // Changes this close (in pixels) belong to one part.
  static constexpr int kJoinGap = 16;

  // The smallest rectangle of the picture that differs between what was
  // shown last and what the machine shows now in the given phases (the
  // whole picture the first time, after Forget, and when the mode or the
  // graphics background changes); then remembers the new state as shown.
  PictureRect Update(const Machine& m, bool blink_on, bool show_cursor);
  // The next Update gives the whole picture.
  void Forget() { valid_ = false; }
  // What the last Update found, as a few disjoint rectangles inside its
  // rectangle that hold every pixel (or cell) that changed: a moving body
  // of an animation, its date, a label each their own. Changes close to
  // each other share one, and so do all of them when they are many.
  // Sorted top to bottom, then left to right; empty when nothing changed.
  const std::vector<PictureRect>& parts() const { return parts_; }

 private:
  bool valid_ = false;
  std::vector<PictureRect> parts_;
  DisplayMode mode_ = DisplayMode::kText;
  std::vector<uint8_t> text_;   // character and attribute bytes, kTextCols * kTextRows * 2
  std::vector<uint8_t> frame_;  // the framebuffer
  int graph_bk_colour_ = 0;
  bool blink_on_ = true;
  bool cursor_drawn_ = false;  // the cursor was drawn, at:
  int cursor_x_ = 0;
  int cursor_y_ = 0;
  uint8_t cursor_start_ = 0;
  uint8_t cursor_end_ = 0;
};

// Writes an 8-bit RGB PNG; returns false on failure.
bool WritePng(const std::string& path, const Picture& picture);

}  // namespace kos
