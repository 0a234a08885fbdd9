// The state the split-screen driver shares with its panels, with the polar
// star chart and with the body labels: the dome radius, the two panel
// scales, where each panel draws each body, and whether the first frame is
// complete.
#pragma once

#include <array>
#include <cstdint>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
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

// The panel codes: the view of a panel and, for the orbit views, whether
// it shows the inner or the outer planets.
constexpr int16_t kHelioInnerPanel = 0;
constexpr int16_t kHelioOuterPanel = 1;
constexpr int16_t kGeoInnerPanel = 2;
constexpr int16_t kGeoOuterPanel = 3;
constexpr int16_t kStationaryInnerPanel = 4;
constexpr int16_t kStationaryOuterPanel = 5;
constexpr int16_t kZodiacPanel = 6;
constexpr int16_t kDomePanel = 7;
constexpr int16_t kPanelCodeCount = 8;

// A pixel of the screen.
struct PixelPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// By side: the pixel of the panel's world origin (the left panel's centre
// is a quarter of the screen in, the right one's a quarter from the right
// edge, both at the screen's middle row).
extern std::array<PixelPoint, 2> PanelOrigins;

// The Julian Day of the frame being drawn.
extern JulianDay CurrentJD;
// The Sun's geocentric longitude at this frame and at the previous one,
// radians; the previous one is 0 at the first frame.
extern double SunLongitude;
extern double PreviousSunLongitude;

// By BodyIndex, filled for the selected bodies at every frame: the body's
// GeoSpherical entry with its longitude turned to the longitude from the
// Sun plus the "Sun at" offset (SunAtElongationOffset), radians, not
// brought into any range. The dome view reads it.
extern std::array<SphericalPosition, kBodyCount> ElongationTable;

// The offset SunAt ("N" noon, "M" midnight, "R" rise, "S" set) adds to a
// longitude from the Sun so that the dome shows the sky of that time of
// day: pi/2, 3 pi/2, pi, 0 (radians). A SunAt that was never asked counts
// as noon.
double SunAtElongationOffset();

// The scale of the panel on side (0 left, 1 right).
double PanelScale(int side);

// Start values of everything above (tests).
void ResetSplitState();

}  // namespace kos
