// The exact conversion of short decimal numbers: every number it takes
// comes out as the standard library's own conversion gives it, to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/decimal.h"

namespace kos {
namespace {

// The library's value of a checked token, as bits.
uint64_t LibraryBits(std::string token) {
  if (!token.empty() && token.front() == '+') token.erase(0, 1);
  double value = 0.0;
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  EXPECT_TRUE(result.ec == std::errc{} && result.ptr == token.data() + token.size()) << token;
  return std::bit_cast<uint64_t>(value);
}

void ExpectSameAsLibrary(const std::string& token) {
  double value = 12345.0;
  ASSERT_TRUE(ConvertShortDecimal(token, value)) << token;
  EXPECT_EQ(std::bit_cast<uint64_t>(value), LibraryBits(token)) << token;
}

TEST(ShortDecimal, TakesShortNumbersAsTheLibraryConvertsThem) {
  for (const char* token : {"0",
                            "-0",
                            "+0",
                            "0.0",
                            "-0.000",
                            ".5",
                            "5.",
                            "-4.9997",
                            "0.6416",
                            "+4.26",
                            "0.1",
                            "0.3",
                            "2.675",
                            "1e22",
                            "1e-22",
                            "123456789012345",
                            "1.23456789012345",
                            "0.000000000000001",
                            "999999999999999e7",
                            "-999999999999999e-22",
                            "8.5E+3",
                            "8.5e-03",
                            "0e0",
                            "0e-999",
                            "000000000000000000001.5",
                            "1.500",
                            "4.35",
                            "9007199254740.99"}) {
    ExpectSameAsLibrary(token);
  }
}

TEST(ShortDecimal, LeavesOtherNumbersToTheLibrary) {
  for (const char* token :
       {"1234567890123456", "0.1234567890123456", "1e23", "1e-23", "12.5e24", "1.5e-22",
        "1.0000000000000000", "1e99999", "0e99999", "1.5x", "1.2.3", "1e5e5"}) {
    double value = 12345.0;
    EXPECT_FALSE(ConvertShortDecimal(token, value)) << token;
    EXPECT_EQ(value, 12345.0) << token;
  }
}

TEST(ShortDecimal, RandomNumbersComeOutAsTheLibraryConvertsThem) {
  std::mt19937_64 random(20261223);
  for (int n = 0; n < 200000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 15);
    std::string token = (random() % 2) ? "-" : "";
    for (int d = 0; d < digits; ++d) token += static_cast<char>('0' + random() % 10);
    const int point = static_cast<int>(random() % (digits + 1));
    if (point < digits) token.insert(token.size() - static_cast<size_t>(point), ".");
    if (random() % 3 == 0) token += "e" + std::to_string(static_cast<int>(random() % 31) - 15);
    double value = 0.0;
    if (!ConvertShortDecimal(token, value)) continue;  // a power beyond 22
    ASSERT_EQ(std::bit_cast<uint64_t>(value), LibraryBits(token)) << token;
  }
}

TEST(ShortDecimal, TheCatalogsNumbersComeOutAsTheLibraryConvertsThem) {
  for (const char* name : {"kostars.txt", "kolines.txt"}) {
    std::ifstream in(std::string(KOSMORA_SOURCE_DIR) + "/data/" + name);
    ASSERT_TRUE(in) << name;
    std::string token;
    int count = 0;
    while (in >> token) {
      ExpectSameAsLibrary(token);
      ++count;
    }
    EXPECT_GT(count, 100) << name;
  }
}

}  // namespace
}  // namespace kos
