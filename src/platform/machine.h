// The emulated PC: one object holding everything the DOS machine had --
// the text buffer, the graphics framebuffer, the display mode, the keyboard
// buffer, the cursor, the border, the speaker and the printer port.
//
// The front-end owns the machine and attaches it with AttachMachine before
// the program runs; the platform operations (crt, bios, graph, printer) act
// on the attached machine. Tests make their own machine with a test
// front-end and attach it the same way.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kos {

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;
constexpr int kGraphWidth = 640;
constexpr int kGraphHeight = 480;

enum class DisplayMode { kText, kGraphics };

// Local date and time as the DOS clock gives them.
struct DateTime {
  int year = 1992;
  int month = 1;
  int day = 1;
  int day_of_week = 0;  // 0 Sunday .. 6 Saturday
  int hour = 12;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// The mouse: what its driver reports of a button or the wheel, with the
// pointer's place at that moment, as a text cell and as a graphics pixel.
enum class MouseAction : uint8_t {
  kLeftPress,
  kLeftRelease,
  kRightPress,
  kRightRelease,
  kWheelUp,
  kWheelDown,
};

struct MouseEvent {
  MouseAction action = MouseAction::kLeftPress;
  int col = 1;  // text cell, 1-based screen coordinates
  int row = 1;
  int x = 0;  // graphics pixel, 0..639 x 0..479
  int y = 0;
  bool operator==(const MouseEvent&) const = default;
};

struct Machine;
struct Fonts;
class PrinterSink;

// What a front-end supplies: key input, the clock, waiting, the speaker
// and the display refresh. Every call gets the machine so that a front-end
// can show its state (the window) or snapshot it (headless).
class Frontend {
 public:
  virtual ~Frontend() = default;
  // Blocks until the keyboard buffer holds at least one code.
  virtual void WaitForKey(Machine& m) = 0;
  // Blocks until a key or a mouse event waits. A front-end without a mouse
  // waits for a key.
  virtual void WaitForKeyOrMouse(Machine& m) { WaitForKey(m); }
  // A keyboard poll (KeyPressed): may move keys into the buffer.
  virtual void PollKeys(Machine& m) = 0;
  // The local date and time (a clock read).
  virtual DateTime Now(Machine& m) = 0;
  // Waits delay_ms milliseconds.
  virtual void Delay(Machine& m, int delay_ms) = 0;
  // The speaker frequency changed (m.sound_hz, 0 = off).
  virtual void SoundChanged(Machine& m) { (void)m; }
  // A run-time error report was written to the screen; the window keeps
  // it there until a key or the window's close.
  virtual void ShowFatalReport(Machine& m) { (void)m; }
};

struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

// The graphics framebuffer: palette indices, row by row, all 0 when made.
// Its memory comes zeroed from the system and is only touched where it is
// drawn on, so that a run that stays on the text screen costs nothing for
// it. Used as the std::array of its pixels it stands for.
class Framebuffer {
 public:
  using value_type = uint8_t;
  using iterator = uint8_t*;
  using const_iterator = const uint8_t*;
  static constexpr size_t kPixels = size_t{kGraphWidth} * kGraphHeight;

  Framebuffer();
  Framebuffer(const Framebuffer& other);
  Framebuffer& operator=(const Framebuffer& other);
  ~Framebuffer();

  static constexpr size_t size() { return kPixels; }
  uint8_t* data() { return pixels_; }
  const uint8_t* data() const { return pixels_; }
  uint8_t& operator[](size_t i) { return pixels_[i]; }
  const uint8_t& operator[](size_t i) const { return pixels_[i]; }
  iterator begin() { return pixels_; }
  iterator end() { return pixels_ + kPixels; }
  const_iterator begin() const { return pixels_; }
  const_iterator end() const { return pixels_ + kPixels; }
  void fill(uint8_t value);

  friend bool operator==(const Framebuffer& a, const Framebuffer& b);

 private:
  uint8_t* pixels_;
};

struct Machine {
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- display
  DisplayMode mode = DisplayMode::kText;
  int text_mode = 3;  // the 80 x 25 colour mode (CO80)
  std::array<TextCell, kTextCols * kTextRows> text{};
  Framebuffer frame;
  uint64_t generation = 0;  // bumped on every change of what is shown

