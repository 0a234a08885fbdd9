// The twelve zodiac constellation labels shared by the zodiac time line and
// the ecliptic motion animation.
#pragma once

#include <array>
#include <string_view>

namespace kos {

// Column labels of the zodiac charts, left to right, indexed 1..12 (entry 0
// is empty). Longitude grows to the left: the first column covers ecliptic
// longitudes 90 to 60 degrees, the seventh 270 to 240 degrees, and so on.
inline constexpr std::array<std::string_view, 13> ZodiacAbbrev = {
    "", "Tau", "Ari", "Psc", "Aqr", "Cap", "Sgr", "Sco", "Lib", "Vir", "Leo", "Cnc", "Gem"};

}  // namespace kos
