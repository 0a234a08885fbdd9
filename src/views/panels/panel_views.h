// The per-view parts of the panels: where each view puts a body and what it
// draws as its background. Used by panels.cpp.
#pragma once

#include <cstdint>

#include "astro/orbits.h"
#include "plot/plot.h"

namespace kos {

// Codes 0..5: the heliocentric, geocentric and stationary orbit views.
WorldPoint OrbitViewPoint(int16_t code, BodyIndex body);
void DrawOrbitViewBackground(int16_t code);

// Codes 6 and 7: the zodiac and the dome of the sky.
WorldPoint SkyViewPoint(int16_t code, BodyIndex body);
void DrawSkyViewBackground(int16_t code);

}  // namespace kos
