// The screen device: draws the plotting layer's calls on the 16-colour
// graphics screen, and offers the views justified text and a save-under
// stack, in pixel coordinates, with which text written over a drawing is
// taken away again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/plot_settings.h"

namespace kos {

// ---- screen state, shared with the views

extern int16_t MaxX;     // rightmost pixel column (GetMaxX)
extern int16_t MaxY;     // bottom pixel row (GetMaxY)
extern int16_t CentreX;  // pixel of the world origin; the split-screen views move it
extern int16_t CentreY;
extern double XScale;              // pixels per world unit across: CentreX / 5
extern double YScale;              // pixels per world unit upwards: XScale * AspectRatio
extern double AspectRatio;         // Xasp / Yasp (1 for square pixels)
extern int16_t GraphicsBackColor;  // background colour set at initialisation
extern int16_t LastMarkerX;        // pixel of the last marker drawn
extern int16_t LastMarkerY;
// For each colour, the image of one pixel of it, for exclusive-or markers.
extern std::array<std::vector<uint8_t>, 16> PixelImages;
extern int16_t GraphDriver;
extern int16_t GraphMode;

// One saved rectangle: its image and its corners (inclusive).
struct SaveUnderEntry {
  std::unique_ptr<uint8_t[]> buffer;  // null in the empty entry 0
  unsigned size = 0;                  // bytes in buffer (ImageSize)
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Usable entries of the save-under stack before it grows.
constexpr int kSaveUnderEntries = 64;
// Entry 0 is always empty; entries 1..SaveUnderDepth hold saved rectangles,
// the newest on top. The stack starts with 64 usable entries; a save beyond
// them adds an entry, so that every save is restored in turn.
extern std::vector<SaveUnderEntry> SaveUnderStack;
extern int SaveUnderDepth;

// Frees every saved image and resets the screen state to its start values
// (tests).
void ResetScreenState();

// ---- device operations (the plotting layer, OutputDevice "S")

// Switches to graphics mode: detects the adapter, loads its driver from the
// current directory; on failure writes "Graphics error: " and the library's
// message on the text console and ends the program with exit code 0. Then
// sets the background colour, clears the screen and reads the aspect ratio.
void InitGraphics();
// InitGraphics, then the page geometry and the pixel images.
void ScreenBeginPage();
// The pixel of a world point (with PlotScale), stored as 16-bit values.
void WorldToPixel(WorldPoint point, int16_t& px, int16_t& py);
// Markers by type (1 one pixel, 2 a bar 3 rows high, 3 and above a disc 5
// rows high, 0 and below nothing), plain pixel setting or exclusive-or.
void ScreenMarker(int16_t type, int16_t colour, WorldPoint point);
void ScreenXorMarker(int16_t type, int16_t colour, WorldPoint point);
// A line in the current write mode, each end taken to
// (x * mag + off_x, y * mag + off_y).
void ScreenLine(WorldPoint p1, WorldPoint p2, int16_t colour, double mag, double off_x,
                double off_y);
// Text at a world point; in monochrome in colour 15, else the current one.
void ScreenText(char justification, WorldPoint point, const std::string& text);
// A circle in the current colour; the radius, world units, is scaled by
// XScale alone (neither PlotScale nor the aspect ratio enters).
void ScreenCircle(WorldPoint centre, double radius);

// ---- pixel operations for the views

// Text in the 8 x 8 font with its top-left corner at (x, y), moved left by
// half its width ("C", "c") or its whole width ("R", "r"); current colour.
void DrawTextAt(char justification, int16_t x, int16_t y, const std::string& text);
// The same, after saving the background under the text (one pixel more
// each way) with SaveRect.
void DrawTextAtSaved(char justification, int16_t x, int16_t y, const std::string& text);
// Saves the rectangle (x, y)-(x + width, y + height), inclusive, on the
// save-under stack. Out of heap: run-time error 203.
void SaveRect(int16_t x, int16_t y, int16_t width, int16_t height);
// Puts the newest saved rectangle back and drops it; nothing when empty.
void RestoreRect();
// Restores every saved rectangle, newest first.
void RestoreAllRects();

}  // namespace kos
