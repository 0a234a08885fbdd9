// The headless front-end: no window, no audio, no real waiting. Keys come
// from a key script, time from a virtual clock, and snapshots of the screen
// are written on request. Tests and batch runs drive the program through it.
//
//   kosmora --headless --keys SCRIPT | --keys-file FILE
//           [--date YYYY-MM-DD] [--time HH:MM:SS] [--snap-dir DIR] [--printer DEST]
//           [--record DIR]
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/frontend/headless/key_script.h"
#include "platform/gif_recorder.h"
#include "platform/machine.h"
#include "platform/printer.h"

namespace kos {

struct HeadlessOptions {
  std::string keys;      // the key script
  DateTime start;        // virtual clock start
  std::string snap_dir;  // empty: no snapshots are written
  std::string printer = kDefaultPrinterDestination;
  std::string record_dir;  // empty: nothing is recorded
};

class HeadlessFrontend : public Frontend {
 public:
  explicit HeadlessFrontend(const HeadlessOptions& options);

  void WaitForKey(Machine& m) override;
  void WaitForKeyOrMouse(Machine& m) override;
  void PollKeys(Machine& m) override;
  DateTime Now(Machine& m) override;
  void Delay(Machine& m, int delay_ms) override;

  // Writes NAME.txt, NAME.attr, NAME.png and NAME.info into the snap
  // directory (nothing without one).
  void Snapshot(const Machine& m, const std::string& name) const;
  // Writes NAME.describe.txt, the screen in words (DescribeScreen), into
  // the snap directory (nothing without one).
  void Describe(const Machine& m, const std::string& name) const;

  // Replaces the key script; the clock goes on and the next key is
  // available at once.
  void SetScript(const std::string& keys);

  // Completes the recording (with --record) at the present virtual time
  // and says on standard error what went wrong, if anything did; false
  // then.
  bool FinishRecording();

  int64_t clock_ms() const { return clock_ms_; }
  bool script_done() const { return next_ >= events_.size(); }

 private:
  // Takes the next scripted key into the buffer (its actions first).
  void TakeNext(Machine& m);
  // Takes the script's events until a key waits (or, mouse_too, a mouse
  // event).
  void WaitFor(Machine& m, bool mouse_too);
  [[noreturn]] void EndOfScript(Machine& m);
  int64_t NextAvailable(bool for_poll) const;
  // The display shows the machine from now on (for the recording).
  void Show(const Machine& m);

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  DateTime start_;
  std::string snap_dir_;
  int64_t clock_ms_ = 0;        // virtual time since the start
  int64_t last_taken_ms_ = -1;  // when the previous key was taken; -1 none yet
  std::unique_ptr<GifRecorder> recorder_;
};

// The virtual date and time start_ + offset_ms.
DateTime AddMilliseconds(const DateTime& start, int64_t offset_ms);

// Parses the headless command line (the arguments after the program name,
// "--headless" included) and runs program on a machine driven by it.
// Returns the exit status; a bad command line prints usage and returns 64.
int RunHeadless(const std::vector<std::string>& args, void (*program)());

}  // namespace kos
