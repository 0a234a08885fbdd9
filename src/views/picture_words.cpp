/*
 * Puts the picture on the screen into words. While drawing, the views leave short notes here:
 * which picture it is, its date or panel codes, and for a worksheet the first and last dot of each
 * body. DescribePicture, handed to SetPictureDescriber by the notes that begin a picture or frame,
 * later computes the positions again for the noted dates and builds the text from them. Settings
 * such as BodyMask and IntervalDays are not noted, so the text follows their values at the moment
 * of asking. A worksheet's start must be noted before its dots and its question, because the start
 * clears the earlier notes.
 */
#include "views/picture_words.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "astro/engine_tables.h"
#include "astro/events.h"
#include "astro/positions.h"
#include "platform/screen_words.h"
#include "settings/run_settings.h"
#include "state/program_state.h"
#include "views/events_table.h"
#include "views/split_state.h"

namespace kos {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / kPi;
// A longitude's rate is taken over jd - h .. jd + h.
constexpr double kRateHalfSpan = 0.5;  // days

enum class Picture : uint8_t { kNone, kEcliptic, kSplit, kWorksheet };

// The dates of one body's first and last dot in drawing order; they mean something only once
// placed is set. With a negative step first is the later date.
struct Dots {
  bool placed = false;
  JulianDay first = 0.0;
  JulianDay last = 0.0;
};

// picture decides which fields are read: jd for the ecliptic and split pictures, codes for the
// split screen (left, then right), and view, title, dots and question for a worksheet. The others
// may hold leftovers.
struct Notes {
  Picture picture = Picture::kNone;
  JulianDay jd = 0.0;
  std::array<int16_t, 2> codes{};
  int16_t view = 0;
  std::string title;
  std::array<Dots, kBodyCount> dots{};
  bool question = false;
};

Notes notes;

const StateReset kPictureWordsReset{ResetPictureWords};

bool Selected(int body) {
  return (BodyMask & (1u << body)) != 0;
}

// -180 < degrees <= 180.
double HalfTurnDegrees(double degrees) {
  // fmod keeps the sign of its argument and stays within 360 either way, so one correction is
  // enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
  double d = std::fmod(degrees, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

std::string Whole(double v) {
  // In the default rounding mode halves go to the even neighbour: 2.5 gives "2" and 3.5 gives "4".
  const double r = std::nearbyint(v);
  return std::to_string(static_cast<long long>(r == 0.0 ? 0.0 : r));
}

// A whole number of degrees in words: "1 degree", "40 degrees".
std::string DegreesWords(double degrees) {
  // Singular or plural is chosen from the rounded text, so that 0.6 reads "1 degree" and not "1
  // degrees".
  const std::string n = Whole(degrees);
  return n + (n == "1" || n == "-1" ? " degree" : " degrees");
}

std::string Decimals(double v, int places) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, v);
  return text;
}

std::string DateWords(JulianDay jd) {
  int16_t year = 0, month = 0, day = 0;
  JulianDayToDate(jd, year, month, day);
  std::string words = std::to_string(year) + " ";
  // MonthAbbrev is indexed from 1; a month outside 1..12 is left out of the text instead of being
  // looked up.
  if (month >= 1 && month <= 12) words += std::string(MonthAbbrev[month]) + " ";
  return words + std::to_string(day);
}

std::string BodyName(BodyIndex body) {
  return body == kSun ? "The Sun" : std::string(BodyTable[body].name);
}

std::string DaysWords(double days) {
  // Whole steps are written without decimals, others with three: 5 gives "5 days", 0.25 gives
  // "0.250 days".
  const std::string n = Decimals(days, days == std::floor(days) ? 0 : 3);
  return n + (std::fabs(days) == 1.0 ? " day" : " days");
}

// The zodiac chart's terms: its column label and the longitude, degrees.
std::string ZodiacWords(double longitude_degrees) {
  return "in the column labelled \"" + std::string(ZodiacColumn(longitude_degrees)) +
         "\", longitude " + DegreesWords(longitude_degrees);
}

// East or west of the Sun by a longitude from it, degrees.
std::string SunSideWords(double elongation_degrees) {
  const double e = HalfTurnDegrees(elongation_degrees);
  const std::string n = DegreesWords(std::fabs(e));
  // The test is on the rounded words: at 0.3 or 179.7 degrees the text would name a side for an
  // angle it prints as 0 or 180, so the side is left out. An elongation of 350 wraps to -10 and
  // reads "10 degrees west of the Sun".
  if (n == "0 degrees" || n == "180 degrees") return n + " from the Sun";
  return n + (e > 0.0 ? " east of the Sun" : " west of the Sun");
}

double LongitudeDegrees(BodyIndex body, JulianDay jd) {
  // Overwrites the body's entry in GeoSpherical, which is then read at once; callers keep the
  // returned number, so a later call for another date cannot disturb it.
  GeocentricSpherical(body, jd);
  return GeoSpherical[body].longitude * kDegreesPerRadian;
}

double ElongationDegrees(BodyIndex body, JulianDay jd) {
  const double body_longitude = LongitudeDegrees(body, jd);
  // The wrap matters when the two longitudes lie on either side of 0: 5 for the body and 350 for
  // the Sun differ by -345, which becomes 15 east.
  return HalfTurnDegrees(body_longitude - LongitudeDegrees(kSun, jd));
}

std::string MotionWords(BodyIndex body, JulianDay jd) {
  // The two dates are one day apart, so this is in degrees per day. Without the wrap a planet
  // moving from 359.8 to 0.3 would give -359.5 and be called retrograde; wrapped, it is 0.5. A
  // rate of exactly 0 counts as direct.
  const double rate = HalfTurnDegrees(LongitudeDegrees(body, jd + kRateHalfSpan) -
                                      LongitudeDegrees(body, jd - kRateHalfSpan));
  return rate < 0.0 ? "retrograde" : "direct";
}

std::string HelioWords(BodyIndex body, JulianDay jd) {
  HeliocentricPosition(body, jd);
  const Vector3& p = HelioXYZ[body];
  double r = 0.0;
  // PolarAngle takes y before x and also leaves the distance in r, so it has to run before the
  // text is put together.
  const double angle = PolarAngle(p.y, p.x, r, true) * kDegreesPerRadian;
  return "heliocentric longitude " + DegreesWords(angle) + ", " + Decimals(r, 2) +
         " AU from the Sun";
}

std::string GeoWords(BodyIndex body, JulianDay jd) {
  GeocentricSpherical(body, jd);
  const SphericalPosition p = GeoSpherical[body];
  return "geocentric longitude " + DegreesWords(p.longitude * kDegreesPerRadian) + ", " +
         Decimals(p.distance, 2) + " AU from the Earth";
}

// The dome of the sky: the body at the angle of its longitude from the Sun
// plus the "Sun at" offset, counted from the western end of the horizon
// (right) over the top to the eastern end (left).
std::string DomeWords(BodyIndex body, JulianDay jd) {
  // The 720 keeps the dividend positive, since fmod would otherwise return a negative angle for a
  // body west of the Sun. With an offset of 90, a body 30 degrees west comes to 60, and one 120
  // degrees east to 210, below the horizon.
  const double e = std::fmod((body == kSun ? 0.0 : ElongationDegrees(body, jd)) +
                                 SunAtElongationOffset() * kDegreesPerRadian + 720.0,
                             360.0);
  if (e > 180.0) return "below the horizon";
  // Folds the eastern half back, so the height is measured from the nearer end of the horizon: 150
  // gives 30 up in the east.
  const double height = e <= 90.0 ? e : 180.0 - e;
  const std::string side = e < 90.0 ? "in the west" : e > 90.0 ? "in the east" : "overhead";
  // Heights that round to 0 are told as on the horizon, which avoids "above the horizon, 0 degrees
  // up".
  if (Whole(height) == "0") return "on the horizon " + side;
  return "above the horizon " + side + ", " + DegreesWords(height) + " up";
}

// An empty result means that the panel has nothing to tell about the body, because it is the
// centre or is held in place there; DescribeSplit then leaves that side out.
std::string PanelWords(int16_t code, BodyIndex body, JulianDay jd) {
  switch (code) {
    case kHelioInnerPanel:
    case kHelioOuterPanel:
      return body == kSun ? "" : HelioWords(body, jd);
    case kGeoInnerPanel:
    case kGeoOuterPanel:
      return body == kEarth ? "" : GeoWords(body, jd);
    case kStationaryInnerPanel:
    case kStationaryOuterPanel:
      return body == kSun || body == kEarth ? "" : SunSideWords(ElongationDegrees(body, jd));
    case kZodiacPanel:
      return body == kEarth ? "" : ZodiacWords(LongitudeDegrees(body, jd));
    case kDomePanel:
      return body == kEarth ? "" : DomeWords(body, jd);
    default:
      return "";
  }
}

std::string PanelName(int16_t code) {
  switch (code) {
    case kHelioInnerPanel:
      return "Heliocentric Viewpoint (inner planets)";
    case kHelioOuterPanel:
      return "Heliocentric Viewpoint (outer planets)";
    case kGeoInnerPanel:
      return "Geocentric Viewpoint (inner planets)";
    case kGeoOuterPanel:
      return "Geocentric Viewpoint (outer planets)";
    case kStationaryInnerPanel:
      return "Earth & Sun Held Stationary (inner planets)";
    case kStationaryOuterPanel:
      return "Earth & Sun Held Stationary (outer planets)";
    case kZodiacPanel:
      return "Zodiac as seen from Earth";
    case kDomePanel:
      return "The Apparent Dome of the Sky";
    default:
      return "";
  }
}

// The rule of the ecliptic picture: the Sun counts even when BodyMask leaves it out, and the Earth
// does not count even when selected. The split screen goes by Selected alone.
bool Shown(BodyIndex body) {
  return body == kSun || (body != kEarth && Selected(body));
}

std::string EventWords(const SkyEvent& event) {
  std::string words = BodyName(event.body) + " ";
  // The kinds are grouped by the wording their names need: "is in", "is", "is at the" or plain "is
  // at".
  switch (event.kind) {
    case EventKind::kInferiorConjunction:
    case EventKind::kSuperiorConjunction:
    case EventKind::kConjunction:
      words += "is in " + std::string(EventName(event.kind));
      if (event.with != kNoBody) words += " with " + std::string(BodyTable[event.with].name);
      break;
    case EventKind::kStationaryRetrograde:
    case EventKind::kStationaryDirect:
      words += "is " + std::string(EventName(event.kind));
      break;
    case EventKind::kMarchEquinox:
    case EventKind::kJuneSolstice:
    case EventKind::kSeptemberEquinox:
    case EventKind::kDecemberSolstice:
      words += "is at the " + std::string(EventName(event.kind));
      break;
    default:
      words += "is at " + std::string(EventName(event.kind));
      break;
  }
  // The side of the Sun is told only for a planet's event on its own; it says nothing for the Sun
  // itself and is left out where two bodies meet.
  if (event.body != kSun && event.with == kNoBody) words += ", " + SunSideWords(event.elongation);
  words += ", " + ZodiacWords(event.longitude);
  // The table's own date and time of the instant.
  const std::string line = EventsTableLine(event);
  // Relies on the line starting with the date and the time, each ended by a tab. In "A\tB\tC" the
  // tabs are at 1 and 3, so the date is "A" and the time is the one character from 2, "B".
  const size_t date_end = line.find('\t');
  const size_t time_end = line.find('\t', date_end + 1);
  words += ", on " + line.substr(0, date_end) + " at " +
           line.substr(date_end + 1, time_end - date_end - 1) + " UT.";
  return words;
}

// The events of the bodies shown in the step from jd to the next frame.
std::string StepEventWords(JulianDay jd, bool (*shown)(BodyIndex)) {
  JulianDay from = jd;
  JulianDay to = jd + IntervalDays;
  // A negative IntervalDays runs backwards; the swap gives FindEvents an ascending span, e.g. 95
  // to 100 for a step of -5 from 100.
  if (to < from) std::swap(from, to);
  std::string words;
  FindEvents(from, to, [&](const SkyEvent& event) {
    // A meeting of two bodies is told only if both are shown. The kNoBody test comes first so that
    // shown, which may shift by the body's number, is not called with it.
    if (!shown(event.body) || (event.with != kNoBody && !shown(event.with))) return true;
    words += "In this step: " + EventWords(event) + "\n";
    return true;
  });
  return words;
}

std::string FrameDate(JulianDay jd) {
  char text[32];
  // One decimal is enough to tell midnight from noon, as Julian days begin at noon: midnight ends
  // in .5.
  std::snprintf(text, sizeof text, "%.1f", jd);
  return DateWords(jd) + " (JD " + text + "), " + DaysWords(IntervalDays) + " a step.\n";
}

std::string DescribeEcliptic() {
  const JulianDay jd = notes.jd;
  std::string words =
      "Motion Along the Ecliptic: Motions of the planets as seen from the earth.\n" + FrameDate(jd);
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    if (!Shown(body)) continue;
    std::string line = BodyName(body) + ": ";
    if (body == kSun) {
      // With the Sun deselected only its longitude is dropped; its place in band A is still told,
      // as the line the others are measured from.
      line += Selected(kSun) ? ZodiacWords(LongitudeDegrees(kSun, jd)) + "; " : "";
      line += "in the middle of band A.";
    } else {
      line += ZodiacWords(LongitudeDegrees(body, jd)) + "; " +
              SunSideWords(ElongationDegrees(body, jd)) + "; " + MotionWords(body, jd) + ".";
    }
    words += line + "\n";
  }
  return words + StepEventWords(jd, Shown);
}

