// Form field engine: registration and drawing of every field kind, the
// editing keys, validation and conversion of the numeric kinds, moving
// between fields, the exit character, Esc and Alt-X.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "console/console.h"
#include "console/forms.h"
#include "platform/crt.h"
#include "platform/runtime.h"
#include "state/program_state.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

constexpr uint8_t kFieldAttr = 0x1F;   // white on blue
constexpr uint8_t kNormalAttr = 0x71;  // blue on light grey

// One variable of each type a field can fill.
struct Variables {
  int16_t i16 = -1;
  int32_t i32 = -1;
  double real = -1.0;
  std::string str = "unset";
  char ch = '?';
  bool flag = false;
};

// Registers a field into the member of `v` that the kind calls for.
void RegisterInto(Variables& v, int16_t width, char kind, const std::string& tmpl) {
  switch (kind) {
    case 'I':
    case 'i':
      RegisterField(width, kind, v.i16, tmpl);
      break;
    case 'L':
    case 'l':
      RegisterField(width, kind, v.i32, tmpl);
      break;
    case 'R':
    case 'r':
      RegisterField(width, kind, v.real, tmpl);
      break;
    case 'S':
    case 's':
      RegisterField(width, kind, v.str, tmpl);
      break;
    case 'C':
    case 'c':
      RegisterField(width, kind, v.ch, tmpl);
      break;
    default:
      RegisterField(width, kind, v.flag, tmpl);
      break;
  }
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }

  // Attaches a fresh machine in the program's colours. EditForm drops
  // type-ahead, so the script's first key is held back until the form
  // waits for it.
  TestMachine& Start(const std::string& keys) {
    tm_.reset();  // the old machine detaches itself
    tm_ = std::make_unique<TestMachine>("{idle:10}" + keys);
    InitConsole();
    return *tm_;
  }

  std::unique_ptr<TestMachine> tm_;
};

TEST_F(FormTest, RegistrationDrawsEachKindFromItsTemplate) {
  struct Case {
    char kind;
    int16_t width;
    const char* tmpl;
    const char* shown;  // the field's cells after registration
    std::string text;   // the field's text
    uint8_t attr;       // attribute of the first cell
    bool stays;         // cursor right after the field on the same line
  } cases[] = {
      {'I', 4, "1900", "1900", "1900", kFieldAttr, false},
      {'I', 2, "5|", "5_", "5", kFieldAttr, true},
      {'L', 6, "-70000", "-70000", "-70000", kFieldAttr, false},
      {'R', 6, "30|", "30____", "30", kFieldAttr, true},
      {'S', 5, "abc", "abc__", "abc", kFieldAttr, false},
      {'s', 3, "abcdef", "abc", "abcdef", kFieldAttr, false},  // only width cells shown
      {'S', 4, "a|b|", "ab|_", "ab|", kFieldAttr, true},       // the first "|" only
      {'C', 1, "NY|", "N", "NYN", kFieldAttr, true},
      {'C', 1, "yn", "Y", "YNY", kFieldAttr, false},  // upper-cased, first appended
      {'c', 1, "yn", "y", "yny", kFieldAttr, false},
      {'C', 1, "N<75><77>Y", "N", "N\xCB\xCDYN", kFieldAttr, false},
      {'c', 1, "<59>x", "\xBB", "\xBBx\xBB", kFieldAttr, false},
      {'C', 1, "n>y", "N", "N>YN", kFieldAttr, false},  // no "<" before the ">"
      {'t', 1, "*", "\xFB", "\xFB", kNormalAttr, false},
      {'t', 1, " |", " ", " ", kNormalAttr, true},
      {'t', 1, "x", "x", "x", kNormalAttr, false},  // unticked: anything but "*"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind + " template \"" + c.tmpl + "\"");
    ResetProgramState();
    TestMachine& tm = Start("");
    Variables v;
    GotoXY(10, 5);
    BeginForm();
    RegisterInto(v, c.width, c.kind, c.tmpl);
    ASSERT_EQ(LastField, 0);
    const FieldRecord& f = FieldTable[0];
    EXPECT_EQ(f.column, 10);
    EXPECT_EQ(f.row, 5);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(tm.Text(10, 5, c.width), c.shown);
    EXPECT_EQ(tm.Attr(10, 5), c.attr);
    EXPECT_EQ(tm.Text(10 + c.width, 5, 1), " ") << "nothing drawn after the field";
    if (c.stays) {
      EXPECT_EQ(WhereX(), 10 + c.width);
      EXPECT_EQ(WhereY(), 5);
    } else {
      EXPECT_EQ(WhereX(), 1);
      EXPECT_EQ(WhereY(), 6);
    }
    EXPECT_EQ(TextAttr(), kNormalAttr) << "normal colours again after the field";
  }
}

