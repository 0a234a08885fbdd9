// The run-time library's character helpers: ASCII only, whatever the
// locale, as the program has always seen its characters.
#pragma once

namespace kos {

// Upper-cases the letters a-z; every other character stays as it is.
constexpr char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace kos
