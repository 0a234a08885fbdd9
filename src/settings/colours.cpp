#include "settings/colours.h"

#include "settings/setup.h"
#include "state/program_state.h"

namespace kos {

namespace {

constexpr int16_t kWhite = 15;

// The body table's colours: Sun yellow, Mercury cyan, Venus light cyan,
// Earth light blue, Mars red, Jupiter light magenta, Saturn brown.
constexpr std::array<int16_t, kBodyCount> TableColours() {
  std::array<int16_t, kBodyCount> colours{};
  for (int body = 0; body < kBodyCount; ++body) colours[body] = BodyTable[body].color;
  return colours;
}

}  // namespace

std::array<int16_t, kBodyCount> BodyColors = TableColours();

bool ColourScheme() {
  return Setup.ColorMode == 'C';
}

bool Monochrome() {
  return Setup.ColorMode == 'M';
}

const TextColours& TextScheme() {
  return ColourScheme() ? kColourText : kMonochromeText;
}

void SetBodyColors() {
  if (ColourScheme()) {
    BodyColors = TableColours();
  } else {
    BodyColors.fill(kWhite);
  }
}

void ResetBodyColors() {
  BodyColors = TableColours();
}
const StateReset kBodyColorsReset{ResetBodyColors};

}  // namespace kos
