#include "views/orbit_worksheets.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "views/pacing.h"
#include "views/picture_words.h"
#include "views/printer_prompt.h"

namespace kos {

namespace {

constexpr size_t kMaxDateLabelLength = 15;

bool Selected(uint8_t mask, int body) {
  return (mask & (1u << body)) != 0;
}

// Days from the start at which a body has gone round once.
double PeriodDays(int body) {
  return kDaysPerTropicalYear * BodyTable[body].sidereal_years;
}

bool InPanelMode(int16_t mode) {
  return mode >= kInnerPanelTrace;
}

// The list of names of a title: "A", "A and B", "A, B, and C", ... over the
// bodies from..6 of mask, leaving out skip (-1: none). Returns the count.
int NameList(uint8_t mask, int from, int skip, std::string& list) {
  uint8_t bodies = mask & kAllBodies;
  if (skip >= 0) bodies &= static_cast<uint8_t>(~(1u << skip));
  int count = 0;
  for (int b = from; b < kBodyCount; ++b) {
    if (!Selected(bodies, b)) continue;
    ++count;
    const bool higher_selected = (bodies >> (b + 1)) != 0;
    if (higher_selected) {
      if (count >= 2) list += ", ";
    } else if (count == 2) {
      list += " and ";
    } else if (count >= 3) {
      list += ", and ";
    }
    if (b == kSun) list += "The ";
    list += BodyTable[b].name;
  }
  return count;
}

// Writes the title at the top left of the page.
void WriteTitle(const std::string& title) {
  if (OutputDevice == kScreenDevice) {
    DrawTextAt('l', static_cast<int16_t>(SaturateToPixel(XScale / 4.0)), 1, title);
  } else {
    PlotText('l', {-3.9, 4.9}, title);
  }
}

// The end of a worksheet: on a printer a beep; on the screen the question
// "Send to Printer? (Y/N)" and its answer in SendToPrinter.
void AskSendToPrinter() {
  if (OutputDevice != kScreenDevice) {
    Beep();
    return;
  }
  SetColor(Monochrome() ? 15 : 6);
  DrawTextAt('c', static_cast<int16_t>(SaturateToPixel(5.0 * XScale)),
             static_cast<int16_t>(SaturateToPixel(7.0 * YScale)), "Send to Printer? (Y/N)");
  ReadPrinterAnswer();
}

}  // namespace

std::string WorksheetDateLabel(int16_t year, int16_t month, int16_t day) {
  std::string label = std::to_string(year) + ' ';
  if (month >= 1 && month <= 12) label += MonthAbbrev[month];
  const std::string day_text = std::to_string(day);
  if (day_text.size() < 3) label.append(3 - day_text.size(), ' ');
  label += day_text;
  return label.substr(0, kMaxDateLabelLength);
}

std::string StartDateLabel() {
  // The date the dots start from: a start date typed as month 13 or day 40
  // is the calendar date it comes to (1992 month 13 is 1993 January).
  int16_t year = 0, month = 0, day = 0;
  JulianDayToDate(DateToJulianDay(StartYear, StartMonth, StartDay), year, month, day);
  return WorksheetDateLabel(year, month, day);
}

std::string HeliocentricOrbitTitle(uint8_t mask, const std::string& date_label) {
  std::string list;
  const int count = NameList(mask, kMercury, -1, list);
  return (count == 1 ? "Heliocentric Orbit of " : "Heliocentric Orbits of ") + list + " Starting " +
         date_label;
}

std::string GeocentricOrbitTitle(uint8_t mask, const std::string& date_label) {
  std::string list;
  const int count = NameList(mask, kSun, kEarth, list);
  return (count == 1 ? "Geocentric Orbit of " : "Geocentric Orbits of ") + list + " Starting " +
         date_label;
}

void HeliocentricOrbitWorksheet(uint8_t mask) {
  const std::string date_label = StartDateLabel();
  NoteWorksheetStart(ViewNumber, HeliocentricOrbitTitle(mask, date_label));
  WriteTitle(HeliocentricOrbitTitle(mask, date_label));
  TraceHeliocentricOrbits(mask, ViewNumber);
  AskSendToPrinter();
}

void GeocentricOrbitWorksheet() {
  const std::string date_label = StartDateLabel();
  NoteWorksheetStart(ViewNumber, GeocentricOrbitTitle(BodyMask, date_label));
  WriteTitle(GeocentricOrbitTitle(BodyMask, date_label));
  TraceGeocentricOrbits(BodyMask, ViewNumber);
  AskSendToPrinter();
}

void TraceHeliocentricOrbits(uint8_t mask, int16_t mode) {
  const JulianDay jd0 = DateToJulianDay(StartYear, StartMonth, StartDay);
  int first = 0;
  int last = 0;
  for (int b = kMercury; b < kBodyCount; ++b) {
    if (!Selected(mask, b)) continue;
    if (first == 0) first = b;
    last = b;
  }
  PlotMarker(3, BodyColors[kSun], {0.0, 0.0}, false);
  // Without a planet there is no orbit to take the length of the trace
  // from: the Sun stands alone.
  if (InPanelMode(mode) || last == 0) return;

  const JulianDay jd_end = jd0 + PeriodDays(last);
  int16_t dot_type = 2;  // the first step's dots are larger
  JulianDay jd = jd0;
  do {
    for (int b = first; b <= last; ++b) {
      if (!Selected(mask, b) || !(jd < jd0 + PeriodDays(b))) continue;
      HeliocentricPosition(b, jd);
      PlotMarker(dot_type, BodyColors[b], {-HelioXYZ[b].x, -HelioXYZ[b].y}, false);
      NoteWorksheetDot(b, jd);
    }
    jd += IntervalDays;
    PaceFrame();
    dot_type = 1;
    if (KeyPressedOrMouse(ViewMouseKeys())) break;  // the key is left for the prompt
  } while (jd < jd_end);
}

void TraceGeocentricOrbits(uint8_t mask, int16_t mode) {
  const JulianDay jd0 = DateToJulianDay(StartYear, StartMonth, StartDay);
  const bool outer = mode == kGeocentricOuterView || mode == kOuterPanelTrace;
  const int from = outer ? kEarth : kMercury;
  const int to = outer ? kSaturn : kMars;
  const JulianDay jd_end = jd0 + PeriodDays(outer ? kSaturn : kMars);
  const JulianDay year_end = jd0 + PeriodDays(kSun);
  if (InPanelMode(mode)) return;

  int16_t sun_dot = 3;
  int16_t planet_dot = 2;
  PlotMarker(2, BodyColors[kEarth], {0.0, 0.0}, false);
  JulianDay jd = jd0;
  do {
    // The Sun's yearly circle, whatever the Sun's bit.
    if (jd < year_end) {
      GeocentricXYZ(kSun, jd);
      PlotMarker(sun_dot, BodyColors[kSun], {-GeoXYZ[kSun].x, -GeoXYZ[kSun].y}, false);
      NoteWorksheetDot(kSun, jd);
    }
    for (int b = from; b <= to; ++b) {
      if (b == kEarth || !Selected(mask, b)) continue;
      if (!(jd < jd0 + PeriodDays(b) || jd < year_end)) continue;
      GeocentricXYZ(b, jd);
      PlotMarker(planet_dot, BodyColors[b], {-GeoXYZ[b].x, -GeoXYZ[b].y}, false);
      NoteWorksheetDot(b, jd);
    }
    jd += IntervalDays;
    PaceFrame();
    sun_dot = planet_dot = 1;
    if (KeyPressedOrMouse(ViewMouseKeys())) break;
  } while (jd < jd_end);
}

}  // namespace kos
