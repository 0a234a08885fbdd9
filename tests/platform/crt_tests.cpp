// The text console, the BIOS video service and the run-time library's ways
// out: windows, wrapping and scrolling, colours, the cursor, and the report
// of a run-time error.
#include <gtest/gtest.h>

#include <climits>
#include <new>

#include "platform/bios.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/run_on_machine.h"
#include "platform/runtime.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

TEST(TextConsole, WritingWrapsAtTheWindowEdgeAndScrollsTheWindowOnly) {
  TestMachine tm;
  Write(std::string(80, '#'));  // outside the window, kept through the scroll
  Window(11, 3, 15, 4);
  TextBackground(1);
  Write("abcdefgh");
  EXPECT_EQ(tm.Text(11, 3, 5), "abcde");
  EXPECT_EQ(tm.Text(11, 4, 5), "fgh  ");
  EXPECT_EQ(WhereX(), 4);
  EXPECT_EQ(WhereY(), 2);
  Write("ij");  // the window's last cell: the window scrolls up
  EXPECT_EQ(tm.Text(11, 3, 5), "fghij");
  EXPECT_EQ(tm.Text(11, 4, 5), "     ");
  EXPECT_EQ(tm.Attr(11, 4), 0x17) << "the new row is blank in the current attribute";
  EXPECT_EQ(tm.Text(10, 3, 1), " ");
  EXPECT_EQ(tm.Text(16, 4, 1), " ");
  EXPECT_EQ(tm.Row(1), std::string(80, '#'));
  WriteLn("k");
  EXPECT_EQ(tm.Text(11, 3, 5), "k    ");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
}

