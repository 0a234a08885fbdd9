// The pictures in words: what the graphics screen shows, described from
// the engine and the views' own settings, never from its pixels. The
// views note what they draw as they draw it (the instant of each frame,
// the dots of a worksheet); the description is worked out from those notes
// when it is asked for, through the screen's describer (SetPictureDescriber,
// platform/screen_words.h), which every note sets.
//
// An animation frame: the view's title, the date, per body shown its place
// in the view's own terms (the zodiac column and longitude, east or west of
// the Sun, above or below the horizon of the dome, ...) and whether it moves
// retrograde or direct, and the events of the events table that fall in the
// step from this frame to the next. A worksheet: its title, the dates it
// covers, and per body its first and last place.
#pragma once

#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "astro/orbits.h"

namespace kos {

// "Motion Along the Ecliptic" has drawn its frame at jd.
void NoteEclipticFrame(JulianDay jd);
// A split-screen animation with the panels left_code and right_code has
// drawn its frame at jd.
void NoteSplitFrame(int16_t left_code, int16_t right_code, JulianDay jd);
// A worksheet of ViewNumber view starts drawing under title ("" for the
// time lines, which have none of their own).
void NoteWorksheetStart(int16_t view, const std::string& title);
// The worksheet has placed body at jd.
void NoteWorksheetDot(BodyIndex body, JulianDay jd);
// The worksheet now asks "Send to Printer? (Y/N)".
void NoteWorksheetQuestion();

// The words for the last noted picture, one sentence a line; "" when
// nothing is noted.
std::string DescribePicture();

// Start values: nothing noted (tests; registered with the program's reset).
void ResetPictureWords();

}  // namespace kos