TEST_F(FormTest, TemplatesAreCutTo81Characters) {
  Start("");
  Variables v;
  BeginForm();
  RegisterField(5, 's', v.str, std::string(100, 'a') + "|");
  EXPECT_EQ(FieldTable[0].text, std::string(81, 'a'));
  EXPECT_EQ(WhereY(), 2) << "the \"|\" beyond the cut does not count";
}

TEST_F(FormTest, FieldsOfAFormAreNumberedInOrder) {
  TestMachine& tm = Start("");
  Variables v;
  BeginForm();
  EXPECT_EQ(LastField, -1);
  Write("Year: ");
  RegisterField(4, 'I', v.i16, "1992");
  Write("Name: ");
  RegisterField(7, 's', v.str, "Mars|");
  Write(" end");
  EXPECT_EQ(LastField, 1);
  EXPECT_EQ(FieldTable[1].column, 7);
  EXPECT_EQ(FieldTable[1].row, 2);
  EXPECT_EQ(tm.Row(1).substr(0, 10), "Year: 1992");
  EXPECT_EQ(tm.Row(2).substr(0, 17), "Name: Mars___ end");
  EXPECT_EQ(tm.Attr(14, 2), kNormalAttr);
}

TEST_F(FormTest, AKindThatDoesNotFitTheVariableIsAProgrammingError) {
  Start("");
  Variables v;
  BeginForm();
  EXPECT_THROW(RegisterField(4, 'S', v.i16, "1"), std::logic_error);
  EXPECT_THROW(RegisterField(4, 'I', v.i32, "1"), std::logic_error);
  EXPECT_THROW(RegisterField(4, 't', v.ch, "Y"), std::logic_error);
  EXPECT_THROW(RegisterField(4, 'T', v.flag, " "), std::logic_error);
  EXPECT_THROW(RegisterField(4, 'x', v.str, ""), std::logic_error);
  EXPECT_EQ(LastField, -1);
}

TEST_F(FormTest, TheTableHoldsAtMost24Fields) {
  Start("");
  Variables v;
  BeginForm();
  for (int i = 0; i < kMaxFields; ++i) RegisterField(1, 't', v.flag, " |");
  EXPECT_EQ(LastField, 23);
  EXPECT_THROW(RegisterField(1, 't', v.flag, " |"), std::logic_error);
}

TEST_F(FormTest, NothingIsRegisteredWhileAnAbortFlagIsSet) {
  for (bool alt_x : {false, true}) {
    ResetProgramState();
    TestMachine& tm = Start("");  // a key read would end the script
    Variables v;
    BeginForm();
    (alt_x ? AltXPressed : EscPressed) = true;
    RegisterField(4, 'I', v.i16, "1900");
    EXPECT_EQ(LastField, -1);
    EXPECT_EQ(tm.Row(1), std::string(80, ' '));
    EditForm('Y');  // an empty form returns at once
    EXPECT_EQ(v.i16, -1);
  }
}

TEST_F(FormTest, BeginFormClearsEscButNotAltX) {
  Start("");
  EscPressed = true;
  AltXPressed = true;
  LastField = 5;
  CurrentField = 3;
  BeginForm();
  EXPECT_FALSE(EscPressed);
  EXPECT_TRUE(AltXPressed);
  EXPECT_EQ(LastField, -1);
  EXPECT_EQ(CurrentField, 0);
}

// A text longer than its field (a value that does not fit) is edited within
// the field's cells: End, Del, Backspace and typing never draw past it.
TEST_F(FormTest, ATextLongerThanItsFieldStaysInItsCells) {
  for (const char* keys : {"{End}{Left}{Del}x{Enter}", "{End}{Bksp}{Enter}", "{End}x{Enter}",
                           "{Right}{Right}{Right}yz{Enter}"}) {
    SCOPED_TRACE(keys);
    TestMachine& tm = Start(keys);
    Variables v;
    GotoXY(10, 5);
    BeginForm();
    RegisterField(2, 'I', v.i16, "-32768|");
    Write(" Days");
    try {
      EditForm('Y');
    } catch (const HaltExit&) {
      // a refused number waits for more keys: the script has run out
    }
    EXPECT_EQ(tm.Text(12, 5, 5), " Days");
  }
}

