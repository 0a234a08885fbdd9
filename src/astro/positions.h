// Apparent positions: the bodies as seen from the Earth, relative to the
// Sun, and in a frame turning with the Earth, derived from the heliocentric
// positions. Geometric positions on the J2000.0 ecliptic and equinox: no
// light time, aberration, nutation or precession.
#pragma once

#include <array>
#include <cstdint>

#include "astro/calendar.h"
#include "astro/orbits.h"

namespace kos {

// A direction and distance on the J2000.0 ecliptic.
struct SphericalPosition {
  double longitude = 0.0;  // radians, 0 <= longitude < 2 pi
  double latitude = 0.0;   // radians, -pi/2..pi/2
  double distance = 0.0;   // AU
};

// By BodyIndex: the body's heliocentric position minus the Earth's, AU, on
// the axes of HelioXYZ. The Earth's entry is (0, 0, 0); the Sun's is the
// Earth's heliocentric vector with its sign turned.
extern std::array<Vector3, kBodyCount> GeoXYZ;

// By BodyIndex: geocentric longitude, latitude and distance; after
// SunRelativePosition the longitude is measured eastward from the Sun's
// (same range). The Earth's entry is (0, 0, 0).
extern std::array<SphericalPosition, kBodyCount> GeoSpherical;

// By BodyIndex: the heliocentric position turned about the ecliptic pole so
// that the Earth lies on the +x axis, AU; z unchanged. The Sun's entry is
// (0, 0, 0).
extern std::array<Vector3, kBodyCount> EarthFrameXYZ;

// Empties GeoXYZ, GeoSpherical and EarthFrameXYZ (tests); registered with
// the one reset of all program state as ResetOrbits is.
void ResetPositions();

// Fills GeoXYZ[body] at jd (and, on the way, HelioXYZ for the body and the
// Earth). body: 0..6.
void GeocentricXYZ(BodyIndex body, JulianDay jd);

// Fills GeoSpherical[body] at jd (and GeoXYZ[body]). body: 0..6.
void GeocentricSpherical(BodyIndex body, JulianDay jd);

// Fills GeoSpherical[body] with the longitude measured eastward from the
// Sun's, 0 <= value < 2 pi (below pi: east of the Sun, an evening object;
// above pi: west of it, a morning object; the Sun itself gives 0), and the
// geocentric latitude and distance. For a body other than the Sun and the
// Earth it also leaves the Sun's geocentric longitude in
// GeoSpherical[0].longitude, and for any body but the Earth the Sun's vector
// in GeoXYZ[0]. body: 0..6.
void SunRelativePosition(BodyIndex body, JulianDay jd);

// Fills EarthFrameXYZ[body] at jd. The Earth comes out as (its distance
// from the Sun, 0, its z). body: 0..6.
void EarthFramePosition(BodyIndex body, JulianDay jd);

// Direction of the point (x, y), radians: with full_circle in
// 0 <= angle < 2 pi, without it in -pi < angle <= pi. Sets r to the distance
// sqrt(x^2 + y^2). The origin gives 0 with r = 0.
double PolarAngle(double y, double x, double& r, bool full_circle);

}  // namespace kos
