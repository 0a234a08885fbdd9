#include "platform/decimal.h"

#include <cstdint>

#include "platform/chars.h"

namespace kos {

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr int kMaxDigits = 15;  // 10^15 - 1 < 2^53: held exactly

}  // namespace

bool ConvertShortDecimal(std::string_view token, double& value) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  // The digits without their leading zeros, and the power of ten the
  // fraction takes away.
  uint64_t digits = 0;
  int significant = 0;
  int exponent = 0;
  bool fraction = false;
  for (; i < token.size(); ++i) {
    if (token[i] == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (!IsDigit(token[i])) break;
    if (fraction) --exponent;
    if (significant == 0 && token[i] == '0') continue;
    if (++significant > kMaxDigits) return false;
    digits = digits * 10 + static_cast<uint64_t>(token[i] - '0');
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
      exponent_negative = token[i++] == '-';
    }
    int written = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
      written = written * 10 + (token[i] - '0');
      if (written > 1000) return false;  // far outside the exact powers
    }
    exponent += exponent_negative ? -written : written;
  }
  if (i != token.size()) return false;
  // Both operands exact, the product or quotient is rounded once, to the
  // nearest (a zero is exact at any power).
  double result = static_cast<double>(digits);
  if (digits != 0) {
    if (exponent < -kMaxExactPower || exponent > kMaxExactPower) return false;
    if (exponent < 0) {
      result /= kExactPowersOfTen[-exponent];
    } else {
      result *= kExactPowersOfTen[exponent];
    }
  }
  value = negative ? -result : result;
  return true;
}

}  // namespace kos
