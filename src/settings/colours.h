// The colours that follow from the setup's ColorMode: the text colour
// scheme of the console screens and the colour each body is drawn in. This
// is the one place that reads ColorMode.
#pragma once

#include <array>
#include <cstdint>

#include "astro/orbits.h"

namespace kos {

// The four palette numbers of a text colour scheme.
struct TextColours {
  int16_t normal_text;
  int16_t normal_back;
  int16_t field_back;
  int16_t field_text;
};

// Colour: blue on light grey, fields white on blue.
inline constexpr TextColours kColourText{1, 7, 1, 15};
// Monochrome: black on light grey (a background shows its low three bits,
// so 15 is seen as 7), fields white on black.
inline constexpr TextColours kMonochromeText{0, 15, 0, 15};

// The colour each body is drawn in, by BodyIndex: in colour the body
// table's colours, in monochrome all 15 (white).
extern std::array<int16_t, kBodyCount> BodyColors;

// How ColorMode is read, in the two ways the program reads it. The text
// scheme and the body colours are in colour only for "C"; the screen device
// and the views draw in white only for "M". A value that is neither (a
// setup file written by hand) thus gives monochrome text and white bodies
// with the other colours as drawn, as designed.
bool ColourScheme();  // ColorMode is "C"
bool Monochrome();    // ColorMode is "M"

// The text scheme ColorMode asks for.
const TextColours& TextScheme();
// Sets BodyColors from ColorMode.
void SetBodyColors();
// Gives BodyColors its start value, the colour-mode one (tests).
void ResetBodyColors();

}  // namespace kos
