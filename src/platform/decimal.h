// Decimal numbers converted exactly, without the C library: the numbers of
// a few significant digits, for a standard library whose strtod is slow
// (one that works in floating point done in software).
#pragma once

#include <string_view>

namespace kos {

// Converts a number written in full -- an optional sign, digits with an
// optional fraction (or a fraction alone), an optional exponent, as the
// caller has checked -- when that takes one rounding only: at most 15
// significant digits, and a power of ten of at most 22 either way once the
// fraction is taken into the digits. The value is then the nearest double,
// the same as strtod and from_chars give. False, with value untouched,
// for any other number, which the caller converts another way.
bool ConvertShortDecimal(std::string_view token, double& value);

}  // namespace kos
