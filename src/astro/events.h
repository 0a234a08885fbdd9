// The events a teacher plans a unit around: equinoxes and solstices,
// conjunctions, oppositions, quadratures, greatest elongations and stations
// of the planets, and the conjunctions of two planets, found in a range of
// Julian Days from the engine's own geocentric longitudes
// (GeocentricSpherical), so that each date is the date the animations show.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "astro/calendar.h"
#include "astro/orbits.h"

namespace kos {

enum class EventKind : uint8_t {
  kMarchEquinox,            // the Sun's longitude crosses 0
  kJuneSolstice,            // 90
  kSeptemberEquinox,        // 180
  kDecemberSolstice,        // 270
  kInferiorConjunction,     // Mercury, Venus: elongation crosses 0, nearer than the Sun
  kSuperiorConjunction,     // Mercury, Venus: elongation crosses 0, beyond the Sun
  kGreatestElongationEast,  // Mercury, Venus: elongation at a local largest, east
  kGreatestElongationWest,  // Mercury, Venus: elongation at a local largest, west
  kStationaryRetrograde,    // the longitude's motion turns from east to west
  kStationaryDirect,        // and back from west to east
  kConjunction,             // Mars to Saturn: elongation crosses 0; two planets: equal longitudes
  kOpposition,              // Mars to Saturn: elongation crosses 180
  kEasternQuadrature,       // Mars to Saturn: elongation crosses +90
  kWesternQuadrature,       // Mars to Saturn: elongation crosses -90
};

// The event's name as the table prints it: "March equinox",
// "inferior conjunction", "stationary retrograde", ...
std::string_view EventName(EventKind kind);

// No second body: SkyEvent::with of every event but a conjunction of two
// planets.
constexpr BodyIndex kNoBody = -1;

// One event, at the engine's root to well within a minute.
struct SkyEvent {
  JulianDay jd = 0.0;     // the instant, the engine's time scale
  BodyIndex body = kSun;  // kSun, or a planet (never kEarth)
  EventKind kind = EventKind::kMarchEquinox;
  BodyIndex with = kNoBody;  // the other planet of a conjunction of two planets
  double longitude = 0.0;    // body's geocentric ecliptic longitude at jd, degrees, 0 <= . < 360
  double elongation = 0.0;   // longitude minus the Sun's, degrees, -180 < . <= 180 (+ east)
};

// Receives the events in time order; returning false stops the search.
using EventSink = std::function<bool(const SkyEvent&)>;

// Calls sink for every event whose instant lies in from <= jd < to, in time
// order (events at the same instant by body, then kind). The longitudes are
// sampled once a day, and each sign change (and each pair of them that a
// grazing meeting of two planets hides between two samples) is refined to
// its root; the wrap-around of longitude at 360 degrees is never taken for
// a crossing. Events are handed on as they are found: a range of any length
// holds only a few days' events at a time. The engine's tables (HelioXYZ,
// GeoSpherical, the caches, ...) are as they were when the call returns.
// Returns false when sink stopped the search, else true; from >= to finds
// nothing.
bool FindEvents(JulianDay from, JulianDay to, const EventSink& sink);

}  // namespace kos