TEST_F(FormTest, EditFormDropsKeysTypedBeforeIt) {
  TestMachine& tm = Start("{Esc}");
  Variables v;
  BeginForm();
  RegisterField(4, 'I', v.i16, "1900");
  tm.machine().keys.insert(tm.machine().keys.end(), {'7', 0, 80});
  EditForm('Y');
  EXPECT_EQ(v.i16, 1900);
  EXPECT_TRUE(EscPressed);
}

// One numeric field, left with Enter: which texts convert, to what.
TEST_F(FormTest, NumericTextsConvertOrAreRefused) {
  struct Case {
    char kind;
    const char* text;
    bool valid;
    double stored;  // after Enter when valid, after Esc when refused
  } cases[] = {
      {'I', "+5", true, 5},
      {'I', "-5", true, -5},
      {'i', " 7", true, 7},  // leading blanks skipped
      {'I', "32767", true, 32767},
      {'I', "-32768", true, -32768},
      {'I', "+-5", true, -5},        // one "+" removed, then the number's own sign
      {'I', "40000", false, 32767},  // Esc stores it limited to the range
      {'I', "-40000", false, -32768},
      {'I', "", false, 0},
      {'I', "5x", false, 0},
      {'I', "5 ", false, 0},
      {'I', "1 2", false, 0},
      {'I', "+", false, 0},
      {'I', "1.5", false, 0},
      {'I', "99999999999", false, 0},
      {'L', "+70000", true, 70000},
      {'l', "-2147483648", true, -2147483648.0},
      {'L', "2147483647", true, 2147483647.0},
      {'L', "2147483648", false, 0},
      {'L', "++5", true, 5},
      {'L', "5-", false, 0},
      {'R', "-.5", true, -0.5},
      {'R', ".25", true, 0.25},
      {'R', "+.5", true, 0.5},
      {'r', " + 2.5", true, 2.5},  // every leading "+" and blank removed
      {'R', "-3", true, -3},
      {'R', "1e3", true, 1000},
      {'R', "2.5E-1", true, 0.25},
      {'R', "-", false, 0},
      {'R', ".", false, 0},
      {'R', "5.", false, 0},
      {'R', "", false, 0},
      {'R', "abc", false, 0},
      {'R', "1.2.3", false, 0},
      {'R', "1e", false, 0},
      {'R', "1e999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind + " text \"" + c.text + "\"");
    ResetProgramState();
    TestMachine& tm = Start(c.valid ? "{Enter}" : "{Enter}{Esc}");
    Variables v;
    GotoXY(20, 3);
    BeginForm();
    RegisterInto(v, 12, c.kind, c.text);
    EditForm('!');
    EXPECT_EQ(tm.beeps(), c.valid ? 0 : 1);
    EXPECT_EQ(EscPressed, !c.valid);
    double got = c.kind == 'I' || c.kind == 'i'   ? v.i16
                 : c.kind == 'L' || c.kind == 'l' ? v.i32
                                                  : v.real;
    EXPECT_EQ(got, c.stored);
  }
}

TEST_F(FormTest, ARefusedNumberKeepsTheCursorAtTheFieldStart) {
  // 40000 is refused; the field is edited again without the first-key
  // replacement, so "1" overwrites the first digit.
  TestMachine& tm = Start("40000{Enter}1{Enter}");
  Variables v;
  GotoXY(20, 3);
  BeginForm();
  RegisterField(5, 'I', v.i16, "1992");
  EditForm('!');
  EXPECT_EQ(v.i16, 10000);
  EXPECT_EQ(tm.beeps(), 1);
  EXPECT_EQ(tm.Text(20, 3, 6), "10000 ");
}