TEST(TextConsole, ClearingAndLineOperationsStayInTheWindow) {
  TestMachine tm;
  for (int row = 1; row <= 6; ++row) {
    GotoXY(1, row);
    Write(std::string(20, static_cast<char>('0' + row)));
  }
  Window(5, 2, 10, 5);
  TextBackground(4);
  GotoXY(3, 2);
  ClrEol();
  EXPECT_EQ(tm.Text(1, 3, 12), "333333    33");
  EXPECT_EQ(tm.Attr(7, 3), 0x47);
  GotoXY(1, 2);
  InsLine();
  EXPECT_EQ(tm.Text(1, 3, 12), "3333      33");
  EXPECT_EQ(tm.Text(1, 4, 12), "444433    44");
  EXPECT_EQ(tm.Text(1, 5, 12), "555544444455");
  EXPECT_EQ(tm.Text(1, 6, 12), "666666666666") << "below the window";
  DelLine();
  EXPECT_EQ(tm.Text(1, 3, 12), "333333    33");
  EXPECT_EQ(tm.Text(1, 5, 12), "5555      55");
  ClrScr();
  EXPECT_EQ(tm.Text(1, 2, 12), "2222      22");
  EXPECT_EQ(tm.Text(1, 5, 12), "5555      55");
  EXPECT_EQ(tm.Attr(5, 2), 0x47);
  EXPECT_EQ(tm.Attr(4, 2), 0x07);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST(TextConsole, PositionsOutsideTheWindowAreIgnoredHoweverLarge) {
  TestMachine tm;
  Window(0, 1, 80, 25);
  Window(1, 1, 81, 25);
  Window(5, 5, 4, 5);
  Window(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(tm.machine().win_x1, 1);
  EXPECT_EQ(tm.machine().win_x2, 80);
  Window(3, 4, 20, 10);
  GotoXY(5, 6);
  const int bad[][2] = {{0, 1},       {1, 0},       {19, 1},      {1, 8},
                        {INT_MAX, 1}, {1, INT_MAX}, {INT_MIN, 1}, {INT_MAX, INT_MAX}};
  for (const auto& xy : bad) {
    GotoXY(xy[0], xy[1]);
    EXPECT_EQ(WhereX(), 5) << xy[0] << " " << xy[1];
    EXPECT_EQ(WhereY(), 6) << xy[0] << " " << xy[1];
  }
  GotoXY(18, 7);
  EXPECT_EQ(tm.machine().cursor_x, 20);
  EXPECT_EQ(tm.machine().cursor_y, 10);
}

TEST(TextConsole, TextColorAndTextBackgroundSetTheirBits) {
  struct Case {
    uint8_t before;
    bool foreground;
    int colour;
    uint8_t after;
  };
  const Case cases[] = {
      {0x07, true, 14, 0x0E},   {0x17, true, 0x8F, 0x9F}, {0x9F, true, 2, 0x12},
      {0x07, true, 0x1F, 0x0F}, {0x07, false, 1, 0x17},   {0x87, false, 15, 0xF7},
      {0x7F, false, 0, 0x0F},
  };
  TestMachine tm;
  for (const Case& c : cases) {
    SetTextAttr(c.before);
    if (c.foreground) {
      TextColor(c.colour);
    } else {
      TextBackground(c.colour);
    }
    EXPECT_EQ(TextAttr(), c.after) << std::hex << int{c.before} << " " << c.colour;
  }
}

TEST(TextConsole, TextModeResetsTheWindowAndClearsTheScreen) {
  TestMachine tm;
  Write("x");
  Window(10, 10, 20, 20);
  int driver = kDetect, mode = 0;
  InitGraph(driver, mode, "");
  TextMode(kCO80);
  EXPECT_EQ(tm.machine().mode, DisplayMode::kText) << "the display is in text mode again";
  EXPECT_EQ(tm.Row(1), std::string(80, ' '));
  EXPECT_EQ(tm.machine().win_x1, 1);
  EXPECT_EQ(tm.machine().win_y2, 25);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  EXPECT_EQ(LastMode(), kCO80);
}

TEST(BiosVideo, CursorShapeCharactersAndBorder) {
  TestMachine tm;
  Registers r;
  r.ah = 0x01;
  r.ch = 0x20;
  r.cl = 7;
  Intr(0x10, r);
  GotoXY(79, 3);
  r = Registers{};
  r.ah = 0x03;
  Intr(0x10, r);
  EXPECT_EQ(r.ch, 0x20);
  EXPECT_EQ(r.cl, 7);
  EXPECT_EQ(r.dh, 2);
  EXPECT_EQ(r.dl, 78);

  r = Registers{};
  r.ah = 0x09;
  r.al = 0xDB;
  r.bl = 0x1E;
  r.set_cx(3);
  Intr(0x10, r);
  EXPECT_EQ(tm.Text(79, 3, 2), "\xDB\xDB");
  EXPECT_EQ(tm.Text(1, 4, 2), "\xDB ");
  EXPECT_EQ(tm.Attr(1, 4), 0x1E);
  EXPECT_EQ(WhereX(), 79) << "the cursor is not moved";
  r = Registers{};
  r.ah = 0x08;
  Intr(0x10, r);
  EXPECT_EQ(r.al, 0xDB);
  EXPECT_EQ(r.ah, 0x1E);
  r = Registers{};
  r.ah = 0x09;
  r.al = 'z';
  r.set_cx(0xFFFF);  // stops at the end of the screen
  Intr(0x10, r);
  EXPECT_EQ(tm.Text(80, 25, 1), "z");

  r = Registers{};
  r.ah = 0x0B;
  r.bl = 4;
  Intr(0x10, r);
  EXPECT_EQ(tm.machine().border, 4);
}

// A program that fails with a run-time error after the given preparation.
struct FailingRun {
  static void (*prepare)();
  static void Program() {
    prepare();
    RunError(kErrFileNotFound, "reading kostars.txt");
  }
};
void (*FailingRun::prepare)() = nullptr;

TEST(RunTimeError, TheReportGoesToStandardErrorAndTheScreenWithStatusOne) {
  TestMachine tm;
  FailingRun::prepare = [] { WriteLn("menu"); };
  ::testing::internal::CaptureStderr();
  int status = RunOnMachine(tm.machine(), FailingRun::Program);
  AttachMachine(&tm.machine());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Runtime error 2 at reading kostars.txt\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(tm.Text(1, 1, 4), "menu");
  EXPECT_EQ(tm.Text(1, 3, 38), "Runtime error 2 at reading kostars.txt");
}

TEST(RunTimeError, InGraphicsTheReportIsOnAClearedTextScreen) {
  TestMachine tm;
  FailingRun::prepare = [] {
    WriteLn("menu");
    int driver = kDetect, mode = 0;
    InitGraph(driver, mode, "");
  };
  ::testing::internal::CaptureStderr();
  int status = RunOnMachine(tm.machine(), FailingRun::Program);
  AttachMachine(&tm.machine());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(tm.machine().mode, DisplayMode::kText);
  EXPECT_EQ(tm.Row(1), std::string(80, ' ')) << "switching back clears the text screen";
  EXPECT_EQ(tm.Text(1, 2, 38), "Runtime error 2 at reading kostars.txt");
}

TEST(RunTimeError, RunningOutOfMemoryIsHeapExhausted) {
  TestMachine tm;
  ::testing::internal::CaptureStderr();
  int status = RunOnMachine(tm.machine(), [] { throw std::bad_alloc(); });
  AttachMachine(&tm.machine());
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("Runtime error 203 at ", 0), 0u);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(tm.Text(1, 2, 17), "Runtime error 203");
}

TEST(RunTimeError, HaltEndsTheProgramWithItsCode) {
  TestMachine tm;
  EXPECT_EQ(RunOnMachine(tm.machine(), [] { Halt(0); }), 0);
  EXPECT_EQ(RunOnMachine(tm.machine(), [] { Halt(7); }), 7);
  EXPECT_EQ(RunOnMachine(tm.machine(), [] {}), 0);
  AttachMachine(&tm.machine());
}

}  // namespace
}  // namespace kos
