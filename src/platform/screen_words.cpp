/*
 * Puts the screen into words by reading the machine's mode, cells and cursor. DescribeScreen asks
 * the registered describer in graphics mode; in text mode it takes the rows and the focus from
 * ReadTextScreen, which works them out from attributes and cursor, and lets FocusText phrase the
 * focus. The describer pointer is the only state kept between calls.
 */
#include "platform/screen_words.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/cp437.h"

namespace kos {

namespace {

PictureDescriber picture_describer = nullptr;

// Bit 5 of the cursor's start line is the hide bit, as in the VGA cursor start register.
bool CursorVisible(const Machine& m) {
  return (m.cursor_start & 0x20) == 0;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Columns are 1-based and both ends are included. The result is UTF-8, so a byte offset in it need
// not be a column.
std::string RowText(const Machine& m, int row, int from_col, int to_col) {
  std::string cp437;
  for (int col = from_col; col <= to_col; ++col) cp437 += static_cast<char>(m.Cell(col, row).ch);
  return Cp437ToUtf8(cp437);
}

// A stretch of one row whose cells share an attribute other than the
// screen's usual one.
struct Stretch {
  int row = 0;
  int first_col = 0;
  int last_col = 0;
  uint8_t attr = 0;
};

}  // namespace

std::string TextScreenReading::FocusText() const {
  switch (focus) {
    case Focus::kSelected:
      return label + ", selected";
    case Focus::kField:
      return label + " field, " + (value.empty() ? std::string("empty") : value);
    case Focus::kNone:
      break;
  }
  return "";
}

TextScreenReading ReadTextScreen(const Machine& m) {
  TextScreenReading reading;
  // The usual attribute: the most cells' (the lowest of a tie).
  std::array<int, 256> counts{};
  for (const TextCell& cell : m.text) ++counts[cell.attr];
  const auto usual =
      static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  std::vector<Stretch> stretches;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line = RowText(m, row, 1, kTextCols);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    reading.rows[row - 1] = line;
    for (int col = 1; col <= kTextCols; ++col) {
      const uint8_t attr = m.Cell(col, row).attr;
      if (attr == usual) continue;
      // A stretch grows only by the next column of the same row in the same attribute; a change of
      // colour or one usual cell between starts a new one.
      if (!stretches.empty() && stretches.back().row == row &&
          stretches.back().last_col == col - 1 && stretches.back().attr == attr) {
        stretches.back().last_col = col;
      } else {
        stretches.push_back({row, col, col, attr});
      }
    }
  }
  if (CursorVisible(m)) {
    for (const Stretch& s : stretches) {
      if (s.row != m.cursor_y || m.cursor_x < s.first_col || m.cursor_x > s.last_col) continue;
      reading.focus = TextScreenReading::Focus::kField;
      reading.focus_row = s.row;
      std::string label = s.first_col > 1 ? Trim(RowText(m, s.row, 1, s.first_col - 1)) : "";
      // Trimmed before this test so that the ':' is last, and again after it, so "Name : " gives
      // "Name".
      if (!label.empty() && label.back() == ':') label.pop_back();
      reading.label = Trim(label);
      std::string value = RowText(m, s.row, s.first_col, s.last_col);
      // Only padding at the end goes: "A_B__ " becomes "A_B", and a field of nothing but '_'
      // becomes "", which FocusText reads as "empty".
      value.erase(value.find_last_not_of(" _") + 1);
      reading.value = Trim(value);
      return reading;
    }
    // A field in the usual colours, as a choice's box: its label is the
    // text left of the last ':' before the cursor, its value the rest of
    // the row.
    const std::string before = RowText(m, m.cursor_y, 1, m.cursor_x);
    // The offset found here also fits the whole row below, since this text is the row's beginning
    // up to and including the cursor's column.
    const size_t colon = before.rfind(':');
    if (colon == std::string::npos) return reading;
    std::string value = Trim(RowText(m, m.cursor_y, 1, kTextCols).substr(colon + 1));
    if (value == "[ ]") value = "not ticked";
    if (value == "[\u221a]") value = "ticked";
    reading.focus = TextScreenReading::Focus::kField;
    reading.focus_row = m.cursor_y;
    reading.label = Trim(before.substr(0, colon));
    reading.value = value;
    return reading;
  }
  // A list's highlighted entry: the one stretch that holds text.
  const Stretch* bar = nullptr;
  for (const Stretch& s : stretches) {
    if (Trim(RowText(m, s.row, s.first_col, s.last_col)).empty()) continue;
    // A second stretch with text leaves no telling which is the entry, so the rows are returned
    // without a focus.
    if (bar != nullptr) return reading;
    bar = &s;
  }
  if (bar == nullptr) return reading;
  reading.focus = TextScreenReading::Focus::kSelected;
  reading.focus_row = bar->row;
  reading.label = Trim(RowText(m, bar->row, bar->first_col, bar->last_col));
  return reading;
}

void SetPictureDescriber(PictureDescriber describer) {
  picture_describer = describer;
}

std::string DescribeScreen(const Machine& m) {
  if (m.mode == DisplayMode::kGraphics) {
    // No describer and a describer with nothing to say both end in the fixed line below.
    std::string words = picture_describer != nullptr ? picture_describer() : "";
    if (words.empty()) return "A picture on the graphics screen, without a description.\n";
    if (words.back() != '\n') words += '\n';
    return words;
  }
  const TextScreenReading reading = ReadTextScreen(m);
  std::string words = "Text screen.\n";
  const std::string focus = reading.FocusText();
  if (!focus.empty()) words += focus + "\n";
  for (const std::string& row : reading.rows) {
    const std::string text = Trim(row);
    if (!text.empty()) words += text + "\n";
  }
  return words;
}

}  // namespace kos