// One field, keys, then Esc (or the field's own end): what the editing
// keys do to the text.
TEST_F(FormTest, EditingKeys) {
  struct Case {
    char kind;
    int16_t width;
    const char* tmpl;
    const char* keys;
    const char* want;   // the stored text (numbers as decimal text)
    const char* shown;  // the field's cells and the one after them
    long beeps;
  } cases[] = {
      // the first character typed replaces the whole text
      {'I', 4, "1900", "2{Esc}", "2", "2___ ", 0},
      {'S', 6, "abc", "x{Esc}", "X", "X_____ ", 0},
      {'s', 6, "abc", "x{Esc}", "x", "x_____ ", 0},
      {'s', 6, "abc", " {Esc}", " ", " _____ ", 0},
      // after a cursor key typing overwrites
      {'I', 4, "1900", "{Left}2{Esc}", "1902", "1902 ", 0},
      {'I', 4, "1900", "{Home}2{Esc}", "2900", "2900 ", 0},
      {'S', 6, "abc", "{Left}x{Esc}", "abX", "abX___ ", 0},
      {'I', 4, "1900", "{Home} 5{Esc}", "1500", "1500 ", 0},  // space is Right
      {'s', 6, "abc", "{Home}{Right}{Right}{Right}d{Esc}", "abcd", "abcd__ ", 0},
      {'s', 6, "abc", "{End}de{Esc}", "abcde", "abcde_ ", 0},
      // at most width characters
      {'I', 4, "0", "12345{Esc}", "1234", "1234 ", 1},
      {'s', 3, "", "{End}abcd{Esc}", "abc", "abc ", 1},
      // Ins opens a gap, Del and Backspace close one
      {'s', 6, "abc", "{Home}{Ins}x{Esc}", "xabc", "xabc__ ", 0},
      {'s', 6, "abc", "{Home}{Right}{Ins}{Ins}{Esc}", "a  bc", "a  bc_ ", 0},
      {'s', 6, "abc", "{Home}{Del}{Esc}", "bc", "bc____ ", 0},
      {'I', 4, "1900", "{Home}{Del}{Esc}", "900", "900_ ", 0},
      {'I', 4, "1900", "{Bksp}{Bksp}{Esc}", "19", "19__ ", 0},
      {'s', 6, "abc", "{Left}{Bksp}{Esc}", "ac", "ac____ ", 0},
      // keys that do nothing here beep
      {'I', 4, "1900", "{Home}{Ins}{Esc}", "1900", "1900 ", 1},  // full
      {'s', 6, "abc", "{Ins}{Esc}", "abc", "abc___ ", 1},        // after the text
      {'s', 6, "abc", "{Home}{Left}{Esc}", "abc", "abc___ ", 1},
      {'s', 6, "abc", "{Del}{Esc}", "abc", "abc___ ", 1},
      {'s', 6, "abc", "{Right}{Esc}", "abc", "abc___ ", 1},
      {'s', 6, "abc", "{Home}{Bksp}{Esc}", "abc", "abc___ ", 1},
      {'I', 4, "1900", " {Esc}", "1900", "1900 ", 1},  // Right past the text
      {'I', 4, "1900", "{Home}{Right}{Right}{Right}{Right}{Esc}", "1900", "1900 ", 1},
      {'s', 6, "abc", "{F1}{Tab}{F10}{Esc}", "abc", "abc___ ", 3},
      {'s', 6, "abc", "{Shift-Tab}{Esc}", "abc", "abc___ ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind + " \"" + c.tmpl + "\" keys " + c.keys);
    ResetProgramState();
    TestMachine& tm = Start(c.keys);
    Variables v;
    GotoXY(30, 8);
    BeginForm();
    RegisterInto(v, c.width, c.kind, c.tmpl);
    EditForm('Y');
    EXPECT_TRUE(EscPressed);
    std::string got = c.kind == 'I' ? std::to_string(v.i16) : v.str;
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(tm.Text(30, 8, c.width + 1), c.shown);
    EXPECT_EQ(tm.beeps(), c.beeps);
    EXPECT_EQ(TextAttr(), kNormalAttr);
  }
}

TEST_F(FormTest, TogglesKeepTheCurrentColours) {
  TestMachine& tm = Start("{Home}x{Esc}");
  Variables v;
  BeginForm();
  RegisterField(2, 't', v.flag, " |");
  Write(" ");
  RegisterField(4, 's', v.str, "ab");
  EditForm('Y');  // Esc leaves the first field; the second is never entered
  EXPECT_EQ(tm.Attr(1, 1), kNormalAttr) << "toggles keep the current colours";
  EXPECT_EQ(tm.Text(4, 1, 4), "ab__");
  EXPECT_EQ(tm.beeps(), 1) << "x in a toggle";
}

