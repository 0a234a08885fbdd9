#include "support/test_machine.h"

#include <filesystem>

#include "platform/fonts.h"
#include "platform/printer.h"
#include "support/golden.h"

namespace kos::testing {

namespace {
DateTime TestStart() {
  DateTime t;
  t.year = 1992;
  t.month = 1;
  t.day = 5;
  t.day_of_week = 0;
  t.hour = 12;
  return t;
}
}  // namespace

TestMachine::TestMachine(const std::string& keys, const std::string& snap_dir)
    : machine_(std::make_unique<Machine>()), snap_dir_(snap_dir) {
  HeadlessOptions options;
  options.keys = keys;
  options.start = TestStart();
  options.snap_dir = snap_dir;
  frontend_ = std::make_unique<HeadlessFrontend>(options);
  machine_->fonts = LoadConsoleFonts();
  machine_->frontend = frontend_.get();
  AttachMachine(machine_.get());
  printer_dir_ = MakeWorkDir(false);
  SetPrinterDestination(printer_dir_ + "/LPT1.PRN");
}

TestMachine::~TestMachine() {
  AttachMachine(nullptr);
  machine_.reset();  // closes the printer file
  std::filesystem::remove_all(printer_dir_);
}

std::string TestMachine::Printed() const {
  return ReadFile(printer_dir_ + "/LPT1.PRN");
}

std::string TestMachine::Row(int row) const {
  return Text(1, row, kTextCols);
}

std::string TestMachine::Text(int col, int row, int len) const {
  std::string s;
  for (int i = 0; i < len && col + i <= kTextCols; ++i)
    s += static_cast<char>(machine_->Cell(col + i, row).ch);
  return s;
}

uint8_t TestMachine::Attr(int col, int row) const {
  return machine_->Cell(col, row).attr;
}

void TestMachine::SetKeys(const std::string& keys) {
  frontend_->SetScript(keys);
}

}  // namespace kos::testing
