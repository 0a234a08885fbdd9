// The panel decorations of the split screen: the local-sky indicator,
// which shows at the Earth (or at the centre of a view) the half of the sky
// an observer on the Earth sees at the chosen time of day; the twelve ticks
// that turn round the dome of the sky; and the little observer figure at
// the centre of the dome. The indicator and the ticks are drawn in
// exclusive-or, so that drawing them again at their old place removes them
// (but for the zodiac indicator's arcs, which the removing pass paints
// black); the figure is drawn once.
#pragma once

#include <array>
#include <cstdint>

#include "plot/plot.h"
#include "views/split_state.h"

namespace kos {

// The kinds of local-sky indicator; each is the panel code that shows it.
enum class SkyIndicator : int16_t {
  kHeliocentricInner = kHelioInnerPanel,
  kHeliocentricOuter = kHelioOuterPanel,
  kGeocentricInner = kGeoInnerPanel,
  kGeocentricOuter = kGeoOuterPanel,
  kStationaryInner = kStationaryInnerPanel,
  kStationaryOuter = kStationaryOuterPanel,
  kZodiac = kZodiacPanel,
};

// By side: where the Earth's indicator stood at the previous frame and
// stands at this one, pixels. The indicators that follow the Earth's marker
// (heliocentric and stationary) are drawn round them.
extern std::array<PixelPoint, 2> EarthPixelPrevious;
extern std::array<PixelPoint, 2> EarthPixelCurrent;

// Start values of the Earth pixels (tests).
void ResetPanelDecorations();

// The indicator's radius, pixels: 0.15 XScale for the inner kinds, 0.1 for
// the outer ones, 0.3 for the zodiac (PlotScale does not enter).
int SkyIndicatorRadius(SkyIndicator kind);

// Draws the indicator of kind at the angle current (radians; the Sun's
// longitude, or a fixed angle for the stationary kinds), after removing the
// one at previous when erase is set. To both angles the "Sun at" offset is
// added (noon 3 pi/2, midnight pi/2, rise pi, set 0), so that at noon the
// zenith side faces the Sun. The kinds that follow the Earth move CentreX,
// CentreY to EarthPixelPrevious[side] and EarthPixelCurrent[side] (and
// leave them there); the others draw round the current origin. Drawn in the
// Earth's colour, the observer mark in 15, exclusive-or; the write mode is
// copy afterwards.
void DrawLocalSky(int side, SkyIndicator kind, double previous, double current, bool erase);

// The twelve dome ticks: one-pixel exclusive-or markers in colour 15 on the
// circle of radius (world units) round the origin, at k * 30 degrees minus
// the angle, k = 0..11. With erase the ticks at previous are removed first
// (tick by tick), then those at current are drawn.
void DrawDomeTicks(double radius, double previous, double current, bool erase);

// A standing figure from the foot point to the head point, in colour (15 in
// monochrome), replace mode: the head a circle of a third of the height,
// body, legs and outstretched arms as lines.
void DrawObserverFigure(WorldPoint head, WorldPoint foot, int16_t colour);

}  // namespace kos
