#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "astro/positions.h"

namespace kos {
namespace {

constexpr double kPi = std::numbers::pi;
// Julian date of the J2000 epoch, noon on 1 January 2000.
constexpr double kJ2000 = 2451545.0;
// The worked values are given to five decimals: half a unit of the last
// place.
constexpr double kFiveDecimals = 0.5e-5;
// Degrees given to two decimals.
constexpr double kTwoDecimalsDeg = 0.005 * kPi / 180.0;

class PositionsTest : public ::testing::Test {
 protected:
  // The engine's own resets: it depends on nothing.
  void SetUp() override {
    ResetOrbits();
    ResetPositions();
  }
};

struct SphericalCase {
  BodyIndex body;
  double longitude;  // rad
  double latitude;   // rad, NaN: not given
  double distance;   // AU, NaN: not given
};

// The worked positions below are the mean elements of Meeus, Astronomical
// Algorithms, table 31.B, worked out by an implementation of their own in
// tools/worked_values.py, which prints PyEphem's (VSOP87) beside them: each
// case's comment gives how far that is, the mean elements' own error.
TEST_F(PositionsTest, WorkedGeocentricPositionsAtJ2000) {
  const double kNotGiven = std::numeric_limits<double>::quiet_NaN();
  const SphericalCase cases[] = {
      {kSun, 4.89359, kNotGiven, 0.98331},        // 280.38 degrees; PyEphem within 0.0001 rad, AU
      {kVenus, 4.21636, 0.03606, 1.13769},        // 241.58 degrees; PyEphem within 0.0002 rad, AU
      {kMars, 5.72408, kNotGiven, kNotGiven},     // PyEphem within 0.0002 rad
      {kJupiter, 0.44237, kNotGiven, kNotGiven},  // PyEphem within 0.0016 rad
      {kSaturn, 0.70157, kNotGiven, kNotGiven},   // PyEphem within 0.0036 rad
  };
  for (const SphericalCase& c : cases) {
    GeocentricSpherical(c.body, kJ2000);
    const SphericalPosition& got = GeoSpherical[c.body];
    EXPECT_NEAR(got.longitude, c.longitude, kFiveDecimals) << BodyTable[c.body].name;
    if (!std::isnan(c.latitude)) {
      EXPECT_NEAR(got.latitude, c.latitude, kFiveDecimals) << BodyTable[c.body].name;
    }
    if (!std::isnan(c.distance)) {
      EXPECT_NEAR(got.distance, c.distance, kFiveDecimals) << BodyTable[c.body].name;
    }
  }
  EXPECT_NEAR(GeoSpherical[kSun].longitude, 280.38 * kPi / 180, kTwoDecimalsDeg);
  EXPECT_NEAR(GeoSpherical[kVenus].longitude, 241.58 * kPi / 180, kTwoDecimalsDeg);
  // The Sun's latitude on the J2000 ecliptic is zero to the Earth's tiny z.
  EXPECT_NEAR(GeoSpherical[kSun].latitude, 0.0, 1e-6);
}

// The geocentric vector is the body's heliocentric one minus the Earth's;
// the Sun's is the Earth's turned round; the Earth's is zero.
TEST_F(PositionsTest, GeocentricVectors) {
  GeocentricXYZ(kMars, kJ2000);
  // Copies, not references: the Earth's vector is compared again after the Sun's call below, which
  // uses the same date.
  const Vector3 mars = HelioXYZ[kMars];
  const Vector3 earth = HelioXYZ[kEarth];
  EXPECT_EQ(GeoXYZ[kMars].x, mars.x - earth.x);
  EXPECT_EQ(GeoXYZ[kMars].y, mars.y - earth.y);
  EXPECT_EQ(GeoXYZ[kMars].z, mars.z - earth.z);
  GeocentricXYZ(kSun, kJ2000);
  EXPECT_EQ(GeoXYZ[kSun].x, -earth.x);
  EXPECT_EQ(GeoXYZ[kSun].y, -earth.y);
  EXPECT_EQ(GeoXYZ[kSun].z, -earth.z);
}

TEST_F(PositionsTest, EarthEntriesAreZero) {
  // Seeded with non-zero values so that the zeros expected below must have been written by the
  // call.
  GeoXYZ[kEarth] = {1, 2, 3};
  GeoSpherical[kEarth] = {1, 2, 3};
  GeocentricXYZ(kEarth, kJ2000);
  EXPECT_EQ(GeoXYZ[kEarth].x, 0.0);
  EXPECT_EQ(GeoXYZ[kEarth].y, 0.0);
  EXPECT_EQ(GeoXYZ[kEarth].z, 0.0);
  GeocentricSpherical(kEarth, kJ2000);
  EXPECT_EQ(GeoSpherical[kEarth].longitude, 0.0);
  EXPECT_EQ(GeoSpherical[kEarth].latitude, 0.0);
  EXPECT_EQ(GeoSpherical[kEarth].distance, 0.0);
  GeoSpherical[kEarth] = {1, 2, 3};
  SunRelativePosition(kEarth, kJ2000);
  EXPECT_EQ(GeoSpherical[kEarth].longitude, 0.0);
  EXPECT_EQ(GeoSpherical[kEarth].latitude, 0.0);
  EXPECT_EQ(GeoSpherical[kEarth].distance, 0.0);
  // In this frame the Sun is the origin, so here its entry, not the Earth's, must be zero.
  EarthFrameXYZ[kSun] = {1, 2, 3};
  EarthFramePosition(kSun, kJ2000);
  EXPECT_EQ(EarthFrameXYZ[kSun].x, 0.0);
  EXPECT_EQ(EarthFrameXYZ[kSun].y, 0.0);
  EXPECT_EQ(EarthFrameXYZ[kSun].z, 0.0);
}

TEST_F(PositionsTest, SunRelativeLongitudes) {
  // Worked out as above (tools/worked_values.py).
  SunRelativePosition(kVenus, kJ2000);  // 321.20 degrees, a morning object; PyEphem 0.00002 rad
  EXPECT_NEAR(GeoSpherical[kVenus].longitude, 5.60596, kFiveDecimals);
  EXPECT_NEAR(GeoSpherical[kVenus].longitude, 321.20 * kPi / 180, kTwoDecimalsDeg);
  EXPECT_NEAR(GeoSpherical[kVenus].latitude, 0.03606, kFiveDecimals);
  EXPECT_NEAR(GeoSpherical[kVenus].distance, 1.13769, kFiveDecimals);
  EXPECT_NEAR(GeoSpherical[kSun].longitude, 4.89359, kFiveDecimals);
  EXPECT_EQ(GeoXYZ[kSun].x, -HelioXYZ[kEarth].x);

  SunRelativePosition(kJupiter, kJ2000);  // 104.96 degrees, an evening object; PyEphem 0.0015 rad
  EXPECT_NEAR(GeoSpherical[kJupiter].longitude, 1.83196, kFiveDecimals);
  EXPECT_NEAR(GeoSpherical[kJupiter].longitude, 104.96 * kPi / 180, kTwoDecimalsDeg);
  EXPECT_NEAR(GeoSpherical[kSun].longitude, 4.89359, kFiveDecimals);

  SunRelativePosition(kSun, kJ2000);
  EXPECT_EQ(GeoSpherical[kSun].longitude, 0.0);
  EXPECT_NEAR(GeoSpherical[kSun].distance, 0.98331, kFiveDecimals);
}

// Worked out as above (tools/worked_values.py).
TEST_F(PositionsTest, EarthFramePositions) {
  EarthFramePosition(kEarth, kJ2000);  // PyEphem within 0.00002 AU
  EXPECT_NEAR(EarthFrameXYZ[kEarth].x, 0.98331, kFiveDecimals);
  EXPECT_NEAR(EarthFrameXYZ[kEarth].y, 0.0, 1e-12);
  EXPECT_NEAR(EarthFrameXYZ[kEarth].z, 0.0, kFiveDecimals);
  EarthFramePosition(kMars, kJ2000);  // PyEphem within 0.0005 AU
  EXPECT_NEAR(EarthFrameXYZ[kMars].x, -0.26417, kFiveDecimals);
  EXPECT_NEAR(EarthFrameXYZ[kMars].y, -1.36536, kFiveDecimals);
  EXPECT_NEAR(EarthFrameXYZ[kMars].z, -0.03447, kFiveDecimals);
}

TEST(PolarAngle, QuadrantsAndCircles) {
  const struct {
    double y;
    double x;
    // True asks for an angle from 0 up to 2 pi, false for one from -pi to pi; (-3, -4) gives
    // 4.0689 or -2.2143.
    bool full_circle;
    double want;
    double r;
  } cases[] = {
      {0, 0, true, 0, 0},
      {0, 0, false, 0, 0},
      {1, 0, true, kPi / 2, 1},
      {1, 0, false, kPi / 2, 1},
      {-1, 0, true, 3 * kPi / 2, 1},
      {-1, 0, false, -kPi / 2, 1},
      {0, -1, true, kPi, 1},
      {0, -1, false, kPi, 1},
      {0, 1, true, 0, 1},
      {3, 4, true, std::atan2(3.0, 4.0), 5},  // |x| >= |y|
      {4, 3, true, std::atan2(4.0, 3.0), 5},  // |x| < |y|
      {4, -3, true, std::atan2(4.0, -3.0), 5},
      {-4, -3, true, std::atan2(-4.0, -3.0) + 2 * kPi, 5},
      {-4, -3, false, std::atan2(-4.0, -3.0), 5},
      {-3, -4, false, std::atan2(-3.0, -4.0), 5},
      {-3, 4, true, std::atan2(-3.0, 4.0) + 2 * kPi, 5},
      {-3, 4, false, std::atan2(-3.0, 4.0), 5},
  };
  for (const auto& c : cases) {
    // No length is negative, so even the origin's r of 0 must have been written by the call.
    double r = -1.0;
    EXPECT_NEAR(PolarAngle(c.y, c.x, r, c.full_circle), c.want, 1e-15)
        << "(" << c.x << ", " << c.y << ") full " << c.full_circle;
    EXPECT_DOUBLE_EQ(r, c.r);
  }
}

}  // namespace
}  // namespace kos
