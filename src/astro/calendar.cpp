#include "astro/calendar.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kos {

namespace {

// Int of the method: truncation toward zero, as a real.
double Int(double x) {
  return std::trunc(x);
}

// The calendar date of the whole Julian Day z + 0.5 (0 h of that date).
void DateOfDayNumber(double z, double& year, double& month, double& day) {
  const double alpha = Int((z - 1867216.25) / 36524.25);
  const double a = z < 2299161 ? z : z + 1 + alpha - Int(alpha / 4);
  const double b = a + 1524;
  const double c = Int((b - 122.1) / 365.25);
  const double d = Int(365.25 * c);
  const double e = Int((b - d) / 30.6001);
  day = b - d - Int(30.6001 * e);
  month = e < 14 ? e - 1 : e - 13;
  year = month > 2.5 ? c - 4716 : c - 4715;
}

// Years of the program's range fit 16 bits. Anything beyond wraps modulo
// 65536 like a 16-bit integer; taking the remainder first keeps the
// conversion defined for any size of value.
int16_t WrapToInt16(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int16_t>(static_cast<int32_t>(std::fmod(x, 65536.0)));
}

bool AllDigits(std::string_view text, size_t from, size_t count) {
  if (count == 0 || from + count > text.size()) return false;
  for (size_t k = from; k < from + count; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  return true;
}

}  // namespace

const std::array<std::string_view, 13> MonthAbbrev = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

JulianDay DateToJulianDay(int16_t year, int16_t month, double day) {
  // The Gregorian test on the date key year.month day (15 October 1582 is
  // 1582.1015), formed before the January/February shift. It is evaluated
  // in whole units: the key times 10000 is year * 10000 + month * 100 + day,
  // and year * 10000 + month * 100 is an exact integer, so comparing the day
  // with 15821015 minus that integer is exact -- 15 October at 0 h is
  // Gregorian whatever the order of evaluation.
  const double whole_key = year * 10000.0 + month * 100.0;
  const bool gregorian = day >= 15821015.0 - whole_key;

  double y = year;
  double m = month;
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  const double a = Int(y / 100);
  const double b = 2 - a + Int(a / 4);
  // Negative years: Int truncates toward zero, so shift down by 0.75 to land
  // on the right day.
  const double c = y < 0 ? Int(365.25 * y - 0.75) : Int(365.25 * y);
  const double d = Int(30.6001 * (m + 1));
  JulianDay jd = c + d + day + 1720994.5;
  if (gregorian) jd += b;
  return jd;
}

void JulianDayToDate(JulianDay jd, int16_t& year, int16_t& month, int16_t& day) {
  const double j = jd + 0.5;
  const double z = Int(j);
  const double f = j - z;  // fraction of the day since 0 h
  double y = 0;
  double m = 0;
  double d = 0;
  DateOfDayNumber(z, y, m, d);
  const double rounded = std::nearbyint(d + f);
  // Mended: the rounded day can pass the month's last day (31.6 January
  // would be day 32); a day that rounds up is the next calendar day, which
  // is the first of the next month (and year) at the month's end.
  if (rounded > d) {
    DateOfDayNumber(z + 1, y, m, d);
  } else {
    d = rounded;
  }
  year = WrapToInt16(y);
  month = WrapToInt16(m);
  day = WrapToInt16(d);
}

bool ParseCalendarDate(std::string_view view, JulianDay& jd) {
  const std::string text(view);
  const size_t sign = text.starts_with('-') ? 1 : 0;
  const size_t dash = text.find('-', sign);
  if (dash == std::string::npos || dash - sign > 5 || text.size() != dash + 6 ||
      text[dash + 3] != '-' || !AllDigits(text, sign, dash - sign) ||
      !AllDigits(text, dash + 1, 2) || !AllDigits(text, dash + 4, 2)) {
    return false;
  }
  const long year = std::strtol(text.c_str() + sign, nullptr, 10) * (sign ? -1 : 1);
  const long month = std::strtol(text.c_str() + dash + 1, nullptr, 10);
  const long day = std::strtol(text.c_str() + dash + 4, nullptr, 10);
  if (year < INT16_MIN || year > INT16_MAX || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  const JulianDay value = DateToJulianDay(static_cast<int16_t>(year), static_cast<int16_t>(month),
                                          static_cast<double>(day));
  if (value < kMinJD) return false;
  // A date that does not exist (30 February, 10 October 1582) does not come
  // back from its Julian Day.
  int16_t y = 0;
  int16_t mo = 0;
  int16_t d = 0;
  JulianDayToDate(value, y, mo, d);
  if (y != year || mo != month || d != day) return false;
  jd = value;
  return true;
}

}  // namespace kos
