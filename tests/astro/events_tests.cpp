#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "astro/events.h"
#include "astro/positions.h"
#include "state/program_state.h"

namespace kos {
namespace {

constexpr double kMinute = 1.0 / 1440.0;  // days
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

std::vector<SkyEvent> EventsIn(JulianDay from, JulianDay to) {
  std::vector<SkyEvent> events;
  FindEvents(from, to, [&events](const SkyEvent& event) {
    events.push_back(event);
    return true;
  });
  return events;
}

std::string DateOf(JulianDay jd) {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  JulianDayToDate(std::floor(jd + 0.5) - 0.5, year, month, day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

double LongitudeDeg(BodyIndex body, JulianDay jd) {
  GeocentricSpherical(body, jd);
  return GeoSpherical[body].longitude * kDegreesPerRadian;
}

// Degrees into -180 < a <= 180.
double HalfTurnDeg(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a;
}

// The quantity whose sign changes at the event, at jd.
double Defining(const SkyEvent& event, JulianDay jd) {
  const double sun = LongitudeDeg(kSun, jd);
  const double own = LongitudeDeg(event.body, jd);
  const double h = 0.01;
  switch (event.kind) {
    case EventKind::kMarchEquinox:
      return HalfTurnDeg(sun);
    case EventKind::kJuneSolstice:
      return HalfTurnDeg(sun - 90.0);
    case EventKind::kSeptemberEquinox:
      return HalfTurnDeg(sun - 180.0);
    case EventKind::kDecemberSolstice:
      return HalfTurnDeg(sun - 270.0);
    case EventKind::kConjunction:
      if (event.with != kNoBody) return HalfTurnDeg(own - LongitudeDeg(event.with, jd));
      return HalfTurnDeg(own - sun);
    case EventKind::kInferiorConjunction:
    case EventKind::kSuperiorConjunction:
      return HalfTurnDeg(own - sun);
    case EventKind::kOpposition:
      return HalfTurnDeg(own - sun - 180.0);
    case EventKind::kEasternQuadrature:
      return HalfTurnDeg(own - sun - 90.0);
    case EventKind::kWesternQuadrature:
      return HalfTurnDeg(own - sun + 90.0);
    case EventKind::kStationaryRetrograde:
    case EventKind::kStationaryDirect:
      return HalfTurnDeg(LongitudeDeg(event.body, jd + h) - LongitudeDeg(event.body, jd - h));
    case EventKind::kGreatestElongationEast:
    case EventKind::kGreatestElongationWest:
      return HalfTurnDeg(LongitudeDeg(event.body, jd + h) - LongitudeDeg(kSun, jd + h) -
                         LongitudeDeg(event.body, jd - h) + LongitudeDeg(kSun, jd - h));
  }
  return 0.0;
}

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
};

// The dates a teacher of 2020 planned around, as the engine has them.
TEST_F(EventsTest, TheYear2020) {
  const JulianDay from = DateToJulianDay(2020, 1, 1.0);
  const std::vector<SkyEvent> events = EventsIn(from, DateToJulianDay(2021, 1, 1.0));
  struct Expected {
    BodyIndex body;
    EventKind kind;
    BodyIndex with;
    const char* date;
  };
  const Expected expected[] = {
      {kMars, EventKind::kStationaryRetrograde, kNoBody, "2020-09-09"},
      {kMars, EventKind::kOpposition, kNoBody, "2020-10-13"},
      {kMars, EventKind::kStationaryDirect, kNoBody, "2020-11-13"},
      {kVenus, EventKind::kGreatestElongationEast, kNoBody, "2020-03-24"},
      {kVenus, EventKind::kInferiorConjunction, kNoBody, "2020-06-03"},
      {kVenus, EventKind::kGreatestElongationWest, kNoBody, "2020-08-13"},
      {kJupiter, EventKind::kConjunction, kSaturn, "2020-12-22"},
      {kSun, EventKind::kMarchEquinox, kNoBody, "2020-03-20"},
      {kSun, EventKind::kDecemberSolstice, kNoBody, "2020-12-21"},
      {kSaturn, EventKind::kConjunction, kNoBody, "2020-01-13"},
  };
  for (const Expected& e : expected) {
    int found = 0;
    for (const SkyEvent& event : events) {
      if (event.body != e.body || event.kind != e.kind || event.with != e.with) continue;
      ++found;
      EXPECT_EQ(DateOf(event.jd), e.date) << EventName(e.kind) << " of " << BodyTable[e.body].name;
    }
    EXPECT_EQ(found, 1) << EventName(e.kind) << " of " << BodyTable[e.body].name;
  }
  // Jupiter and Saturn at about 10 h.
  for (const SkyEvent& event : events) {
    if (event.body != kJupiter || event.with != kSaturn) continue;
    const double hours = (event.jd + 0.5 - std::floor(event.jd + 0.5)) * 24.0;
    EXPECT_NEAR(hours, 10.3, 0.5);
    EXPECT_NEAR(event.longitude, 300.3, 0.05);
    EXPECT_NEAR(event.elongation, 29.6, 0.05);
  }
}

// Every event of a decade: in time order, inside the range, its defining
// quantity changing sign within a minute either side, with its longitude
// and elongation those of the engine at the instant, and classified as its
// definition says.
TEST_F(EventsTest, EveryEventAtItsRootInOrder) {
  const JulianDay from = DateToJulianDay(1975, 1, 1.0);
  const JulianDay to = DateToJulianDay(1985, 1, 1.0);
  const std::vector<SkyEvent> events = EventsIn(from, to);
  ASSERT_GT(events.size(), 400u);
  ASSERT_LT(events.size(), 700u);
  for (size_t k = 0; k < events.size(); ++k) {
    const SkyEvent& event = events[k];
    SCOPED_TRACE(std::string(EventName(event.kind)) + " of " +
                 std::string(BodyTable[event.body].name) + " on " + DateOf(event.jd));
    EXPECT_GE(event.jd, from);
    EXPECT_LT(event.jd, to);
    if (k > 0) {
      EXPECT_LE(events[k - 1].jd, event.jd);
    }
    const double before = Defining(event, event.jd - kMinute);
    const double after = Defining(event, event.jd + kMinute);
    EXPECT_NE(before < 0, after < 0);
    const double longitude = LongitudeDeg(event.body, event.jd);
    EXPECT_NEAR(event.longitude, longitude, 1e-9);
    const double elongation =
        event.body == kSun ? 0.0 : HalfTurnDeg(longitude - LongitudeDeg(kSun, event.jd));
    EXPECT_NEAR(event.elongation, elongation, 1e-9);
    EXPECT_NE(event.body, kEarth);
    if (event.with != kNoBody) {
      EXPECT_EQ(event.kind, EventKind::kConjunction);
      EXPECT_GT(event.with, event.body);
      EXPECT_NE(event.with, kEarth);
    }
    switch (event.kind) {
      case EventKind::kInferiorConjunction:
      case EventKind::kSuperiorConjunction: {
        GeocentricSpherical(event.body, event.jd);
        const double distance = GeoSpherical[event.body].distance;
        GeocentricSpherical(kSun, event.jd);
        EXPECT_EQ(distance < GeoSpherical[kSun].distance,
                  event.kind == EventKind::kInferiorConjunction);
        break;
      }
      case EventKind::kGreatestElongationEast:
        EXPECT_GT(event.elongation, 0.0);
        break;
      case EventKind::kGreatestElongationWest:
        EXPECT_LT(event.elongation, 0.0);
        break;
      case EventKind::kStationaryRetrograde:
        // Moving east before, west after.
        EXPECT_GT(before, 0.0);
        break;
      case EventKind::kStationaryDirect:
        EXPECT_LT(before, 0.0);
        break;
      default:
        break;
    }
  }
}

// Each body's events in a decade, counted: one of each equinox and
// solstice a year however the Sun's longitude wraps at 360 degrees, and for
// each planet as many of each kind as its synodic period gives.
TEST_F(EventsTest, CountsOverADecade) {
  const std::vector<SkyEvent> events =
      EventsIn(DateToJulianDay(2027, 1, 1.0), DateToJulianDay(2037, 1, 1.0));
  auto count = [&events](BodyIndex body, EventKind kind) {
    int n = 0;
    for (const SkyEvent& event : events) {
      if (event.body == body && event.kind == kind && event.with == kNoBody) ++n;
    }
    return n;
  };
  for (int q = 0; q < 4; ++q) EXPECT_EQ(count(kSun, static_cast<EventKind>(q)), 10);
  for (BodyIndex body : {kMercury, kVenus, kMars, kJupiter, kSaturn}) {
    SCOPED_TRACE(std::string(BodyTable[body].name));
    const double cycles = 3652.5 / (BodyTable[body].synodic_years * kDaysPerTropicalYear);
    std::vector<EventKind> kinds = {EventKind::kStationaryRetrograde, EventKind::kStationaryDirect};
    if (body == kMercury || body == kVenus) {
      kinds.insert(kinds.end(),
                   {EventKind::kInferiorConjunction, EventKind::kSuperiorConjunction,
                    EventKind::kGreatestElongationEast, EventKind::kGreatestElongationWest});
    } else {
      kinds.insert(kinds.end(), {EventKind::kConjunction, EventKind::kOpposition,
                                 EventKind::kEasternQuadrature, EventKind::kWesternQuadrature});
    }
    for (EventKind kind : kinds) {
      EXPECT_NEAR(count(body, kind), cycles, 1.0) << EventName(kind);
    }
  }
}

// Jupiter and Saturn met three times in 1980-81, twice less than a month
// apart; and on 2138 February 15 Mercury passes Venus and falls back again
// within 19 hours, both between the samples of 0 h on the 15th and the
// 16th.
TEST_F(EventsTest, RepeatedMeetingsOfTwoPlanets) {
  const std::vector<SkyEvent> events =
      EventsIn(DateToJulianDay(1980, 7, 1.0), DateToJulianDay(1981, 10, 1.0));
  std::vector<std::string> dates;
  for (const SkyEvent& event : events) {
    if (event.body == kJupiter && event.with == kSaturn) dates.push_back(DateOf(event.jd));
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"1981-01-18", "1981-02-13", "1981-07-31"}));

