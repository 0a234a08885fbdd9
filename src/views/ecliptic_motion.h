// "Motion Along the Ecliptic": the Sun and the planets moving along the
// ecliptic as seen from the Earth, against the background stars and
// relative to the Sun. Two bands share one screen, drawn from the same
// positions at the same instant:
//
//   the star band, between y = -1 and y = +1: each body at its geocentric
//   longitude and latitude, among the stars and constellation figures;
//   the sun band, between y = +1 and y = 3: each body at its longitude
//   measured from the Sun's, so that the Sun stays in the middle.
//
// 36 degrees of longitude make one world unit and longitude grows to the
// left in both bands; the star band is centred on longitude 270 degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "plot/plot.h"
#include "views/pacing.h"

namespace kos {

// What the animation keeps between frames, for the length of one run.
struct EclipticMotionState {
  JulianDay jd = 0.0;          // instant of the frame being drawn
  BodyPoints previous_star{};  // where each body's marker stands now, star band
  BodyPoints previous_sun{};   // the same in the sun band
  BodyPoints star{};           // this frame's points (also handed to the labels)
  BodyPoints sun{};
  bool frame_drawn = false;  // false until the first frame is complete
  bool step_mode = true;     // wait for a key after every frame
  bool naming_mode = false;  // a name label is shown; time stands still
  // The background under the date and Julian Day texts, taken before
  // anything is drawn on the page (GetImage format); empty when released.
  std::vector<uint8_t> date_area;
};

extern EclipticMotionState EclipticMotion;

// Back to the start values, the date-area image released (tests).
void ResetEclipticMotion();

// Mercator ordinate of an ecliptic latitude, degrees:
// (180 / pi) ln(tan(pi/4 + |latitude| / 2)), negative for a southern
// latitude. latitude: radians, -pi/2 < latitude < pi/2.
double MercatorOrdinate(double latitude);

// A body's place in the star band, world units, from its geocentric
// longitude and latitude (radians): x = L / 36 with L = 270 - longitude
// (degrees), less 360 above 180, so -5 < x <= 5; y = the Mercator ordinate
// times VerticalExaggeration, / 36.
WorldPoint StarBandPoint(double longitude, double latitude);

// A body's place in the sun band, world units: x = D / 36 with
// D = -(longitude - sun_longitude) in degrees brought into -180..180
// (the Sun at x = 0, an evening body to its left); y = 2 + the Mercator
// ordinate / 36, without the vertical exaggeration. Angles in radians.
WorldPoint SunBandPoint(double longitude, double latitude, double sun_longitude);

// "JD=" and the Julian Day right-aligned in 10 characters with 1 decimal:
// "JD= 2448626.5".
std::string JulianDayText(JulianDay jd);

// The set-up of a run on the open screen page: WrapSpan 5.0, TrailsOn from
// the exaggeration, the date-area image, the stars and figures, the
// constellation labels, the title and subtitle, the three band lines, the
// key help; the current instant is the start date, in step mode.
void StartEclipticMotion();

// One frame's drawing at the current instant: every selected body (and
// the Sun in the sun band whatever its bit) computed and its markers moved
// in exclusive-or, trail segments in the star band when TrailsOn, then the
// date and the Julian Day written over the restored date area. Sets the
// frame-drawn flag.
void DrawEclipticFrame();

// The key step of a frame: when a key waits, or in step or naming mode,
// reads one key (and drops a second code waiting behind it) and acts on it.
// Returns false when the run ends with Esc outside naming (EscPressed set;
// the date-area image is then released). Alt-X leaves the program at once.
bool EclipticMotionKey();

// One pass of the frame loop: the frame drawn, its key step, then (unless
// naming) the instant moved on by IntervalDays, held to MinJD..MaxJD, and
// PaceFrame. Returns false when the run ends.
bool EclipticMotionFrame();

// Runs the animation on the open screen page until Esc (which it reports
// through EscPressed); Alt-X leaves the program. Reads StartYear, StartMonth, StartDay,
// IntervalDays, VerticalExaggeration, BodyMask, MinJD, MaxJD and the
// setup's ColorMode. Expects ClipX 5.0 and ClipY 1.0, so that the trails
// and the constellation lines stay inside the star band.
void RunEclipticMotion();

}  // namespace kos