TEST_F(FormTest, TypedCharactersShowInFieldColours) {
  TestMachine& tm = Start("{Left}x{Esc}");
  Variables v;
  Write("Name: ");
  BeginForm();
  RegisterField(4, 's', v.str, "abc");
  EditForm('Y');
  EXPECT_EQ(tm.Text(7, 1, 4), "abx_");
  for (int col = 7; col <= 10; ++col) EXPECT_EQ(tm.Attr(col, 1), kFieldAttr) << col;
}

// Three number fields: where the keys lead (the field reached takes "9").
TEST_F(FormTest, MovingBetweenFieldsWraps) {
  struct Case {
    const char* keys;
    int16_t want[3];
  } cases[] = {
      {"9{Esc}", {9, 2, 3}},
      {"{Enter}9{Esc}", {1, 9, 3}},
      {"{Down}{Down}9{Esc}", {1, 2, 9}},
      {"{Up}9{Esc}", {1, 2, 9}},                   // Up on the first field: the last
      {"{Enter}{Enter}{Enter}9{Esc}", {9, 2, 3}},  // Enter on the last: the first
      {"{PgDn}{Down}9{Esc}", {9, 2, 3}},
      {"{PgDn}9{Esc}", {1, 2, 9}},
      {"{Down}{Down}{PgUp}9{Esc}", {9, 2, 3}},
      {"{Down}{Up}{Up}9{Esc}", {1, 2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ResetProgramState();
    Start(c.keys);
    int16_t values[3] = {0, 0, 0};
    BeginForm();
    RegisterField(2, 'I', values[0], "1");
    RegisterField(2, 'I', values[1], "2");
    RegisterField(2, 'I', values[2], "3");
    EditForm('Y');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], c.want[i]) << "field " << i;
  }
}