  std::vector<JulianDay> grazing;
  for (const SkyEvent& event :
       EventsIn(DateToJulianDay(2138, 2, 10.0), DateToJulianDay(2138, 2, 20.0))) {
    if (event.body == kMercury && event.with == kVenus) grazing.push_back(event.jd);
  }
  ASSERT_EQ(grazing.size(), 2u);
  EXPECT_EQ(DateOf(grazing[0]), "2138-02-15");
  EXPECT_EQ(DateOf(grazing[1]), "2138-02-15");
  EXPECT_NEAR(grazing[1] - grazing[0], 0.773, 0.001);
}

// A range cut into pieces gives the same events, bit for bit, as the whole:
// the samples fall on the same instants whatever the range, and an event
// on a boundary belongs to the piece that starts there.
TEST_F(EventsTest, PiecesOfARangeGiveTheSameEvents) {
  const JulianDay from = DateToJulianDay(2019, 11, 1.0);
  const JulianDay to = DateToJulianDay(2021, 3, 1.0);
  const std::vector<SkyEvent> whole = EventsIn(from, to);
  std::vector<SkyEvent> pieces;
  for (JulianDay a = from; a < to; a += 7.25) {
    for (const SkyEvent& event : EventsIn(a, std::min(a + 7.25, to))) pieces.push_back(event);
  }
  ASSERT_EQ(pieces.size(), whole.size());
  for (size_t k = 0; k < whole.size(); ++k) {
    EXPECT_EQ(pieces[k].jd, whole[k].jd);
    EXPECT_EQ(pieces[k].kind, whole[k].kind);
    EXPECT_EQ(pieces[k].body, whole[k].body);
  }
  // The instant of an event as the range's end leaves it out, as the
  // range's start keeps it.
  const SkyEvent& first = whole.front();
  EXPECT_TRUE(EventsIn(from, first.jd).empty());
  ASSERT_FALSE(EventsIn(first.jd, first.jd + 1e-9).empty());
  EXPECT_EQ(EventsIn(first.jd, first.jd + 1e-9).front().jd, first.jd);
}

TEST_F(EventsTest, TheSinkStopsTheSearch) {
  int calls = 0;
  const bool finished = FindEvents(DateToJulianDay(1000, 1, 1.0), DateToJulianDay(2000, 1, 1.0),
                                   [&calls](const SkyEvent&) {
                                     ++calls;
                                     return false;
                                   });
  EXPECT_FALSE(finished);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(FindEvents(2451545.0, 2451545.0, [](const SkyEvent&) { return false; }));
  EXPECT_TRUE(FindEvents(2451545.0, 2451540.0, [](const SkyEvent&) { return false; }));
}

// A view that asks for a frame, looks for the events of its step and reads
// its positions reads the frame it asked for.
TEST_F(EventsTest, LeavesTheEngineTablesAsTheyWere) {
  for (BodyIndex body = kSun; body < kBodyCount; ++body) GeocentricSpherical(body, 2451545.0);
  const auto helio = HelioXYZ;
  const auto geo = GeoSpherical;
  const auto xyz = GeoXYZ;
  const auto cache = PlanetCache;
  const auto earth = EarthCache;
  EventsIn(2451545.0, 2451545.0 + 400.0);
  EXPECT_EQ(std::memcmp(&helio, &HelioXYZ, sizeof helio), 0);
  EXPECT_EQ(std::memcmp(&geo, &GeoSpherical, sizeof geo), 0);
  EXPECT_EQ(std::memcmp(&xyz, &GeoXYZ, sizeof xyz), 0);
  EXPECT_EQ(std::memcmp(&cache, &PlanetCache, sizeof cache), 0);
  EXPECT_EQ(std::memcmp(&earth, &EarthCache, sizeof earth), 0);
}

}  // namespace
}  // namespace kos
