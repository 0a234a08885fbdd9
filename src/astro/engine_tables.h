// The engine's tables kept while other positions are worked out: the
// caller's HelioXYZ, caches, GeoXYZ, GeoSpherical and EarthFrameXYZ are put
// back when the keeper goes out of scope, so that a search or a
// description between two of a view's calls leaves the view's reading of
// them as it was.
#pragma once

#include <array>

#include "astro/orbits.h"
#include "astro/positions.h"

namespace kos {

class EngineTablesKept {
 public:
  EngineTablesKept()
      : helio_(HelioXYZ),
        earth_cache_(EarthCache),
        planet_cache_(PlanetCache),
        geo_xyz_(GeoXYZ),
        geo_spherical_(GeoSpherical),
        earth_frame_(EarthFrameXYZ) {}
  ~EngineTablesKept() {
    HelioXYZ = helio_;
    EarthCache = earth_cache_;
    PlanetCache = planet_cache_;
    GeoXYZ = geo_xyz_;
    GeoSpherical = geo_spherical_;
    EarthFrameXYZ = earth_frame_;
  }
  EngineTablesKept(const EngineTablesKept&) = delete;
  EngineTablesKept& operator=(const EngineTablesKept&) = delete;

 private:
  std::array<Vector3, kBodyCount> helio_;
  PositionCacheRecord earth_cache_;
  std::array<PositionCacheRecord, kBodyCount> planet_cache_;
  std::array<Vector3, kBodyCount> geo_xyz_;
  std::array<SphericalPosition, kBodyCount> geo_spherical_;
  std::array<Vector3, kBodyCount> earth_frame_;
};

}  // namespace kos
