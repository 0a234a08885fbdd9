#include "planet_finder.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
#include "platform/chars.h"
#include "views/events_table.h"

namespace kos {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

bool AllDigits(const std::string& text, size_t from, size_t count) {
  if (count == 0 || from + count > text.size()) return false;
  for (size_t k = from; k < from + count; ++k) {
    if (!kos::IsDigit(text[k])) return false;
  }
  return true;
}

// Digits with a decimal point (2451545.0, 2451545., .5) or, unless
// point_required, without one.
bool ParseDecimal(const std::string& text, bool point_required, double& value) {
  const size_t point = text.find('.');
  if (point == std::string::npos && point_required) return false;
  const size_t whole = point == std::string::npos ? text.size() : point;
  const size_t after = point == std::string::npos ? 0 : text.size() - point - 1;
  if ((whole > 0 && !AllDigits(text, 0, whole)) ||
      (after > 0 && !AllDigits(text, point + 1, after)) || whole + after == 0) {
    return false;
  }
  value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value);
}

// A Julian Day written with a decimal point.
bool ParseJulianDay(const std::string& text, JulianDay& jd) {
  return ParseDecimal(text, true, jd);
}

// Fixed decimals, without a minus sign on a value that prints as zero.
void PrintField(std::FILE* out, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  const char* shown = text;
  if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) shown = text + 1;
  std::fprintf(out, "\t%s", shown);
}

// A date of --positions: YYYY-MM-DD at 0 h or a Julian Day, in the
// program's range.
bool ParseDate(const std::string& text, JulianDay& jd) {
  const bool parsed = ParseCalendarDate(text, jd) || ParseJulianDay(text, jd);
  return parsed && jd >= kMinJD && jd < kMaxJD;
}

// A step of days: digits with an optional decimal point (1, 0.5, .25),
// above zero.
bool ParseStep(const std::string& text, double& step) {
  return ParseDecimal(text, false, step) && step > 0;
}

int RefuseDate(const std::string& date) {
  std::fprintf(stderr,
               "kosmora: --positions: \"%s\": give a date as YYYY-MM-DD or a Julian Day "
               "with a decimal point (e.g. 2451545.0), from %.1f to below %.1f\n",
               date.c_str(), kMinJD, kMaxJD);
  return 64;
}

// The header, with a first column for the Julian Day when with_jd.
void WriteHeader(std::FILE* out, bool with_jd) {
  std::fprintf(out,
               "%sBody\tX (AU)\tY (AU)\tZ (AU)\tLongitude (deg)\tLatitude (deg)\tDistance (AU)\t"
               "From Sun (deg)\n",
               with_jd ? "jd\t" : "");
}

// A line for each body at jd, each begun with the Julian Day when with_jd.
void WriteBodies(std::FILE* out, JulianDay jd, bool with_jd) {
  char day[64] = "";
  if (with_jd) std::snprintf(day, sizeof day, "%.6f\t", jd);
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    HeliocentricPosition(body, jd);
    const Vector3 helio = HelioXYZ[body];
    GeocentricSpherical(body, jd);
    const SphericalPosition geo = GeoSpherical[body];
    SunRelativePosition(body, jd);
    const double from_sun = GeoSpherical[body].longitude;
    std::fprintf(out, "%s%.*s", day, static_cast<int>(BodyTable[body].name.size()),
                 BodyTable[body].name.data());
    PrintField(out, helio.x, 6);
    PrintField(out, helio.y, 6);
    PrintField(out, helio.z, 6);
    PrintField(out, geo.longitude * kDegreesPerRadian, 4);
    PrintField(out, geo.latitude * kDegreesPerRadian, 4);
    PrintField(out, geo.distance, 6);
    PrintField(out, from_sun * kDegreesPerRadian, 4);
    std::fputc('\n', out);
  }
}

// A table that could not be written (a full disk, a closed pipe) is an
// error, not a success.
int Written(std::FILE* out) {
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(stderr, "kosmora: --positions: cannot write the table: %s\n",
                 std::strerror(errno));
    return 74;
  }
  return 0;
}

}  // namespace

int PrintPositions(const std::vector<std::string>& args, std::FILE* out) {
  JulianDay from = 0.0, to = 0.0;
  if (!ParseDate(args.at(0), from)) return RefuseDate(args[0]);
  if (args.size() == 1) {
    ResetOrbits();
    ResetPositions();
    WriteHeader(out, false);
    WriteBodies(out, from, false);
    return Written(out);
  }
  if (!ParseDate(args[1], to)) return RefuseDate(args[1]);
  if (!(from < to)) {
    std::fprintf(stderr, "kosmora: --positions: FROM %s is not before TO %s\n", args[0].c_str(),
                 args[1].c_str());
    return 64;
  }
  double step = 1.0;
  if (args.size() > 2 && !ParseStep(args[2], step)) {
    std::fprintf(stderr,
                 "kosmora: --positions: \"%s\": give STEP as days above 0, digits with an "
                 "optional decimal point (e.g. 1 or 0.5)\n",
                 args[2].c_str());
    return 64;
  }
  if ((to - from) / step > kMaxPositionDates) {
    std::fprintf(stderr, "kosmora: --positions: %s to %s by %s days is more than %ld dates\n",
                 args[0].c_str(), args[1].c_str(), args.size() > 2 ? args[2].c_str() : "1",
                 static_cast<long>(kMaxPositionDates));
    return 64;
  }
  ResetOrbits();
  ResetPositions();
  WriteHeader(out, true);
  // Each date from FROM, not summed step by step, so that no error builds
  // up over a long range.
  for (long k = 0;; ++k) {
    const JulianDay jd = from + static_cast<double>(k) * step;
    if (!(jd < to)) break;
    WriteBodies(out, jd, true);
    if (std::ferror(out)) break;
  }
  return Written(out);
}

int PrintEvents(const std::vector<std::string>& args) {
  JulianDay from = 0.0;
  JulianDay to = 0.0;
  const std::string problem = EventsRange(args, from, to);
  if (!problem.empty()) {
    std::fprintf(stderr, "kosmora: --events: %s\n", problem.c_str());
    return 64;
  }
  // A table that could not be written (a full disk, a closed pipe) is an
  // error, not a success.
  if (!WriteEventsTable(from, to, stdout) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kosmora: --events: cannot write the table: %s\n", std::strerror(errno));
    return 74;
  }
  return 0;
}

}  // namespace kos
