#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/machine.h"

namespace kos {

void GetDate(int& year, int& month, int& day, int& day_of_week) {
  Machine& m = CurrentMachine();
  DateTime now = m.frontend->Now(m);
  year = now.year;
  month = now.month;
  day = now.day;
  day_of_week = now.day_of_week;
}

void GetTime(int& hour, int& minute, int& second, int& hundredths) {
  Machine& m = CurrentMachine();
  DateTime now = m.frontend->Now(m);
  hour = now.hour;
  minute = now.minute;
  second = now.second;
  hundredths = now.hundredths;
}

DateTime SystemLocalTime() {
  using std::chrono::system_clock;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.day_of_week = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = static_cast<int>(ms / 10);
  return t;
}

}  // namespace kos
