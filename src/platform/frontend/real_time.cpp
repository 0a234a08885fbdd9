#include "platform/frontend/real_time.h"

#include <algorithm>

#include "platform/clock.h"

namespace kos {

void RealTimeFrontend::LookIfDue(Machine& m) {
  if (SteadyMs() - last_look_ms_ < look_interval_ms_) return;
  TakeInput(m);
  ShowIfDue(m);
  GiveTurn(m);
  LookedNow();
}

void RealTimeFrontend::PollKeys(Machine& m) {
  if (m.retrace_paced && m.generation != ShownGeneration()) {
    // A frame of an animation: it is shown at the display's next refresh.
    TakeInput(m);
    ShowAtRefresh(m);
    TakeInput(m);
    LookedNow();
    return;
  }
  LookIfDue(m);
}

DateTime RealTimeFrontend::Now(Machine& m) {
  LookIfDue(m);
  return SystemLocalTime();
}

void RealTimeFrontend::Delay(Machine& m, int delay_ms) {
  const double deadline_ms = SteadyMs() + delay_ms;
  TakeInput(m);
  ShowIfDue(m);
  for (;;) {
    const double left_ms = deadline_ms - SteadyMs();
    if (left_ms <= 0) break;
    // Wake for the display's next picture too.
    double wait_ms = left_ms;
    const int picture_ms = MillisecondsToNextPicture(m);
    if (picture_ms >= 0 && picture_ms < wait_ms) wait_ms = std::max(1, picture_ms);
    WaitForInput(m, wait_ms);
    ShowIfDue(m);
    LookedNow();
  }
  TakeInput(m);
}

}  // namespace kos
