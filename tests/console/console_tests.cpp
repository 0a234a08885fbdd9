// Console utilities: key waits and their flags, the printer status, framed
// windows, recolouring cells, the console state at start and exit.
#include <gtest/gtest.h>

#include <cstdio>

#include "console/console.h"
#include "platform/crt.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "state/program_state.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
};

TEST_F(ConsoleTest, WaitKeySetsOnlyTheFlagOfItsKey) {
  struct Case {
    const char* keys;
    bool esc_before;
    bool want_esc;
    bool want_alt_x;
  } cases[] = {
      {"{Esc}", false, true, false},
      {"x", true, true, false},  // another key does not clear it
      {"{F1}", false, false, false},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per case, so the flags must be reset here too.
    ResetProgramState();
    // F1 arrives as a zero and then a second code. If the wait took only the zero, the ReadKey
    // below would get that second code instead of "z".
    TestMachine tm(std::string(c.keys) + "z");
    EscPressed = c.esc_before;
    WaitKey();
    EXPECT_EQ(EscPressed, c.want_esc) << c.keys;
    EXPECT_EQ(AltXPressed, c.want_alt_x) << c.keys;
    EXPECT_EQ(ReadKey(), 'z') << c.keys << ": both codes of the key were taken";
  }
}

// Alt-X at a key wait or a printer wait leaves the program at once, with
// status 0 and the console restored.
TEST_F(ConsoleTest, AltXAtAWaitLeavesTheProgram) {
  const struct {
    const char* keys;
    bool printer_wait;
  } cases[] = {{"{Alt-X}z", false}, {"{printer:nopaper}a{Alt-X}z", true}};
  for (const auto& c : cases) {
    ResetProgramState();
    TestMachine tm(c.keys);
    // A marker on the screen: it can only vanish if the way out clears the cell.
    tm.machine().Cell(1, 1).ch = 'Q';
    // Stays -1 if no HaltExit is thrown, so a wait that simply returns fails the status check.
    int status = -1;
    try {
      if (c.printer_wait) {
        // Taking "a" gets the script past its printer entry, so the wait starts with the printer
        // out of paper.
        ReadKey();
        WaitPrinterReady();
      } else {
        WaitKey();
      }
    } catch (const HaltExit& halt) {
      status = halt.code;
    }
    EXPECT_EQ(status, 0) << c.keys;
    EXPECT_TRUE(AltXPressed) << c.keys;
    EXPECT_NE(tm.machine().Cell(1, 1).ch, 'Q') << c.keys << ": the screen was cleared";
    EXPECT_EQ(ReadKey(), 'z') << c.keys << ": nothing read after Alt-X";
  }
}

TEST_F(ConsoleTest, WaitKeyDropsTypeAheadAndShowsTheCursorAgain) {
  // The bracketed keys come as one burst: the wait ends on it and nothing of it is left over,
  // while "d" comes later and survives.
  TestMachine tm("[abc]d");
  WaitKey();
  EXPECT_EQ(ReadKey(), 'd');
  EXPECT_EQ(tm.machine().cursor_start, 6);
  EXPECT_EQ(tm.machine().cursor_end, 7);
}

TEST_F(ConsoleTest, PrinterReadyFollowsTheStatusByte) {
  TestMachine tm;
  // Ready needs bit 0x80 set and bits 0x20, 0x08 and 0x01 clear; 0x10 and 0x40 make no difference.
  // So 0xB0, which is 0x90 with 0x20 added, is not ready, but 0xD0 is.
  struct Case {
    uint8_t status;
    bool ready;
  } cases[] = {{0x90, true},  {0x10, false}, {0xB0, false}, {0x80, true},
               {0x81, false}, {0x88, false}, {0xD0, true}};
  for (const Case& c : cases) {
    tm.machine().printer_status = c.status;
    // The cast makes the stream print a number; a uint8_t would come out as a character.
    EXPECT_EQ(PrinterReady(), c.ready) << std::hex << int(c.status);
  }
}

TEST_F(ConsoleTest, WaitPrinterReadyReturnsAtOnceWhenReady) {
  TestMachine tm("{idle:100}x");
  // A stale flag must be cleared even when there is nothing to wait for, or the caller would take
  // it for a fresh Esc.
  EscPressed = true;
  EXPECT_FALSE(WaitPrinterReady());
  EXPECT_FALSE(EscPressed);
  EXPECT_EQ(ReadKey(), 'x');  // no key was read
}

TEST_F(ConsoleTest, WaitPrinterReadyEndsOnEsc) {
  TestMachine tm("{printer:busy}a{Esc}");
  ReadKey();
  // True means the user gave up with Esc; false means the printer is ready.
  EXPECT_TRUE(WaitPrinterReady());
  EXPECT_TRUE(EscPressed);
}

TEST_F(ConsoleTest, WaitPrinterReadyWaitsUntilThePrinterIsReady) {
  TestMachine tm("{printer:busy}a{idle:50}{printer:ready}b");
  ReadKey();
  EXPECT_FALSE(WaitPrinterReady());
  EXPECT_FALSE(EscPressed);
  EXPECT_TRUE(PrinterReady());
}

