#include "astro/positions.h"

#include <cmath>
#include <numbers>

namespace kos {

std::array<Vector3, kBodyCount> GeoXYZ;
std::array<SphericalPosition, kBodyCount> GeoSpherical;
std::array<Vector3, kBodyCount> EarthFrameXYZ;

namespace {

constexpr double kPi = std::numbers::pi;

// Steps 2 to 5 of GeocentricSpherical, for a body other than the Earth.
void FillGeocentricSpherical(BodyIndex body, JulianDay jd) {
  GeocentricXYZ(body, jd);
  const Vector3& g = GeoXYZ[body];
  double projected = 0.0;
  double distance = 0.0;
  SphericalPosition& out = GeoSpherical[body];
  out.longitude = PolarAngle(g.y, g.x, projected, true);
  out.latitude = PolarAngle(g.z, projected, distance, false);
  out.distance = distance;
}

}  // namespace

void ResetPositions() {
  GeoXYZ = {};
  GeoSpherical = {};
  EarthFrameXYZ = {};
}

void GeocentricXYZ(BodyIndex body, JulianDay jd) {
  if (body == kEarth) {
    GeoXYZ[kEarth] = {0.0, 0.0, 0.0};
    return;
  }
  HeliocentricPosition(body, jd);
  HeliocentricPosition(kEarth, jd);  // normally from the Earth cache
  const Vector3& b = HelioXYZ[body];
  const Vector3& e = HelioXYZ[kEarth];
  GeoXYZ[body] = {b.x - e.x, b.y - e.y, b.z - e.z};
}

void GeocentricSpherical(BodyIndex body, JulianDay jd) {
  if (body == kEarth) {
    GeoSpherical[kEarth] = {0.0, 0.0, 0.0};
    return;
  }
  FillGeocentricSpherical(body, jd);
}

void SunRelativePosition(BodyIndex body, JulianDay jd) {
  if (body == kEarth) {
    GeoSpherical[kEarth] = {0.0, 0.0, 0.0};
    return;
  }
  FillGeocentricSpherical(body, jd);
  const double body_longitude = GeoSpherical[body].longitude;
  GeocentricXYZ(kSun, jd);
  double r = 0.0;
  GeoSpherical[kSun].longitude = PolarAngle(GeoXYZ[kSun].y, GeoXYZ[kSun].x, r, true);
  double from_sun = body_longitude - GeoSpherical[kSun].longitude;
  if (from_sun < 0) from_sun += 2.0 * kPi;
  GeoSpherical[body].longitude = from_sun;
}

void EarthFramePosition(BodyIndex body, JulianDay jd) {
  if (body == kSun) {
    EarthFrameXYZ[kSun] = {0.0, 0.0, 0.0};
    return;
  }
  HeliocentricPosition(body, jd);
  const Vector3 b = HelioXYZ[body];
  double p = 0.0;
  const double longitude = PolarAngle(b.y, b.x, p, true);
  HeliocentricPosition(kEarth, jd);
  double r_earth = 0.0;
  const double earth_longitude = PolarAngle(HelioXYZ[kEarth].y, HelioXYZ[kEarth].x, r_earth, true);
  const double turned = longitude - earth_longitude;
  EarthFrameXYZ[body] = {p * std::cos(turned), p * std::sin(turned), b.z};
}

double PolarAngle(double y, double x, double& r, bool full_circle) {
  if (x == 0 && y == 0) {
    r = 0.0;
    return 0.0;
  }
  double angle = 0.0;
  if (std::fabs(x) >= std::fabs(y)) {
    angle = std::atan(y / x);
    if (x < 0) angle += kPi;
  } else {
    angle = kPi / 2 - std::atan(x / y);
    if (y < 0) angle += kPi;
  }
  if (full_circle) {
    if (angle < 0) angle += 2.0 * kPi;
  } else {
    if (angle > kPi) angle -= 2.0 * kPi;
  }
  r = std::sqrt(x * x + y * y);
  return angle;
}

}  // namespace kos
