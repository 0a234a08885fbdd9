#include "views/pacing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/clock.h"
#include "platform/graph.h"
#include "plot/screen.h"
#include "settings/colours.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"

namespace kos {

double PreviousFrameEnd = 0.0;

WorldPoint LabelAnchor{0.0, 3.3};
int LabelCursor = 0;
bool PointerLinesDrawn = false;
std::array<WorldPoint, 2> PointerLineEnds{};
int16_t PointerLineColour = 0;

namespace {

// Seconds since midnight from the clock, to the hundredth.
double TimeOfDaySeconds() {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  GetTime(hour, minute, second, hundredths);
  return hour * 3600.0 + minute * 60.0 + second + hundredths / 100.0;
}

// The two pointer lines from the anchor, in exclusive-or: drawing them a
// second time removes them.
void DrawPointerLines() {
  SetWriteMode(kXORPut);
  PlotScale = 1.0;
  for (const WorldPoint& end : PointerLineEnds) {
    PlotLine(LabelAnchor, end, PointerLineColour, 1.0, 0.0, 0.0, 0);
  }
  SetWriteMode(kNormalPut);
}

}  // namespace

void ResetBodyLabels() {
  LabelAnchor = {0.0, 3.3};
  LabelCursor = 0;
  PointerLinesDrawn = false;
  PointerLineEnds = {};
  PointerLineColour = 0;
}

void ResetPacing() {
  PreviousFrameEnd = 0.0;
  ResetBodyLabels();
}
const StateReset kPacingReset{ResetPacing};

void PaceFrame() {
  if (OutputDevice != kScreenDevice || Setup.TimeDelay == 0) return;
  // The setup screen offers 0..9; a larger delay from a damaged setup file
  // is held at 9 rather than stalling every frame for minutes.
  const double min_period_s = std::min<int16_t>(Setup.TimeDelay, 9) / 30.0;
  double now = 0.0;
  // The absolute difference ends the wait at once when the clock passes
  // midnight.
  do {
    now = TimeOfDaySeconds();
  } while (!(std::fabs(now - PreviousFrameEnd) > min_period_s));
  PreviousFrameEnd = now;
}

void LabelNextBody(BodyPoints first, BodyPoints second, bool panel_adjustment) {
  RestoreAllRects();
  EraseLabelLines();
  if ((BodyMask & kAllBodies) == 0) return;  // nothing selected: nothing to label
  while ((BodyMask & (1u << LabelCursor)) == 0) LabelCursor = (LabelCursor + 1) % kBodyCount;
  const int body = LabelCursor;
  const int16_t colour = BodyColors[body];

  SetColor(colour);
  SetWriteMode(kXORPut);
  const int16_t row = static_cast<int16_t>(SaturateToPixel(CentreY - 3.5 * YScale));
  DrawTextAtSaved('C', CentreX, row, std::string(BodyTable[body].name));

  WorldPoint end1 = first[body];
  WorldPoint end2 = second[body];
  if (panel_adjustment) {
    const double h = (CentreX / 2.0) / XScale;
    end1 = {end1.x * LeftPanelScale - h, end1.y * LeftPanelScale};
    end2 = {end2.x * RightPanelScale + h, end2.y * RightPanelScale};
  }
  PointerLineEnds = {end1, end2};
  PointerLineColour = colour;
  DrawPointerLines();
  PointerLinesDrawn = true;

  LabelCursor = (LabelCursor + 1) % kBodyCount;
  SetWriteMode(kNormalPut);
}

void EraseLabelLines() {
  if (!PointerLinesDrawn) return;
  DrawPointerLines();
  PointerLinesDrawn = false;
}

}  // namespace kos
