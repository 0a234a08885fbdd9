#include "platform/graph.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/fonts.h"
#include "platform/machine.h"

namespace kos {

namespace {

constexpr int64_t kW = kGraphWidth;
constexpr int64_t kH = kGraphHeight;

Machine& M() {
  return CurrentMachine();
}

// Writes pixels of one drawing operation, clipped to the screen; the machine
// is touched once at the end if anything was written.
class Painter {
 public:
  Painter(Machine& m, uint8_t colour, bool xor_mode) : m_(m), colour_(colour), xor_(xor_mode) {}
  ~Painter() {
    if (touched_) m_.Touch();
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Plot(int64_t x, int64_t y) {
    if (x < 0 || x >= kW || y < 0 || y >= kH) return;
    uint8_t& p = m_.Pixel(static_cast<int>(x), static_cast<int>(y));
    p = xor_ ? static_cast<uint8_t>(p ^ colour_) : colour_;
    touched_ = true;
  }

 private:
  Machine& m_;
  uint8_t colour_;
  bool xor_;
  bool touched_ = false;
};

// The visible steps of a line: i in [lo, hi] such that start + i lies in
// [0, limit - 1], for i in [0, n].
void StepRange(int64_t start, int64_t n, int64_t limit, int64_t& lo, int64_t& hi) {
  lo = std::max<int64_t>(0, -start);
  hi = std::min<int64_t>(n, limit - 1 - start);
}

// The 128-bit product a * b as its high and low 64-bit halves.
void WideMultiply(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
  const uint64_t mask = 0xFFFFFFFFu;
  uint64_t a0 = a & mask, a1 = a >> 32, b0 = b & mask, b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
  lo = (middle << 32) | (p00 & mask);
  hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// floor(i * num / den + 1/2) for i, num >= 0, den > 0: the minor-axis offset
// of step i (halves go up, away from the first end point). Exact for any
// i, num <= den: with q, r the quotient and remainder of i * num by den, the
// rounded value is q, plus one when r is at least half of den.
int64_t MinorOffset(int64_t i, int64_t num, int64_t den) {
  const uint64_t d = static_cast<uint64_t>(den);
  uint64_t hi, lo;
  WideMultiply(static_cast<uint64_t>(i), static_cast<uint64_t>(num), hi, lo);
  uint64_t q, r;
  if (hi == 0) {
    q = lo / d;
    r = lo % d;
  } else {
    // Long division, one bit at a time; hi < d since i <= den, so the
    // quotient fits in 64 bits.
    q = 0;
    r = hi;
    for (int bit = 63; bit >= 0; --bit) {
      bool carry = (r >> 63) != 0;
      r = (r << 1) | ((lo >> bit) & 1);
      q <<= 1;
      if (carry || r >= d) {
        r -= d;
        q |= 1;
      }
    }
  }
  return static_cast<int64_t>(q + (r >= d - r ? 1 : 0));
}

// A line between two points in 64-bit coordinates. It is stepped along its
// major axis from the end with the smaller major coordinate (so both
// directions give the same pixels), and only over the steps whose major
// coordinate is on the screen: at most 640 of them, whatever the end points.
void DrawLine(Painter& painter, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  int64_t adx = x2 > x1 ? x2 - x1 : x1 - x2;
  int64_t ady = y2 > y1 ? y2 - y1 : y1 - y2;
  if (adx >= ady) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int64_t sy = y2 >= y1 ? 1 : -1;
    int64_t lo, hi;
    StepRange(x1, adx, kW, lo, hi);
    for (int64_t i = lo; i <= hi; ++i)
      painter.Plot(x1 + i, adx == 0 ? y1 : y1 + sy * MinorOffset(i, ady, adx));
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int64_t sx = x2 >= x1 ? 1 : -1;
    int64_t lo, hi;
    StepRange(y1, ady, kH, lo, hi);
    for (int64_t i = lo; i <= hi; ++i) painter.Plot(x1 + sx * MinorOffset(i, adx, ady), y1 + i);
  }
}

// floor(sqrt(v)), exactly: a double's square root is within one of it, and
// the comparisons by division cannot overflow.
uint64_t ISqrt(uint64_t v) {
  uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
  while (s > 0 && s > v / s) --s;
  while (s + 1 <= v / (s + 1)) ++s;
  return s;
}

// The pixels of a circle of radius r, in order counter-clockwise from
// 3 o'clock, as eight octants of a+1 pixels each (neighbouring octants share
// or touch their end pixels). In the octants next to the vertical axis the
// circle is y(t) = floor(sqrt(r^2 - t^2) + 1/2) for t = 0..a, with a the last
// t for which t <= y(t); the others are its mirror images. Consecutive pixels
// are 8-neighbours, so every arc is a connected curve.
class CircleLoop {
 public:
  explicit CircleLoop(int64_t r) : r_(r) {
    a_ = static_cast<int64_t>(static_cast<double>(r) / std::numbers::sqrt2);
    while (a_ + 1 <= r_ && a_ + 1 <= Y(a_ + 1)) ++a_;
    while (a_ > 0 && a_ > Y(a_)) --a_;
  }

