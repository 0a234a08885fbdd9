#include "platform/crt.h"

#include <algorithm>

#include "platform/machine.h"

namespace kos {

namespace {

Machine& M() {
  return CurrentMachine();
}

// Blanks one screen row from column x1 to x2 in the given attribute.
void BlankRow(Machine& m, int row, int x1, int x2, uint8_t attr) {
  for (int x = x1; x <= x2; ++x) m.Cell(x, row) = TextCell{' ', attr};
}

// Moves rows top+1..bottom of the window up one row; the bottom row blank.
void ScrollUp(Machine& m, int top) {
  for (int row = top; row < m.win_y2; ++row)
    for (int x = m.win_x1; x <= m.win_x2; ++x) m.Cell(x, row) = m.Cell(x, row + 1);
  BlankRow(m, m.win_y2, m.win_x1, m.win_x2, m.text_attr);
  m.Touch();
}

void ScrollDown(Machine& m, int top) {
  for (int row = m.win_y2; row > top; --row)
    for (int x = m.win_x1; x <= m.win_x2; ++x) m.Cell(x, row) = m.Cell(x, row - 1);
  BlankRow(m, top, m.win_x1, m.win_x2, m.text_attr);
  m.Touch();
}

void LineFeed(Machine& m) {
  if (m.cursor_y < m.win_y2) {
    ++m.cursor_y;
  } else {
    ScrollUp(m, m.win_y1);
  }
}

void PutChar(Machine& m, uint8_t c) {
  switch (c) {
    case '\r':
      m.cursor_x = m.win_x1;
      return;
    case '\n':
      LineFeed(m);
      return;
    case 7:
      Sound(800);
      Delay(100);
      NoSound();
      return;
    case 8:
      if (m.cursor_x > m.win_x1) --m.cursor_x;
      return;
    default:
      break;
  }
  m.Cell(m.cursor_x, m.cursor_y) = TextCell{c, m.text_attr};
  m.Touch();
  if (++m.cursor_x > m.win_x2) {
    m.cursor_x = m.win_x1;
    LineFeed(m);
  }
}

}  // namespace

void TextColor(int colour) {
  Machine& m = M();
  m.text_attr = static_cast<uint8_t>((m.text_attr & 0x70) | (colour & 0x8F));
}

void TextBackground(int colour) {
  Machine& m = M();
  m.text_attr = static_cast<uint8_t>((m.text_attr & 0x8F) | ((colour & 7) << 4));
}

uint8_t TextAttr() {
  return M().text_attr;
}
void SetTextAttr(uint8_t attr) {
  M().text_attr = attr;
}

void Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kTextCols || y2 > kTextRows || x1 > x2 || y1 > y2) return;
  Machine& m = M();
  m.win_x1 = x1;
  m.win_y1 = y1;
  m.win_x2 = x2;
  m.win_y2 = y2;
  m.cursor_x = x1;
  m.cursor_y = y1;
}

void ClrScr() {
  Machine& m = M();
  for (int row = m.win_y1; row <= m.win_y2; ++row)
    BlankRow(m, row, m.win_x1, m.win_x2, m.text_attr);
  m.cursor_x = m.win_x1;
  m.cursor_y = m.win_y1;
  m.Touch();
}

void ClrEol() {
  Machine& m = M();
  BlankRow(m, m.cursor_y, m.cursor_x, m.win_x2, m.text_attr);
  m.Touch();
}

void GotoXY(int x, int y) {
  Machine& m = M();
  // Checked against the window's size first, so that no value overflows.
  if (x < 1 || y < 1 || x > m.win_x2 - m.win_x1 + 1 || y > m.win_y2 - m.win_y1 + 1) return;
  m.cursor_x = m.win_x1 + x - 1;
  m.cursor_y = m.win_y1 + y - 1;
}

int WhereX() {
  return M().cursor_x - M().win_x1 + 1;
}
int WhereY() {
  return M().cursor_y - M().win_y1 + 1;
}

void InsLine() {
  ScrollDown(M(), M().cursor_y);
}
void DelLine() {
  ScrollUp(M(), M().cursor_y);
}

void TextMode(int mode) {
  Machine& m = M();
  (void)mode;                   // only the 80 x 25 colour mode exists
  m.mode = DisplayMode::kText;  // setting a text mode leaves graphics too
  m.text_mode = kCO80;
  m.win_x1 = 1;
  m.win_y1 = 1;
  m.win_x2 = kTextCols;
  m.win_y2 = kTextRows;
  ClrScr();
}

int LastMode() {
  return M().text_mode;
}

void Write(const std::string& s) {
  Machine& m = M();
  for (unsigned char c : s) PutChar(m, c);
}

void Write(char c) {
  PutChar(M(), static_cast<uint8_t>(c));
}

void WriteLn(const std::string& s) {
  Write(s);
  Write("\r\n");
}

void WriteRight(const std::string& s, int width) {
  if (static_cast<int>(s.size()) < width) Write(std::string(width - s.size(), ' '));
  Write(s);
}

void WriteRight(long value, int width) {
  WriteRight(std::to_string(value), width);
}

uint8_t ReadKeyCode() {
  Machine& m = M();
  if (m.keys.empty()) m.frontend->WaitForKey(m);
  return m.TakeKeyCode();
}

char ReadKey() {
  return static_cast<char>(ReadKeyCode());
}

bool KeyPressed() {
  Machine& m = M();
  m.frontend->PollKeys(m);
  return !m.keys.empty();
}

void Sound(int hz) {
  Machine& m = M();
  m.sound_hz = hz;
  ++m.beeps;
  m.frontend->SoundChanged(m);
}

void NoSound() {
  Machine& m = M();
  m.sound_hz = 0;
  m.frontend->SoundChanged(m);
}

void Delay(int delay_ms) {
  Machine& m = M();
  m.frontend->Delay(m, std::max(0, delay_ms));
}

}  // namespace kos
