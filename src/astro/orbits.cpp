#include "astro/orbits.h"

#include <cmath>
#include <numbers>

namespace kos {

std::array<Vector3, kBodyCount> HelioXYZ;
PositionCacheRecord EarthCache;
std::array<PositionCacheRecord, kBodyCount> PlanetCache;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180.0;

// Horner's rule, highest power first.
double Evaluate(const ElementPolynomial& q, double t) {
  double value = q.c3;
  value = value * t + q.c2;
  value = value * t + q.c1;
  value = value * t + q.c0;
  return value;
}

}  // namespace

void ResetOrbits() {
  HelioXYZ = {};
  EarthCache = {};
  PlanetCache = {};
}

void HeliocentricPosition(BodyIndex body, JulianDay jd) {
  if (body == kSun) {
    HelioXYZ[kSun] = {0.0, 0.0, 0.0};
    return;
  }
  if (body == kEarth && EarthCache.filled && jd == EarthCache.jd) {
    HelioXYZ[kEarth] = EarthCache.xyz;
    return;
  }
  PositionCacheRecord& planet = PlanetCache[body];
  if (body != kEarth && planet.filled && jd == planet.jd) {
    HelioXYZ[body] = planet.xyz;
    return;
  }
  // Meeus, Astronomical Algorithms, ch. 31: elements at T, then the orbit.
  const OrbitElements& el = ElementTable[body];
  const double t = (jd - 2451545.0) / 36525.0;  // Julian centuries from J2000.0
  const double mean_longitude = Evaluate(el.mean_longitude_deg, t);
  const double eccentricity = Evaluate(el.eccentricity, t);
  const double inclination = Evaluate(el.inclination_deg, t) * kRadiansPerDegree;
  const double node_deg = Evaluate(el.node_deg, t);
  const double perihelion_deg = Evaluate(el.perihelion_deg, t);
  const double semi_major_axis = el.semi_major_axis_au.c0 + el.semi_major_axis_au.c1 * t;
  const double node = node_deg * kRadiansPerDegree;
  const double mean_anomaly = (mean_longitude - perihelion_deg) * kRadiansPerDegree;
  const double arg_perihelion = (perihelion_deg - node_deg) * kRadiansPerDegree;

  double true_anomaly = 0.0;
  double radius = 0.0;
  SolveKepler(mean_anomaly, eccentricity, semi_major_axis, true_anomaly, radius);

  // In the orbit plane from the node, then turned onto the ecliptic.
  const double u = true_anomaly + arg_perihelion;
  const double xp = radius * std::cos(u);
  const double yp = radius * std::sin(u);
  const double cos_node = std::cos(node);
  const double sin_node = std::sin(node);
  const double cos_i = std::cos(inclination);
  Vector3& out = HelioXYZ[body];
  out.x = xp * cos_node - yp * cos_i * sin_node;
  out.y = xp * sin_node + yp * cos_i * cos_node;
  out.z = yp * std::sin(inclination);

  PositionCacheRecord& cache = body == kEarth ? EarthCache : planet;
  cache.filled = true;
  cache.jd = jd;
  cache.xyz = out;
}

void SolveKepler(double mean_anomaly, double eccentricity, double semi_major_axis,
                 double& true_anomaly, double& radius) {
  const double m = ReduceAngle(mean_anomaly);
  // Newton's method below settles for every |e| < 1: a negative
  // eccentricity, which the element polynomials reach for Saturn from about
  // the year 17200, is the ellipse turned half round, and is solved as
  // designed. Where |e| >= 1 (tens of thousands of years from 2000) or the
  // polynomials overflow, the iteration would never settle: there the body
  // is put on the circle of its semi-major axis at its mean anomaly, so a
  // view stepping through such dates goes on drawing (and answering keys).
  if (!(std::fabs(eccentricity) < 1.0) || !std::isfinite(m)) {
    true_anomaly = m;
    radius = semi_major_axis;
    return;
  }
  // Newton's method on E - e sin E = M from E = M, to 1e-6 radian. With the
  // eccentricities of the table it settles in a few steps; the cap only
  // ends an iteration that would never settle (e next to 1), and changes no
  // solution that does.
  constexpr int kMaxNewtonSteps = 10000;
  double e_anom = m;
  double delta = 0.0;
  int steps = 0;
  do {
    delta =
        (m + eccentricity * std::sin(e_anom) - e_anom) / (1.0 - eccentricity * std::cos(e_anom));
    e_anom += delta;
  } while (std::fabs(delta) >= 0.000001 && ++steps < kMaxNewtonSteps);
  true_anomaly =
      2.0 * std::atan(std::sqrt((1.0 + eccentricity) / (1.0 - eccentricity)) * Tan(e_anom / 2.0));
  radius = semi_major_axis * (1.0 - eccentricity * std::cos(e_anom));
}

double ReduceAngle(double x) {
  const double two_pi = 2.0 * kPi;
  const double s = x >= 0 ? 1.0 : -1.0;
  const double size = std::fabs(x);
  double y = size - two_pi * std::trunc(size / two_pi);
  if (y > kPi) y -= two_pi;
  return s * y;
}

double Tan(double x) {
  return std::sin(x) / std::cos(x);
}

}  // namespace kos