  int64_t size() const { return 8 * (a_ + 1); }

  // The rounded height of the circle above offset t (0 <= t <= r).
  int64_t Y(int64_t t) const {
    uint64_t d = static_cast<uint64_t>(r_) * static_cast<uint64_t>(r_) -
                 static_cast<uint64_t>(t) * static_cast<uint64_t>(t);
    return static_cast<int64_t>((ISqrt(4 * d) + 1) / 2);
  }

  // The loop index nearest the direction deg (0 <= deg < 360).
  int64_t IndexAt(double deg) const {
    int k = std::clamp(static_cast<int>(deg / 45.0), 0, 7);
    double rad = deg * std::numbers::pi / 180.0;
    double x = static_cast<double>(r_) * std::cos(rad);
    double y = static_cast<double>(r_) * std::sin(rad);
    double along = 0;
    switch (k) {
      case 0:
        along = y;
        break;
      case 1:
        along = x;
        break;
      case 2:
        along = -x;
        break;
      case 3:
        along = y;
        break;
      case 4:
        along = -y;
        break;
      case 5:
        along = -x;
        break;
      case 6:
        along = x;
        break;
      default:
        along = -y;
        break;
    }
    int64_t t =
        static_cast<int64_t>(std::clamp(std::nearbyint(along), 0.0, static_cast<double>(a_)));
    int64_t j = (k % 2 == 0) ? t : a_ - t;
    return k * (a_ + 1) + j;
  }

  // Plots the loop indices lo..hi (0 <= lo <= hi < size()) round (cx, cy),
  // stepping only where the octant's straight coordinate is on the screen.
  void Draw(Painter& painter, int64_t cx, int64_t cy, int64_t lo, int64_t hi) const {
    for (int k = 0; k < 8; ++k) {
      int64_t base = k * (a_ + 1);
      int64_t j_lo = std::max<int64_t>(lo - base, 0);
      int64_t j_hi = std::min<int64_t>(hi - base, a_);
      if (j_lo > j_hi) continue;
      // The t for which the coordinate that equals +-t is on the screen.
      int64_t t_lo, t_hi;
      switch (k) {
        case 0:
        case 3:
          t_lo = cy - (kH - 1);
          t_hi = cy;
          break;  // y = t
        case 4:
        case 7:
          t_lo = -cy;
          t_hi = kH - 1 - cy;
          break;  // y = -t
        case 1:
        case 6:
          t_lo = -cx;
          t_hi = kW - 1 - cx;
          break;  // x = t
        default:
          t_lo = cx - (kW - 1);
          t_hi = cx;
          break;  // x = -t
      }
      t_lo = std::max<int64_t>(t_lo, 0);
      t_hi = std::min<int64_t>(t_hi, a_);
      if (t_lo > t_hi) continue;
      if (k % 2 == 0) {
        j_lo = std::max(j_lo, t_lo);
        j_hi = std::min(j_hi, t_hi);
      } else {
        j_lo = std::max(j_lo, a_ - t_hi);
        j_hi = std::min(j_hi, a_ - t_lo);
      }
      for (int64_t j = j_lo; j <= j_hi; ++j) {
        int64_t t = (k % 2 == 0) ? j : a_ - j;
        int64_t h = Y(t);
        int64_t x = 0, y = 0;  // y upwards
        switch (k) {
          case 0:
            x = h;
            y = t;
            break;
          case 1:
            x = t;
            y = h;
            break;
          case 2:
            x = -t;
            y = h;
            break;
          case 3:
            x = -h;
            y = t;
            break;
          case 4:
            x = -h;
            y = -t;
            break;
          case 5:
            x = -t;
            y = -h;
            break;
          case 6:
            x = t;
            y = -h;
            break;
          default:
            x = h;
            y = -t;
            break;
        }
        painter.Plot(cx + x, cy - y);
      }
    }
  }

