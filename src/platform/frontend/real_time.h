// The waits of the front-ends that run in real time, the window and the
// page: a keyboard poll, a clock read and a delay, between the program's
// drawing and the display's refreshes. A front-end gives the steps (taking
// its input, showing the display, waiting); when each is taken is decided
// here, once for both.
//
// A keyboard poll that follows new drawing in an animation waits for the
// display's next refresh, as a program synchronised to the vertical retrace
// did; drawing at full speed (a worksheet) looks at the input and the
// display only now and then, so that it is not held back; a delay sleeps,
// waking for what the display must show meanwhile (a blink phase, a picture
// that is due) and for input.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace kos {

class RealTimeFrontend : public Frontend {
 public:
  void PollKeys(Machine& m) final;
  DateTime Now(Machine& m) final;
  void Delay(Machine& m, int delay_ms) final;

 protected:
  // look_interval_ms: how often drawing at full speed looks at the input and
  // the display.
  explicit RealTimeFrontend(double look_interval_ms) : look_interval_ms_(look_interval_ms) {}

  // Milliseconds on a steady clock.
  virtual double SteadyMs() const = 0;
  // Takes the input that came since the last look: key presses into the
  // machine's keyboard buffer, and whatever else the display was told.
  virtual void TakeInput(Machine& m) = 0;
  // Shows the display when it changed and a picture is due.
  virtual void ShowIfDue(Machine& m) = 0;
  // Waits for the display's next refresh and shows the display then.
  virtual void ShowAtRefresh(Machine& m) = 0;
  // After a look while drawing at full speed: the page is given its turn
  // (taking the input that came in it); the window needs none.
  virtual void GiveTurn(Machine& m) { (void)m; }
  // Waits wait_ms, or less when input comes, and takes the input.
  virtual void WaitForInput(Machine& m, double wait_ms) = 0;
  // Milliseconds until the display needs its next picture (a blink phase,
  // a picture that is due); -1 when it needs none.
  virtual int MillisecondsToNextPicture(Machine& m) = 0;
  // The generation of the machine's display last shown.
  virtual uint64_t ShownGeneration() const = 0;

  // The input and the display were just looked at (a key wait gave the
  // page its turns): drawing at full speed looks again an interval later.
  void LookedNow() { last_look_ms_ = SteadyMs(); }

 private:
  // Looks at the input and the display when the last look is
  // look_interval_ms ago.
  void LookIfDue(Machine& m);

  double look_interval_ms_;
  double last_look_ms_ = -1e300;
};

}  // namespace kos
