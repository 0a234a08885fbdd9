// The two sky views of the split screen: the zodiac as seen from the
// Earth, a polar chart round the south ecliptic pole with the ecliptic on
// the circle of radius DomeRadius, and the apparent dome of the sky, the
// half of the sky above an observer's horizon with the Sun placed by the
// time of day.
#include <cmath>
#include <numbers>

#include "astro/positions.h"
#include "platform/graph.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "views/panels/decorations.h"
#include "views/panels/panel_views.h"
#include "views/split_state.h"
#include "views/star_catalog.h"

namespace kos {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

WorldPoint SkyViewPoint(int16_t code, BodyIndex body) {
  if (code == kZodiacPanel) {
    // Latitude -90 at the centre, 0 on the circle of radius R, +90 at 2 R;
    // longitude lambda at the angle lambda + pi, as the star chart does.
    const SphericalPosition& g = GeoSpherical[body];
    const double rho = (kPi / 2.0 + g.latitude) * 2.0 * DomeRadius / kPi;
    return {rho * std::cos(g.longitude + kPi), rho * std::sin(g.longitude + kPi)};
  }
  const double e = ElongationTable[body].longitude;
  return {DomeRadius * std::cos(e), DomeRadius * std::sin(e)};
}

void DrawSkyViewBackground(int16_t code) {
  const double r = DomeRadius;
  if (code == kZodiacPanel) {
    DrawStarCatalog(1.0, 0.0, 0.0, true);
    PlotMarker(3, BodyColors[kEarth], {0.0, 0.0}, false);
    return;
  }
  PlotMarker(3, BodyColors[kEarth], {0.0, 0.0}, false);
  SetColor(BodyColors[kEarth]);
  Arc(CentreX, CentreY, 0, 180, SaturateToPixel((r + 0.1) * XScale));
  // The horizon reaches past the dome on both sides, but on the side where
  // the Sun stands on it at rise or set it stops short of the Sun's marker.
  double a = -r - 0.1;
  double b = r + 0.1;
  if (SunAt == 'R') a = -r + 0.1;
  if (SunAt == 'S') b = r - 0.1;
  PlotLine({a, 0.0}, {b, 0.0}, BodyColors[kEarth], 1.0, 0.0, 0.0, 0);
  DrawObserverFigure({0.0, 0.5}, {0.0, 0.0}, 15);
}

}  // namespace kos
