// The five views that the split-screen driver puts side by side, by panel
// code: the heliocentric viewpoint (0 inner, 1 outer planets), the
// geocentric viewpoint (2, 3), the Earth and the Sun held stationary (4,
// 5), the zodiac as seen from the Earth (6) and the apparent dome of the
// sky (7). Each draws a background once, moves each body's marker at every
// frame (leaving trace dots when trails are on), puts its decorations on
// top and draws the sight lines on request.
//
// The driver sets CentreX, CentreY and PlotScale to the panel's origin and
// scale before every call (but DrawPanelRays, which sets them itself), so
// all points are world units round the panel's own centre. Markers and
// decorations are exclusive-or: drawing them again removes them. Every
// operation reads FrameDrawn (nothing is removed before the first frame is
// complete) and CurrentJD.
#pragma once

#include <array>
#include <cstdint>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "plot/plot.h"

namespace kos {

// By side and BodyIndex: where each body's marker stands on the screen now
// (panel world units), and when it last left a trace dot (orbit views).
extern std::array<std::array<WorldPoint, kBodyCount>, 2> PanelPreviousPoints;
extern std::array<std::array<JulianDay, kBodyCount>, 2> PanelLastTrace;

// Start values of the panel state.
void ResetPanels();

// The static part of the view; sets the centre body's point to (0, 0) and,
// for the orbit views, every last trace time to StartJD.
void DrawPanelBackground(int side, int16_t code);

// Removes the previous frame's decorations and draws this frame's. body 0:
// called at the panel origin before any body is plotted (geocentric,
// zodiac and dome decorations); body 3: called with the origin on the
// Earth's marker just drawn (heliocentric and stationary decorations).
// Any other call does nothing.
void DrawPanelDecorations(int side, BodyIndex body, int16_t code);

// Moves body's marker to its point of this frame and stores the point in
// PanelPoints[side]; in the orbit views with TrailsOn, leaves a trace dot
// where the marker was once 5 days (inner) or 30 days (outer) have passed
// since the last one. The Sun has no marker in the heliocentric and
// stationary views, the Earth none in the zodiac and the dome.
void PlotPanelBody(int side, BodyIndex body, int16_t code);

// The sight lines from the Earth to every selected body (yellow to the
// Sun, light grey to the planets) and, in the dome with "Sun at" rise or
// set, the Sun's direction along the horizon; exclusive-or, so that a
// second call with the same points removes them. Sets the side's origin
// and scale; leaves the write mode copy.
void DrawPanelRays(int side, int16_t code);

// A body's point of this frame in the panel of code, from the engine's
// tables (HelioXYZ, GeoXYZ, EarthFrameXYZ, GeoSpherical) and
// ElongationTable as the driver left them.
WorldPoint PanelBodyPoint(int16_t code, BodyIndex body);

}  // namespace kos
