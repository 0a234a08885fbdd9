#include "astro/events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "astro/engine_tables.h"
#include "astro/positions.h"

namespace kos {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// The longitudes are sampled at 0 h of every day (the same instants
// whatever the range asked for, so an event gets the same root in any
// range that holds it). In a day no body moves a quarter turn against any
// other, and the stations and greatest elongations of Mercury, the closest
// together, are weeks apart.
constexpr double kSampleStep = 1.0;  // days
// A root is refined until its bracket is narrower than this: 0.1 second.
constexpr double kRootTolerance = 1.0e-6;  // days
// The rate of a longitude at t is taken over t - h .. t + h.
constexpr double kRateHalfSpan = 0.01;  // days
// Two planets that come within this of each other between two samples
// without their difference changing sign there are looked at closely: a
// grazing meeting may cross twice within a day.
constexpr double kGrazeLimit = 1.0 / kDegreesPerRadian;  // radians

constexpr std::array<BodyIndex, 5> kPlanets = {kMercury, kVenus, kMars, kJupiter, kSaturn};

bool IsInner(BodyIndex body) {
  return body == kMercury || body == kVenus;
}

// An angle brought into -pi < a <= pi.
double HalfTurn(double a) {
  a = std::fmod(a, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a <= -kPi) a += kTwoPi;
  return a;
}

double Longitude(BodyIndex body, JulianDay jd) {
  GeocentricSpherical(body, jd);
  return GeoSpherical[body].longitude;
}

double Elongation(BodyIndex body, JulianDay jd) {
  const double longitude = Longitude(body, jd);
  return HalfTurn(longitude - Longitude(kSun, jd));
}

// The root of f in a..b, where f(a) and f(b) have opposite signs (a sign is
// "below 0" or "0 or above"): regula falsi with the Illinois change, and a
// halving of the bracket whenever one has not shrunk it enough.
template <typename F>
double Root(const F& f, double a, double b, double fa, double fb) {
  int kept = 0;  // -1: a was kept last time, +1: b
  double width_before = b - a;
  for (int step = 0; step < 200 && b - a > kRootTolerance; ++step) {
    double c = fb != fa ? (a * fb - b * fa) / (fb - fa) : 0.5 * (a + b);
    if (step % 3 == 2) {
      if (b - a > 0.5 * width_before) c = 0.5 * (a + b);
      width_before = b - a;
    }
    if (!(c > a && c < b)) c = 0.5 * (a + b);
    const double fc = f(c);
    if ((fc < 0) == (fa < 0)) {
      a = c;
      fa = fc;
      if (kept == 1) fb *= 0.5;
      kept = 1;
    } else {
      b = c;
      fb = fc;
      if (kept == -1) fa *= 0.5;
      kept = -1;
    }
  }
  return 0.5 * (a + b);
}

// u and v, values of an angle less a target brought into half a turn at
// two neighbouring samples, lie on both sides of the target: a change of
// sign that is not the jump at half a turn.
bool Crosses(double u, double v) {
  return (u < 0) != (v < 0) && std::fabs(u - v) < kPi;
}

// The longitudes of one instant.
struct Sample {
  JulianDay jd = 0.0;
  std::array<double, kBodyCount> longitude{};   // radians, 0..2 pi
  std::array<double, kBodyCount> elongation{};  // radians, half a turn
};

Sample TakeSample(JulianDay jd) {
  Sample s;
  s.jd = jd;
  s.longitude[kSun] = Longitude(kSun, jd);
  for (BodyIndex body : kPlanets) {
    s.longitude[body] = Longitude(body, jd);
    s.elongation[body] = HalfTurn(s.longitude[body] - s.longitude[kSun]);
  }
  return s;
}

class Search {
 public:
  Search(JulianDay from, JulianDay to, const EventSink& sink) : from_(from), to_(to), sink_(sink) {}

  bool Run() {
    if (!(from_ < to_)) return true;
    const double base = std::floor(from_ - 0.5) + 0.5;  // 0 h of from's day
    std::array<Sample, 3> s = {TakeSample(base - kSampleStep), TakeSample(base), {}};
    for (long k = 1;; ++k) {
      s[2] = TakeSample(base + static_cast<double>(k) * kSampleStep);
      Between(s[1], s[2]);
      Around(s[0], s[1], s[2]);
      // Later brackets all start at s[1] or after.
      if (!Hand(s[1].jd)) return false;
      if (s[1].jd >= to_) break;
      s[0] = s[1];
      s[1] = s[2];
    }
    return Hand(to_);
  }

