#include "views/split_screen.h"

#include <cstdio>
#include <vector>

#include "astro/calendar.h"
#include "astro/orbits.h"
#include "astro/positions.h"
#include "console/console.h"
#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "state/program_state.h"
#include "views/orbit_worksheets.h"
#include "views/pacing.h"
#include "views/panels/panels.h"
#include "views/picture_words.h"
#include "views/split_state.h"

namespace kos {

namespace {

// The panel scale by code: the outer orbit views shrink by 0.23, so that
// one world unit is about 4.35 AU.
double ScaleOfCode(int16_t code) {
  return code == kHelioOuterPanel || code == kGeoOuterPanel || code == kStationaryOuterPanel ? 0.23
                                                                                             : 1.0;
}

// The run's keys and modes.
struct SplitRun {
  std::array<int16_t, 2> codes{};
  PixelPoint full_centre;
  bool step_mode = true;
  bool rays_mode = false;
  bool rays_drawn = false;
  bool naming_mode = false;
  // The background of the date area, put back before every date.
  std::vector<uint8_t> date_area;
  PixelPoint date_corner;
};

SplitRun run;

void ResetSplitRun() {
  run = SplitRun{};
}
const StateReset kSplitRunReset{ResetSplitRun};

void SetPanelOrigin(int side) {
  CentreX = PanelOrigins[side].x;
  CentreY = PanelOrigins[side].y;
  PlotScale = PanelScale(side);
}

void RestoreFullCentre() {
  CentreX = run.full_centre.x;
  CentreY = run.full_centre.y;
}

void DrawRays() {
  for (int side = 0; side < 2; ++side) DrawPanelRays(side, run.codes[side]);
}

// Takes the label's name and pointer lines away.
void RemoveLabel() {
  RestoreAllRects();
  if (PointerLinesDrawn) {
    RestoreFullCentre();
    EraseLabelLines();
  }
}

// Back to stepping or running without rays or a label.
void LeaveSpecialModes(bool step) {
  run.step_mode = step;
  run.rays_mode = false;
  run.naming_mode = false;
  LabelCursor = 0;
  RemoveLabel();
}

// Acts on one key of the frame's key read; false when the run ends.
bool ActOnKey(uint8_t first, uint8_t second) {
  if (first == 0 && second == kScanAltX) {
    AltXPressed = true;
    LeaveProgram();
  }
  const uint8_t key = static_cast<uint8_t>(UpCase(static_cast<char>(first)));
  switch (key) {
    case ' ':
      LeaveSpecialModes(true);
      break;
    case 'N':
      run.naming_mode = true;
      RestoreFullCentre();
      LabelNextBody(PanelPoints[0], PanelPoints[1], true);
      break;
    case 'T':
      TrailsOn = !TrailsOn;
      run.step_mode = false;
      run.rays_mode = false;
      break;
    case 'R':
      run.rays_mode = true;
      break;
    case kKeyEsc:
      if (!run.naming_mode && !run.rays_mode) {
        EscPressed = true;
        return false;
      }
      // Back to stepping at the same instant: the step after the key read
      // brings the Julian Day back to where it was.
      CurrentJD -= IntervalDays;
      LeaveSpecialModes(true);
      break;
    default:
      LeaveSpecialModes(false);
      break;
  }
  return true;
}

}  // namespace

std::string SplitDateText(JulianDay jd) {
  int16_t year = 0, month = 0, day = 0;
  JulianDayToDate(jd, year, month, day);
  return WorksheetDateLabel(year, month, day);
}

void BeginSplitScreen(int16_t left_code, int16_t right_code) {
  run = SplitRun{};
  run.codes = {left_code, right_code};
  PlotScale = 1.0;
  WrapSpan = 9999.0;
  StartJD = DateToJulianDay(StartYear, StartMonth, StartDay);

  const int16_t x1 = static_cast<int16_t>(SaturateToPixel(0.25 * XScale));
  const int16_t y1 = static_cast<int16_t>(SaturateToPixel(0.25 * YScale));
  run.date_corner = {x1, y1};
  run.date_area.assign(ImageSize(x1, y1, x1 + 200, y1 + 30), 0);
  if (!run.date_area.empty()) GetImage(x1, y1, x1 + 200, y1 + 30, run.date_area.data());

  run.full_centre = {CentreX, CentreY};
  PanelOrigins[0] = {static_cast<int16_t>(CentreX / 2), CentreY};
  PanelOrigins[1] = {static_cast<int16_t>(MaxX - CentreX / 2), CentreY};

  SetColor(15);
  const bool sky_pair = (left_code == kDomePanel && right_code == kZodiacPanel) ||
                        (left_code == kZodiacPanel && right_code == kDomePanel);
  DrawTextAt('C', CentreX, static_cast<int16_t>(SaturateToPixel(MaxY - YScale)),
             std::string(sky_pair ? kSplitKeyHelpNoTrails : kSplitKeyHelp));

  DomeRadius = (CentreX / 2) / XScale - 0.8;
  LeftPanelScale = ScaleOfCode(left_code);
  RightPanelScale = ScaleOfCode(right_code);
  for (int side = 0; side < 2; ++side) {
    SetPanelOrigin(side);
    DrawPanelBackground(side, run.codes[side]);
  }
  RestoreFullCentre();
  PlotScale = 1.0;

  CurrentJD = StartJD;
  FrameDrawn = false;
  SunLongitude = PreviousSunLongitude = 0.0;
}

void DrawSplitScreenFrame() {
  const double sun_at = SunAtElongationOffset();
  for (BodyIndex i = 0; i < kBodyCount; ++i) {
    if (i == kSun) {
      EarthFramePosition(kSun, CurrentJD);
      GeocentricSpherical(kSun, CurrentJD);
      SunLongitude = GeoSpherical[kSun].longitude;
      for (int side = 0; side < 2; ++side) {
        SetPanelOrigin(side);
        DrawPanelDecorations(side, kSun, run.codes[side]);
      }
    }
    if ((BodyMask & (1u << i)) == 0) continue;
    if (i > kSun) {
      EarthFramePosition(i, CurrentJD);
      GeocentricSpherical(i, CurrentJD);
    }
    ElongationTable[i] = GeoSpherical[i];
    ElongationTable[i].longitude = GeoSpherical[i].longitude - SunLongitude + sun_at;
    for (int side = 0; side < 2; ++side) {
      SetPanelOrigin(side);
      PlotPanelBody(side, i, run.codes[side]);
      if (i == kEarth) {
        CentreX = LastMarkerX;
        CentreY = LastMarkerY;
        DrawPanelDecorations(side, kEarth, run.codes[side]);
      }
    }
  }
  RestoreFullCentre();
  PlotScale = 1.0;

  if (!run.date_area.empty())
    PutImage(run.date_corner.x, run.date_corner.y, run.date_area.data(), kNormalPut);
  SetColor(Monochrome() ? 15 : 6);
  DrawTextAt('l', run.date_corner.x, run.date_corner.y, SplitDateText(CurrentJD));
  char jd_text[32];
  std::snprintf(jd_text, sizeof jd_text, "JD=%10.1f", CurrentJD);
  DrawTextAt('l', run.date_corner.x, static_cast<int16_t>(SaturateToPixel(0.45 * YScale)), jd_text);
  FrameDrawn = true;
  NoteSplitFrame(run.codes[0], run.codes[1], CurrentJD);
}

void EndSplitScreen() {
  run.date_area.clear();
  run.date_area.shrink_to_fit();
}

void RunSplitScreen(int16_t left_code, int16_t right_code) {
  BeginSplitScreen(left_code, right_code);
  for (;;) {
    DrawSplitScreenFrame();
    if (KeyPressedOrMouse(ViewMouseKeys()) || run.rays_mode || run.step_mode || run.naming_mode) {
      if (run.rays_mode && !run.rays_drawn) {
        DrawRays();
        run.rays_drawn = true;
      }
      const uint8_t first = ReadKeyCodeOrMouse(ViewMouseKeys());
      const uint8_t second = KeyPressed() ? ReadKeyCode() : 0;
      const bool going_on = ActOnKey(first, second);
      if (run.rays_drawn) {
        DrawRays();
        run.rays_drawn = false;
      }
      if (!going_on) break;
    }
    if (!run.naming_mode) CurrentJD += IntervalDays;
    if (CurrentJD > MaxJD) CurrentJD = MaxJD;
    if (CurrentJD < MinJD) CurrentJD = MinJD;
    PreviousSunLongitude = SunLongitude;
    RestoreFullCentre();
    PaceFrame();
  }
  RestoreFullCentre();
  PlotScale = 1.0;
  EndSplitScreen();
}

}  // namespace kos
