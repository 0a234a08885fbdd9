// Calendar dates and Julian Days: every date in the program travels as a
// Julian Day; the views turn it back into a calendar date for their labels.
// Meeus, Astronomical Formulae for Calculators, ch. 3 (the INT-based method
// with 30.6001 and 1720994.5), Gregorian reform at 15 October 1582.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kos {

// A date and time as a Julian Day number with its fraction, days. A date at
// 0 h ends in .5: 2000 January 1 at 0 h is 2451544.5.
using JulianDay = double;

// The range of Julian Days the program accepts: kMinJD (-4712 January 1.5)
// up to, but not including, kMaxJD. The same values as the run settings'
// MinJD and MaxJD, for users of the engine that have no run settings.
constexpr JulianDay kMinJD = 0.0;
constexpr JulianDay kMaxJD = 13689323.5;

// The month labels of the views and the run settings, indexed 1..12
// (entry 0 is empty).
extern const std::array<std::string_view, 13> MonthAbbrev;

// Julian Day of a calendar date.
//   year: astronomical numbering (0 is 1 BC, -1 is 2 BC).
//   month: 1..12.
//   day: day of the month with its fraction (1.5 is noon of the 1st).
// Dates before 15 October 1582 are read in the Julian calendar, dates from
// then on in the Gregorian; the ten days between do not exist.
// Returns the Julian Day; whole days give values ending in .5.
JulianDay DateToJulianDay(int16_t year, int16_t month, double day);

// Calendar date of a Julian Day, jd >= 0 (kMinJD).
//   year: astronomical numbering; month: 1..12; day: 1..31, the day of the
//   month rounded to the nearest whole day, halves to the even day (noon of
//   the 1st gives 2). A day that rounds past the end of its month gives the
//   first of the next month.
void JulianDayToDate(JulianDay jd, int16_t& year, int16_t& month, int16_t& day);

// Reads YYYY-MM-DD at 0 h: a year of 1 to 5 digits, with a minus sign
// before 1 AD (astronomical numbering), a month and a day of 2 digits each,
// a date that exists in its calendar (not 30 February, not 10 October 1582)
// on or after -4712 January 2 (from kMinJD). Sets jd and returns true, or
// returns false and leaves jd alone.
bool ParseCalendarDate(std::string_view text, JulianDay& jd);

}  // namespace kos