 private:
  // Events in a .. b whose angle less target changes sign there.
  void Between(const Sample& a, const Sample& b) {
    for (int q = 0; q < 4; ++q) {
      const double target = q * kPi / 2.0;
      const auto f = [target](double t) { return HalfTurn(Longitude(kSun, t) - target); };
      CrossingAt(f, a.jd, b.jd, HalfTurn(a.longitude[kSun] - target),
                 HalfTurn(b.longitude[kSun] - target), kSun, static_cast<EventKind>(q));
    }
    for (BodyIndex body : kPlanets) {
      const int targets = IsInner(body) ? 1 : 4;
      // Conjunction, opposition, eastern and western quadrature.
      static constexpr std::array<double, 4> kTarget = {0.0, kPi, kPi / 2.0, -kPi / 2.0};
      static constexpr std::array<EventKind, 4> kKind = {
          EventKind::kConjunction, EventKind::kOpposition, EventKind::kEasternQuadrature,
          EventKind::kWesternQuadrature};
      for (int q = 0; q < targets; ++q) {
        const double target = kTarget[q];
        const auto f = [body, target](double t) { return HalfTurn(Elongation(body, t) - target); };
        CrossingAt(f, a.jd, b.jd, HalfTurn(a.elongation[body] - target),
                   HalfTurn(b.elongation[body] - target), body, kKind[q]);
      }
    }
    for (size_t i = 0; i < kPlanets.size(); ++i) {
      for (size_t j = i + 1; j < kPlanets.size(); ++j) {
        const BodyIndex p = kPlanets[i];
        const BodyIndex r = kPlanets[j];
        const auto f = [p, r](double t) { return HalfTurn(Longitude(p, t) - Longitude(r, t)); };
        CrossingAt(f, a.jd, b.jd, HalfTurn(a.longitude[p] - a.longitude[r]),
                   HalfTurn(b.longitude[p] - b.longitude[r]), p, EventKind::kConjunction, r);
      }
    }
  }

  // Events about b (between a and c): the turning points of a longitude or
  // an elongation, and a grazing meeting of two planets.
  void Around(const Sample& a, const Sample& b, const Sample& c) {
    for (BodyIndex body : kPlanets) {
      const auto rate = [body](double t) {
        return HalfTurn(Longitude(body, t + kRateHalfSpan) - Longitude(body, t - kRateHalfSpan));
      };
      const double before = HalfTurn(b.longitude[body] - a.longitude[body]);
      const double after = HalfTurn(c.longitude[body] - b.longitude[body]);
      if ((before > 0) != (after > 0)) {
        const double jd = TurnAt(rate, a.jd, c.jd);
        if (!std::isnan(jd)) {
          Add(jd, body,
              before > 0 ? EventKind::kStationaryRetrograde : EventKind::kStationaryDirect);
        }
      }
      if (!IsInner(body)) continue;
      const auto spread = [body](double t) {
        return HalfTurn(Elongation(body, t + kRateHalfSpan) - Elongation(body, t - kRateHalfSpan));
      };
      const double opening = HalfTurn(b.elongation[body] - a.elongation[body]);
      const double closing = HalfTurn(c.elongation[body] - b.elongation[body]);
      if ((opening > 0) != (closing > 0)) {
        const double jd = TurnAt(spread, a.jd, c.jd);
        if (std::isnan(jd)) continue;
        const double e = Elongation(body, jd);
        // A largest elongation east of the Sun, or a largest west of it.
        if (opening > 0 && e > 0) Add(jd, body, EventKind::kGreatestElongationEast);
        if (opening <= 0 && e < 0) Add(jd, body, EventKind::kGreatestElongationWest);
      }
    }
    for (size_t i = 0; i < kPlanets.size(); ++i) {
      for (size_t j = i + 1; j < kPlanets.size(); ++j) Graze(a, b, c, kPlanets[i], kPlanets[j]);
    }
  }