 private:
  int64_t r_;
  int64_t a_ = 0;
};

int64_t Mod360(int64_t deg) {
  return ((deg % 360) + 360) % 360;
}

void DrawArc(int x, int y, int64_t start_deg, int64_t end_deg, int radius, bool whole) {
  if (radius < 0) return;
  Machine& m = M();
  Painter painter(m, static_cast<uint8_t>(m.graph_colour & 15), false);
  CircleLoop loop(radius);
  int64_t last = loop.size() - 1;
  int64_t sweep = end_deg - start_deg;
  if (sweep < 0) sweep = Mod360(sweep);  // an end below the start wraps through 360
  if (whole || sweep >= 360) {
    loop.Draw(painter, x, y, 0, last);
    return;
  }
  int64_t s = Mod360(start_deg);
  int64_t e = s + sweep;
  int64_t is = loop.IndexAt(static_cast<double>(s));
  int64_t ie = loop.IndexAt(static_cast<double>(e % 360));
  if (e < 360) {
    loop.Draw(painter, x, y, is, std::max(is, ie));
  } else {
    loop.Draw(painter, x, y, is, last);
    loop.Draw(painter, x, y, 0, ie);
  }
}

struct ImageHeader {
  uint32_t width;
  uint32_t height;
};

}  // namespace

void DetectGraph(int& driver, int& mode) {
  Machine& m = M();
  if (m.graphics_available) {
    driver = kVGA;
    mode = kVGAHi;
  } else {
    driver = kGrNotDetected;
    mode = 0;
    m.graph_result = kGrNotDetected;
  }
}

void InitGraph(int& driver, int& mode, const std::string& driver_path) {
  (void)driver_path;  // the adapter is built in; there are no driver files
  Machine& m = M();
  if (!m.graphics_available || (driver != kDetect && driver != kVGA)) {
    driver = kGrNotDetected;
    m.graph_result = kGrNotDetected;
    return;
  }
  driver = kVGA;
  mode = kVGAHi;
  m.mode = DisplayMode::kGraphics;
  m.frame.fill(0);
  m.graph_colour = 15;
  m.graph_bk_colour = 0;
  m.write_mode = kNormalPut;
  m.graph_result = kGrOk;
  m.Touch();
}

int GraphResult() {
  Machine& m = M();
  int result = m.graph_result;
  m.graph_result = kGrOk;
  return result;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case kGrOk:
      return "No error";
    case kGrNotDetected:
      return "No graphics display found";
    default:
      return "Graphics failure " + std::to_string(code);
  }
}

void RestoreCrtMode() {
  Machine& m = M();
  m.mode = DisplayMode::kText;
  m.text.fill(TextCell{' ', 0x07});
  m.cursor_x = m.win_x1;
  m.cursor_y = m.win_y1;
  m.Touch();
}

void CloseGraph() {
  RestoreCrtMode();
}

int GetMaxX() {
  return kGraphWidth - 1;
}
int GetMaxY() {
  return kGraphHeight - 1;
}

void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  // Square pixels: 640 x 480 on a 4:3 screen.
  xasp = 10000;
  yasp = 10000;
}

void SetBkColor(int colour) {
  Machine& m = M();
  m.graph_bk_colour = colour & 15;
  m.Touch();
}

void ClearDevice() {
  Machine& m = M();
  m.frame.fill(0);
  m.Touch();
}

void SetColor(int colour) {
  M().graph_colour = colour & 15;
}
int GetColor() {
  return M().graph_colour;
}

void SetWriteMode(int mode) {
  if (mode == kNormalPut || mode == kXORPut) M().write_mode = mode;
}
int GetWriteMode() {
  return M().write_mode;
}

void PutPixel(int x, int y, int colour) {
  Painter painter(M(), static_cast<uint8_t>(colour & 15), false);
  painter.Plot(x, y);
}

