// The headless front-end: key-script syntax, the virtual clock and when
// scripted keys become available, the end of a script, snapshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/crt.h"
#include "platform/frontend/headless/headless.h"
#include "platform/runtime.h"
#include "support/golden.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

// The outer list has one entry for each event, and the inner one holds the codes that event puts
// in the buffer together.
struct ScriptCase {
  const char* script;
  std::vector<std::vector<uint8_t>> codes;  // per event
};

TEST(KeyScript, TokensTypeTheirCodes) {
  // Extended keys type 0 and then a scan code. A doubled { types one {, while {[} and {]} type the
  // brackets. Alt takes letters of either case, and a bracketed group is one event: [ab{Down}]
  // gives four codes.
  const ScriptCase cases[] = {
      {"ab", {{'a'}, {'b'}}},
      {"{Enter}{Esc}{Tab}{Bksp}", {{13}, {27}, {9}, {8}}},
      {"{Up}{Down}{Left}{Right}", {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", {{0, 71}, {0, 79}, {0, 73}, {0, 81}, {0, 82}, {0, 83}}},
      {"{F1}{F10}{Shift-Tab}", {{0, 59}, {0, 68}, {0, 15}}},
      {"{Alt-X}{Alt-q}{Alt-A}", {{0, 45}, {0, 16}, {0, 30}}},
      {"{{{[}{]}", {{'{'}, {'['}, {']'}}},
      {"[ab{Down}]c", {{'a', 'b', 0, 80}, {'c'}}},
      {" ", {{' '}}},
  };
  for (const ScriptCase& c : cases) {
    std::vector<ScriptEvent> events = ParseKeyScript(c.script);
    // The count is asserted first, since the loop below indexes the expected codes by event.
    ASSERT_EQ(events.size(), c.codes.size()) << c.script;
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].codes, c.codes[i]) << c.script;
  }
}

TEST(KeyScript, CharactersBeyondAsciiTypeTheirCp437Codes) {
  // The literal for the first row is split before the d because d is a hex digit and would
  // otherwise be read as part of the \xBC escape.
  const ScriptCase cases[] = {
      {"M\xC3\xBC"
       "d",
       {{'M'}, {0x81}, {'d'}}},                    // u with diaeresis
      {"\xC2\xB0\xE2\x95\x94", {{0xF8}, {0xC9}}},  // degree sign, a frame corner
      {"[\xC3\xA9\xC3\xA8]", {{0x82, 0x8A}}},
      {"\x82", {{0x82}}},  // a byte that is no UTF-8 types itself
  };
  for (const ScriptCase& c : cases) {
    std::vector<ScriptEvent> events = ParseKeyScript(c.script);
    ASSERT_EQ(events.size(), c.codes.size()) << c.script;
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].codes, c.codes[i]) << c.script;
  }
  // This character has no CP437 code, so the script is refused rather than given a substitute.
  EXPECT_THROW(ParseKeyScript("\xE2\x82\xAC"), std::invalid_argument) << "the euro sign";
  // Idle times add up to the virtual clock's bound at most, never wrap.
  std::string idles;
  // The plain sum is just under 5,000,000,000,000,000 ms. Asking for more than
  // 4,000,000,000,000,000 leaves room for a bound but fails on a sum that wrapped.
  for (int i = 0; i < 5000; ++i) idles += "{idle:999999999999}";
  const std::vector<ScriptEvent> events = ParseKeyScript(idles + "x");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_GT(events[0].idle_ms, int64_t{4'000'000'000'000'000});
}

// Actions keep their script order and idle times add up, 40 + 2 = 42, on the event of the key that
// follows. Tokens with no key after them form a last event without codes.
TEST(KeyScript, ActionsAndIdleAttachToTheNextKey) {
  std::vector<ScriptEvent> events =
      ParseKeyScript("{snap:one}{printer:busy}{idle:40}{idle:2}x{snap:tail}");
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events[0].actions.size(), 2u);
  EXPECT_EQ(events[0].actions[0].name, "one");
  EXPECT_EQ(events[0].actions[1].status, kPrinterBusy);
  EXPECT_EQ(events[0].idle_ms, 42);
  EXPECT_EQ(events[0].codes, std::vector<uint8_t>{'x'});
  EXPECT_TRUE(events[1].codes.empty());
  EXPECT_EQ(events[1].actions[0].name, "tail");
}

TEST(KeyScript, BadScriptsAreRefused) {
  // The function keys end at F10 and Alt goes with letters only, so {F11} and {Alt-1} are refused
  // like any unknown name. Actions may not stand inside a bracketed group.
  for (const char* script : {"{Foo}", "[a", "a]", "[[a]]", "{snap:}", "{snap:../x}", "{idle:x}",
                             "{Enter", "[{snap:a}]", "{F11}", "{Alt-1}"}) {
    EXPECT_THROW(ParseKeyScript(script), std::invalid_argument) << script;
  }
  // A snapshot name is one plain file name: no control characters either.
  for (const std::string& script :
       {std::string("{snap:a\0b}", 11), std::string("{snap:a\nb}"), std::string("{snap:\t}")}) {
    EXPECT_THROW(ParseKeyScript(script), std::invalid_argument);
  }
}

