// Console utilities: the colour scheme of the text screens, saving and
// restoring the console state, key waits, the printer status, the beep,
// the cursor shape, the border colour, the file-existence test, framed
// windows and recolouring a run of screen cells.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mouse.h"
#include "settings/colours.h"

namespace kos {

// The program-wide abort flags. EscPressed: Esc in a list, a key wait, a
// form field, an animation or a printing page. AltXPressed: Alt-X (scan
// code 45) in a list, a key wait or a form field; never cleared.
extern bool EscPressed;
extern bool AltXPressed;

// Whether the user backed out of the list, form or wait just left: Esc goes
// back one level, Alt-X (which is never cleared) all the way out.
inline bool BackedOut() {
  return EscPressed || AltXPressed;
}

// The text colour scheme (palette numbers). The setup's colour scheme sets
// them per mode (SetTextColours); InitConsole starts with kColourText.
extern int16_t NormalTextColor;  // 1 blue (colour), 0 black (monochrome)
extern int16_t NormalBackColor;  // 7 light grey; 15 in monochrome, shown as 7
extern int16_t FieldBackColor;   // 1 blue; 0 black
extern int16_t FieldTextColor;   // 15 white in both

// The scan codes of Up (72), PgUp (73), Down (80) and PgDn (81) as
// characters: "HIPQ". The form fields tell navigation keys by it.
extern std::string PagingKeys;

constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 10;

// Sets the four text colours above from scheme.
void SetTextColours(const TextColours& scheme);

// Resets the state owned here to its value before InitConsole (tests).
void ResetConsoleState();

void InitConsole();
void RestoreConsole();
// Ends the program as "Y" at the exit prompt does: the console as found at
// start, a clear screen, exit status 0. Alt-X at any key read comes here.
[[noreturn]] void LeaveProgram();
// Waits for a key: Esc sets EscPressed; Alt-X leaves the program.
void WaitKey();
// WaitKey at the end of a page of text: a left click goes on as a key, the
// wheel as PgUp and PgDn, a right click is Esc.
void WaitPageKey();
// The mouse in the graphics views: a left click is Space (one step), a
// right click Esc.
const MouseKeys& ViewMouseKeys();
bool PrinterReady();
// Waits until the printer is ready; true when Esc ended the wait. Alt-X
// leaves the program.
bool WaitPrinterReady();
void Beep();
void ShowCursor();
void HideCursor();
void SetBorderColor(uint8_t colour);
// True when name is a regular file that can be opened for reading; anything
// else (missing, a folder, a FIFO, a device) counts as missing.
bool FileExists(const std::string& name);
// Draws a framed window ("D"/"d" double lines, anything else single) and
// leaves its interior as the current window, colours text on back.
void DrawFrame(int x1, int y1, int x2, int y2, int text, int back, char style);
// Recolours width cells from the cursor; characters and cursor stay.
void ColorBar(int width, int text, int back);

}  // namespace kos
