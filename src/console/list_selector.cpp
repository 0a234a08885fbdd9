#include "console/list_selector.h"

#include <algorithm>

#include "console/console.h"
#include "platform/bios.h"
#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "state/program_state.h"

namespace kos {

std::array<std::string, kListItemsCapacity + 1> ListItems;
ListSelectorState ListSelector;

namespace {

constexpr const char* kStatusLine =
    " Move <Arrow Keys/PgUp/PgDn/Home/End/1st Letter> / Select <ENTER> / Quit <ESC>";
constexpr int kStatusRow = 24;
constexpr const char* kMoreMark = "(More)";

// Entry i as the selector shows it: at most 65 characters; an index outside
// the list reads as a separator.
std::string_view Entry(int i) {
  if (i < 1 || i > kListItemsCapacity) return {};
  std::string_view text = ListItems[i];
  return text.substr(0, kListItemMaxLength);
}

bool IsSeparator(int i) {
  return Entry(i).empty();
}

// A non-empty entry whose first character, upper-cased, is letter.
bool BeginsWith(int i, char letter) {
  std::string_view text = Entry(i);
  return !text.empty() && UpCase(text[0]) == letter;
}

void SetListWindow() {
  const ListSelectorState& s = ListSelector;
  Window(s.left_column, s.top_row, s.left_column + s.width, s.top_row + s.rows - 1);
}

// The bar over width cells from column 1 of line.
void HighlightLine(int line) {
  GotoXY(1, line);
  ColorBar(ListSelector.width, FieldTextColor, FieldBackColor);
}

void NormalLine() {
  ColorBar(ListSelector.width, NormalTextColor, NormalBackColor);
}

// Clears the window and writes the entries from first shown on, one a line.
// first shown is pulled back so that a page is always full when the list has
// at least rows entries. No line break follows the window's last line, so
// the window never scrolls.
void DrawPage() {
  ListSelectorState& s = ListSelector;
  ClrScr();
  int last = s.first_shown + s.rows - 1;
  if (last > s.count) {
    last = s.count;
    s.first_shown = static_cast<int16_t>(s.count - s.rows + 1);
  }
  if (s.first_shown < 1) s.first_shown = 1;
  for (int i = s.first_shown; i <= last; ++i) {
    Write(std::string(Entry(i)));
    if (i - s.first_shown + 1 < s.rows) WriteLn();
  }
}

// The "(More)" marks on the lines just above and below the list, right-
// aligned in a field of width div 2 + 3 starting at the window's left edge.
void DrawMoreMarks() {
  const ListSelectorState& s = ListSelector;
  const int field = s.width / 2 + 3;
  Window(s.left_column, s.top_row - 1, s.left_column + s.width, s.top_row + s.rows);
  GotoXY(1, s.rows + 2);
  ClrEol();
  if (s.first_shown + s.rows - 1 < s.count) WriteRight(kMoreMark, field);
  GotoXY(1, 1);
  WriteRight(s.first_shown > 1 ? kMoreMark : "      ", field);
}

// Up and Left. Returns the new line, or 0 after a beep.
int LineUp(int line) {
  ListSelectorState& s = ListSelector;
  if (s.current == 1) {
    Beep();
    return 0;
  }
  NormalLine();
  int moved = 0;
  do {
    --s.current;
    ++moved;
  } while (s.current > 1 && IsSeparator(s.current));
  int target = line - moved;
  if (s.current < s.first_shown) {
    GotoXY(1, 1);
    InsLine();
    --s.first_shown;
    Write(std::string(Entry(s.current)));
    target = 1;
  }
  return target;
}

// Down and Right. Returns the new line, or 0 after a beep.
int LineDown(int line) {
  ListSelectorState& s = ListSelector;
  if (s.current == s.count) {
    Beep();
    return 0;
  }
  NormalLine();
  int moved = 0;
  do {
    ++s.current;
    ++moved;
  } while (s.current < s.count && IsSeparator(s.current));
  int target = line + moved;
  if (s.current > s.first_shown + s.rows - 1) {
    GotoXY(1, 1);
    DelLine();
    ++s.first_shown;
    GotoXY(1, s.rows);
    Write(std::string(Entry(s.current)));
    target = s.rows;
  }
  return target;
}

int PageUp() {
  ListSelectorState& s = ListSelector;
  if (s.current == 1) {
    Beep();
    return 0;
  }
  s.current = static_cast<int16_t>(std::max(1, s.current - (s.rows - 1)));
  s.first_shown = static_cast<int16_t>(s.first_shown - (s.rows - 1));
  while (s.current > 1 && IsSeparator(s.current)) {
    --s.current;
    --s.first_shown;
  }
  if (s.first_shown < 1) s.first_shown = 1;
  DrawPage();
  return s.current - s.first_shown + 1;
}

int PageDown() {
  ListSelectorState& s = ListSelector;
  if (s.current == s.count) {
    Beep();
    return 0;
  }
  s.current = static_cast<int16_t>(std::min<int>(s.count, s.current + s.rows - 1));
  s.first_shown = static_cast<int16_t>(s.first_shown + s.rows - 1);
  while (IsSeparator(s.current) && s.current < s.count) {
    ++s.current;
    ++s.first_shown;
  }
  if (s.first_shown > s.count) s.first_shown = static_cast<int16_t>(s.count - s.rows + 1);
  if (s.first_shown < 1) s.first_shown = 1;
  DrawPage();  // pulls first shown back so that the page is full
  return s.current - s.first_shown + 1;
}

int Home() {
  ListSelectorState& s = ListSelector;
  if (s.current == 1) {
    Beep();
    return 0;
  }
  s.current = 1;
  s.first_shown = 1;
  DrawPage();
  return 1;
}

int End() {
  ListSelectorState& s = ListSelector;
  if (s.current == s.count) {
    Beep();
    return 0;
  }
  s.current = s.count;
  s.first_shown = static_cast<int16_t>(std::max(1, s.count - s.rows + 1));
  DrawPage();
  return s.current - s.first_shown + 1;
}

// The next entry after the current one that begins with letter, wrapping to
// the top; a search begun on the last entry starts from the top. The match
// is put near the middle of the window. Returns the new line, or 0 after a
// beep.
int FirstLetterSearch(char letter) {
  ListSelectorState& s = ListSelector;
  const int start = s.current;
  int found = 0;
  for (int i = start + 1; i <= s.count && found == 0; ++i) {
    if (BeginsWith(i, letter)) found = i;
  }
  if (found == 0) {  // wrap: from the top through the start entry
    for (int i = 1; i <= start && found == 0; ++i) {
      if (BeginsWith(i, letter)) found = i;
    }
  }
  if (found == 0) {
    s.current = static_cast<int16_t>(start);
    Beep();
    return 0;
  }
  s.current = static_cast<int16_t>(found);
  s.first_shown = static_cast<int16_t>(std::max(1, s.current - s.rows / 2));
  DrawPage();
  return s.current - s.first_shown + 1;
}

// Acts on one key (code, and the extended code after a 0). Returns the line
// to highlight after a move, or 0 when nothing moved.
int ActOnKey(uint8_t code, uint8_t extended) {
  ListSelectorState& s = ListSelector;
  const int line = WhereY();
  if (code == kKeyEsc) {
    EscPressed = true;
    return 0;
  }
  if (code == kKeyEnter) {
    s.done = true;
    return 0;
  }
  if (code >= 'A' && code <= 'Z') return FirstLetterSearch(static_cast<char>(code));
  if (code != 0) return 0;
  switch (extended) {
    case kScanAltX:
      AltXPressed = true;
      return 0;
    case kScanHome:
      return Home();
    case kScanUp:
    case kScanLeft:
      return LineUp(line);
    case kScanPgUp:
      return PageUp();
    case kScanEnd:
      return End();
    case kScanDown:
    case kScanRight:
      return LineDown(line);
    case kScanPgDn:
      return PageDown();
    case kScanIns:
    case kScanDel:
      Beep();
      return 0;
    default:
      return 0;
  }
}

// Acts on a mouse event: a left press on an entry moves the bar there and
// chooses it, as Enter; elsewhere (a separator, a "(More)" mark, outside
// the list) it beeps. The right button is Esc, the wheel Up and Down.
// Returns the line to highlight after a move, or 0 when nothing moved.
int ActOnMouse(const MouseEvent& event) {
  ListSelectorState& s = ListSelector;
  switch (event.action) {
    case MouseAction::kRightPress:
      return ActOnKey(kKeyEsc, 0);
    case MouseAction::kWheelUp:
      return ActOnKey(0, kScanUp);
    case MouseAction::kWheelDown:
      return ActOnKey(0, kScanDown);
    case MouseAction::kLeftPress:
      break;
    default:
      return 0;
  }
  const int line = event.row - s.top_row + 1;
  const int entry = s.first_shown + line - 1;
  const bool on_entry = event.col >= s.left_column && event.col <= s.left_column + s.width &&
                        line >= 1 && line <= s.rows && entry <= s.count && !IsSeparator(entry);
  if (!on_entry) {
    Beep();
    return 0;
  }
  NormalLine();
  s.current = static_cast<int16_t>(entry);
  s.done = true;
  return line;
}

}  // namespace

void SetListItem(int index, std::string_view text) {
  if (index < 1 || index > kListItemsCapacity) return;
  ListItems[index] = std::string(text.substr(0, kListItemMaxLength));
}

void ResetListSelector() {
  for (std::string& item : ListItems) item.clear();
  ListSelector = ListSelectorState{};
}
const StateReset kListSelectorReset{ResetListSelector};

void SelectFromList(int16_t column, int16_t row, int16_t count, int16_t width, int16_t& choice) {
  if (count <= 0) {
    EscPressed = true;
    return;
  }
  ListSelectorState& s = ListSelector;
  s.rows = std::min<int16_t>(count, kListMaxRows);
  s.current = 1;
  s.left_column = column;
  s.top_row = row;
  s.width = width;
  s.count = count;

  GotoXY(1, kStatusRow);
  Write(kStatusLine);

  SetListWindow();
  ClrScr();

  // Save the cursor shape (video service 3) and hide the cursor (service 1,
  // start line 32: bit 5 set).
  Registers regs;
  regs.ah = 0x03;
  Intr(0x10, regs);
  s.saved_cursor_start = regs.ch;
  s.saved_cursor_end = regs.cl;
  regs = Registers{};
  regs.ah = 0x01;
  regs.ch = 32;
  regs.cl = 7;
  Intr(0x10, regs);

  s.first_shown = 1;
  DrawPage();

  s.done = false;
  EscPressed = false;
  HighlightLine(1);

  // The loop body runs at least once, as a repeat-until: a selector entered
  // with AltXPressed already set (it is never cleared) still takes one key.
  do {
    const int line = WhereY();
    DrawMoreMarks();
    SetListWindow();
    GotoXY(1, line);

    WaitForKeyOrMouse();
    if (MouseEventNext()) {
      const int target = ActOnMouse(ReadMouseEvent());
      if (target > 0) HighlightLine(target);
      continue;
    }
    const uint8_t code = static_cast<uint8_t>(UpCase(static_cast<char>(ReadKeyCode())));
    uint8_t extended = 0;
    if (KeyPressed()) extended = ReadKeyCode();
    while (KeyPressed()) ReadKeyCode();  // type-ahead is dropped

    const int target = ActOnKey(code, extended);
    if (target > 0) HighlightLine(target);
  } while (!s.done && !EscPressed && !AltXPressed);

  regs = Registers{};
  regs.ah = 0x01;
  regs.ch = s.saved_cursor_start;
  regs.cl = s.saved_cursor_end;
  Intr(0x10, regs);
  Window(1, 1, 80, 25);
  ClrScr();
  choice = s.current;
}

}  // namespace kos