std::string DescribeSplit() {
  const JulianDay jd = notes.jd;
  std::string words = "Split-Screen Animations: " + PanelName(notes.codes[0]) + " on the left, " +
                      PanelName(notes.codes[1]) + " on the right.\n" + FrameDate(jd);
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    if (!Selected(body)) continue;
    std::string line;
    for (int side = 0; side < 2; ++side) {
      const std::string place = PanelWords(notes.codes[side], body, jd);
      if (place.empty()) continue;
      if (!line.empty()) line += "; ";
      line += (side == 0 ? "left: " : "right: ") + place;
    }
    // Direct or retrograde is a planet's motion seen from the Earth, so the Sun and the Earth get
    // no such word.
    if (body != kSun && body != kEarth) line += (line.empty() ? "" : "; ") + MotionWords(body, jd);
    // Happens when neither panel places the body, for instance the Earth with the zodiac on one
    // side and the dome on the other.
    if (line.empty()) continue;
    words += BodyName(body) + ": " + line + ".\n";
  }
  return words + StepEventWords(jd, [](BodyIndex body) { return Selected(body); });
}

std::string WorksheetName(int16_t view) {
  switch (view) {
    case kZodiacTimeLineView:
      return "Zodiac Time Line";
    case kSolarTimeLineView:
      return "Solar Time Line";
    case kHeliocentricInnerView:
      return "Heliocentric Orbits / Inner";
    case kHeliocentricOuterView:
      return "Heliocentric Orbits / Outer";
    case kGeocentricInnerView:
      return "Geocentric Orbits / Inner";
    case kGeocentricOuterView:
      return "Geocentric Orbits / Outer";
    default:
      return "Worksheet";
  }
}

