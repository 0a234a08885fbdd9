// The orbit views of the split screen, seen from the north side of the
// ecliptic turned by half a turn like the orbit worksheets: heliocentric
// (the Sun at the centre), geocentric (the Earth at the centre) and the
// frame turning with the Earth (the Sun at the centre, the Earth held on
// one side of it by "Sun at"). One world unit is one AU at panel scale 1.0.
#include "astro/positions.h"
#include "plot/plot.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "views/orbit_worksheets.h"
#include "views/panels/panel_views.h"
#include "views/split_state.h"

namespace kos {

WorldPoint OrbitViewPoint(int16_t code, BodyIndex body) {
  switch (code) {
    case kHelioInnerPanel:
    case kHelioOuterPanel:
      return {-HelioXYZ[body].x, -HelioXYZ[body].y};
    case kGeoInnerPanel:
    case kGeoOuterPanel:
      return {-GeoXYZ[body].x, -GeoXYZ[body].y};
    default: {
      // The Earth lies on the +x axis of EarthFrameXYZ; "Sun at" turns the
      // frame so that the Earth stands below the Sun at noon, above it at
      // midnight, left of it at sunset and right of it at sunrise.
      const double x = EarthFrameXYZ[body].x;
      const double y = EarthFrameXYZ[body].y;
      switch (SunAt) {
        case 'M':
          return {-y, x};
        case 'S':
          return {-x, -y};
        case 'R':
          return {x, y};
        default:
          return {y, -x};
      }
    }
  }
}

void DrawOrbitViewBackground(int16_t code) {
  switch (code) {
    case kHelioInnerPanel:
    case kHelioOuterPanel:
      TraceHeliocentricOrbits(BodyMask,
                              code == kHelioInnerPanel ? kInnerPanelTrace : kOuterPanelTrace);
      break;
    case kGeoInnerPanel:
    case kGeoOuterPanel:
      TraceGeocentricOrbits(BodyMask, code == kGeoInnerPanel ? kInnerPanelTrace : kOuterPanelTrace);
      break;
    default:
      PlotMarker(3, BodyColors[kSun], {0.0, 0.0}, false);
      break;
  }
}

}  // namespace kos
