// The system date and time of day (local clock).
#pragma once

#include "platform/machine.h"

namespace kos {

void GetDate(int& year, int& month, int& day, int& day_of_week);
void GetTime(int& hour, int& minute, int& second, int& hundredths);

// The system's local date and time, to the hundredth: the clock of the
// front-ends that run in real time.
DateTime SystemLocalTime();

}  // namespace kos
