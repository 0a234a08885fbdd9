#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/list_selector.h"
#include "platform/crt.h"
#include "platform/runtime.h"
#include "state/program_state.h"
#include "support/help_topics.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

const std::vector<std::string> kMainMenu = {"Help Topics / Notes",
                                            "",
                                            "Motion Along the Ecliptic",
                                            "Split-Screen Animations",
                                            "Worksheets",
                                            "",
                                            "Modify Setup"};

const std::vector<std::string> kHelpTopics = [] {
  std::vector<std::string> titles;
  for (size_t i = 1; i < testing::kHelpTopicPlaces.size(); ++i)
    titles.push_back(testing::kHelpTopicPlaces[i].title);
  return titles;
}();

const std::string kStatusLine =
    " Move <Arrow Keys/PgUp/PgDn/Home/End/1st Letter> / Select <ENTER> / Quit <ESC>";

// Where a caller puts its list, as the program's menus do.
struct ListPlace {
  int16_t column, row, width;
  const std::vector<std::string>* entries;
};
const ListPlace kMainMenuPlace{25, 10, 32, &kMainMenu};
const ListPlace kHelpPlace{19, 4, 42, &kHelpTopics};

constexpr uint8_t kNormalAttr = 0x71;     // blue on light grey
constexpr uint8_t kHighlightAttr = 0x1F;  // white on blue

std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

std::string Padded(const std::string& s, int width) {
  return s + std::string(width - static_cast<int>(s.size()), ' ');
}

class ListSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }

  // Fills the list, starts a machine with the key script and calls the
  // selector. True when it returned, false when the script ran out while it
  // waited for a key (the screen is then as at that wait).
  bool Run(const std::string& keys, const ListPlace& place) {
    return Run(keys, place, static_cast<int16_t>(place.entries->size()));
  }
  bool Run(const std::string& keys, const ListPlace& place, int16_t count) {
    place_ = place;
    for (size_t i = 0; i < place.entries->size(); ++i)
      SetListItem(static_cast<int>(i + 1), (*place.entries)[i]);
    tm_.reset();  // detach the previous machine before attaching the next
    tm_ = std::make_unique<TestMachine>(keys);
    TextColor(NormalTextColor);
    TextBackground(NormalBackColor);
    if (before_call_) before_call_();
    try {
      SelectFromList(place.column, place.row, count, place.width, choice_);
      return true;
    } catch (const HaltExit& e) {
      EXPECT_EQ(e.code, 3);
      return false;
    }
  }

  // Screen row of list line `line` (1-based).
  int ScreenRow(int line) const { return place_.row + line - 1; }
  int Rows() const { return std::min<int>(static_cast<int>(place_.entries->size()), 19); }
  int FieldWidth() const { return place_.width / 2 + 3; }

  // The window shows entries first..first + rows - 1, the highlight bar
  // stands over `width` cells of `line` only, and the marks are as given.
  void ExpectPage(int first, int line, bool more_above, bool more_below) {
    const int span = place_.width + 1;
    for (int l = 1; l <= Rows(); ++l) {
      SCOPED_TRACE("line " + std::to_string(l));
      EXPECT_EQ(tm_->Text(place_.column, ScreenRow(l), span),
                Padded((*place_.entries)[first + l - 2], span));
      for (int c = 0; c < place_.width; ++c) {
        EXPECT_EQ(tm_->Attr(place_.column + c, ScreenRow(l)),
                  l == line ? kHighlightAttr : kNormalAttr)
            << "column " << place_.column + c;
      }
      EXPECT_EQ(tm_->Attr(place_.column + place_.width, ScreenRow(l)), kNormalAttr);
    }
    const std::string more = std::string(FieldWidth() - 6, ' ') + "(More)";
    const std::string none(FieldWidth(), ' ');
    EXPECT_EQ(tm_->Text(place_.column, place_.row - 1, FieldWidth()), more_above ? more : none);
    EXPECT_EQ(tm_->Text(place_.column, place_.row + Rows(), FieldWidth()),
              more_below ? more : none);
  }

  void ExpectScreenCleared() {
    const Machine& m = tm_->machine();
    EXPECT_EQ(m.win_x1, 1);
    EXPECT_EQ(m.win_y1, 1);
    EXPECT_EQ(m.win_x2, 80);
    EXPECT_EQ(m.win_y2, 25);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(tm_->Row(r), std::string(80, ' ')) << "row " << r;
  }

  ListPlace place_ = kMainMenuPlace;
  std::unique_ptr<TestMachine> tm_;
  int16_t choice_ = -99;
  void (*before_call_)() = nullptr;
};