// A date form with its "O.K.? (Y/N)" field, run with exit character "Y".
TEST_F(FormTest, TheExitCharacterInTheLastFieldEndsTheForm) {
  struct Case {
    const char* keys;
    int16_t year;
    char answer;
  } cases[] = {
      {"{Enter}y", 1992, 'Y'},
      {"{Enter}{Enter}", 1992, 'Y'},               // Enter on the shown "Y"
      {"{Enter}n2000{Enter}y", 2000, 'Y'},         // "n" wraps to the first field
      {"{Enter}n{Enter}{Enter}{Esc}", 1992, 'N'},  // nothing but "Y" ends it
      {"{Enter}{Down}1{Up}y", 1, 'Y'},             // Down on "Y" wraps too
      {"{Up}{Up}3{Enter}Y", 3, 'Y'},
      {"{Enter}x{Esc}", 1992, 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ResetProgramState();
    TestMachine& tm = Start(c.keys);
    int16_t year = 0;
    char answer = '?';
    BeginForm();
    Write("Year: ");
    RegisterField(4, 'I', year, "1992");
    Write("O.K.? (Y/N): ");
    RegisterField(1, 'C', answer, "YN");
    EditForm('Y');
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(FieldTable[1].text, std::string(1, c.answer));
    EXPECT_EQ(tm.Text(14, 2, 1), std::string(1, c.answer));
  }
}

TEST_F(FormTest, MatchesExitChar) {
  struct Case {
    char ch;
    char exit_char;
    bool match;
  } cases[] = {
      {'y', 'Y', true}, {'Y', 'y', true},  {'N', 'Y', false}, {'q', '!', true},
      {'q', '@', true}, {'7', '@', false}, {'7', '#', true},  {'a', '#', false},
      {'#', '#', true}, {'@', '@', true},  {' ', '!', true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesExitChar(c.ch, c.exit_char), c.match) << c.ch << " " << c.exit_char;
  }
}

// AskChoice: a single choice key, or one exit key, ends it.
TEST_F(FormTest, AskChoiceTakesOneAcceptedKeyOrOneExitKey) {
  struct Case {
    const char* tmpl;
    const char* keys;
    char want;
    long beeps;
    bool esc;
  } cases[] = {
      {"NY", "y", 'Y', 0, false},
      {"NY", "Y", 'Y', 0, false},
      {"NY", "n", 'N', 0, false},
      {"NY", "{Enter}", 'N', 0, false},
      {"NY", "{Up}", 'N', 0, false},
      {"NY", "{Down}", 'N', 0, false},
      {"NY", "{PgUp}", 'N', 0, false},
      {"NY", "{PgDn}", 'N', 0, false},
      {"NY", "{Esc}", 'N', 0, true},
      {"NY", "xq1y", 'Y', 3, false},
      {"NY", " {Enter}", 'N', 1, false},  // space is Right: nothing in a choice
      {"NY", "{Bksp}{Tab}{Enter}", 'N', 2, false},
      // extended keys other than the paging keys are characters here
      {"NY", "{Left}{Right}{Home}{End}{Ins}{Del}{Enter}", 'N', 6, false},
      {"N<75>Y", "{Left}", '\xCB', 0, false},
      {"N<71><79>", "{End}", '\xCF', 0, false},
      {"NY", "{F1}y", 'Y', 1, false},
      {"N@", "q", 'Q', 0, false},
      {"N@", "1{Enter}", 'N', 1, false},
      {"N#", "7", '7', 0, false},
      {"N#", "q{Enter}", 'N', 1, false},
      {"N!", "%", '%', 0, false},
      {"SNMR", "m", 'M', 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("template ") + c.tmpl + " keys " + c.keys);
    ResetProgramState();
    TestMachine& tm = Start(c.keys);  // a further key read would end the script
    char answer = '?';
    AskChoice(answer, c.tmpl);
    EXPECT_EQ(answer, c.want);
    EXPECT_EQ(tm.beeps(), c.beeps);
    EXPECT_EQ(EscPressed, c.esc);
    EXPECT_FALSE(AltXPressed);
    EXPECT_EQ(tm.Text(1, 1, 1), std::string(1, c.want));
  }
}

TEST_F(FormTest, AskChoiceLeavesTheCursorAfterTheFieldWithBar) {
  TestMachine& tm = Start("y");
  char answer = 'N';
  GotoXY(1, 10);
  WriteRight("Do you wish to exit the program now? (Y/N): ", 62);
  AskChoice(answer, "NY|");
  EXPECT_EQ(answer, 'Y');
  EXPECT_EQ(tm.Text(63, 10, 1), "Y");
  EXPECT_EQ(WhereY(), 10);
}

TEST_F(FormTest, LowerCaseChoiceKeepsTheTypedCase) {
  // Typed characters are upper-cased for the test against the list only,
  // so a lower-case list accepts nothing typed.
  struct Case {
    const char* tmpl;
    const char* keys;
    char want;
    long beeps;
  } cases[] = {
      {"YN", "n", 'n', 0},
      {"YN", "y", 'y', 0},
      {"yn", "n{Enter}", 'y', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("template ") + c.tmpl + " keys " + c.keys);
    ResetProgramState();
    TestMachine& tm = Start(c.keys);
    char answer = '?';
    BeginForm();
    RegisterField(1, 'c', answer, c.tmpl);
    EditForm('!');
    EXPECT_EQ(answer, c.want);
    EXPECT_EQ(tm.beeps(), c.beeps);
  }
}

TEST_F(FormTest, ChoiceFieldEndsTheFormOnAMatchingExitClass) {
  // Exit character "@": any letter typed into the last choice field ends.
  Start("{Enter}q");
  int16_t n = 0;
  char answer = '?';
  BeginForm();
  RegisterField(2, 'I', n, "4");
  RegisterField(1, 'C', answer, "A@");
  EditForm('@');
  EXPECT_EQ(answer, 'Q');
  EXPECT_EQ(n, 4);
}

TEST_F(FormTest, SpaceFlipsAToggleAndMovesOnEnterMovesWithoutFlipping) {
  struct Case {
    const char* keys;
    bool first, second;
    const char* marks;  // the two toggle cells
  } cases[] = {
      {" {Enter}y", true, true, "\xFB\xFB"},
      {"{Enter} y", false, false, "  "},
      {"  y", true, false, "\xFB "},
      {"  {Up}{Up} {Enter}y", false, false, "  "},  // flipped twice
      {"x{Home}{Left}{Right}{Ins}{Del}{Enter}{Enter}y", false, true, " \xFB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ResetProgramState();
    TestMachine& tm = Start(c.keys);
    bool toggles[2] = {true, false};
    char answer = '?';
    BeginForm();
    Write("Sun: [");
    RegisterField(1, 't', toggles[0], " |");
    WriteLn("]");
    Write("Mars: [");
    RegisterField(1, 't', toggles[1], "*|");
    WriteLn("]");
    Write("O.K.? (Y/N): ");
    RegisterField(1, 'C', answer, "YN");
    EditForm('Y');
    EXPECT_EQ(toggles[0], c.first);
    EXPECT_EQ(toggles[1], c.second);
    EXPECT_EQ(tm.Text(7, 1, 1) + tm.Text(8, 2, 1), c.marks);
    EXPECT_EQ(tm.Text(8, 1, 1), "]");
  }
}

TEST_F(FormTest, TogglesBeepOnEveryOtherKey) {
  // x, Left, Right, Ins, Del beep; Home and End do nothing, so the space
  // still marks the toggle's own cell.
  TestMachine& tm = Start("x{Left}{Right}{Ins}{Del}{Home}{End} {Esc}");
  bool flag = false;
  Write("[");
  BeginForm();
  RegisterField(1, 't', flag, " |");
  Write("]");
  EditForm('Y');
  EXPECT_EQ(tm.beeps(), 5);
  EXPECT_TRUE(flag);
  EXPECT_EQ(tm.Text(1, 1, 3), "[\xFB]");
}

TEST_F(FormTest, EscStoresEveryFieldAsShown) {
  TestMachine& tm = Start("{Down}mars{Down}{Home}7{Esc}");
  Variables v;
  char device = '?';
  BeginForm();
  RegisterField(4, 'I', v.i16, "1900");
  RegisterField(6, 'S', v.str, "sun");
  RegisterField(6, 'R', v.real, "2.5|");
  Write(" Days");
  WriteLn();
  RegisterField(1, 'C', device, "sp");
  RegisterField(1, 't', v.flag, "*");
  EditForm('Y');
  EXPECT_TRUE(EscPressed);
  EXPECT_EQ(v.i16, 1900);
  EXPECT_EQ(v.str, "MARS");
  EXPECT_EQ(v.real, 7.5);
  EXPECT_EQ(device, 'S');
  EXPECT_TRUE(v.flag);
  EXPECT_EQ(tm.Row(3).substr(0, 12), "7.5___ Days ");
}

TEST_F(FormTest, EscInARefusedFieldStillStoresAll) {
  Start("{Bksp}{Bksp}{Bksp}{Bksp}{Enter}{Esc}");
  int16_t year = 5;
  int32_t count = 5;
  BeginForm();
  RegisterField(4, 'I', year, "1900");
  RegisterField(6, 'L', count, "123");
  EditForm('Y');
  EXPECT_EQ(year, 0) << "an empty text stores 0";
  EXPECT_EQ(count, 123);
}

TEST_F(FormTest, AltXEndsTheFormAndEmptiesLaterForms) {
  TestMachine& tm = Start("{Home}2{Alt-X}");
  int16_t year = 0;
  char answer = '?';
  BeginForm();
  RegisterField(4, 'I', year, "1900");
  RegisterField(1, 'C', answer, "YN");
  EditForm('Y');
  EXPECT_TRUE(AltXPressed);
  EXPECT_FALSE(EscPressed);
  EXPECT_EQ(year, 2900);
  EXPECT_EQ(answer, 'Y');
  EXPECT_EQ(tm.beeps(), 0);

  // The next screen's form registers nothing and ends at once, reading no
  // key; AskChoice leaves its variable alone.
  int16_t day = 0;
  BeginForm();
  RegisterField(2, 'I', day, "14");
  EXPECT_EQ(LastField, -1);
  EditForm('Y');
  EXPECT_EQ(day, 0);
  char exit_answer = 'N';
  AskChoice(exit_answer, "NY");
  EXPECT_EQ(exit_answer, 'N');
  EXPECT_TRUE(AltXPressed);
}

TEST_F(FormTest, AltXInAChoiceFieldEndsTheForm) {
  // Even where the template lists the extended key <45>, Alt-X is Alt-X.
  for (const char* tmpl : {"NY", "N<45>"}) {
    SCOPED_TRACE(tmpl);
    ResetProgramState();
    TestMachine& tm = Start("{Alt-X}");
    char answer = '?';
    AskChoice(answer, tmpl);
    EXPECT_EQ(answer, 'N');
    EXPECT_EQ(tm.beeps(), 0);
    EXPECT_TRUE(AltXPressed);
    EXPECT_FALSE(EscPressed);
  }
}

}  // namespace
}  // namespace kos
