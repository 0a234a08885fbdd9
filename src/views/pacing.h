// Frame pacing and body labels, shared by the animated views: PaceFrame
// slows a frame down to the setup's screen delay; LabelNextBody puts the
// name of the next selected body on the screen with two pointer lines to
// where the body is drawn, and takes the previous label away again without
// damaging the picture.
#pragma once

#include <array>
#include <cstdint>

#include "astro/orbits.h"
#include "plot/plot.h"
#include "views/split_state.h"

namespace kos {

// Time of day, seconds, at which the previous paced frame ended; 0 at start.
extern double PreviousFrameEnd;

// The label state, kept for the whole run.
extern WorldPoint LabelAnchor;                     // start of both pointer lines: (0.0, 3.3)
extern int LabelCursor;                            // BodyIndex where the next search begins, 0..6
extern bool PointerLinesDrawn;                     // two pointer lines are on the screen
extern std::array<WorldPoint, 2> PointerLineEnds;  // their far ends
extern int16_t PointerLineColour;                  // the colour they were drawn in

// Start values of the label state: anchor (0.0, 3.3), cursor 0, no pointer
// lines. Called at program start and whenever the animation menu prepares
// a run.
void ResetBodyLabels();
// Start values of the pacing (no previous frame) and the labels (tests).
void ResetPacing();

// Called at the end of every animation frame: on the screen, with a screen
// delay d of 1..9, waits until more than d / 30 seconds have passed since
// the previous paced frame ended (busy, on the time of day). Printers and
// delay 0 never wait.
void PaceFrame();

// Labels the next body of BodyMask from the label cursor on: removes the
// previous label (RestoreAllRects and EraseLabelLines), writes the body's
// name above the centre of the screen and draws two exclusive-or lines from
// the anchor to the body's point in first and in second. With
// panel_adjustment the two sets belong to the left and right panels: the
// points are moved and scaled into them (LeftPanelScale, RightPanelScale).
// An empty BodyMask only removes the previous label. The plot origin must
// be the full-screen centre. Leaves PlotScale at 1.0.
void LabelNextBody(BodyPoints first, BodyPoints second, bool panel_adjustment);

// Removes the two pointer lines if they are drawn (drawing them again in
// exclusive-or); the label text goes with RestoreAllRects. The plot origin
// must be the full-screen centre. Leaves PlotScale at 1.0 when lines were
// drawn.
void EraseLabelLines();

}  // namespace kos
