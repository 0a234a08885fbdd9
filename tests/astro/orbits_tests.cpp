#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "astro/orbits.h"

namespace kos {
namespace {

// The worked positions are given to five decimals: half a unit of the last
// place.
constexpr double kFiveDecimals = 0.5e-5;

class OrbitsTest : public ::testing::Test {
 protected:
  // The engine's own reset: it depends on nothing.
  void SetUp() override { ResetOrbits(); }
};

struct PositionCase {
  BodyIndex body;
  double jd;
  Vector3 want;
};

// Each worked position is the mean elements of Meeus, Astronomical
// Algorithms, table 31.B, worked out by an implementation of their own in
// tools/worked_values.py, which prints PyEphem's (VSOP87) beside them: the
// comment of each case gives how far that is, the mean elements' own error.
// 2448976.5 is 1992 December 20 at 0 h.
TEST_F(OrbitsTest, WorkedHeliocentricPositions) {
  const PositionCase cases[] = {
      {kEarth, 2451545.0, {-0.17720, 0.96721, 0.00000}},    // PyEphem within 0.00007 AU
      {kMars, 2451545.0, {1.39061, -0.01379, -0.03447}},    // PyEphem within 0.00041 AU
      {kJupiter, 2451545.0, {3.99848, 2.94513, -0.10162}},  // PyEphem within 0.0066 AU
      {kSaturn, 2451545.0, {6.42632, 6.54707, -0.37007}},   // PyEphem within 0.023 AU
      {kVenus, 2448976.5, {0.64943, 0.31967, -0.03313}},    // PyEphem within 0.00013 AU
      {kEarth, 2448976.5, {0.02649, 0.98344, 0.00002}},     // PyEphem within 0.00003 AU
  };
  for (const PositionCase& c : cases) {
    HeliocentricPosition(c.body, c.jd);
    const Vector3 got = HelioXYZ[c.body];
    EXPECT_NEAR(got.x, c.want.x, kFiveDecimals) << BodyTable[c.body].name << " at " << c.jd;
    EXPECT_NEAR(got.y, c.want.y, kFiveDecimals) << BodyTable[c.body].name << " at " << c.jd;
    EXPECT_NEAR(got.z, c.want.z, kFiveDecimals) << BodyTable[c.body].name << " at " << c.jd;
  }
}

// Filling one body's entry leaves every other entry alone.
TEST_F(OrbitsTest, FillsOnlyTheBodyAsked) {
  HeliocentricPosition(kMars, 2451545.0);
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    if (body == kMars) continue;
    EXPECT_EQ(HelioXYZ[body].x, 0.0) << BodyTable[body].name;
    EXPECT_EQ(HelioXYZ[body].y, 0.0) << BodyTable[body].name;
    EXPECT_EQ(HelioXYZ[body].z, 0.0) << BodyTable[body].name;
  }
  EXPECT_FALSE(EarthCache.filled);
}

TEST_F(OrbitsTest, SunStaysAtTheOrigin) {
  for (double jd : {0.0, 2299160.5, 2451545.0, 5000000.25}) {
    HelioXYZ[kSun] = {1.0, 2.0, 3.0};
    HeliocentricPosition(kSun, jd);
    EXPECT_EQ(HelioXYZ[kSun].x, 0.0) << jd;
    EXPECT_EQ(HelioXYZ[kSun].y, 0.0) << jd;
    EXPECT_EQ(HelioXYZ[kSun].z, 0.0) << jd;
  }
}

// The second call at the same Julian Day copies the cached vector (shown by
// marking the cache), a different Julian Day solves again.
TEST_F(OrbitsTest, EarthCacheServesTheSameInstant) {
  EXPECT_FALSE(EarthCache.filled);
  HeliocentricPosition(kEarth, 2451545.0);
  const Vector3 first = HelioXYZ[kEarth];
  ASSERT_TRUE(EarthCache.filled);
  EXPECT_EQ(EarthCache.jd, 2451545.0);
  EXPECT_EQ(EarthCache.xyz.x, first.x);
  EXPECT_EQ(EarthCache.xyz.y, first.y);
  EXPECT_EQ(EarthCache.xyz.z, first.z);

  HeliocentricPosition(kEarth, 2451545.0);
  EXPECT_EQ(HelioXYZ[kEarth].x, first.x);
  EXPECT_EQ(HelioXYZ[kEarth].y, first.y);
  EXPECT_EQ(HelioXYZ[kEarth].z, first.z);

  EarthCache.xyz = {9.0, 8.0, 7.0};
  HeliocentricPosition(kEarth, 2451545.0);
  EXPECT_EQ(HelioXYZ[kEarth].x, 9.0) << "same instant not served from the cache";

  HeliocentricPosition(kEarth, 2451545.0 + 1e-9);
  EXPECT_NEAR(HelioXYZ[kEarth].x, first.x, 1e-9) << "a new instant must be solved";
  EXPECT_EQ(EarthCache.jd, 2451545.0 + 1e-9);

  ResetOrbits();
  EXPECT_FALSE(EarthCache.filled);
}

// Other bodies neither read nor write the cache.
TEST_F(OrbitsTest, OtherBodiesLeaveTheCacheAlone) {
  HeliocentricPosition(kEarth, 2451545.0);
  const PositionCacheRecord before = EarthCache;
  HeliocentricPosition(kVenus, 2448976.5);
  HeliocentricPosition(kSun, 2448976.5);
  EXPECT_EQ(EarthCache.jd, before.jd);
  EXPECT_EQ(EarthCache.xyz.x, before.xyz.x);
}

TEST(ReduceAngle, KeepsTheSideOfZero) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  const struct {
    double x;
    double want;
  } cases[] = {
      {7.0, 7.0 - kTwoPi},      // 0.71681...
      {-7.0, -(7.0 - kTwoPi)},  // -0.71681...
      {4.0, 4.0 - kTwoPi},      // -2.28318...
      {-4.0, kTwoPi - 4.0},     // +2.28318...
      {0.0, 0.0},
      {3.0, 3.0},
      {-3.0, -3.0},
      {100.0, 100.0 - 16 * kTwoPi},  // 100 mod 2 pi = 5.47..., then -2 pi
  };
  for (const auto& c : cases) EXPECT_NEAR(ReduceAngle(c.x), c.want, 1e-12) << c.x;
}

