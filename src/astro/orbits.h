// Planetary orbits: the Sun and the planets Mercury to Saturn placed in
// space for any Julian Day, from mean orbital elements (cubic polynomials in
// time) and Kepler's equation. Also the body table every view uses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "astro/calendar.h"

namespace kos {

// Index of a body in every per-body table.
using BodyIndex = int;
constexpr BodyIndex kSun = 0;
constexpr BodyIndex kMercury = 1;
constexpr BodyIndex kVenus = 2;
constexpr BodyIndex kEarth = 3;
constexpr BodyIndex kMars = 4;
constexpr BodyIndex kJupiter = 5;
constexpr BodyIndex kSaturn = 6;
constexpr int kBodyCount = 7;

// A position in AU. For heliocentric vectors the origin is the Sun, x points
// to the mean equinox of J2000.0, y lies in the J2000.0 ecliptic 90 degrees
// further east, z points to the north ecliptic pole.
struct Vector3 {
  double x = 0.0;  // AU
  double y = 0.0;  // AU
  double z = 0.0;  // AU
};

// One row of the body table.
struct BodyRecord {
  std::string_view name;  // at most 7 characters
  int16_t color;          // colour of the 16-colour palette, 0..15
  double sidereal_years;  // sidereal period, tropical years
  double synodic_years;   // synodic period, years
};

// Periods in days are the years times this.
constexpr double kDaysPerTropicalYear = 365.2422;

// The body table, by BodyIndex. The Sun's and the Earth's periods describe
// the Earth's year; the Sun's synodic period of 1.0 is its apparent yearly
// cycle.
inline constexpr std::array<BodyRecord, kBodyCount> BodyTable = {{
    {"Sun", 14, 1.00004, 1.0},           // Yellow
    {"Mercury", 3, 0.24085, 0.317259},   // Cyan
    {"Venus", 11, 0.61521, 1.598718},    // LightCyan
    {"Earth", 9, 1.00004, 1.0},          // LightBlue
    {"Mars", 4, 1.88089, 2.135398},      // Red
    {"Jupiter", 13, 11.86224, 1.09211},  // LightMagenta
    {"Saturn", 6, 29.45771, 1.035183},   // Brown
}};

// An element q = c0 + c1 T + c2 T^2 + c3 T^3, T in Julian centuries of 36525
// days from J2000.0 (JD 2451545.0).
struct ElementPolynomial {
  double c0;
  double c1;
  double c2;
  double c3;
};

// The mean elements of one planet, referred to the fixed ecliptic and mean
// equinox of J2000.0.
struct OrbitElements {
  ElementPolynomial mean_longitude_deg;  // L, degrees
  ElementPolynomial eccentricity;        // e, 0..1
  ElementPolynomial inclination_deg;     // i, degrees
  ElementPolynomial node_deg;            // longitude of the ascending node, degrees
  ElementPolynomial perihelion_deg;      // longitude of perihelion, degrees
  ElementPolynomial semi_major_axis_au;  // a, AU (c2 and c3 are 0)
};

// Meeus, Astronomical Algorithms, table 31.B: elements of the planetary
// orbits referred to the mean ecliptic and equinox of J2000.0. By BodyIndex;
// the Sun's row is unused and zero.
inline constexpr std::array<OrbitElements, kBodyCount> ElementTable = {{
    // Sun: no orbit.
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    // Mercury
    {{252.250906, 149472.6746358, -0.00000535, 0.000000002},
     {0.20563175, 0.000020406, -0.0000000284, -0.00000000017},
     {7.004986, -0.0059516, 0.00000081, 0.000000041},
     {48.330893, -0.1254229, -0.00008833, -0.000000196},
     {77.456119, 0.1588643, -0.00001343, 0.000000039},
     {0.38709831, 0, 0, 0}},
    // Venus
    {{181.979801, 58517.815676, 0.00000165, -0.000000002},
     {0.00677188, -0.000047766, 0.0000000975, 0.00000000044},
     {3.394662, -0.0008568, -0.00003244, 0.00000001},
     {76.67992, -0.278008, -0.00014256, -0.000000198},
     {131.563707, 0.0048646, -0.00138232, -0.000005332},
     {0.72332982, 0, 0, 0}},
    // Earth
    {{100.466449, 35999.3728519, -0.00000568, 0},
     {0.01670862, -0.000042037, -0.0000001236, 0.00000000004},
     {0, 0.0130546, -0.00000931, -0.000000034},
     {174.873174, -0.2410908, 0.00004067, -0.000001327},
     {102.937348, 0.3225557, 0.00015026, 0.000000478},
     {1.000001018, 0, 0, 0}},
    // Mars
    {{355.433275, 19140.2993313, 0.00000261, -0.000000003},
     {0.09340062, 0.000090483, -0.0000000806, -0.00000000035},
     {1.849726, -0.0081479, -0.00002255, -0.000000027},
     {49.558093, -0.2949846, -0.00063993, -0.000002143},
     {336.060234, 0.4438898, -0.00017321, 0.0000003},
     {1.523679342, 0, 0, 0}},
    // Jupiter
    {{34.351484, 3034.9056746, -0.00008501, 0.000000004},
     {0.04849485, 0.000163244, -0.0000004719, -0.00000000197},
     {1.30327, -0.0019872, 0.00003318, 0.000000092},
     {100.464441, 0.1766828, 0.00090387, -0.000007032},
     {14.331309, 0.2155525, 0.00072252, -0.00000459},
     {5.202603191, 0.0000001913, 0, 0}},
    // Saturn
    {{50.077471, 1222.1137943, 0.00021004, -0.000000019},
     {0.05550862, -0.000346818, -0.0000006456, 0.00000000338},
     {2.488878, 0.0025515, -0.00004903, 0.000000018},
     {113.665524, -0.2566649, -0.00018345, 0.000000357},
     {93.056787, 0.5665496, 0.00052809, 0.000004882},
     {9.554909596, -0.0000021389, 0, 0}},
}};

// The heliocentric position HeliocentricPosition last computed for each
// body, by BodyIndex, AU. The Sun's entry is always (0, 0, 0). Read it right
// after the call.
extern std::array<Vector3, kBodyCount> HelioXYZ;

// A body's last computation: its Julian Day and heliocentric vector.
struct PositionCacheRecord {
  bool filled = false;  // false: empty, nothing computed yet
  JulianDay jd = 0.0;   // Julian Day of the cached vector
  Vector3 xyz;          // AU, axes of HelioXYZ
};
// The Earth's: asking for the Earth again at exactly that Julian Day copies
// the vector instead of solving Kepler's equation a second time.
extern PositionCacheRecord EarthCache;

// The same for each planet: a frame asks for a planet's heliocentric
// position and then for its geocentric one at the same instant, and the
// second request copies the first result (bit for bit the same) instead of
// solving Kepler's equation again. Entries of the Sun and the Earth are
// unused.
extern std::array<PositionCacheRecord, kBodyCount> PlanetCache;

// Empties HelioXYZ, the Earth cache and the planet caches: the start-up
// calls it before the first computation, tests before each case. The
// engine depends on nothing; this reset is registered with the one reset
// of all program state by the run settings (settings/run_settings.cpp).
void ResetOrbits();

// Fills HelioXYZ[body] with the body's heliocentric position at jd, and the
// Earth cache when the body is the Earth; nothing else.
//   body: 0..6; jd: any Julian Day (the elements serve a few thousand years
//   either side of 2000 well).
void HeliocentricPosition(BodyIndex body, JulianDay jd);

// Solves Kepler's equation by Newton's method (to 1e-6 radian).
//   mean_anomaly: radians, any value; eccentricity: 0..1 (elliptic orbits);
//   semi_major_axis: AU.
// Gives the true anomaly, radians in -pi..pi, and the radius vector, AU.
// An eccentricity outside 0 <= e < 1 (or not a number), or a mean anomaly
// that is not finite, has no ellipse: the result is then the circle of
// radius a at the mean anomaly (v = M reduced, r = a). The iteration is
// capped, so the call always returns.
void SolveKepler(double mean_anomaly, double eccentricity, double semi_major_axis,
                 double& true_anomaly, double& radius);

// Reduces an angle, radians, into -pi..pi: the size of the angle is taken
// modulo 2 pi and brought into -pi..pi, then the input's sign is put back.
// 7 gives 7 - 2 pi, -7 gives -(7 - 2 pi), 4 gives 4 - 2 pi, -4 gives 2 pi - 4.
double ReduceAngle(double x);

// The tangent, as the sine divided by the cosine; x in radians.
double Tan(double x);

}  // namespace kos