  // ---- text console state (screen coordinates, 1-based)
  uint8_t text_attr = 0x07;
  int win_x1 = 1, win_y1 = 1, win_x2 = kTextCols, win_y2 = kTextRows;
  int cursor_x = 1, cursor_y = 1;
  uint8_t cursor_start = 6, cursor_end = 7;  // scan lines; bit 5 of start hides
  uint8_t border = 0;

  // ---- graphics state
  bool graphics_available = true;  // false: InitGraph fails (no display)
  int graph_result = 0;
  int graph_colour = 15;
  int graph_bk_colour = 0;
  int write_mode = 0;  // 0 copy, 1 exclusive-or
  // An animation runs: a keyboard poll that follows new drawing waits for
  // the display's next refresh, as a program synchronised to the vertical
  // retrace did. Otherwise (a worksheet) drawing goes on at full speed.
  bool retrace_paced = false;

  // ---- keyboard buffer of key codes (extended keys: 0, scan code)
  // It holds about as much type-ahead as the BIOS buffer did.
  static constexpr size_t kKeyBufferCodes = 32;
  std::deque<uint8_t> keys;

  // ---- mouse: its events wait in order with the keys. Each notes how many
  // key codes were in the buffer before it when it came; a key read takes
  // the codes, a mouse read the event that no key stands before.
  struct QueuedMouseEvent {
    MouseEvent event;
    size_t codes_before = 0;
  };
  static constexpr size_t kMouseBufferEvents = 16;
  std::deque<QueuedMouseEvent> mouse;

  // ---- speaker
  int sound_hz = 0;
  long beeps = 0;  // Sound calls so far

  // ---- printer port (LPT1)
  uint8_t printer_status = 0x90;
  // Where the printed bytes go: the front-end gives the sink; without one
  // nothing is on the port, and a byte written is run-time error 160.
  std::unique_ptr<PrinterSink> printer;

  // ---- glyphs: given by the front-end, or, with fonts_on_first_use, the
  // console fonts read when a glyph is first drawn (a run that draws none
  // never reads them)
  std::shared_ptr<const Fonts> fonts;
  bool fonts_on_first_use = false;

  Frontend* frontend = nullptr;

  TextCell& Cell(int col, int row) { return text[(row - 1) * kTextCols + (col - 1)]; }
  const TextCell& Cell(int col, int row) const { return text[(row - 1) * kTextCols + (col - 1)]; }
  uint8_t& Pixel(int x, int y) { return frame[y * kGraphWidth + x]; }
  // The glyphs to draw with, null when there are none. Fonts read on first
  // use that cannot be read end the run: the reason on standard error, then
  // Halt(1), as the front-end's start-up check ends it.
  const Fonts* Glyphs() const;
  void Touch() { ++generation; }
  // Types the keys of codes into the keyboard buffer, one after another: an
  // extended key's two codes (0, scan code) enter together. A key the
  // buffer has no room for is lost, as type-ahead beyond the BIOS buffer
  // was (without its beep). Returns false when a key was lost.
  bool TypeKeys(const std::vector<uint8_t>& codes);
  // Puts a mouse event after the keys waiting now; an event the buffer has
  // no room for is lost. Returns false when it was lost.
  bool QueueMouse(const MouseEvent& event);
  // Whether the next input is a mouse event (no key stands before it).
  bool MouseFirst() const {
    return !mouse.empty() && std::min(mouse.front().codes_before, keys.size()) == 0;
  }
  // Takes the first key code (the buffer must hold one). Mouse events
  // before it are dropped: a read of a key does not look at the mouse.
  uint8_t TakeKeyCode();
  // Takes the first mouse event (MouseFirst must hold).
  MouseEvent TakeMouseEvent();
  // Puts codes before every key waiting, in place of the first mouse event
  // (MouseFirst must hold): a screen that takes a click as a key.
  void MouseEventToKeys(const std::vector<uint8_t>& codes);
};

// The machine the platform operations act on.
Machine& CurrentMachine();
bool HasMachine();
void AttachMachine(Machine* m);

}  // namespace kos