TEST_F(ListSelectorTest, HelpTopicsFirstPageShowsNineteenLinesWithMoreBelow) {
  ASSERT_FALSE(Run("", kHelpPlace));
  ExpectPage(1, 1, false, true);
  EXPECT_EQ(tm_->Row(24), Padded(kStatusLine, 80));
  EXPECT_EQ(ListSelector.rows, 19);
  EXPECT_EQ(ListSelector.current, 1);
  EXPECT_TRUE(tm_->machine().cursor_start & 0x20) << "cursor hidden while the list waits";
}

struct PagingCase {
  const char* name;
  std::string keys;
  int current, first, line;
  bool more_above, more_below;
};
void PrintTo(const PagingCase& c, std::ostream* os) {
  *os << c.name << " " << c.keys;
}

class HelpPagingTest : public ListSelectorTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(HelpPagingTest, ShowsTheExpectedPage) {
  const PagingCase& c = GetParam();
  ASSERT_FALSE(Run(c.keys, kHelpPlace));
  EXPECT_EQ(ListSelector.current, c.current);
  EXPECT_EQ(ListSelector.first_shown, c.first);
  ExpectPage(c.first, c.line, c.more_above, c.more_below);
  EXPECT_EQ(tm_->beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpPagingTest,
    ::testing::Values(
        PagingCase{"PgDnFromTop", "{PgDn}", 19, 10, 10, true, false},
        PagingCase{"PgDnTwice", "{PgDn}{PgDn}", 28, 10, 19, true, false},
        PagingCase{"End", "{End}", 28, 10, 19, true, false},
        PagingCase{"EndThenHome", "{End}{Home}", 1, 1, 1, false, true},
        PagingCase{"PgDnThenPgUp", "{PgDn}{PgUp}", 1, 1, 1, false, true},
        PagingCase{"EndThenPgUp", "{End}{PgUp}", 10, 1, 10, false, true},
        PagingCase{"DownToLastLine", Repeat("{Down}", 18), 19, 1, 19, false, true},
        PagingCase{"DownScrollsOneLine", Repeat("{Down}", 19), 20, 2, 19, true, true},
        PagingCase{"RightScrollsLikeDown", Repeat("{Right}", 20), 21, 3, 19, true, true},
        PagingCase{"UpToFirstLine", "{End}" + Repeat("{Up}", 18), 10, 10, 1, true, false},
        PagingCase{"UpScrollsOneLine", "{End}" + Repeat("{Up}", 19), 9, 9, 1, true, true},
        PagingCase{"LeftScrollsLikeUp", "{End}" + Repeat("{Left}", 20), 8, 8, 1, true, true},
        PagingCase{"LetterPutsMatchNearMiddle", "t", 11, 2, 10, true, true},
        PagingCase{"LetterNearEndKeepsPageFull", "ttt", 25, 10, 16, true, false}),
    [](const auto& info) { return info.param.name; });

struct MoveCase {
  const char* name;
  std::string keys;
  int current;
  long beeps;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name << " " << c.keys;
}

class MainMenuMoveTest : public ListSelectorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MainMenuMoveTest, LandsOnEntry) {
  const MoveCase& c = GetParam();
  ASSERT_FALSE(Run(c.keys, kMainMenuPlace));
  EXPECT_EQ(ListSelector.current, c.current);
  EXPECT_EQ(tm_->beeps(), c.beeps);
  // Seven entries fit: the page never moves and no "(More)" shows.
  ExpectPage(1, c.current, false, false);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, MainMenuMoveTest,
    ::testing::Values(MoveCase{"DownOverSeparator", "{Down}", 3, 0},
                      MoveCase{"DownFiveOverSeparator", Repeat("{Down}", 4), 7, 0},
                      MoveCase{"DownOnLastBeeps", Repeat("{Down}", 5), 7, 1},
                      MoveCase{"UpOverSeparator", "{End}{Up}", 5, 0},
                      MoveCase{"UpToTop", "{End}" + Repeat("{Up}", 4), 1, 0},
                      MoveCase{"UpOnFirstBeeps", "{Up}", 1, 1},
                      MoveCase{"PgDnToLast", "{PgDn}", 7, 0},
                      MoveCase{"PgUpToFirst", "{Down}{PgUp}", 1, 0},
                      MoveCase{"InsAndDelBeep", "{Down}{Ins}{Del}", 3, 2},
                      MoveCase{"OtherKeysIgnored", "{Down}{F1}{Tab}7{Bksp}", 3, 0}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(FirstLetter, MainMenuMoveTest,
                         ::testing::Values(MoveCase{"NextMatch", "m", 3, 0},
                                           MoveCase{"UpperCase", "M", 3, 0},
                                           MoveCase{"SecondMatch", "mm", 7, 0},
                                           MoveCase{"OnLastSearchesFromTop", "mmm", 3, 0},
                                           MoveCase{"WrapsToTop", "{Down}h", 1, 0},
                                           MoveCase{"OnlyMatchIsCurrent", "h", 1, 0},
                                           MoveCase{"AfterSeparator", "w", 5, 0},
                                           MoveCase{"NoMatchBeepsAndStays", "{Down}{Down}x", 4, 1},
                                           MoveCase{"DigitIgnored", "{Down}3", 3, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ListSelectorTest, EnterReturnsTheChoiceAndRestoresTheScreen) {
  before_call_ = [] {
    EscPressed = true;  // left over from an earlier screen; the selector clears it
    CurrentMachine().cursor_start = 12;
    CurrentMachine().cursor_end = 13;
  };
  ASSERT_TRUE(Run("{Down}{Down}{Enter}", kMainMenuPlace));
  EXPECT_EQ(choice_, 4);
  EXPECT_FALSE(EscPressed);
  EXPECT_FALSE(AltXPressed);
  EXPECT_EQ(tm_->machine().cursor_start, 12);
  EXPECT_EQ(tm_->machine().cursor_end, 13);
  ExpectScreenCleared();
}

TEST_F(ListSelectorTest, EscSetsEscPressedAndClearsTheScreen) {
  ASSERT_TRUE(Run("{Down}{Esc}", kMainMenuPlace));
  EXPECT_TRUE(EscPressed);
  EXPECT_FALSE(AltXPressed);
  EXPECT_EQ(choice_, 3);
  ExpectScreenCleared();
}

TEST_F(ListSelectorTest, AltXSetsAltXPressedWithTheHighlightedChoice) {
  ASSERT_TRUE(Run("{End}{Alt-X}", kHelpPlace));
  EXPECT_TRUE(AltXPressed);
  EXPECT_FALSE(EscPressed);
  EXPECT_EQ(choice_, 28);
  ExpectScreenCleared();
}

// Alt-X is never cleared: a later list still takes one key, then returns.
TEST_F(ListSelectorTest, EnteredWithAltXPressedTakesOneKey) {
  before_call_ = [] { AltXPressed = true; };
  ASSERT_TRUE(Run("{Down}{Down}", kMainMenuPlace));
  EXPECT_EQ(choice_, 3);
  EXPECT_FALSE(EscPressed);
  EXPECT_FALSE(tm_->frontend().script_done());
}

TEST_F(ListSelectorTest, OneEntryListBeepsOnEveryMoveAndReturnsOne) {
  static const std::vector<std::string> one = {"Only Entry"};
  ASSERT_TRUE(Run("{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Enter}", {30, 8, 20, &one}));
  EXPECT_EQ(tm_->beeps(), 8);
  EXPECT_EQ(choice_, 1);
  EXPECT_FALSE(EscPressed);
}

TEST_F(ListSelectorTest, EmptyListSetsEscPressedWithoutDrawingOrReading) {
  for (int16_t count : {0, -1}) {
    SCOPED_TRACE(count);
    EscPressed = false;
    choice_ = -99;
    before_call_ = [] {
      Write("caller's screen");
      Window(10, 5, 40, 15);
    };
    ASSERT_TRUE(Run("{Enter}", kMainMenuPlace, count));
    EXPECT_TRUE(EscPressed);
    EXPECT_EQ(choice_, -99);
    EXPECT_EQ(tm_->Text(1, 1, 15), "caller's screen");
    EXPECT_EQ(tm_->Row(24), std::string(80, ' '));
    EXPECT_EQ(tm_->machine().win_x1, 10) << "window left as it was";
    EXPECT_FALSE(tm_->frontend().script_done()) << "no key read";
  }
}

TEST_F(ListSelectorTest, TypeAheadIsDropped) {
  // The pause holds Enter back until the six codes of the group are drained.
  ASSERT_TRUE(Run("[{Down}{Down}{Down}]{idle:20}{Enter}", kMainMenuPlace));
  EXPECT_EQ(choice_, 3);
  ASSERT_TRUE(Run("[mw]{Enter}", kMainMenuPlace));
  EXPECT_EQ(choice_, 3) << "the letter acts, the key typed after it is dropped";
}

TEST_F(ListSelectorTest, ItemsAreCutAtSixtyFiveCharacters) {
  SetListItem(1, std::string(70, 'A'));
  EXPECT_EQ(ListItems[1], std::string(65, 'A'));
  SetListItem(0, "unused");
  SetListItem(kListItemsCapacity + 1, "past the end");
  EXPECT_EQ(ListItems[0], "");
}

}  // namespace
}  // namespace kos