int GetPixel(int x, int y) {
  if (x < 0 || x >= kGraphWidth || y < 0 || y >= kGraphHeight) return 0;
  return M().Pixel(x, y);
}

void Line(int x1, int y1, int x2, int y2) {
  Machine& m = M();
  Painter painter(m, static_cast<uint8_t>(m.graph_colour & 15), m.write_mode == kXORPut);
  DrawLine(painter, x1, y1, x2, y2);
}

void DrawPoly(int count, const PointType* points) {
  if (points == nullptr) return;
  for (int i = 0; i + 1 < count; ++i)
    Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void Arc(int x, int y, int start_deg, int end_deg, int radius) {
  DrawArc(x, y, start_deg, end_deg, radius, false);
}

void Circle(int x, int y, int radius) {
  DrawArc(x, y, 0, 360, radius, true);
}

void OutTextXY(int x, int y, const std::string& text) {
  Machine& m = M();
  const Fonts* fonts = m.Glyphs();
  if (fonts == nullptr) return;
  const Font& font = fonts->graph;
  Painter painter(m, static_cast<uint8_t>(m.graph_colour & 15), false);
  int64_t left = x;
  for (unsigned char ch : text) {
    if (left >= kW) break;
    if (left > -8) {
      for (int row = 0; row < font.height; ++row) {
        uint8_t bits = font.rows[ch][row];
        for (int col = 0; col < 8; ++col)
          if (bits & (0x80 >> col)) painter.Plot(left + col, int64_t{y} + row);
      }
    }
    left += 8;
  }
}

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  int64_t width = std::abs(int64_t{x2} - x1) + 1;
  int64_t height = std::abs(int64_t{y2} - y1) + 1;
  if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels)
    return 0;
  return kImageHeaderBytes + static_cast<unsigned>(width * height);
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  if (buffer == nullptr || ImageSize(x1, y1, x2, y2) == 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  ImageHeader header{static_cast<uint32_t>(int64_t{x2} - x1 + 1),
                     static_cast<uint32_t>(int64_t{y2} - y1 + 1)};
  auto* out = static_cast<uint8_t*>(buffer);
  std::memcpy(out, &header, sizeof header);
  out += kImageHeaderBytes;
  for (uint32_t j = 0; j < header.height; ++j)
    for (uint32_t i = 0; i < header.width; ++i)
      *out++ = static_cast<uint8_t>(
          GetPixel(static_cast<int>(int64_t{x1} + i), static_cast<int>(int64_t{y1} + j)));
}

void PutImage(int x, int y, const void* buffer, int op) {
  if (buffer == nullptr) return;
  ImageHeader header;
  std::memcpy(&header, buffer, sizeof header);
  int64_t width = header.width;
  int64_t height = header.height;
  if (width == 0 || height == 0 || width > kMaxImagePixels || height > kMaxImagePixels ||
      width * height > kMaxImagePixels)
    return;
  const auto* pixels = static_cast<const uint8_t*>(buffer) + kImageHeaderBytes;
  Machine& m = M();
  // Only the part of the image on the screen.
  int64_t i_lo = std::max<int64_t>(0, -int64_t{x});
  int64_t i_hi = std::min<int64_t>(width - 1, kW - 1 - x);
  int64_t j_lo = std::max<int64_t>(0, -int64_t{y});
  int64_t j_hi = std::min<int64_t>(height - 1, kH - 1 - y);
  if (i_lo > i_hi || j_lo > j_hi) return;
  for (int64_t j = j_lo; j <= j_hi; ++j) {
    for (int64_t i = i_lo; i <= i_hi; ++i) {
      uint8_t v = pixels[j * width + i] & 15;
      uint8_t& p = m.Pixel(static_cast<int>(x + i), static_cast<int>(y + j));
      p = op == kXORPut ? static_cast<uint8_t>(p ^ v) : v;
    }
  }
  m.Touch();
}

int SaturateToPixel(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

RetracePacedRun::RetracePacedRun() : was_paced_(CurrentMachine().retrace_paced) {
  CurrentMachine().retrace_paced = true;
}

RetracePacedRun::~RetracePacedRun() {
  if (HasMachine()) CurrentMachine().retrace_paced = was_paced_;
}

}  // namespace kos