std::string DotWords(int16_t view, BodyIndex body, JulianDay jd) {
  switch (view) {
    case kZodiacTimeLineView:
      return ZodiacWords(LongitudeDegrees(body, jd));
    case kSolarTimeLineView:
      return body == kSun ? "in the middle of the chart"
                          : SunSideWords(ElongationDegrees(body, jd));
    case kHeliocentricInnerView:
    case kHeliocentricOuterView:
      return HelioWords(body, jd);
    // Covers both geocentric worksheets, and any view without a case of its own.
    default:
      return GeoWords(body, jd);
  }
}

std::string DescribeWorksheet() {
  std::string words = WorksheetName(notes.view);
  words += notes.title.empty() ? ".\n" : ": " + notes.title + ".\n";
  bool any = false;
  JulianDay first = 0.0, last = 0.0;
  for (const Dots& d : notes.dots) {
    if (!d.placed) continue;
    // The first placed body seeds the range, so the 0.0 start values do not enter it. When
    // stepping backwards, a body's first dot is later than its last; the range then runs from the
    // last dot of the earlier-started trace order only as far as these two comparisons reach.
    first = any ? std::min(first, d.first) : d.first;
    last = any ? std::max(last, d.last) : d.last;
    any = true;
  }
  if (any) {
    words += "Drawn from " + DateWords(first) + " to " + DateWords(last) + ", " +
             DaysWords(IntervalDays) + " a step.\n";
  } else {
    words += "Nothing drawn yet.\n";
  }
  for (BodyIndex body = kSun; body < kBodyCount; ++body) {
    const Dots& d = notes.dots[body];
    if (!d.placed) continue;
    words += BodyName(body) + ": first " + DotWords(notes.view, body, d.first) + " (" +
             DateWords(d.first) + "); last " + DotWords(notes.view, body, d.last) + " (" +
             DateWords(d.last) + ").\n";
  }
  if (notes.question) words += "Send to Printer? (Y/N)\n";
  return words;
}

}  // namespace

