// The text screen read for screen readers: the highlighted entry of a list
// and the current field of a form, from the screen's own attributes and
// cursor; and the screen in words on both kinds of screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen_words.h"

namespace kos {
namespace {

// Draws small text screens straight into a Machine and checks the words made from them. Blank has
// to come first, since it resets all the cells and hides the cursor; Write and ShowCursorAt then
// add to that. Text in kBar stands out against kUsual as a list's highlighted entry, while a
// visible cursor points to a form's field.
constexpr uint8_t kUsual = 0x71;
constexpr uint8_t kBar = 0x1F;

// A blank screen in the usual colours, the cursor hidden.
void Blank(Machine& m) {
  for (TextCell& cell : m.text) cell = {' ', kUsual};
  m.cursor_start = 0x20;
}

// Each byte fills one cell, so "\xFB" is a single character. Nothing wraps here: the caller keeps
// the text within its row.
void Write(Machine& m, int col, int row, const std::string& cp437, uint8_t attr = kUsual) {
  for (size_t i = 0; i < cp437.size(); ++i)
    m.Cell(col + static_cast<int>(i), row) = {static_cast<uint8_t>(cp437[i]), attr};
}

// Moving the cursor is not enough after Blank; the new cursor_start is what makes it visible.
void ShowCursorAt(Machine& m, int col, int row) {
  m.cursor_start = 6;
  m.cursor_x = col;
  m.cursor_y = row;
}

TEST(ReadTextScreen, FindsTheFocusFromAttributesAndCursor) {
  struct Case {
    const char* name;
    void (*draw)(Machine&);
    TextScreenReading::Focus focus;
    int row;
    const char* words;
  };
  const Case cases[] = {
      {"a list's bar",
       [](Machine& m) {
         // The bar is padded with blanks to its full width, and the reading drops them.
         Write(m, 25, 8, "Main Menu");
         Write(m, 25, 10, "Help Topics / Notes        ", kBar);
         Write(m, 25, 12, "Worksheets");
       },
       TextScreenReading::Focus::kSelected, 10, "Help Topics / Notes, selected"},
      {"a blank box beside the bar is no entry",
       [](Machine& m) {
         Write(m, 1, 1, "          ", 0x4F);
         Write(m, 25, 10, "Worksheets", kBar);
       },
       TextScreenReading::Focus::kSelected, 10, "Worksheets, selected"},
      {"two bars with text: no entry is the highlighted one",
       [](Machine& m) {
         Write(m, 2, 10, "The Apparent Dome of the Sky", kBar);
         Write(m, 44, 11, "Zodiac as seen from Earth", kBar);
       },
       TextScreenReading::Focus::kNone, 0, ""},
      {"the field that holds the cursor",
       [](Machine& m) {
         // Both rows have a box in the bar's colours, so only the cursor tells which field is
         // current. The box at column 43 covers the label's last blank, and the unused places "__"
         // are left out of the value.
         Write(m, 10, 5, "Select Individual Planets? (Y/N): ");
         Write(m, 43, 5, "N", kBar);
         Write(m, 14, 7, "Vertical exaggeration factor: ");
         Write(m, 43, 7, "12__", kBar);
         ShowCursorAt(m, 44, 7);
       },
       TextScreenReading::Focus::kField, 7, "Vertical exaggeration factor field, 12"},
      {"an empty field",
       [](Machine& m) {
         Write(m, 10, 5, "Year: ");
         Write(m, 16, 5, "____", kBar);
         ShowCursorAt(m, 16, 5);
       },
       TextScreenReading::Focus::kField, 5, "Year field, empty"},
      {"a choice's box in the usual colours, ticked",
       [](Machine& m) {
         // The text starts at column 36, which puts the tick, and the cursor, at column 44.
         Write(m, 36, 9, "Earth: [\xFB]");
         ShowCursorAt(m, 44, 9);
       },
       TextScreenReading::Focus::kField, 9, "Earth field, ticked"},
      {"the cursor on a row without a label",
       [](Machine& m) {
         Write(m, 5, 3, "Type any key when Printer is Ready");
         ShowCursorAt(m, 40, 3);
       },
       TextScreenReading::Focus::kNone, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    Blank(m);
    c.draw(m);
    const TextScreenReading reading = ReadTextScreen(m);
    EXPECT_EQ(reading.focus, c.focus);
    EXPECT_EQ(reading.focus_row, c.row);
    EXPECT_EQ(reading.FocusText(), c.words);
  }
}

std::string SomeWords() {
  return "A picture of the planets.";
}

TEST(DescribeScreen, SaysTheTextOrThePictureNeverBoth) {
  // The highlighted entry is said first and again in its place among the rows, which are read from
  // top to bottom without the blank ones.
  Machine m;
  Blank(m);
  Write(m, 25, 8, "Main Menu");
  Write(m, 25, 10, "Worksheets", kBar);
  EXPECT_EQ(DescribeScreen(m), "Text screen.\nWorksheets, selected\nMain Menu\nWorksheets\n");

  // The text cells stay filled, so the next results also show that they are ignored in graphics
  // mode.
  m.mode = DisplayMode::kGraphics;
  SetPictureDescriber(nullptr);
  EXPECT_EQ(DescribeScreen(m), "A picture on the graphics screen, without a description.\n");
  SetPictureDescriber(SomeWords);
  EXPECT_EQ(DescribeScreen(m), "A picture of the planets.\n");
  // The describer is not part of the Machine and would outlast this test if it were left set.
  SetPictureDescriber(nullptr);
}

}  // namespace
}  // namespace kos