// The solution satisfies Kepler's equation E - e sin E = M: checked through
// the true anomaly and radius it gives (r = a (1 - e cos E) and
// tan(v/2) = sqrt((1+e)/(1-e)) tan(E/2)).
TEST(SolveKepler, SatisfiesKeplersEquation) {
  const struct {
    double m;
    double e;
    double a;
  } cases[] = {
      {1.0, 0.0, 1.0},     {1.0, 0.2056, 0.387}, {-2.5, 0.0934, 1.5237},
      {3.1, 0.0555, 9.55}, {40.0, 0.0485, 5.2},  {0.0, 0.0167, 1.0},
      {2.0, -0.3, 9.5},    {-1.0, -0.9, 1.0},
  };
  for (const auto& c : cases) {
    double v = 0.0, r = 0.0;
    SolveKepler(c.m, c.e, c.a, v, r);
    EXPECT_GE(v, -std::numbers::pi);
    EXPECT_LE(v, std::numbers::pi);
    const double e_anom = 2.0 * std::atan(std::sqrt((1 - c.e) / (1 + c.e)) * std::tan(v / 2));
    // The step that stops the loop is below 1e-6 rad; Newton's convergence
    // leaves the residual far smaller.
    EXPECT_NEAR(e_anom - c.e * std::sin(e_anom), ReduceAngle(c.m), 1e-9) << c.m << " " << c.e;
    EXPECT_NEAR(r, c.a * (1 - c.e * std::cos(e_anom)), 1e-12) << c.m << " " << c.e;
  }
  // A circular orbit: v = M, r = a.
  double v = 0.0, r = 0.0;
  SolveKepler(1.0, 0.0, 2.0, v, r);
  EXPECT_NEAR(v, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(r, 2.0);
}

// Far from 2000 the element polynomials give eccentricities of 1 and more,
// or overflow: the solver returns at once with the circle of radius a at the
// mean anomaly instead of iterating for ever.
TEST(SolveKepler, NoEllipseGivesTheCircleAtTheMeanAnomaly) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double m;
    double e;
  } cases[] = {{1.0, 1.0}, {1.0, 1.5}, {-2.0, 1e30}, {0.5, -1.0}, {0.5, -3.0},
               {1.0, nan}, {1.0, inf},   {1.0, -inf}};
  for (const auto& c : cases) {
    double v = 0.0, r = 0.0;
    SolveKepler(c.m, c.e, 2.0, v, r);
    EXPECT_EQ(v, ReduceAngle(c.m)) << c.e;
    EXPECT_EQ(r, 2.0) << c.e;
  }
  double v = 0.0, r = 0.0;
  SolveKepler(inf, 0.5, 2.0, v, r);  // a mean anomaly that is not finite
  EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(r, 2.0);
}

