// The time-line worksheets: "Zodiac Time Line" (geocentric longitude
// against time, with the star band of the ecliptic above the chart) and
// "Solar Time Line" (longitude from the Sun against time).
//
// Time runs down the page: 600 steps of 0.625 day (375 days) from 2.5 days
// before the start date, so that step 4 falls on the start date at 0 h.
// Across, the chart is a circle of longitude cut at its edges: twelve
// columns of 30 degrees, 0.5 page unit each, from x = -2.75 to 3.25, with
// longitude growing to the left. Page units are inches from the page
// centre on the printers; on the screen the same page is scaled so that
// eleven units fill the screen height.
#pragma once

#include <cstdint>
#include <string>

#include "plot/plot.h"

namespace kos {

constexpr int kTimeLineSteps = 600;
constexpr double kTimeLineIntervalDays = 0.625;

// Page y of the row of step k (0..599): 109/30 - k/72, so 72 steps (45
// days) make one page unit.
double TimeLineRowY(int step);

// Where a body stands on the chart at one step.
struct TimeLinePlace {
  double xi = 0.0;   // horizontal coordinate, degrees, -180 < xi <= 180
  double eta = 0.0;  // Mercator ordinate of the latitude, degrees
  // The track point, (xi / 36, row y / 0.6): the tracks are drawn with
  // magnification 0.6 and x offset 0.25 (TrackPageX), and wrap on xi / 36
  // with WrapSpan 5.
  WorldPoint track;
  // The body's place in the star band, page units:
  // (0.6 xi / 36 + 0.25, 0.6 eta / 36 + 4.4).
  WorldPoint band;
};

// The place of a body at step k from the longitude and latitude of its
// position call, radians. Zodiac (solar false): the geocentric longitude
// lambda gives xi = 270 - lambda degrees; solar: the longitude from the Sun
// dl gives xi = 360 - dl; either is brought into -180 < xi <= 180. So a
// body at longitude 270 stands at page x 0.25, one at 90 at the right edge,
// 3.25; in the solar chart the Sun is on the centre line at 0.25, objects
// east of it (evening sky) to the left.
TimeLinePlace PlaceOnTimeLine(bool solar, double longitude, double latitude, int step);

// Page x of a track point: x * 0.6 + 0.25.
double TrackPageX(WorldPoint track);

// The Sun's guides at step k from the Sun's xi, in track units, each
// reduced by 10 when it comes out 5 or more: the opposition guide
// (xi + 180) / 36 and the quadratures (xi + 270) / 36, 90 degrees east of
// the Sun, and (xi + 90) / 36, 90 degrees west.
struct SunGuides {
  WorldPoint opposition;
  WorldPoint east_quadrature;
  WorldPoint west_quadrature;
};
SunGuides SunGuidesAt(double sun_xi, int step);

// Draws a piece of track (or guide) between two track points with
// PlotLineWrapped, magnification 0.6, offsets 0.25 and 0: a piece that
// crosses the chart's edge continues from the other edge.
void PlotTrackSegment(WorldPoint from, WorldPoint to, int16_t colour, int16_t width_code);

// The date label of a date row: the month's abbreviation, the day
// right-aligned in 3 characters and ":" ("Jan  5:").
std::string TimeLineDateText(int16_t month, int16_t day);

// The step at which a body's name is written in the right margin: 28 for
// the Sun, 44 Mercury, 60 Venus, 76 Mars, 92 Jupiter, 108 Saturn; -1 for
// the Earth, which the time lines never show.
int NameLabelStep(int body);

// Draws the zodiac (solar false) or the solar (solar true) time line of the
// bodies of BodyMask from the start date; on the screen it ends with
// "Send to Printer? (Y/N)", whose answer goes to SendToPrinter.
// Sets PlotScale (fitted to the screen height on the screen, 1 on the
// printers), WrapSpan 5 and IntervalDays 0.625, and leaves them so.
// On the screen a key during the run is read: Space steps one row per key
// from then on, Enter runs on, Esc leaves at once (EscPressed set, no
// prompt), Alt-X leaves the program; any other key beeps. On a printer no
// key is read and the chart ends with a beep.
void TimeLineWorksheet(bool solar);

}  // namespace kos