// Each refusal names what is wrong, and the token where it is one.
TEST(KeyScript, RefusalsSayWhatIsWrong) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"{}x", "bad key script token {}: empty token"},
      {"{}{Enter}", "bad key script token {}: empty token"},
      {"a{}", "bad key script token {}: empty token"},
      {"{Enter", "unclosed { in key script"},
      {"x{", "unclosed { in key script"},
      {"{Foo}{Enter}", "bad key script token {Foo}: unknown token"},
      {"{idle:x}", "bad key script token {idle:x}: expected a number"},
      {"{snap:../x}", "bad key script token {snap:../x}: a snapshot needs a plain file name"},
      {"[{snap:a}]", "bad key script token {snap:a}: only keys may stand between [ and ]"},
      {"[a", "unclosed [ in key script"},
      {"a]", "] without [ in key script"},
      {"[[a]]", "[ inside [ ... ] in key script"},
  };
  // The exception is caught by hand because EXPECT_THROW checks only its type, and here the whole
  // message counts.
  for (const auto& c : cases) {
    try {
      ParseKeyScript(c.script);
      // A nonfatal failure, so the remaining rows are still checked.
      ADD_FAILURE() << c.script << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message) << c.script;
    }
  }
}

// A key is due 5 ms after the one before was taken, plus any idle time. So 'b' comes at 5 and 'c'
// at 5 + 5 + 100 = 110; a blocking read moves the clock straight there.
TEST(HeadlessClock, BlockingReadsJumpToTheNextKey) {
  TestMachine tm("ab{idle:100}c");
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(tm.frontend().clock_ms(), 0);  // the first key at once
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(tm.frontend().clock_ms(), 5);
  EXPECT_EQ(ReadKey(), 'c');
  EXPECT_EQ(tm.frontend().clock_ms(), 110);
  EXPECT_THROW(ReadKey(), HaltExit);
}

TEST(HeadlessClock, PollsTakeAKeyOnlyWhenItIsAvailable) {
  TestMachine tm("ab");
  int polls = 0;
  while (!KeyPressed()) ++polls;  // each poll is 1 ms; even the first key waits 5
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(ReadKey(), 'a');
  // The wait starts again when 'a' is taken, so the second key costs four empty polls as well and
  // the fifth finds it.
  polls = 0;
  while (!KeyPressed()) ++polls;
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(ReadKey(), 'b');
}

TEST(HeadlessClock, PollingAfterTheScriptEndsTheRunAfterOneSecond) {
  TestMachine tm("a");
  EXPECT_EQ(ReadKey(), 'a');
  int polls = 0;
  try {
    // Only the exception ends this loop. A poll takes 1 ms, and the thousandth throws before the
    // counter is raised, which leaves 999.
    for (;;) {
      KeyPressed();
      ++polls;
    }
  } catch (const HaltExit& e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_EQ(polls, 999);
}

TEST(HeadlessClock, IdleHoldsTheNextKeyBackFromPollsToo) {
  TestMachine tm("a{idle:100}b");
  EXPECT_EQ(ReadKey(), 'a');
  int polls = 0;
  while (!KeyPressed()) ++polls;
  EXPECT_EQ(polls, 104);  // available 5 + 100 ms after 'a' was taken
  // The 104 empty polls and the one that finds the key make 105 ms, as 'a' was taken at 0.
  EXPECT_EQ(tm.frontend().clock_ms(), 105);
}

// With no key to wait for, the read ends the run with code 3 and leaves a last snapshot named end.
TEST(HeadlessClock, AnEmptyScriptEndsTheFirstBlockingRead) {
  std::string dir = testing::MakeWorkDir(false);
  TestMachine tm("", dir);
  try {
    ReadKey();
    FAIL() << "the read returned";
  } catch (const HaltExit& e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "/end.txt"));
  std::filesystem::remove_all(dir);
}

TEST(HeadlessClock, TokensAfterTheLastKeyActAtTheNextBlockingRead) {
  std::string dir = testing::MakeWorkDir(false);
  // The two trailing tokens have no key to attach to. They wait for a read that blocks, which
  // carries them out before it ends the run.
  TestMachine tm("a{printer:busy}{snap:tail}", dir);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(tm.machine().printer_status, kPrinterReady) << "not at a poll";
  // Written after the poll, so finding this text in the snapshot proves that it was taken at the
  // read below.
  Write("after");
  EXPECT_THROW(ReadKey(), HaltExit);
  EXPECT_EQ(tm.machine().printer_status, kPrinterBusy);
  EXPECT_EQ(testing::ReadFile(dir + "/tail.txt").substr(0, 5), "after");
  EXPECT_TRUE(std::filesystem::exists(dir + "/end.txt"));
  std::filesystem::remove_all(dir);
}