TEST_F(ConsoleTest, BeepSoundsOneThousandHertzForTenMilliseconds) {
  TestMachine tm;
  Beep();
  EXPECT_EQ(tm.beeps(), 1);
  // The tone must be switched off again, and the clock below shows that the call lasts as long as
  // the beep.
  EXPECT_EQ(tm.machine().sound_hz, 0);
  EXPECT_EQ(tm.frontend().clock_ms(), 10);
}

TEST_F(ConsoleTest, DrawFrameDrawsDoubleOrSingleLinesAndLeavesTheInterior) {
  for (char style : {'D', 'd', 's', 'x'}) {
    TestMachine tm;
    // Columns 5 to 10 and rows 3 to 6, corners included, foreground 1 on background 7: attribute 7
    // * 16 + 1 = 0x71. The upper- or lower-case "D" gives double lines, the other letters here
    // single ones.
    DrawFrame(5, 3, 10, 6, 1, 7, style);
    bool dbl = style == 'D' || style == 'd';
    EXPECT_EQ(tm.Text(5, 3, 6), dbl ? "\xC9\xCD\xCD\xCD\xCD\xBB" : "\xDA\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(tm.Text(5, 4, 6), dbl ? "\xBA    \xBA" : "\xB3    \xB3");
    EXPECT_EQ(tm.Text(5, 6, 6), dbl ? "\xC8\xCD\xCD\xCD\xCD\xBC" : "\xC0\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(tm.Attr(7, 4), 0x71);
    EXPECT_EQ(tm.Text(5, 7, 6), "      ") << "nothing spills below the frame";
    EXPECT_EQ(tm.Attr(5, 7), 0x07);
    Machine& m = tm.machine();
    // The window is left one cell inside the border on each side, with the cursor at its own (1,
    // 1), so later output cannot overwrite the frame.
    EXPECT_EQ(m.win_x1, 6);
    EXPECT_EQ(m.win_y1, 4);
    EXPECT_EQ(m.win_x2, 9);
    EXPECT_EQ(m.win_y2, 5);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
  }
}

TEST_F(ConsoleTest, NarrowFrameHasCornersTouching) {
  TestMachine tm;
  // Two columns leave no room between the corners, so the horizontal bars must have length zero;
  // the blank in column 3 shows that nothing spills.
  DrawFrame(1, 1, 2, 3, 15, 1, 'D');
  EXPECT_EQ(tm.Text(1, 1, 3), "\xC9\xBB ");
  EXPECT_EQ(tm.Text(1, 2, 3), "\xBA\xBA ");
  EXPECT_EQ(tm.Text(1, 3, 3), "\xC8\xBC ");
}

TEST_F(ConsoleTest, ColorBarChangesOnlyAttributes) {
  TestMachine tm;
  Window(10, 5, 30, 8);
  GotoXY(2, 2);
  Write("abcdef");
  GotoXY(3, 2);
  // Starts at the cursor, window position (3, 2), which is screen column 12, and covers columns 12
  // to 14. Background 9 loses its 8 and becomes 1, so the attribute is 1 * 16 + 15 = 0x1F.
  ColorBar(3, 15, 9);  // background 9: its blink bit is dropped
  EXPECT_EQ(tm.Text(11, 6, 6), "abcdef");
  EXPECT_EQ(tm.Attr(11, 6), 0x07);
  EXPECT_EQ(tm.Attr(12, 6), 0x1F);
  EXPECT_EQ(tm.Attr(14, 6), 0x1F);
  EXPECT_EQ(tm.Attr(15, 6), 0x07);
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, InitAndRestoreConsole) {
  TestMachine tm;
  // Set before InitConsole, which has to remember this attribute for RestoreConsole to bring back.
  SetTextAttr(0x1E);
  InitConsole();
  EXPECT_EQ(TextAttr(), 0x71);
  SetBorderColor(1);
  EXPECT_EQ(tm.machine().border, 1);
  // A small window that leaves out cell (40, 12), checked at the end: the restore must widen the
  // window before clearing for that cell to take the old colours.
  Window(3, 3, 20, 20);
  RestoreConsole();
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(tm.machine().border, 0);
  EXPECT_EQ(tm.machine().win_x1, 1);
  EXPECT_EQ(tm.machine().win_y2, 25);
  EXPECT_EQ(tm.Attr(40, 12), 0x1E);
}

TEST_F(ConsoleTest, FileExists) {
  TestMachine tm;
  std::string path = ::testing::TempDir() + "/kosmora-exists-test";
  // A file left by an interrupted run would break the first check.
  std::remove(path.c_str());
  EXPECT_FALSE(FileExists(path));
  // Opening for writing creates an empty file, so a length of zero still counts as existing.
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fclose(f);
  EXPECT_TRUE(FileExists(path));
  std::remove(path.c_str());
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace kos
