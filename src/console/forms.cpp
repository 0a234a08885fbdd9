#include "console/forms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "console/console.h"
#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "state/program_state.h"

namespace kos {

std::array<FieldRecord, kMaxFields> FieldTable;
int16_t LastField = -1;
int16_t CurrentField = 0;
bool FirstKeyInField = false;

namespace {

// The exit key of a field left by a click on another field, and where the
// click goes: the field, and the letter of a "(Y/N)" prompt it types there
// (0 none).
constexpr uint8_t kMouseExitKey = 0xFF;
int16_t clicked_field = -1;
char clicked_letter = 0;

std::string UpCaseText(std::string s) {
  for (char& c : s) c = UpCase(c);
  return s;
}

bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsChoiceKind(char kind) {
  return kind == 'C' || kind == 'c';
}

// The first character of a field text; an empty text reads as a blank.
char FirstChar(const std::string& text) {
  return text.empty() ? ' ' : text[0];
}

void FieldColours() {
  TextColor(FieldTextColor);
  TextBackground(FieldBackColor);
}

void NormalColours() {
  TextColor(NormalTextColor);
  TextBackground(NormalBackColor);
}

// The run-time library's decimal conversion to a 32-bit integer: leading
// blanks skipped, an optional sign, then decimal digits to the end of the
// text. Anything else, an empty text or a value beyond 32 bits does not
// convert.
std::optional<int32_t> ValInteger(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return std::nullopt;
    value = value * 10 + (s[i] - '0');
    if (value > int64_t{2147483648}) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The run-time library's decimal conversion to a real: leading blanks
// skipped, an optional sign, digits, optionally a point and at least one
// more digit, optionally an exponent (e or E, optional sign, digits), nothing after.
// A value beyond the range of a double does not convert.
std::optional<double> ValReal(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const size_t number_start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (digits == 0) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    ++i;
    size_t fraction_digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++fraction_digits;
    if (fraction_digits == 0) return std::nullopt;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  const std::string number = s.substr(number_start);
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The integer kinds drop one leading "+" before converting.
std::optional<int32_t> ConvertIntegerText(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  return ValInteger(s);
}

// The real kinds drop every leading "+" and blank, take one leading "-" as
// the sign and put "0" before a leading "."; the result is the signed value.
std::optional<double> ConvertRealText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == '+' || text[i] == ' ')) ++i;
  std::string s = text.substr(i);
  double sign = 1.0;
  if (!s.empty() && s[0] == '-') {
    s.erase(0, 1);
    sign = -1.0;
  }
  if (!s.empty() && s[0] == '.') s = "0" + s;
  std::optional<double> value = ValReal(s);
  if (!value) return std::nullopt;
  return sign * *value;
}

// Replaces every extended-key group "<nnn>" of a choice template by the
// character nnn + 128, while a "<" stands before the first ">".
std::string ReplaceExtendedKeyGroups(std::string s) {
  for (;;) {
    const size_t open = s.find('<');
    const size_t close = s.find('>');
    if (open == std::string::npos || close == std::string::npos || open > close) break;
    // A group whose number does not convert stands for scan code 0.
    const int32_t scan = ValInteger(s.substr(open + 1, close - open - 1)).value_or(0);
    s.replace(open, close - open + 1, 1, static_cast<char>((scan + 128) & 0xFF));
  }
  return s;
}

// The kind letters each variable type serves.
bool KindFits(char kind, const FieldVariable& variable) {
  switch (variable.index()) {
    case 0:
      return kind == 'I' || kind == 'i';
    case 1:
      return kind == 'L' || kind == 'l';
    case 2:
      return kind == 'R' || kind == 'r';
    case 3:
      return kind == 'S' || kind == 's';
    case 4:
      return IsChoiceKind(kind);
    case 5:
      return kind == 't';
    default:
      return false;
  }
}

void AddField(int16_t width, char kind, FieldVariable variable, const std::string& tmpl) {
  if (!KindFits(kind, variable)) {
    throw std::logic_error(std::string("form field kind '") + kind +
                           "' does not fit the variable's type");
  }
  std::string text = tmpl.substr(0, kFieldTextMax);
  if (EscPressed || AltXPressed) return;
  if (LastField + 1 >= kMaxFields) throw std::logic_error("form holds more than 24 fields");
  ++LastField;
  FieldRecord& field = FieldTable[LastField];

  const size_t bar = text.find('|');
  const bool stay_on_line = bar != std::string::npos;
  if (stay_on_line) text.erase(bar, 1);

  if (IsChoiceKind(kind)) {
    text = ReplaceExtendedKeyGroups(text);
    // The initial choice is always among the accepted characters.
    text += FirstChar(text);
    if (kind == 'C') text = UpCaseText(text);
  }
  if (kind == 't') {
    if (text == "*") text = std::string(1, kTickMark);
  } else {
    FieldColours();
  }

  field.column = static_cast<int16_t>(WhereX());
  field.row = static_cast<int16_t>(WhereY());
  field.width = width;
  field.kind = kind;
  field.variable = variable;
  field.text = text.substr(0, kFieldTextMax);

  const int cells = std::max<int>(width, 0);
  Write(std::string(cells, FieldFillChar));
  GotoXY(field.column, field.row);
  Write(field.text.substr(0, cells));
  if (stay_on_line) {
    GotoXY(field.column + width, field.row);
  } else {
    WriteLn();
  }
  NormalColours();
}

// Converts every field's text into its variable.
void StoreFieldValues() {
  for (int i = 0; i <= LastField; ++i) {
    FieldRecord& field = FieldTable[i];
    switch (field.kind) {
      case 't':
        *std::get<bool*>(field.variable) = FirstChar(field.text) != ' ';
        break;
      case 'S':
      case 's':
        *std::get<std::string*>(field.variable) = field.text.substr(0, kFieldTextMax);
        break;
      case 'C':
        field.text = std::string(1, UpCase(FirstChar(field.text)));
        *std::get<char*>(field.variable) = field.text[0];
        break;
      case 'c':
        *std::get<char*>(field.variable) = FirstChar(field.text);
        break;
      case 'L':
      case 'l':
        *std::get<int32_t*>(field.variable) = ConvertIntegerText(field.text).value_or(0);
        break;
      case 'I':
      case 'i': {
        const int32_t value = ConvertIntegerText(field.text).value_or(0);
        *std::get<int16_t*>(field.variable) =
            static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
        break;
      }
      case 'R':
      case 'r':
        *std::get<double*>(field.variable) = ConvertRealText(field.text).value_or(0.0);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void ResetFormState() {
  FieldTable.fill(FieldRecord{});
  LastField = -1;
  CurrentField = 0;
  FirstKeyInField = false;
  clicked_field = -1;
  clicked_letter = 0;
}
const StateReset kFormStateReset{ResetFormState};

void BeginForm() {
  LastField = -1;
  CurrentField = 0;
  EscPressed = false;
}

void RegisterField(int16_t width, char kind, int16_t& variable, const std::string& tmpl) {
  AddField(width, kind, &variable, tmpl);
}
void RegisterField(int16_t width, char kind, int32_t& variable, const std::string& tmpl) {
  AddField(width, kind, &variable, tmpl);
}
void RegisterField(int16_t width, char kind, double& variable, const std::string& tmpl) {
  AddField(width, kind, &variable, tmpl);
}
void RegisterField(int16_t width, char kind, std::string& variable, const std::string& tmpl) {
  AddField(width, kind, &variable, tmpl);
}
void RegisterField(int16_t width, char kind, char& variable, const std::string& tmpl) {
  AddField(width, kind, &variable, tmpl);
}
void RegisterField(int16_t width, char kind, bool& variable, const std::string& tmpl) {
  AddField(width, kind, &variable, tmpl);
}

void HelpKeyHook() {}

bool ChoiceAccepts(char ch) {
  const std::string& text = FieldTable[CurrentField].text;
  const std::string accepted = text.empty() ? std::string() : text.substr(1);
  ch = UpCase(ch);
  return accepted.find(ch) != std::string::npos || accepted.find('!') != std::string::npos ||
         (accepted.find('@') != std::string::npos && IsLetter(ch)) ||
         (accepted.find('#') != std::string::npos && IsDigit(ch));
}

bool MatchesExitChar(char ch, char exit_char) {
  ch = UpCase(ch);
  exit_char = UpCase(exit_char);
  return ch == exit_char || exit_char == '!' || (exit_char == '@' && IsLetter(ch)) ||
         (IsDigit(ch) && exit_char == '#');
}

namespace {

// The letter Y or N of a "(Y/N" prompt in the cell (screen coordinates);
// 0 when the cell holds none.
char PromptLetterAt(int col, int row) {
  const uint8_t ch = ScreenCharAt(col, row);
  const int y_col = ch == 'Y' ? col : ch == 'N' ? col - 2 : 0;
  if (y_col == 0) return 0;
  const bool prompt = ScreenCharAt(y_col - 1, row) == '(' && ScreenCharAt(y_col, row) == 'Y' &&
                      ScreenCharAt(y_col + 1, row) == '/' && ScreenCharAt(y_col + 2, row) == 'N';
  return prompt ? static_cast<char>(ch) : 0;
}

// The field in the cell (window coordinates), -1 when none.
int FieldAt(int x, int y) {
  for (int i = 0; i <= LastField; ++i) {
    const FieldRecord& f = FieldTable[i];
    if (f.row == y && x >= f.column && x < f.column + std::max<int>(f.width, 1)) return i;
  }
  return -1;
}

// The first choice field after column x on row y (window coordinates): the
// answer field of a prompt there; -1 when none.
int ChoiceFieldAfter(int x, int y) {
  int found = -1;
  for (int i = 0; i <= LastField; ++i) {
    const FieldRecord& f = FieldTable[i];
    if (f.row != y || f.column <= x || !IsChoiceKind(f.kind)) continue;
    if (found < 0 || f.column < FieldTable[found].column) found = i;
  }
  return found;
}

// One editing of the current field, from its first key to the key that
// leaves it. The keys fall into three kinds, each with its own handler:
// the extended keys that move and edit (and leave by Up, PgUp, Down, PgDn),
// the characters typed into the text, and the control keys Backspace, Esc
// and Enter.
class FieldEditor {
 public:
  FieldEditor()
      : field_(FieldTable[CurrentField]),
        kind_(field_.kind),
        choice_(IsChoiceKind(kind_)),
        toggle_(kind_ == 't'),
        width_(field_.width),
        cells_(std::max(width_, 0)),
        start_x_(WhereX()),
        start_y_(WhereY()),
        text_(field_.text) {
    if (!toggle_) FieldColours();
    if (FirstKeyInField && !choice_ && !toggle_) {
      position_ = std::min(Length(), cells_) + 1;
      Write(InCells(text_));
    }
  }

  // Edits until a key leaves the field; returns that key (0 for Esc and
  // Alt-X, which set their flags).
  uint8_t Run() {
    // A "(Y/N)" letter clicked while another field was current is typed
    // here first.
    char letter = clicked_letter;
    clicked_letter = 0;
    clicked_field = -1;
    for (;;) {
      changed_ = false;
      exit_key_ = 0;
      if (letter != 0) {
        CharacterKey(letter);
        letter = 0;
      } else if (WaitForKeyOrMouse(), MouseEventNext()) {
        // A mouse event that does nothing here is no first key either.
        if (!MouseInField(ReadMouseEvent())) continue;
      } else {
        const Key key = ReadFieldKey();
        if (key.extended) {
          ExtendedKey(key.code);
        } else if (key.code >= 32) {
          CharacterKey(static_cast<char>(key.code));
        } else {
          ControlKey(key.code);
        }
      }
      field_.text = text_;
      FirstKeyInField = false;
      if (exit_key_ != 0 || EscPressed || AltXPressed || (choice_ && changed_)) break;
    }
    NormalColours();
    return exit_key_;
  }

 private:
  struct Key {
    uint8_t code;
    bool extended;
  };

  // The next key as this field takes it: in a choice field the extended
  // keys other than the paging keys become characters; a space moves right
  // except in the string kinds and the toggle; the upper-case kinds take
  // their letters upper-cased.
  Key ReadFieldKey() {
    Key key{ReadKeyCode(), false};
    if (key.code == 0) {
      key.code = ReadKeyCode();
      key.extended = true;
      if (key.code == kScanAltX) {
        // Alt-X ends the field in every kind, choice fields included, so
        // that it can leave the program from any screen.
      } else if (key.code == kScanF1) {
        HelpKeyHook();  // then an extended key without action
      } else if (choice_ && PagingKeys.find(static_cast<char>(key.code)) == std::string::npos) {
        // Left, Right, Home, End, Ins, Del ... arrive in a choice
        // field as characters, accepted only when the template lists them.
        key.code = static_cast<uint8_t>(key.code + 128);
        key.extended = false;
      }
    }
    if (!key.extended && key.code == ' ' && kind_ != 'S' && kind_ != 's' && !toggle_) {
      key.code = kScanRight;
      key.extended = true;
    }
    if (!key.extended && (kind_ == 'C' || kind_ == 'S')) {
      key.code = static_cast<uint8_t>(UpCase(static_cast<char>(key.code)));
    }
    return key;
  }

  // A right press is Esc. A left press on a "(Y/N)" letter types it into
  // the prompt's field; on another field it leaves this one for it, as the
  // keys that move between fields do. False when the event does nothing.
  bool MouseInField(const MouseEvent& event) {
    if (event.action == MouseAction::kRightPress) {
      ControlKey(kKeyEsc);
      return true;
    }
    int x = 0;
    int y = 0;
    if (event.action != MouseAction::kLeftPress || !CellInWindow(event.col, event.row, x, y))
      return false;
    const char letter = PromptLetterAt(event.col, event.row);
    const int target = letter != 0 ? ChoiceFieldAfter(x, y) : FieldAt(x, y);
    if (target < 0 || (target == CurrentField && letter == 0)) return false;
    if (target == CurrentField) {
      CharacterKey(letter);
      return true;
    }
    clicked_field = static_cast<int16_t>(target);
    clicked_letter = letter;
    changed_ = true;
    exit_key_ = kMouseExitKey;
    return true;
  }

  void ExtendedKey(uint8_t scan) {
    switch (scan) {
      case kScanAltX:
        AltXPressed = true;
        break;
      case kScanLeft:
        if (position_ > 1) {
          --position_;
          GotoXY(WhereX() - 1, WhereY());
        } else {
          Beep();
        }
        break;
      case kScanRight:
        MoveRight();
        break;
      case kScanIns:
        if (Length() < width_ && position_ <= Length() && !choice_) {
          text_.insert(static_cast<size_t>(position_ - 1), 1, ' ');
          GotoXY(start_x_, start_y_);
          Write(text_);
          GotoXY(start_x_ + position_ - 1, start_y_);
        } else {
          Beep();
        }
        break;
      case kScanDel:
        if (!choice_ && !toggle_ && position_ <= Length()) {
          text_.erase(static_cast<size_t>(position_ - 1), 1);
          Redraw(InCells(text_));
        } else {
          Beep();
        }
        break;
      case kScanHome:
        position_ = 1;
        GotoXY(start_x_, start_y_);
        break;
      case kScanEnd:
        if (!choice_ && !toggle_) {
          position_ = std::min(Length(), cells_) + 1;
          GotoXY(start_x_ + position_ - 1, start_y_);
        }
        break;
      case kScanUp:
      case kScanPgUp:
      case kScanDown:
      case kScanPgDn:
        changed_ = true;
        exit_key_ = scan;
        break;
      default:
        Beep();
        break;
    }
  }

  void CharacterKey(char ch) {
    if (toggle_) {
      if (ch == ' ') {
        exit_key_ = kKeyEnter;
        const char mark = FirstChar(text_) == ' ' ? kTickMark : ' ';
        if (text_.empty()) {
          text_ = std::string(1, mark);
        } else {
          text_[0] = mark;
        }
        Write(mark);
      } else {
        Beep();
      }
      return;
    }
    if (choice_ && !ChoiceAccepts(ch)) {
      Beep();
      return;
    }
    if (FirstKeyInField && !choice_) {
      text_.clear();
      GotoXY(start_x_, start_y_);
      Write(std::string(static_cast<size_t>(cells_), FieldFillChar));
      GotoXY(start_x_, start_y_);
      position_ = 1;
    }
    changed_ = true;
    if (position_ <= Length() && position_ <= cells_) {
      text_[static_cast<size_t>(position_ - 1)] = ch;
      Write(ch);
      ++position_;
    } else if (position_ > width_ || Length() >= static_cast<int>(kFieldTextMax)) {
      Beep();
    } else {
      text_ += ch;
      Write(ch);
      ++position_;
    }
  }

  void ControlKey(uint8_t code) {
    switch (code) {
      case kKeyBackspace:
        if (position_ > 1) {
          --position_;
          text_.erase(static_cast<size_t>(position_ - 1), 1);
          Redraw(InCells(text_));
        } else {
          Beep();
        }
        break;
      case kKeyEsc:
        changed_ = true;
        EscPressed = true;
        break;
      case kKeyEnter:
        changed_ = true;
        exit_key_ = kKeyEnter;
        break;
      default:
        Beep();
        break;
    }
  }

  int Length() const { return static_cast<int>(text_.size()); }
  // A text longer than its field (a value that does not fit) is drawn and
  // edited only within the field's cells.
  std::string InCells(const std::string& s) const {
    return s.substr(0, static_cast<size_t>(cells_));
  }
  // Cursor to the field start, the text, one fill cell after it, cursor
  // back to the position.
  void Redraw(const std::string& shown) {
    GotoXY(start_x_, start_y_);
    Write(shown);
    if (static_cast<int>(shown.size()) < cells_) Write(FieldFillChar);
    GotoXY(start_x_ + position_ - 1, start_y_);
  }
  void MoveRight() {
    if (position_ <= Length() && position_ < width_ && !choice_) {
      ++position_;
      GotoXY(WhereX() + 1, WhereY());
    } else {
      Beep();
    }
  }

  FieldRecord& field_;
  const char kind_;
  const bool choice_;
  const bool toggle_;
  const int width_;
  const int cells_;
  const int start_x_;
  const int start_y_;
  std::string text_;
  int position_ = 1;  // 1-based within the text
  uint8_t exit_key_ = 0;
  bool changed_ = false;
};

}  // namespace

uint8_t EditField() {
  return FieldEditor().Run();
}

bool ValidateField() {
  const FieldRecord& field = FieldTable[CurrentField];
  bool ok = true;
  if (!EscPressed && !AltXPressed) {
    switch (field.kind) {
      case 'I':
      case 'i': {
        const std::optional<int32_t> value = ConvertIntegerText(field.text);
        ok = value && *value >= INT16_MIN && *value <= INT16_MAX;
        break;
      }
      case 'L':
      case 'l':
        ok = ConvertIntegerText(field.text).has_value();
        break;
      case 'R':
      case 'r':
        ok = ConvertRealText(field.text).has_value();
        break;
      default:
        ok = true;
        break;
    }
  }
  if (!ok) {
    GotoXY(field.column, field.row);
    Beep();
  }
  return ok;
}

void EditForm(char exit_char) {
  while (KeyPressed()) ReadKeyCode();  // no type-ahead into a form
  if (LastField == -1) return;

  bool done = false;
  do {
    FirstKeyInField = true;
    uint8_t exit_key = 0;
    bool passes = false;
    do {
      GotoXY(FieldTable[CurrentField].column, FieldTable[CurrentField].row);
      exit_key = EditField();
      passes = ValidateField();
      // A field that does not pass keeps the cursor: a click on another
      // field is forgotten with the leaving it asked for.
      if (!passes) clicked_letter = 0;
    } while (!passes);
    const int16_t target = clicked_field;
    // A choice or toggle field ended by a typed character moves on as Enter.
    if (exit_key == 0) exit_key = kKeyEnter;

    const FieldRecord& field = FieldTable[CurrentField];
    const bool on_last = CurrentField == LastField;
    done = EscPressed || AltXPressed ||
           (on_last && UpCase(field.kind) == 'C' &&
            MatchesExitChar(FirstChar(field.text), exit_char) && exit_key == kKeyEnter) ||
           (on_last && exit_char == '!');
    if (!done) {
      switch (exit_key) {
        case kKeyEnter:
        case kScanDown:
          ++CurrentField;
          break;
        case kScanUp:
          --CurrentField;
          break;
        case kScanPgUp:
          CurrentField = 0;
          break;
        case kScanPgDn:
          CurrentField = LastField;
          break;
        case kMouseExitKey:
          CurrentField = target;
          break;
        default:
          break;
      }
      if (CurrentField > LastField) CurrentField = 0;
      if (CurrentField < 0) CurrentField = LastField;
    }
  } while (!done);
  clicked_letter = 0;

  StoreFieldValues();
}

void AskChoice(char& variable, const std::string& tmpl) {
  BeginForm();
  RegisterField(1, 'C', variable, tmpl);
  EditForm('!');
}

}  // namespace kos