TEST(HeadlessClock, TypeAheadEntersTheBufferTogether) {
  TestMachine tm("[xy]z");
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_TRUE(KeyPressed());  // 'y' waits in the buffer already
  EXPECT_EQ(ReadKey(), 'y');
  // 'z' stands outside the brackets and has its own 5 ms wait, so a single poll does not find it.
  EXPECT_FALSE(KeyPressed());
}

// The buffer holds 32 codes: keys typed ahead beyond them are lost, an
// extended key whole, as on the window and the page.
TEST(HeadlessClock, TypeAheadBeyondTheBufferIsLost) {
  auto repeat = [](const std::string& token, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += token;
    return text;
  };
  auto codes = [](std::vector<uint8_t> first, const std::vector<uint8_t>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  // Sixteen Down keys of two codes each fill the 32 places exactly, leaving none for the x that
  // follows.
  std::vector<uint8_t> downs16;
  for (int i = 0; i < 16; ++i) downs16.insert(downs16.end(), {0, 80});
  // In the second row 31 codes leave one place: Down needs two and is lost whole, then b takes the
  // last. The z after the bracket is a later event and arrives in every row.
  const struct {
    std::string script;
    std::vector<uint8_t> read;  // every code the program gets
  } cases[] = {
      {"[" + repeat("a", 40) + "]z", codes(std::vector<uint8_t>(32, 'a'), {'z'})},
      // No room for the two codes of Down, but for the one of b.
      {"[" + repeat("a", 31) + "{Down}b]z", codes(std::vector<uint8_t>(31, 'a'), {'b', 'z'})},
      {"[" + repeat("{Down}", 16) + "x]z", codes(downs16, {'z'})},
  };
  for (const auto& c : cases) {
    TestMachine tm(c.script);
    std::vector<uint8_t> got;
    while (got.size() < c.read.size()) got.push_back(static_cast<uint8_t>(ReadKey()));
    EXPECT_EQ(got, c.read) << c.script;
    // A further read must find nothing, which shows that no surplus code was kept.
    EXPECT_THROW(ReadKey(), HaltExit) << c.script;
  }
}

TEST(HeadlessClock, DrainingTypeAheadNeverEatsTheNextKey) {
  TestMachine tm("[{Down}{Down}{Down}{Down}]x");
  // Seven codes are left after the first read, more polls than the 5 ms a key waits. If that wait
  // ran out during the loop, 'x' would be drained too.
  ReadKey();
  while (KeyPressed()) ReadKey();
  EXPECT_EQ(ReadKey(), 'x');
}

TEST(HeadlessClock, ClockReadsAndDelaysAdvanceVirtualTime) {
  TestMachine tm("");
  DateTime t = tm.frontend().Now(tm.machine());
  // Reading the time costs 1 ms like a poll, so a program that waits by watching the clock still
  // moves on. The delay then adds its full 1500.
  EXPECT_EQ(tm.frontend().clock_ms(), 1);
  EXPECT_EQ(t.year, 1992);
  Delay(1500);
  EXPECT_EQ(tm.frontend().clock_ms(), 1501);
}

TEST(HeadlessClock, AddMillisecondsCrossesMidnightAndYearEnd) {
  DateTime start;
  start.year = 1999;
  start.month = 12;
  start.day = 31;
  start.hour = 23;
  start.minute = 59;
  start.second = 59;
  // 23:59:59 plus 1.25 seconds is a quarter of a second past midnight, so the carry runs through
  // every field up to the year and leaves 25 hundredths.
  DateTime t = AddMilliseconds(start, 1250);
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 25);
  EXPECT_EQ(t.day_of_week, 6);  // a Saturday
}

TEST(HeadlessSnapshot, WritesTheFourFilesBeforeTheKeyIsTaken) {
  std::string dir = testing::MakeWorkDir(false);
  TestMachine tm("{snap:first}x", dir);
  GotoXY(3, 2);
  Write("Hi\xC9");
  ReadKey();
  // The first row takes 80 characters and a line end, 81 bytes. Row 2 then starts with two blanks,
  // and the frame corner \xC9 becomes three UTF-8 bytes, 7 bytes in all.
  EXPECT_EQ(testing::ReadFile(dir + "/first.txt").substr(81, 7), "  Hi\xE2\x95\x94");
  std::string attr = testing::ReadFile(dir + "/first.attr");
  EXPECT_EQ(attr.substr(0, 4), "0707");
  // Each cell is two hex digits, so a row is 80 * 2 characters and a line end.
  EXPECT_EQ(attr.size(), 25u * 161u);
  std::string info = testing::ReadFile(dir + "/first.info");
  EXPECT_NE(info.find("mode: text\n"), std::string::npos);
  // Three characters written from column 3 leave the cursor at column 6.
  EXPECT_NE(info.find("cursor: 6 2\n"), std::string::npos);
  EXPECT_NE(info.find("window: 1 1 80 25\n"), std::string::npos);
  EXPECT_NE(info.find("write-mode: copy\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir + "/first.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kos
