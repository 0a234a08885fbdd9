// The events table as the command line and the page give it: one
// tab-separated line per event (date, time, Julian Day, body, event, the
// other planet of a conjunction of two, longitude, elongation and the zodiac
// chart's column), and the range it covers from its arguments.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "astro/events.h"

namespace kos {

// The header line, without its newline.
inline constexpr std::string_view kEventsTableHeader =
    "date\ttime\tjd\tbody\tevent\twith\tlongitude\telongation\tzodiac";

// The longest range a table covers: 1000 years of 365.25 days.
constexpr double kMaxEventsSpan = 365250.0;  // days

// The label of the zodiac charts' column that holds a longitude (degrees,
// any value): "Psc" for 0 up to 30, "Aqr" for 330 up to 360, and so on,
// each column from its smaller longitude (included) to its larger.
std::string_view ZodiacColumn(double longitude);

// One line of the table, without its newline: the date and time (UT) of
// the instant rounded to the minute, the Julian Day to 4 decimals, the
// longitude and elongation to 1 decimal.
std::string EventsTableLine(const SkyEvent& event);

// The range of a table from the arguments after --events: a year YEAR
// (YEAR-01-01 to the next year's, an optional minus sign and 1 to 5
// digits) or FROM TO (dates YYYY-MM-DD at 0 h, FROM included, TO not).
// Returns "" with from and to set, or the one-line problem: a year or date
// that does not exist, FROM not before TO, a range outside the program's
// Julian Days (kMinJD to kMaxJD) or longer than kMaxEventsSpan.
std::string EventsRange(const std::vector<std::string>& args, JulianDay& from, JulianDay& to);

// Writes the table of from..to to out, the header first, each line as its
// event is found. Returns false as soon as a line cannot be written.
bool WriteEventsTable(JulianDay from, JulianDay to, std::FILE* out);

// The same table as one text, each line ended by a newline.
std::string EventsTableText(JulianDay from, JulianDay to);

}  // namespace kos
