#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"

namespace kos {
namespace {

// Julian Days of the worked dates come out to a few ulps of their values
// (about 1e-9 day at 2.4 million); 1e-6 day is 0.09 s.
constexpr double kJulianDayTolerance = 1e-6;

struct DateCase {
  int16_t year;
  int16_t month;
  double day;
  double jd;
};

// Every Julian Day below is PyEphem's for the same date (tools/worked_values.py
// prints them; PyEphem's year y - 1 for an astronomical year y <= 0).
TEST(DateToJulianDay, WorkedDates) {
  const DateCase cases[] = {
      {2000, 1, 1.5, 2451545.0},     // J2000.0
      {1957, 10, 4.81, 2436116.31},  // Sputnik 1: Meeus, Astronomical Algorithms, example 7.a
      {333, 1, 27.5, 1842713.0},     // Julian calendar: Meeus, example 7.b
      {-584, 5, 28.63, 1507900.13},  // negative year (PyEphem's 585 BC)
      {-4712, 1, 1.5, 0.0},          // the origin
      {1582, 10, 4, 2299159.5},      // last Julian day
      {1582, 10, 15, 2299160.5},     // first Gregorian day: the next one
      {2000, 3, 1, 2451604.5},       // after a Gregorian leap day
      {1999, 12, 31, 2451543.5},    {1900, 1, 1, 2415020.5},  // 1900 is not a Gregorian leap year
      {2000, 1, 1, 2451544.5},
  };
  for (const DateCase& c : cases) {
    EXPECT_NEAR(DateToJulianDay(c.year, c.month, c.day), c.jd, kJulianDayTolerance)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// 15 October 1582 at 0 h is the first Gregorian date: the test is exact at
// the boundary, and a moment before it is still Julian (ten days later).
TEST(DateToJulianDay, GregorianBoundaryIsExact) {
  EXPECT_EQ(DateToJulianDay(1582, 10, 15.0), 2299160.5);
  EXPECT_EQ(DateToJulianDay(1582, 10, 15.25), 2299160.75);
  EXPECT_NEAR(DateToJulianDay(1582, 10, 14.999), 2299170.499, kJulianDayTolerance);
  EXPECT_EQ(DateToJulianDay(1582, 10, 14.0), 2299169.5);  // Julian 14 October
  EXPECT_EQ(DateToJulianDay(1582, 11, 1.0), 2299177.5);
  EXPECT_EQ(DateToJulianDay(1583, 1, 1.0), 2299238.5);  // key 1583.0101, shifted year
}

struct ToDateCase {
  double jd;
  int16_t year;
  int16_t month;
  int16_t day;
};

template <size_t N>
void ExpectDates(const ToDateCase (&cases)[N]) {
  for (const ToDateCase& c : cases) {
    int16_t year = 0, month = 0, day = 0;
    JulianDayToDate(c.jd, year, month, day);
    EXPECT_EQ(year, c.year) << c.jd;
    EXPECT_EQ(month, c.month) << c.jd;
    EXPECT_EQ(day, c.day) << c.jd;
  }
}

TEST(JulianDayToDate, RoundsTheDayHalvesToEven) {
  const ToDateCase cases[] = {
      {2436116.31, 1957, 10, 5},  // 4.81 rounds up, not truncated
      {2451545.0, 2000, 1, 2},    // noon of the 1st: 1.5 goes to the even 2
      {2451544.5, 2000, 1, 1},   {2451546.0, 2000, 1, 2},  // 2.5 goes to the even 2
      {2299159.5, 1582, 10, 4},  {2299160.5, 1582, 10, 15},
      {1842712.5, 333, 1, 27},   {0.0, -4712, 1, 2},  // -4712 January 1.5
  };
  ExpectDates(cases);
}

// A late instant on a month's last day rounds to the first of the next
// month (and year), never to day 32 or 30 February.
TEST(JulianDayToDate, LastDayRoundsIntoTheNextMonth) {
  const ToDateCase cases[] = {
      {DateToJulianDay(2000, 1, 31.6), 2000, 2, 1},
      {DateToJulianDay(2000, 12, 31.75), 2001, 1, 1},
      {DateToJulianDay(1999, 2, 28.6), 1999, 3, 1},
      {DateToJulianDay(2000, 2, 28.6), 2000, 2, 29},  // Gregorian leap year
      {DateToJulianDay(2000, 2, 29.6), 2000, 3, 1},
      {DateToJulianDay(1900, 2, 28.6), 1900, 3, 1},    // Gregorian common year
      {DateToJulianDay(1500, 2, 29.6), 1500, 3, 1},    // Julian leap year
      {DateToJulianDay(-1, 12, 31.9), 0, 1, 1},        // into year 0
      {DateToJulianDay(2000, 4, 30.5), 2000, 4, 30},   // 30.5: the even 30 stays
      {DateToJulianDay(2000, 3, 31.5), 2000, 4, 1},    // 31.5: the even 32 is 1 April
      {DateToJulianDay(1582, 10, 4.6), 1582, 10, 15},  // the day after 4 October
  };
  ExpectDates(cases);
}

// Far beyond the program's range the year wraps like the 16-bit year it is,
// whatever its size. The calendar repeats every 400 years (146097 days) and
// the 16-bit year every 65536 years, so every 1638400 years (598413312 days)
// the same date returns; 1500 and 3000 such spans put the year past the
// 32-bit range.
TEST(JulianDayToDate, YearsBeyondEveryRangeWrapInSixteenBits) {
  constexpr double kWrapDays = 598413312.0;
  const double base = DateToJulianDay(2000, 3, 15);
  for (const double spans : {1.0, 1500.0, 3000.0}) {
    int16_t year = 0, month = 0, day = 0;
    JulianDayToDate(base + spans * kWrapDays, year, month, day);
    EXPECT_EQ(year, 2000) << spans;
    EXPECT_EQ(month, 3) << spans;
    EXPECT_EQ(day, 15) << spans;
  }
}

// Every date at 0 h from the first one after kMinJD to kMaxJD converts back
// to its Julian Day, and consecutive Julian Days are consecutive dates.
TEST(Calendar, RoundTripOverTheWholeRange) {
  int16_t prev_year = -4712, prev_month = 1, prev_day = 1;  // the day before the first
  long failures = 0;
  for (double jd = kMinJD + 0.5; jd < kMaxJD && failures < 10; jd += 1.0) {
    int16_t year = 0, month = 0, day = 0;
    JulianDayToDate(jd, year, month, day);
    const double back = DateToJulianDay(year, month, day);
    const bool next_day = (year == prev_year && month == prev_month && day == prev_day + 1) ||
                          (year == prev_year && month == prev_month + 1 && day == 1) ||
                          (year == prev_year + 1 && month == 1 && prev_month == 12 && day == 1) ||
                          (jd == 2299160.5 && day == 15);  // 4 -> 15 October 1582
    if (back != jd || !next_day) {
      ++failures;
      ADD_FAILURE() << "jd " << std::fixed << jd << " -> " << year << "-" << month << "-" << day
                    << " -> " << back << " (previous " << prev_year << "-" << prev_month << "-"
                    << prev_day << ")";
    }
    prev_year = year;
    prev_month = month;
    prev_day = day;
  }
}

}  // namespace
}  // namespace kos
