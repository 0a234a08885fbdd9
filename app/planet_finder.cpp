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

// A Julian Day written with a decimal point: 2451545.0, 2451545., .5.
bool ParseJulianDay(const std::string& text, JulianDay& jd) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return false;
  const size_t after = text.size() - point - 1;
  if ((point > 0 && !AllDigits(text, 0, point)) ||
      (after > 0 && !AllDigits(text, point + 1, after)) || point + after == 0) {
    return false;
  }
  jd = std::strtod(text.c_str(), nullptr);
  return std::isfinite(jd);
}

// Fixed decimals, without a minus sign on a value that prints as zero.
void PrintField(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  const char* shown = text;
  if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1)) shown = text + 1;
  std::printf("\t%s", shown);
}

}  // namespace

int PrintPositions(const std::string& date) {
  JulianDay jd = 0.0;
  const bool parsed = ParseCalendarDate(date, jd) || ParseJulianDay(date, jd);
  if (!parsed || !(jd >= kMinJD && jd < kMaxJD)) {
    std::fprintf(stderr,
                 "kosmora: --positions: \"%s\": give a date as YYYY-MM-DD or a Julian Day "
                 "with a decimal point (e.g. 2451545.0), from %.1f to below %.1f\n",
                 date.c_str(), kMinJD, kMaxJD);
    return 64;
  }
  ResetOrbits();
  ResetPositions();
  std::printf(
      "Body\tX (AU)\tY (AU)\tZ (AU)\tLongitude (deg)\tLatitude (deg)\tDistance (AU)\t"
      "From Sun (deg)\n");
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    HeliocentricPosition(body, jd);
    const Vector3 helio = HelioXYZ[body];
    GeocentricSpherical(body, jd);
    const SphericalPosition geo = GeoSpherical[body];
    SunRelativePosition(body, jd);
    const double from_sun = GeoSpherical[body].longitude;
    std::printf("%.*s", static_cast<int>(BodyTable[body].name.size()), BodyTable[body].name.data());
    PrintField(helio.x, 6);
    PrintField(helio.y, 6);
    PrintField(helio.z, 6);
    PrintField(geo.longitude * kDegreesPerRadian, 4);
    PrintField(geo.latitude * kDegreesPerRadian, 4);
    PrintField(geo.distance, 6);
    PrintField(from_sun * kDegreesPerRadian, 4);
    std::printf("\n");
  }
  // A table that could not be written (a full disk, a closed pipe) is an
  // error, not a success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kosmora: --positions: cannot write the table: %s\n",
                 std::strerror(errno));
    return 74;
  }
  return 0;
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
