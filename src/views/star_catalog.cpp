#include "views/star_catalog.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/chars.h"
#include "platform/decimal.h"
#include "platform/input_file.h"
#include "platform/runtime.h"
#include "plot/plot.h"
#include "settings/run_settings.h"

namespace kos {

namespace {

constexpr const char* kStarFileName = "kostars.txt";
constexpr const char* kLineFileName = "kolines.txt";

constexpr int16_t kStarColour = 15;  // white
constexpr int16_t kLineColour = 7;   // light grey
constexpr int16_t kThinLine = 0;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// A decimal number written in full: an optional sign, digits with an
// optional fraction (or a fraction alone), an optional exponent -- and
// nothing else, so that "1.2.3" or "0.5x" is not taken for its first part.
// Converted without regard to the locale. False when the token is no such
// number or its value is out of range.
bool ConvertNumber(std::string_view token, double& value) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < token.size() && IsDigit(token[i]); ++i) ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    for (; i < token.size() && IsDigit(token[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    size_t exponent_digits = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i) ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  if (i != token.size()) return false;
  // from_chars takes no leading "+".
  if (token.front() == '+') token.remove_prefix(1);
#if defined(__cpp_lib_to_chars)
  const char* end = token.data() + token.size();
  const std::from_chars_result result = std::from_chars(token.data(), end, value);
  return result.ec == std::errc{} && result.ptr == end && std::isfinite(value);
#else
  // A standard library without from_chars for floating point: the
  // catalog's short numbers converted exactly here, for that library's
  // strtod is slow (the star band is read at every chart); any other
  // number by strtod on the checked token (the program keeps the "C"
  // locale), out of range refused as from_chars refuses it.
  if (ConvertShortDecimal(token, value)) return true;
  std::string copy(token);
  char* stop = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &stop);
  return errno != ERANGE && stop == copy.c_str() + copy.size() && std::isfinite(value);
#endif
}

// Reads the catalog file name of the current folder from start to end and
// hands the first N numbers of every line to draw, in file order. Whatever
// follows the N-th number on a line is ignored; a line of blanks only (an
// empty line, a blank last line) holds no entry and is skipped. A file that
// cannot be opened or read ends the program with the error number of the
// failure; a line with fewer than N numbers, or a number that cannot be
// read, with error 106 -- both at "reading <name>".
// Only the first kCatalogLineKept characters of a line are looked at (an
// entry's numbers stand at its start); the rest of a longer line is skipped
// unread into memory. Anything but a regular file (a folder, a FIFO, a
// device such as /dev/zero) is a missing file.
constexpr size_t kCatalogLineKept = 65536;

template <size_t N, typename Draw>
void ReadCatalog(const char* name, Draw draw) {
  const std::string place = std::string("reading ") + name;
  struct stat st {};
  if (stat(name, &st) == 0 && !S_ISREG(st.st_mode)) RunError(kErrFileNotFound, place);
  InputFile file(name);
  std::string text;
  bool at_end = false;
  while (!at_end) {
    at_end = !file.ReadLine(text, kCatalogLineKept);
    const std::string_view line(text);

    std::array<double, N> numbers{};
    size_t count = 0;
    size_t i = 0;
    while (count < N) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i == line.size()) break;
      const size_t token_start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (!ConvertNumber(line.substr(token_start, i - token_start), numbers[count])) {
        RunError(kErrInvalidNumber, place);
      }
      ++count;
    }
    if (count == 0) continue;  // a blank line
    if (count < N) RunError(kErrInvalidNumber, place);
    draw(numbers);
  }
}

}  // namespace

void StripToPolar(WorldPoint& point) {
  constexpr double pi = std::numbers::pi;
  // The strip's x is (270 - lambda) / 36 degrees, so this is lambda - pi.
  const double theta = pi / 2.0 - point.x * pi / 5.0;
  // The Mercator ordinate in radians, and its inverse projection, the
  // latitude: beta = 2 (arctan(e^|t|) - pi/4), with the sign of t.
  const double t = point.y * pi / 5.0;
  double beta = 2.0 * (std::atan(std::exp(std::abs(t))) - pi / 4.0);
  if (t < 0.0) beta = -beta;
  // The south pole at the centre, the ecliptic at DomeRadius, the north
  // pole at twice it.
  const double rho = (pi / 2.0 + beta) * 2.0 * DomeRadius / pi;
  point.x = rho * std::cos(theta);
  point.y = rho * std::sin(theta);
}

void DrawStarCatalog(double scale, double x_offset, double y_offset, bool polar) {
  ReadCatalog<3>(kStarFileName, [&](const std::array<double, 3>& star) {
    WorldPoint point{star[0], star[1]};
    if (polar) {
      // The chart shows the sky as it is: no scale, offsets or exaggeration.
      StripToPolar(point);
    } else {
      point.x = point.x * scale + x_offset;
      point.y = point.y * scale * VerticalExaggeration + y_offset;
    }
    // Only the band inside the vertical clip setting, taken as it is (not
    // divided by PlotScale as the line clipping does).
    if (std::abs(point.y) < ClipY) PlotStar(star[2], kStarColour, point, false);
  });

  ReadCatalog<4>(kLineFileName, [&](const std::array<double, 4>& segment) {
    WorldPoint p1{segment[0], segment[1] * VerticalExaggeration};
    WorldPoint p2{segment[2], segment[3] * VerticalExaggeration};
    if (polar) {
      // The exaggeration reaches the polar figures too, before the
      // projection (kept so: the stars of the chart do not get it).
      StripToPolar(p1);
      StripToPolar(p2);
    }
    PlotLineWrapped(p1, p2, kLineColour, scale, x_offset, y_offset, kThinLine);
  });
}

}  // namespace kos
