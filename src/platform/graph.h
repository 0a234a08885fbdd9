// BGI-style graphics on the machine's 640 x 480, 16-colour framebuffer.
// Pixel coordinates are screen pixels, y downwards; anything outside the
// screen is clipped pixel by pixel, whatever its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kos {

// Drivers and modes as detection reports them: one VGA adapter, 640 x 480.
constexpr int kDetect = 0;
constexpr int kVGA = 9;
constexpr int kVGAHi = 2;
constexpr int kGrOk = 0;
constexpr int kGrNotDetected = -2;

// Write modes (SetWriteMode) and PutImage operations: copy, exclusive-or.
constexpr int kNormalPut = 0;
constexpr int kXORPut = 1;

struct PointType {
  int x = 0;
  int y = 0;
};

// Reports the adapter: kVGA, kVGAHi; kGrNotDetected (and the result
// kGrNotDetected) on a machine without a graphics display.
void DetectGraph(int& driver, int& mode);
// Switches to graphics mode: driver kDetect (detect) or kVGA, any mode (there
// is only 640 x 480). The screen is cleared to 0, the colour becomes 15, the
// background 0 and the write mode copy. On a machine without a graphics
// display, or for any other driver, nothing changes but the result and driver
// become kGrNotDetected. The driver path is not used: no driver files exist.
void InitGraph(int& driver, int& mode, const std::string& driver_path);
int GraphResult();  // the last result; reading it resets it to kGrOk
std::string GraphErrorMsg(int code);
// Back to the 80 x 25 text mode; like a mode switch of the display hardware
// it clears the text screen (blanks, attribute 0x07) and homes the cursor to
// the window's top-left corner.
void RestoreCrtMode();
void CloseGraph();  // the same as RestoreCrtMode

int GetMaxX();
int GetMaxY();
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);
// The background colour (0-15) is the colour the display shows for pixel
// value 0, as the adapter's palette register 0 did; the pixels keep their
// values.
void SetBkColor(int colour);
void ClearDevice();  // every pixel to 0 (the background)

void SetColor(int colour);  // 0-15 (higher bits are dropped)
int GetColor();
void SetWriteMode(int mode);  // kNormalPut or kXORPut; other values are ignored
int GetWriteMode();

// PutPixel always sets (colour & 15); GetPixel outside the screen is 0.
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
// A line from end point to end point, both included, each pixel touched once,
// in the current colour and write mode. The same pixels whichever end comes
// first.
void Line(int x1, int y1, int x2, int y2);
// Lines from each point to the next, drawn one after another (so a shared
// vertex is touched twice).
void DrawPoly(int count, const PointType* points);
// A connected one-pixel arc round (x, y) from start_deg to end_deg, counter-
// clockwise from 3 o'clock with y downwards, both ends included; an end below
// the start wraps through 360, a sweep of 360 or more is the whole circle.
// Always in copy mode and the current colour. A negative radius draws nothing.
void Arc(int x, int y, int start_deg, int end_deg, int radius);
void Circle(int x, int y, int radius);
// The 8 x 8 font, the text's top-left corner at (x, y): the glyphs'
// foreground pixels in the current colour, the others left alone.
void OutTextXY(int x, int y, const std::string& text);

// Images: a buffer of ImageSize bytes holding the rectangle x1..x2, y1..y2
// (both corners inclusive, in either order): an 8-byte header (width and
// height as 32-bit numbers) and one byte per pixel, row by row; pixels
// outside the screen are stored as 0. ImageSize is 0 for a rectangle of more
// than kMaxImagePixels pixels, which GetImage then leaves alone.
constexpr unsigned kImageHeaderBytes = 8;
constexpr int64_t kMaxImagePixels = int64_t{1} << 24;
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
// Puts an image with its top-left corner at (x, y): kNormalPut copies,
// kXORPut exclusive-ors (any other op copies). Pixels off the screen are
// clipped.
void PutImage(int x, int y, const void* buffer, int op);

// Converts a real pixel coordinate to an int with saturation (never an
// unchecked cast), rounding to nearest, halves to even; NaN gives 0.
int SaturateToPixel(double v);

// While one of these lives, the program runs an animation: a keyboard poll
// that follows new drawing waits for the display's next refresh, so that
// each frame is seen, as a program synchronised to the vertical retrace
// was paced. Without one, drawing (a worksheet) goes on at full speed and
// the display shows it as it grows.
class RetracePacedRun {
 public:
  RetracePacedRun();
  ~RetracePacedRun();
  RetracePacedRun(const RetracePacedRun&) = delete;
  RetracePacedRun& operator=(const RetracePacedRun&) = delete;

 private:
  bool was_paced_;
};

}  // namespace kos
