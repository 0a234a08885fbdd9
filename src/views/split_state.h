// The state the split-screen driver shares with its panels, with the polar
// star chart and with the body labels: the dome radius, the two panel
// scales, where each panel draws each body, and whether the first frame is
// complete.
#pragma once

#include <array>

#include "astro/orbits.h"
#include "plot/plot.h"

namespace kos {

// Where each body is drawn, by BodyIndex.
using BodyPoints = std::array<WorldPoint, kBodyCount>;

// Radius of the dome and of the zodiac circle, world units: the ecliptic on
// the polar chart lies on it. The driver sets it before it draws its
// panels; 1.0 (the ecliptic on the unit circle) until then.
extern double DomeRadius;

// The scales of the left and right panels, by which LabelNextBody's panel
// adjustment takes a body's points to where the panels draw them. The
// driver sets them for its pair of panels; 1.0 until then.
extern double LeftPanelScale;
extern double RightPanelScale;

// By side (0 left, 1 right): where each body is drawn in that panel, in the
// panel's world units before its scale. The panels keep them up to date;
// the rays and the labels read them.
extern std::array<BodyPoints, 2> PanelPoints;

// False until the first frame of a run is complete: until then the panels
// draw without removing anything.
extern bool FrameDrawn;

// Start values of everything above (tests).
void ResetSplitState();

}  // namespace kos
