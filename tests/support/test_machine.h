// A machine for unit tests, driven by the headless front-end: keys come from
// a key script in the headless syntax ("y{Enter}", "[ab]", "{Alt-X}", ...).
// When the script is used up, a blocking read throws HaltExit{3}. Its
// printer prints into a file of its own, removed with the machine.
#pragma once

#include <memory>
#include <string>

#include "platform/frontend/headless/headless.h"
#include "platform/machine.h"

namespace kos::testing {

class TestMachine {
 public:
  // Attaches a fresh machine (text mode, blank screen) with the script.
  explicit TestMachine(const std::string& keys = "", const std::string& snap_dir = "");
  ~TestMachine();

  Machine& machine() { return *machine_; }
  const Machine& machine() const { return *machine_; }
  HeadlessFrontend& frontend() { return *frontend_; }

  // Row `row` (1-based) of the text screen as 80 CP437 characters.
  std::string Row(int row) const;
  // The text from column col, len characters, of row row.
  std::string Text(int col, int row, int len) const;
  uint8_t Attr(int col, int row) const;
  long beeps() const { return machine_->beeps; }
  // Replaces the key script (the clock goes on).
  void SetKeys(const std::string& keys);
  // Every byte sent to the printer so far.
  std::string Printed() const;

 private:
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<HeadlessFrontend> frontend_;
  std::string snap_dir_;
  std::string printer_dir_;
};

}  // namespace kos::testing