// A negative eccentricity below 1 in size (Saturn's polynomial from about
// the year 17200) is solved by Newton's method like any ellipse: Saturn at
// the year 18000 is where the uncapped iteration, step by step as written
// for the orbit, puts it, not on the circle at its mean anomaly.
TEST_F(OrbitsTest, ANegativeEccentricityIsSolvedAsAnEllipse) {
  const double jd = 2451545.0 + 16000 * 365.25;  // about the year 18000
  const double t = (jd - 2451545.0) / 36525.0;
  const OrbitElements& el = ElementTable[kSaturn];
  auto horner = [t](const ElementPolynomial& q) {
    return ((q.c3 * t + q.c2) * t + q.c1) * t + q.c0;
  };
  const double rad = std::numbers::pi / 180.0;
  const double e = horner(el.eccentricity);
  ASSERT_LT(e, 0.0);
  ASSERT_GT(e, -1.0);
  const double a = el.semi_major_axis_au.c0 + el.semi_major_axis_au.c1 * t;
  const double node = horner(el.node_deg) * rad, incl = horner(el.inclination_deg) * rad;
  const double m = ReduceAngle((horner(el.mean_longitude_deg) - horner(el.perihelion_deg)) * rad);
  double big_e = m, step = 0.0;
  do {
    step = (m + e * std::sin(big_e) - big_e) / (1 - e * std::cos(big_e));
    big_e += step;
  } while (std::fabs(step) >= 0.000001);
  const double v = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * Tan(big_e / 2));
  const double r = a * (1 - e * std::cos(big_e));
  const double u = v + (horner(el.perihelion_deg) - horner(el.node_deg)) * rad;
  const Vector3 want = {
      r * std::cos(u) * std::cos(node) - r * std::sin(u) * std::cos(incl) * std::sin(node),
      r * std::cos(u) * std::sin(node) + r * std::sin(u) * std::cos(incl) * std::cos(node),
      r * std::sin(u) * std::sin(incl)};
  HeliocentricPosition(kSaturn, jd);
  const Vector3 got = HelioXYZ[kSaturn];
  EXPECT_NEAR(got.x, want.x, 1e-12);
  EXPECT_NEAR(got.y, want.y, 1e-12);
  EXPECT_NEAR(got.z, want.z, 1e-12);
}

// Positions at absurd dates come back (finite or not): nothing hangs.
TEST(HeliocentricPositionTest, FarDatesReturn) {
  for (double jd : {-1e20, 1e20, -1e300, 1e300}) {
    ResetOrbits();
    for (int body = 1; body <= 6; ++body) HeliocentricPosition(static_cast<BodyIndex>(body), jd);
  }
  SUCCEED();
}

}  // namespace
}  // namespace kos
