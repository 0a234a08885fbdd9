// The screen in words, for those who cannot see it: the text screen read
// as a screen reader needs it (its rows, and which list entry is
// highlighted or which form field holds the cursor, both from the
// screen's own attributes and cursor), and the graphics screen described
// by the views that drew it. The page's text mirror and the headless
// {describe:NAME} read them; nothing here changes the screen.
#pragma once

#include <array>
#include <string>

#include "platform/machine.h"

namespace kos {

// What a text screen shows, read from its cells.
struct TextScreenReading {
  enum class Focus { kNone, kSelected, kField };
  // The 25 rows, code page 437 turned to UTF-8, trailing blanks cut.
  std::array<std::string, kTextRows> rows;
  Focus focus = Focus::kNone;
  int focus_row = 0;  // 1..25 with a focus, else 0
  // The highlighted entry of a list, or the text left of the field on its
  // row (a trailing ':' cut), trimmed.
  std::string label;
  // A field's value as shown, its blank and '_' padding cut.
  std::string value;
  // "ENTRY, selected", "LABEL field, VALUE" ("empty" for no value), or "".
  std::string FocusText() const;
};

// Reads the text screen: the highlighted entry of a list is the one
// stretch of cells whose attribute differs from the screen's usual one
// (the list selector hides the cursor); the current field of a form is
// the stretch of field colour that holds the visible cursor, or, for a
// field in the usual colours (a choice's box, "[ ]" or "[√]", read as
// "not ticked" or "ticked"), the cursor's row from its last ':' before
// the cursor.
TextScreenReading ReadTextScreen(const Machine& m);

// Gives the words for the picture the graphics screen shows, or "" when
// it has none to say.
using PictureDescriber = std::string (*)();

// The views give their describer; nullptr takes it away.
void SetPictureDescriber(PictureDescriber describer);

// The screen in words: on the graphics screen the describer's text (a
// line saying there is a picture without a description when it has
// none); on the text screen "Text screen.", the focus and the rows that
// are not blank. Each line ends with a newline.
std::string DescribeScreen(const Machine& m);

}  // namespace kos
