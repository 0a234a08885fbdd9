#include "views/events_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "astro/orbits.h"
#include "views/zodiac.h"

namespace kos {

namespace {

// A value rounded to 1 decimal; a tenth that rounds to top is bottom
// (360.0 is 0.0, -180.0 is 180.0), and no zero has a minus sign.
double Tenths(double value, double bottom, double top) {
  double tenths = std::nearbyint(value * 10.0);
  if (tenths == top * 10.0) tenths = bottom * 10.0;
  if (tenths == 0.0) tenths = 0.0;
  return tenths / 10.0;
}

std::string TenthsText(double tenths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", tenths);
  return text;
}

// An astronomical year as the dates of --positions write it: at least
// four digits, a minus sign before 1 AD.
std::string YearText(int year) {
  char text[16];
  std::snprintf(text, sizeof text, year < 0 ? "-%04d" : "%04d", std::abs(year));
  return text;
}

std::string_view NameOf(BodyIndex body) {
  return BodyTable[body].name;
}

// -YYYYY: an optional minus sign and 1 to 5 digits.
bool ParseYear(const std::string& text, long& year) {
  const size_t sign = text.starts_with('-') ? 1 : 0;
  if (text.size() <= sign || text.size() - sign > 5) return false;
  for (size_t k = sign; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  year = std::strtol(text.c_str(), nullptr, 10);
  return year >= INT16_MIN && year <= INT16_MAX;
}

}  // namespace

std::string_view ZodiacColumn(double longitude) {
  // The 30-degree band m (0 for 0 up to 30) is column 3 - m, counted round
  // from 12: 90 up to 120 is the last column, 60 up to 90 the first.
  const double reduced = longitude - 360.0 * std::floor(longitude / 360.0);
  const int band = std::min(static_cast<int>(reduced / 30.0), 11);
  const int k = (3 - band + 12) % 12;
  return ZodiacAbbrev[k == 0 ? 12 : k];
}

std::string EventsTableLine(const SkyEvent& event) {
  // The instant rounded to the minute, and the date of that minute.
  const double minutes = std::nearbyint((event.jd + 0.5) * 1440.0);
  const double day_number = std::floor(minutes / 1440.0);
  const int minute_of_day = static_cast<int>(minutes - day_number * 1440.0);
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  JulianDayToDate(day_number - 0.5, year, month, day);
  char date[48];
  std::snprintf(date, sizeof date, "%s-%02d-%02d\t%02d:%02d\t%.4f", YearText(year).c_str(), month,
                day, minute_of_day / 60, minute_of_day % 60, event.jd);
  std::string line = date;
  line += '\t';
  line += NameOf(event.body);
  line += '\t';
  line += EventName(event.kind);
  line += '\t';
  if (event.with != kNoBody) line += NameOf(event.with);
  line += '\t';
  // The column of the longitude as printed: a solstice at 270.0 is in
  // the column that starts there, whatever the last digits of its root.
  const double longitude = Tenths(event.longitude, 0.0, 360.0);
  line += TenthsText(longitude);
  line += '\t';
  line += TenthsText(Tenths(event.elongation, 180.0, -180.0));
  line += '\t';
  line += ZodiacColumn(longitude);
  return line;
}

std::string EventsRange(const std::vector<std::string>& args, JulianDay& from, JulianDay& to) {
  JulianDay first = 0.0;
  JulianDay end = 0.0;
  std::string range;
  if (args.size() == 1) {
    long year = 0;
    if (!ParseYear(args[0], year)) {
      return "\"" + args[0] + "\" is not a year: give YEAR (e.g. 2027) or FROM TO as YYYY-MM-DD";
    }
    first = DateToJulianDay(static_cast<int16_t>(year), 1, 1.0);
    end = DateToJulianDay(static_cast<int16_t>(year), 12, 31.0) + 1.0;
    range = "the year " + args[0];
  } else if (args.size() == 2) {
    for (size_t k = 0; k < 2; ++k) {
      if (!ParseCalendarDate(args[k], k == 0 ? first : end)) {
        return "\"" + args[k] +
               "\" is not a date: give YYYY-MM-DD, a day that exists in its calendar, from "
               "-4712-01-02";
      }
    }
    if (!(first < end)) return "FROM " + args[0] + " is not before TO " + args[1];
    range = args[0] + " to " + args[1];
  } else {
    return "give a year (--events YEAR) or two dates (--events FROM TO, as YYYY-MM-DD)";
  }
  if (!(first >= kMinJD && end <= kMaxJD)) {
    char limits[96];
    std::snprintf(limits, sizeof limits, "the Julian Days %.1f to below %.1f", kMinJD, kMaxJD);
    return range + " lies outside " + limits;
  }
  if (end - first > kMaxEventsSpan) return range + " is longer than 1000 years";
  from = first;
  to = end;
  return "";
}

bool WriteEventsTable(JulianDay from, JulianDay to, std::FILE* out) {
  bool written = std::fprintf(out, "%.*s\n", static_cast<int>(kEventsTableHeader.size()),
                              kEventsTableHeader.data()) >= 0;
  if (!written) return false;
  FindEvents(from, to, [out, &written](const SkyEvent& event) {
    const std::string line = EventsTableLine(event) + '\n';
    written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    return written;
  });
  return written;
}

std::string EventsTableText(JulianDay from, JulianDay to) {
  std::string text(kEventsTableHeader);
  text += '\n';
  FindEvents(from, to, [&text](const SkyEvent& event) {
    text += EventsTableLine(event);
    text += '\n';
    return true;
  });
  return text;
}

}  // namespace kos
