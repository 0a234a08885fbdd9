#include "plot/screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "settings/colours.h"
#include "state/program_state.h"

namespace kos {

int16_t MaxX = 0;
int16_t MaxY = 0;
int16_t CentreX = 0;
int16_t CentreY = 0;
double XScale = 0.0;
double YScale = 0.0;
double AspectRatio = 1.0;
int16_t GraphicsBackColor = 0;
int16_t LastMarkerX = 0;
int16_t LastMarkerY = 0;
std::array<std::vector<uint8_t>, 16> PixelImages;
int16_t GraphDriver = 0;
int16_t GraphMode = 0;
std::vector<SaveUnderEntry> SaveUnderStack(kSaveUnderEntries + 1);
int SaveUnderDepth = 0;

namespace {

// The longest driver path the graphics library is given.
constexpr size_t kMaxDriverPathLength = 79;

// Pixel coordinates are kept as 16-bit values; a value beyond that range
// (a huge world coordinate) is held at the nearest end of it instead of
// wrapping round, so that it stays off the screen.
int16_t ClampToInt16(long long v) {
  return static_cast<int16_t>(std::clamp<long long>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// The current directory with a trailing separator: where the graphics
// driver files are looked for.
std::string DriverPath() {
  std::error_code error;
  std::string path = std::filesystem::current_path(error).string();
  if (error) path.clear();
  if (path.empty() || path.back() != '/') path += '/';
  if (path.size() > kMaxDriverPathLength) path.resize(kMaxDriverPathLength);
  return path;
}

// The pixel rows of a marker: half-widths n for dy = -2..2 (-1 none).
void MarkerRows(int16_t type, std::array<int, 5>& half_width) {
  half_width.fill(-1);
  if (type <= 0) return;
  if (type == 1) {
    half_width[2] = 0;
  } else if (type == 2) {
    const int n = SaturateToPixel(1.0 / AspectRatio);
    half_width[1] = half_width[2] = half_width[3] = n;
  } else {
    static constexpr std::array<double, 5> kRowWidth = {0.6, 1.0, 1.0, 1.0, 0.6};
    for (int i = 0; i < 5; ++i) half_width[i] = SaturateToPixel(2.0 * kRowWidth[i] / AspectRatio);
  }
}

// Calls put(x, y) for every pixel of a marker of the type at the world
// point, after storing its pixel as the last marker's.
template <typename Put>
void DrawMarkerPixels(int16_t type, WorldPoint point, Put put) {
  int16_t px = 0;
  int16_t py = 0;
  WorldToPixel(point, px, py);
  LastMarkerX = px;
  LastMarkerY = py;
  std::array<int, 5> half_width;
  MarkerRows(type, half_width);
  for (int row = 0; row < 5; ++row) {
    const int n = half_width[row];
    if (n < 0) continue;
    const int y = py + row - 2;
    for (long long x = static_cast<long long>(px) - n; x <= static_cast<long long>(px) + n; ++x) {
      put(static_cast<int>(x), y);
    }
  }
}

// The left edge of a justified text of width_px pixels anchored at x.
int JustifiedLeft(char justification, int x, int width_px) {
  switch (UpCase(justification)) {
    case 'C':
      return x - width_px / 2;
    case 'R':
      return x - width_px;
    default:
      return x;
  }
}

void PushRect(int x1, int y1, int x2, int y2) {
  SaveUnderEntry entry;
  entry.x1 = ClampToInt16(x1);
  entry.y1 = ClampToInt16(y1);
  entry.x2 = ClampToInt16(x2);
  entry.y2 = ClampToInt16(y2);
  entry.size = ImageSize(entry.x1, entry.y1, entry.x2, entry.y2);
  // A rectangle too large for an image (size 0) is not saved: its entry
  // keeps a null buffer and restores nothing.
  if (entry.size > 0) {
    entry.buffer.reset(new (std::nothrow) uint8_t[entry.size]);
    if (!entry.buffer) RunError(kErrHeapExhausted, "saving a screen rectangle");
    GetImage(entry.x1, entry.y1, entry.x2, entry.y2, entry.buffer.get());
  }
  ++SaveUnderDepth;
  if (SaveUnderDepth >= static_cast<int>(SaveUnderStack.size())) SaveUnderStack.emplace_back();
  SaveUnderStack[SaveUnderDepth] = std::move(entry);
}

}  // namespace

void ResetScreenState() {
  MaxX = MaxY = CentreX = CentreY = 0;
  XScale = YScale = 0.0;
  AspectRatio = 1.0;
  GraphicsBackColor = 0;
  LastMarkerX = LastMarkerY = 0;
  for (auto& image : PixelImages) image.clear();
  GraphDriver = GraphMode = 0;
  SaveUnderStack.clear();
  SaveUnderStack.resize(kSaveUnderEntries + 1);
  SaveUnderDepth = 0;
}
const StateReset kScreenStateReset{ResetScreenState};

void InitGraphics() {
  const std::string driver_path = DriverPath();
  int driver = kDetect;
  int mode = 0;
  DetectGraph(driver, mode);
  if (driver < -2 || driver > 10) driver = -2;
  InitGraph(driver, mode, driver_path);
  GraphDriver = ClampToInt16(driver);
  GraphMode = ClampToInt16(mode);
  const int result = GraphResult();
  if (result != kGrOk) {
    Write("Graphics error: " + GraphErrorMsg(result));
    WriteLn();
    Halt(0);
  }
  SetBkColor(GraphicsBackColor);
  ClearDevice();
  uint16_t xasp = 0;
  uint16_t yasp = 0;
  GetAspectRatio(xasp, yasp);
  // A library that reported no vertical aspect would divide by zero: take
  // square pixels then.
  AspectRatio = yasp == 0 ? 1.0 : static_cast<double>(xasp) / static_cast<double>(yasp);
}

void ScreenBeginPage() {
  InitGraphics();
  MaxX = ClampToInt16(GetMaxX());
  MaxY = ClampToInt16(GetMaxY());
  CentreX = static_cast<int16_t>(MaxX / 2);
  CentreY = static_cast<int16_t>(MaxY / 2);
  XScale = CentreX / 5.0;
  YScale = XScale * AspectRatio;
  for (int colour = 0; colour < 16; ++colour) {
    PutPixel(CentreX, CentreY, colour);
    auto& image = PixelImages[colour];
    image.assign(ImageSize(CentreX, CentreY, CentreX, CentreY), 0);
    GetImage(CentreX, CentreY, CentreX, CentreY, image.data());
  }
  PutPixel(CentreX, CentreY, 0);
}

void WorldToPixel(WorldPoint point, int16_t& px, int16_t& py) {
  px =
      ClampToInt16(static_cast<long long>(CentreX) + SaturateToPixel(point.x * XScale * PlotScale));
  py =
      ClampToInt16(static_cast<long long>(CentreY) - SaturateToPixel(point.y * YScale * PlotScale));
}

void ScreenMarker(int16_t type, int16_t colour, WorldPoint point) {
  const int c = Monochrome() ? 15 : colour;
  DrawMarkerPixels(type, point, [c](int x, int y) { PutPixel(x, y, c); });
}

void ScreenXorMarker(int16_t type, int16_t colour, WorldPoint point) {
  const int c = Monochrome() ? 15 : colour;
  // Colours outside the palette wrap into it, as the 4-bit pixels did.
  const std::vector<uint8_t>& image = PixelImages[c & 15];
  DrawMarkerPixels(type, point, [&image](int x, int y) {
    if (!image.empty()) PutImage(x, y, image.data(), kXORPut);
  });
}

void ScreenLine(WorldPoint p1, WorldPoint p2, int16_t colour, double mag, double off_x,
                double off_y) {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  WorldToPixel({p1.x * mag + off_x, p1.y * mag + off_y}, x1, y1);
  WorldToPixel({p2.x * mag + off_x, p2.y * mag + off_y}, x2, y2);
  SetColor(Monochrome() ? 15 : colour);
  Line(x1, y1, x2, y2);
}

void ScreenText(char justification, WorldPoint point, const std::string& text) {
  if (Monochrome()) SetColor(15);
  int16_t px = 0, py = 0;
  WorldToPixel(point, px, py);
  DrawTextAt(justification, px, py, text);
}

void ScreenCircle(WorldPoint centre, double radius) {
  int16_t px = 0, py = 0;
  WorldToPixel(centre, px, py);
  Circle(px, py, SaturateToPixel(radius * XScale));
}

void DrawTextAt(char justification, int16_t x, int16_t y, const std::string& text) {
  const int width_px = 8 * static_cast<int>(text.size());
  OutTextXY(JustifiedLeft(justification, x, width_px), y, text);
}

void DrawTextAtSaved(char justification, int16_t x, int16_t y, const std::string& text) {
  const int width_px = 8 * static_cast<int>(text.size());
  const int left = JustifiedLeft(justification, x, width_px);
  PushRect(left, y, left + width_px, y + 8);
  OutTextXY(left, y, text);
}

void SaveRect(int16_t x, int16_t y, int16_t width, int16_t height) {
  PushRect(x, y, x + width, y + height);
}

void RestoreRect() {
  SaveUnderEntry entry = std::move(SaveUnderStack[SaveUnderDepth]);
  SaveUnderStack[SaveUnderDepth] = SaveUnderEntry{};
  if (SaveUnderDepth > 0) --SaveUnderDepth;
  if (entry.buffer) PutImage(entry.x1, entry.y1, entry.buffer.get(), kNormalPut);
}

void RestoreAllRects() {
  while (SaveUnderDepth > 0) RestoreRect();
}

}  // namespace kos
