// The orbit worksheets: the orbits of the bodies as rows of dots, one dot
// per body per time step, seen from the north side of the ecliptic and
// turned by half a turn (the equinox points to the left). Heliocentric
// worksheets have the Sun at the centre, geocentric ones the Earth, showing
// the loops of the planets and the Sun's yearly circle. The traces also
// serve the orbit panels of the split-screen animation, in panel mode.
#pragma once

#include <cstdint>
#include <string>

namespace kos {

// Trace modes: below 10 a worksheet (its ViewNumber: kHeliocentricInnerView,
// kHeliocentricOuterView, kGeocentricInnerView, kGeocentricOuterView); 10
// the inner and 11 the outer orbit panel.
constexpr int16_t kInnerPanelTrace = 10;
constexpr int16_t kOuterPanelTrace = 11;

// The start date as a worksheet writes it: the year, a blank, the month's
// abbreviation and the day right-aligned in 3 ("1992 Jan  5"); at most 15
// characters.
std::string WorksheetDateLabel(int16_t year, int16_t month, int16_t day);
// The date label of the run settings' start date, as the calendar date the
// traces start from.
std::string StartDateLabel();

// The titles, e.g. "Heliocentric Orbits of Mercury, Venus, Earth, and Mars
// Starting 1992 Jan  5"; the geocentric title leaves the Earth out and names
// the Sun "The Sun". mask: bit i for BodyIndex i.
std::string HeliocentricOrbitTitle(uint8_t mask, const std::string& date_label);
std::string GeocentricOrbitTitle(uint8_t mask, const std::string& date_label);

// "Heliocentric Orbits / Inner" and "/ Outer": the title, the trace of the
// planets of mask around the Sun from the start date, then on the screen
// the question "Send to Printer? (Y/N)", whose answer goes to SendToPrinter
// (on a printer a beep instead).
void HeliocentricOrbitWorksheet(uint8_t mask);
// "Geocentric Orbits / Inner" and "/ Outer", for BodyMask, the same way.
void GeocentricOrbitWorksheet();

// Marks the Sun, then, in worksheet mode, traces each selected planet for
// one orbit of its own, stepping IntervalDays from the start date, until
// the outermost one has gone round once or a key is pressed (the key is
// left waiting). Without any planet in mask only the Sun is marked.
void TraceHeliocentricOrbits(uint8_t mask, int16_t mode);
// In worksheet mode marks the Earth and traces the Sun for one year and the
// selected planets of the inner (kGeocentricInnerView, kInnerPanelTrace:
// Mercury to Mars) or outer (kGeocentricOuterView, kOuterPanelTrace: Earth
// to Saturn) range, each for at least a year and at most its own period,
// until Mars's or Saturn's period has passed or a key is pressed. Panel
// mode draws nothing.
void TraceGeocentricOrbits(uint8_t mask, int16_t mode);

}  // namespace kos