  // Two planets p and r nearest in longitude at sample b without meeting at
  // a sample: where their difference turns, they may have met and parted
  // between the samples.
  void Graze(const Sample& a, const Sample& b, const Sample& c, BodyIndex p, BodyIndex r) {
    const double fa = HalfTurn(a.longitude[p] - a.longitude[r]);
    const double fb = HalfTurn(b.longitude[p] - b.longitude[r]);
    const double fc = HalfTurn(c.longitude[p] - c.longitude[r]);
    if ((fa < 0) != (fb < 0) || (fb < 0) != (fc < 0)) return;  // crossings, found already
    if (!(std::fabs(fb) < std::fabs(fa) && std::fabs(fb) <= std::fabs(fc))) return;
    if (std::fabs(fb) >= kGrazeLimit) return;
    const auto f = [p, r](double t) { return HalfTurn(Longitude(p, t) - Longitude(r, t)); };
    const auto rate = [&f](double t) {
      return HalfTurn(f(t + kRateHalfSpan) - f(t - kRateHalfSpan));
    };
    const double turn = TurnAt(rate, a.jd, c.jd);
    if (std::isnan(turn)) return;
    const double ft = f(turn);
    if ((ft < 0) == (fb < 0)) return;  // they came near and parted without meeting
    CrossingAt(f, a.jd, turn, fa, ft, p, EventKind::kConjunction, r);
    CrossingAt(f, turn, c.jd, ft, fc, p, EventKind::kConjunction, r);
  }

  // The root of rate in a..c, where its sign differs at the two ends; NaN
  // when it does not.
  template <typename F>
  static double TurnAt(const F& rate, double a, double c) {
    const double ra = rate(a);
    const double rc = rate(c);
    if ((ra < 0) == (rc < 0)) return std::nan("");
    return Root(rate, a, c, ra, rc);
  }

  // The event where f, fa at a and fb at b, crosses 0 in a..b.
  template <typename F>
  void CrossingAt(const F& f, double a, double b, double fa, double fb, BodyIndex body,
                  EventKind kind, BodyIndex with = kNoBody) {
    if (!Crosses(fa, fb)) return;
    const double jd = Root(f, a, b, fa, fb);
    if (kind == EventKind::kConjunction && IsInner(body) && with == kNoBody) {
      Longitude(body, jd);
      const double distance = GeoSpherical[body].distance;
      Longitude(kSun, jd);
      kind = distance < GeoSpherical[kSun].distance ? EventKind::kInferiorConjunction
                                                    : EventKind::kSuperiorConjunction;
    }
    Add(jd, body, kind, with);
  }

  void Add(double jd, BodyIndex body, EventKind kind, BodyIndex with = kNoBody) {
    if (!(jd >= from_ && jd < to_)) return;
    SkyEvent event;
    event.jd = jd;
    event.body = body;
    event.kind = kind;
    event.with = with;
    const double longitude = Longitude(body, jd);
    event.longitude = longitude * kDegreesPerRadian;
    event.elongation =
        body == kSun ? 0.0 : HalfTurn(longitude - Longitude(kSun, jd)) * kDegreesPerRadian;
    pending_.push_back(event);
  }

  // Hands on, in time order, the events found before jd.
  bool Hand(JulianDay jd) {
    std::sort(pending_.begin(), pending_.end(), [](const SkyEvent& x, const SkyEvent& y) {
      if (x.jd != y.jd) return x.jd < y.jd;
      if (x.body != y.body) return x.body < y.body;
      if (x.kind != y.kind) return x.kind < y.kind;
      return x.with < y.with;
    });
    size_t handed = 0;
    while (handed < pending_.size() && pending_[handed].jd < jd) {
      if (!sink_(pending_[handed++])) return false;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(handed));
    return true;
  }

  JulianDay from_;
  JulianDay to_;
  const EventSink& sink_;
  std::vector<SkyEvent> pending_;
};

}  // namespace

std::string_view EventName(EventKind kind) {
  switch (kind) {
    case EventKind::kMarchEquinox:
      return "March equinox";
    case EventKind::kJuneSolstice:
      return "June solstice";
    case EventKind::kSeptemberEquinox:
      return "September equinox";
    case EventKind::kDecemberSolstice:
      return "December solstice";
    case EventKind::kInferiorConjunction:
      return "inferior conjunction";
    case EventKind::kSuperiorConjunction:
      return "superior conjunction";
    case EventKind::kGreatestElongationEast:
      return "greatest elongation east";
    case EventKind::kGreatestElongationWest:
      return "greatest elongation west";
    case EventKind::kStationaryRetrograde:
      return "stationary retrograde";
    case EventKind::kStationaryDirect:
      return "stationary direct";
    case EventKind::kConjunction:
      return "conjunction";
    case EventKind::kOpposition:
      return "opposition";
    case EventKind::kEasternQuadrature:
      return "eastern quadrature";
    case EventKind::kWesternQuadrature:
      return "western quadrature";
  }
  return "";
}

bool FindEvents(JulianDay from, JulianDay to, const EventSink& sink) {
  EngineTablesKept kept;
  Search search(from, to, sink);
  return search.Run();
}

}  // namespace kos
