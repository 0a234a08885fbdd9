// The mouse beside the keyboard: its events wait in order with the keys, a
// key read passes over them, and the key script's mouse tokens.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/crt.h"
#include "platform/frontend/headless/key_script.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "support/test_machine.h"

namespace kos {
namespace {

using testing::TestMachine;

// Takes the column first, whereas the script's click token names the row first.
MouseEvent Press(int col, int row) {
  return MouseAtCell(MouseAction::kLeftPress, col, row);
}

TEST(MouseInput, EventsAndKeysComeInTheOrderTheyWereTyped) {
  TestMachine t;
  Machine& m = t.machine();
  m.TypeKeys({'a'});
  m.QueueMouse(Press(3, 4));
  m.TypeKeys({0, kScanDown});
  m.QueueMouse(Press(5, 6));
  // A mouse event is next only when no key typed earlier still waits, and here 'a' does.
  EXPECT_FALSE(MouseEventNext());
  EXPECT_EQ(ReadKeyCode(), 'a');
  ASSERT_TRUE(MouseEventNext());
  EXPECT_EQ(ReadMouseEvent(), Press(3, 4));
  EXPECT_FALSE(MouseEventNext()) << "the Down key stands before the second click";
  // Down is two codes, and both must be read before the second click comes to the front.
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_EQ(ReadKeyCode(), kScanDown);
  ASSERT_TRUE(MouseEventNext());
  EXPECT_EQ(ReadMouseEvent(), Press(5, 6));
  EXPECT_TRUE(m.mouse.empty());
}

TEST(MouseInput, AKeyReadPassesOverTheMouseEventsBeforeIt) {
  TestMachine t;
  Machine& m = t.machine();
  m.QueueMouse(Press(1, 1));
  m.QueueMouse(Press(2, 2));
  m.TypeKeys({'x'});
  m.QueueMouse(Press(3, 3));
  // Reading 'x' drops the two clicks queued ahead of it, but the one queued after it must survive.
  EXPECT_EQ(ReadKeyCode(), 'x');
  ASSERT_EQ(m.mouse.size(), 1u);
  EXPECT_EQ(ReadMouseEvent(), Press(3, 3));
}

TEST(MouseInput, AClickTakenAsAKeyStandsWhereTheClickStood) {
  TestMachine t;
  Machine& m = t.machine();
  // A left press stands for a space and a right press for code 27; actions with an empty list
  // stand for no key.
  const MouseKeys keys{{' '}, {27}, {}, {}};
  m.QueueMouse(MouseAtCell(MouseAction::kLeftRelease, 1, 1));  // stands for no key: dropped
  m.QueueMouse(Press(1, 1));
  m.TypeKeys({'t'});
  m.QueueMouse(MouseAtCell(MouseAction::kRightPress, 1, 1));
  EXPECT_EQ(ReadKeyCodeOrMouse(keys), ' ');
  EXPECT_EQ(ReadKeyCodeOrMouse(keys), 't');
  // This check turns the waiting right click into its key, so a plain key read then gets 27 and
  // the mouse queue is empty.
  EXPECT_TRUE(KeyPressedOrMouse(keys));
  EXPECT_EQ(ReadKeyCode(), 27);
  EXPECT_TRUE(m.mouse.empty());
}

TEST(MouseInput, TheBufferLosesWhatItHasNoRoomFor) {
  TestMachine t;
  Machine& m = t.machine();
  for (size_t i = 0; i < Machine::kMouseBufferEvents; ++i) EXPECT_TRUE(m.QueueMouse(Press(1, 1)));
  // A full queue refuses the new event and says so through the return value; its size stays the
  // same.
  EXPECT_FALSE(m.QueueMouse(Press(1, 1)));
  EXPECT_EQ(m.mouse.size(), Machine::kMouseBufferEvents);
}

TEST(MouseInput, CellsPixelsAndPicturePointsAgree) {
  struct Case {
    double fx, fy;
    int col, row, x, y;
  };
  // Fractions of the picture are scaled and rounded down, and cells count from 1. For 0.5 the
  // column is 40 + 1 and the row 12 + 1. The last row lies on a cell edge: 13/80 gives x 104 in
  // column 14, and 13/25 of 480 is 249.6, so y is 249.
  const Case cases[] = {
      {0.0, 0.0, 1, 1, 0, 0},
      {0.9999, 0.9999, 80, 25, 639, 479},
      {0.5, 0.5, 41, 13, 320, 240},
      {13.0 / 80, 13.0 / 25, 14, 14, 104, 249},
  };
  for (const Case& c : cases) {
    MouseEvent e;
    ASSERT_TRUE(MouseAtPicturePoint(MouseAction::kLeftPress, c.fx, c.fy, e)) << c.fx;
    EXPECT_EQ(e.col, c.col) << c.fx;
    EXPECT_EQ(e.row, c.row) << c.fy;
    EXPECT_EQ(e.x, c.x) << c.fx;
    EXPECT_EQ(e.y, c.y) << c.fy;
  }
  MouseEvent e;
  // The range takes in 0 but not 1, which would fall one past the last column and pixel.
  for (double f : {-0.001, 1.0})
    EXPECT_FALSE(MouseAtPicturePoint(MouseAction::kLeftPress, f, 0.5, e)) << f;
  // A cell's pixel lies in the cell; a pixel's cell holds it.
  const MouseEvent cell = MouseAtCell(MouseAction::kLeftPress, 80, 25);
  EXPECT_EQ(MouseAtPixel(MouseAction::kLeftPress, cell.x, cell.y).col, 80);
  EXPECT_EQ(MouseAtPixel(MouseAction::kLeftPress, cell.x, cell.y).row, 25);
  // A text row is 480 / 25 = 19.2 pixels high here, so the bottom pixel needs care to land in row
  // 25 and not beyond.
  EXPECT_EQ(MouseAtPixel(MouseAction::kLeftPress, 639, 479).row, 25);
}

TEST(KeyScriptMouse, TokensGiveTheirEvents) {
  std::vector<ScriptEvent> events =
      ParseKeyScript("{click:14,30}{rclick:2,3}{click:100,479 px}{wheel:up}{wheel:down}a");
  // Each mouse token is an event of its own, unlike a snapshot or idle time, which attaches to the
  // next key.
  ASSERT_EQ(events.size(), 6u);
  ASSERT_EQ(events[0].mouse.size(), 2u);
  // Cells are given as row, column, so 14,30 is column 30 of row 14; with px the order is x, y. A
  // click is a press and its release, a wheel turn a single event.
  EXPECT_EQ(events[0].mouse[0], MouseAtCell(MouseAction::kLeftPress, 30, 14));
  EXPECT_EQ(events[0].mouse[1].action, MouseAction::kLeftRelease);
  EXPECT_EQ(events[1].mouse[0], MouseAtCell(MouseAction::kRightPress, 3, 2));
  EXPECT_EQ(events[1].mouse[1].action, MouseAction::kRightRelease);
  EXPECT_EQ(events[2].mouse[0], MouseAtPixel(MouseAction::kLeftPress, 100, 479));
  ASSERT_EQ(events[3].mouse.size(), 1u);
  EXPECT_EQ(events[3].mouse[0].action, MouseAction::kWheelUp);
  EXPECT_EQ(events[3].mouse[0].x, events[2].mouse[0].x) << "the wheel turns where the pointer is";
  EXPECT_EQ(events[4].mouse[0].action, MouseAction::kWheelDown);
  EXPECT_TRUE(events[5].mouse.empty());
  // Cells run from 1 to 25 and 1 to 80, pixels from 0 to 639 and 0 to 479. The blank before px is
  // required, and a click may not stand among keys typed ahead.
  for (const char* bad : {"{click:0,1}", "{click:26,1}", "{click:1,81}", "{click:1}",
                          "{click:640,1 px}", "{click:1,480 px}", "{click:a,b}", "{wheel:left}",
                          "{click:1,1px}", "[{click:1,1}]", "{rclick:}"}) {
    EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace kos