// Also withdraws the describer; the next frame or worksheet start registers it again.
void ResetPictureWords() {
  notes = Notes{};
  SetPictureDescriber(nullptr);
}

// Called for a frame, this stores only the date and does no astronomy; the positions are worked
// out when a description is asked for.
void NoteEclipticFrame(JulianDay jd) {
  notes.picture = Picture::kEcliptic;
  notes.jd = jd;
  SetPictureDescriber(DescribePicture);
}

void NoteSplitFrame(int16_t left_code, int16_t right_code, JulianDay jd) {
  notes.picture = Picture::kSplit;
  notes.codes = {left_code, right_code};
  notes.jd = jd;
  SetPictureDescriber(DescribePicture);
}

void NoteWorksheetStart(int16_t view, const std::string& title) {
  // Drops the previous worksheet's dots and question, which would otherwise be told as part of the
  // new one.
  notes = Notes{};
  notes.picture = Picture::kWorksheet;
  notes.view = view;
  notes.title = title;
  SetPictureDescriber(DescribePicture);
}

void NoteWorksheetDot(BodyIndex body, JulianDay jd) {
  // Keeps a number outside the bodies, such as a "no body" value, from indexing past the dots.
  if (body < 0 || body >= kBodyCount) return;
  Dots& d = notes.dots[body];
  if (!d.placed) {
    d.placed = true;
    d.first = jd;
  }
  // Moves on with every dot while first stays put: dots at 100, 105 and 110 leave first at 100 and
  // last at 110.
  d.last = jd;
}

void NoteWorksheetQuestion() {
  // Stays set until the next worksheet start or a reset.
  notes.question = true;
}

std::string DescribePicture() {
  // The views read the engine's tables right after their own calls; the
  // description, asked between two of them, leaves them as they were.
  EngineTablesKept kept;
  switch (notes.picture) {
    case Picture::kEcliptic:
      return DescribeEcliptic();
    case Picture::kSplit:
      return DescribeSplit();
    case Picture::kWorksheet:
      return DescribeWorksheet();
    case Picture::kNone:
      break;
  }
  // Reached with no picture noted, at the start or after a reset.
  return "";
}

}  // namespace kos
