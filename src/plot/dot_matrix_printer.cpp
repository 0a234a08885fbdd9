#include "plot/dot_matrix_printer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "console/console.h"
#include "platform/bios.h"
#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "state/program_state.h"

namespace kos {

std::vector<std::unique_ptr<std::array<uint8_t, kBandBytes>>> PageBands;
std::vector<uint16_t> BandLength;

const StateReset kDotMatrixPrinterReset{ResetDotMatrixPrinter};

// clang-format off
const std::array<std::array<uint8_t, kGlyphColumns>, 59> GlyphTable = {{
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // space
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // !
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // double quote
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // #
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // $
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // %
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // &
    {{0x00, 0x00, 0x00, 0x20, 0x40, 0x00, 0x00, 0x00, 0x00}},  // '
    {{0x00, 0x00, 0x00, 0x00, 0x1C, 0x22, 0x41, 0x00, 0x00}},  // (
    {{0x00, 0x00, 0x41, 0x22, 0x1C, 0x00, 0x00, 0x00, 0x00}},  // )
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // *
    {{0x08, 0x00, 0x08, 0x00, 0x3E, 0x00, 0x08, 0x00, 0x08}},  // +
    {{0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00}},  // ,
    {{0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}},  // -
    {{0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}},  // .
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // /
    {{0x1C, 0x22, 0x00, 0x41, 0x00, 0x41, 0x00, 0x22, 0x1C}},  // 0
    {{0x00, 0x00, 0x21, 0x00, 0x7F, 0x00, 0x01, 0x00, 0x00}},  // 1
    {{0x21, 0x40, 0x03, 0x40, 0x05, 0x40, 0x09, 0x40, 0x31}},  // 2
    {{0x42, 0x00, 0x41, 0x00, 0x51, 0x00, 0x69, 0x00, 0x46}},  // 3
    {{0x04, 0x08, 0x14, 0x20, 0x44, 0x00, 0x7F, 0x00, 0x04}},  // 4
    {{0x72, 0x01, 0x50, 0x01, 0x50, 0x01, 0x50, 0x01, 0x4E}},  // 5
    {{0x06, 0x09, 0x10, 0x29, 0x40, 0x09, 0x00, 0x09, 0x06}},  // 6
    {{0x40, 0x00, 0x41, 0x02, 0x44, 0x08, 0x50, 0x20, 0x40}},  // 7
    {{0x36, 0x49, 0x00, 0x49, 0x00, 0x49, 0x00, 0x49, 0x36}},  // 8
    {{0x30, 0x48, 0x00, 0x48, 0x01, 0x4A, 0x04, 0x48, 0x30}},  // 9
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // :
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ;
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // <
    {{0x14, 0x00, 0x14, 0x00, 0x14, 0x00, 0x14, 0x00, 0x14}},  // =
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // >
    {{0x20, 0x40, 0x00, 0x40, 0x05, 0x40, 0x08, 0x40, 0x30}},  // ?
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // @
    {{0x0F, 0x10, 0x24, 0x40, 0x04, 0x40, 0x24, 0x10, 0x0F}},  // A
    {{0x41, 0x3E, 0x41, 0x08, 0x41, 0x08, 0x41, 0x08, 0x36}},  // B
    {{0x3E, 0x00, 0x41, 0x00, 0x41, 0x00, 0x41, 0x00, 0x22}},  // C
    {{0x41, 0x3E, 0x41, 0x00, 0x41, 0x00, 0x41, 0x00, 0x3E}},  // D
    {{0x7F, 0x00, 0x49, 0x00, 0x49, 0x00, 0x49, 0x00, 0x41}},  // E
    {{0x7F, 0x00, 0x48, 0x00, 0x48, 0x00, 0x48, 0x00, 0x40}},  // F
    {{0x3E, 0x00, 0x41, 0x00, 0x49, 0x00, 0x49, 0x00, 0x0F}},  // G
    {{0x7F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x7F}},  // H
    {{0x00, 0x00, 0x41, 0x00, 0x7F, 0x00, 0x41, 0x00, 0x00}},  // I
    {{0x06, 0x00, 0x01, 0x00, 0x41, 0x00, 0x41, 0x3E, 0x40}},  // J
    {{0x7F, 0x00, 0x08, 0x00, 0x14, 0x00, 0x22, 0x00, 0x41}},  // K
    {{0x7F, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01}},  // L
    {{0x7F, 0x00, 0x20, 0x10, 0x08, 0x10, 0x20, 0x00, 0x7F}},  // M
    {{0x7F, 0x00, 0x20, 0x10, 0x08, 0x04, 0x02, 0x00, 0x7F}},  // N
    {{0x3E, 0x00, 0x41, 0x00, 0x41, 0x00, 0x41, 0x00, 0x3E}},  // O
    {{0x7F, 0x00, 0x48, 0x00, 0x48, 0x00, 0x48, 0x00, 0x30}},  // P
    {{0x3E, 0x00, 0x41, 0x00, 0x45, 0x00, 0x42, 0x00, 0x3D}},  // Q
    {{0x7F, 0x00, 0x48, 0x00, 0x48, 0x00, 0x4C, 0x02, 0x31}},  // R
    {{0x32, 0x00, 0x49, 0x00, 0x49, 0x00, 0x49, 0x00, 0x26}},  // S
    {{0x40, 0x00, 0x40, 0x00, 0x7F, 0x00, 0x40, 0x00, 0x40}},  // T
    {{0x7E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x7E}},  // U
    {{0x70, 0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08, 0x70}},  // V
    {{0x7E, 0x01, 0x02, 0x04, 0x18, 0x04, 0x02, 0x01, 0x7E}},  // W
    {{0x00, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x00}},  // X
    {{0x40, 0x20, 0x10, 0x08, 0x07, 0x08, 0x10, 0x20, 0x40}},  // Y
    {{0x00, 0x41, 0x02, 0x45, 0x08, 0x51, 0x20, 0x41, 0x00}},  // Z
}};
// clang-format on

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kFormFeed = 12;
constexpr int kGlyphPitch = 12;    // columns a character takes: 9 glyph, 3 blank
constexpr int kMessageWidth = 56;  // "(PRINTING--...)" right-aligned in this field

// Floor division and its remainder (0..7), so that rows below the page fall
// into band -1 and are dropped there.
int FloorDiv8(int v) {
  return v >= 0 ? v / 8 : -((-v + 7) / 8);
}

const std::array<uint8_t, kGlyphColumns>& GlyphOf(char c) {
  static const std::array<uint8_t, kGlyphColumns> kBlank{};
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
  if (u < ' ' || u > 'Z') return kBlank;
  return GlyphTable[u - ' '];
}

// ORs bits into byte col of band b and notes the column as written.
void OrIntoBand(int b, int col, uint8_t bits) {
  if (b < 0 || b >= static_cast<int>(PageBands.size()) || !PageBands[b]) return;
  (*PageBands[b])[col] |= bits;
  if (col >= BandLength[b]) BandLength[b] = static_cast<uint16_t>(col + 1);
}

// Bytes that go as the BIOS print call's: the sink holds them to the end
// of the band.
void SendBytes(std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) PrinterPut(&b, 1);
}

// Whether the printing of the page is to stop: Esc was typed.
bool Stopped() {
  return EscPressed || AltXPressed;
}

// Waits for the printer; true when Esc ended the wait (Alt-X leaves the
// program there).
bool WaitForPrinter() {
  WaitPrinterReady();
  return Stopped();
}

// Reads a waiting key and every key behind it: Esc sets EscPressed, Alt-X
// leaves the program, as at every key read; other keys are ignored.
void ReadWaitingKeys() {
  if (!KeyPressed()) return;
  const uint8_t first = ReadKeyCode();
  uint8_t second = 0;
  while (KeyPressed()) second = ReadKeyCode();
  if (first == kKeyEsc) {
    EscPressed = true;
  } else if (first == 0 && second == kScanAltX) {
    AltXPressed = true;
    LeaveProgram();
  }
}

void EndPrinterLine() {
  SendBytes({'\r', '\n'});
}

}  // namespace

void SetDot(int x, int y) {
  if (y < 0 || x < 0 || x >= kBandBytes) return;
  const int b = y / 8;
  if (b > LastBand || b >= static_cast<int>(PageBands.size()) || !PageBands[b]) return;
  (*PageBands[b])[x] |= static_cast<uint8_t>(1u << (y % 8));
  if (x >= BandLength[b]) BandLength[b] = static_cast<uint16_t>(x + 1);
}

void SetDotClipped(int x, int y) {
  if (x >= ClipFromX && x < ClipBelowX && y >= ClipFromY && y < ClipBelowY) SetDot(x, y);
}

void SendRawByte(uint8_t byte) {
  for (;;) {
    if (PrinterReady()) {
      Registers r;
      r.ah = 0x00;  // print character, port 0 (LPT1)
      r.al = byte;
      Intr(0x17, r);
      return;
    }
    ReadWaitingKeys();
    if (Stopped()) return;
  }
}

void PrintBands() {
  ShowCursor();
  GotoXY(1, WhereY());
  WriteRight("(PRINTING--TYPE <ESC> TO ABORT)", kMessageWidth);
  ClrEol();
  HideCursor();

  bool stopped = WaitForPrinter();
  if (!stopped) {
    SendBytes({kEsc, '3', 24});  // line spacing 24/216 (24/180) inch: one band
    for (int b = LastBand; b >= 0 && !stopped; --b) {
      ReadWaitingKeys();
      if (Stopped()) {
        stopped = true;
        break;
      }
      const uint16_t length = b < static_cast<int>(BandLength.size()) ? BandLength[b] : 0;
      if (length > 0) {
        if (WaitForPrinter()) {
          stopped = true;
          break;
        }
        SendBytes({kEsc, 'L'});  // 8-pin double-density graphics
        SendRawByte(static_cast<uint8_t>(length % 256));
        if (!Stopped()) SendRawByte(static_cast<uint8_t>(length / 256));
        for (int c = 0; c < length && !Stopped(); ++c) SendRawByte((*PageBands[b])[c]);
        if (Stopped()) {
          stopped = true;
          break;
        }
      }
      if (WaitForPrinter()) {
        stopped = true;
        break;
      }
      EndPrinterLine();
      PrinterFlush();  // the band is handed on whole
    }
    if (!stopped && !WaitForPrinter()) {
      SendBytes({kEsc, 'A', 12});  // line spacing back to 12/72 inch
      if (!WaitForPrinter()) {
        EndPrinterLine();
        EndPrinterLine();
      }
    }
  }
  ShowCursor();
  WriteLn();
  WriteLn();
}

void ResetDotMatrixPrinter() {
  PageBands.clear();
  BandLength.clear();
  ResetPrinterPage();
}

void DotBeginPage() {
  SetPrinterKind(OutputDevice);
  SetPageGeometry(OutputDevice);
  SetClipBounds();
  PageBands.clear();
  BandLength.assign(LastBand + 1, 0);
  for (int b = 0; b <= LastBand; ++b) {
    PageBands.push_back(std::make_unique<std::array<uint8_t, kBandBytes>>());
    PageBands.back()->fill(0);
  }
}

void DotEndPage() {
  PrintBands();
  SendBytes({kFormFeed});  // the page is ejected even after an abort
  PageBands.clear();
  BandLength.clear();
}

void DotMarker(int16_t type, WorldPoint point) {
  int16_t size = type;
  if (type == 1) size = 0;
  if (type == 3) size = 4;
  DotBlob(point, size);
}

void DotBlob(WorldPoint point, int16_t size) {
  const DotPosition d = MapToDots(point);
  if (!d.inside) return;
  const int s = size < 0 ? 0 : size;
  const int n = s / 2 + 1;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= s - i + 1; ++j) {
      SetDotClipped(d.x + j, d.y + i);
      SetDotClipped(d.x - j, d.y + i);
      SetDotClipped(d.x + j, d.y - i);
      SetDotClipped(d.x - j, d.y - i);
    }
}

void DotLine(WorldPoint p1, WorldPoint p2, double mag, double off_x, double off_y,
             int16_t width_code) {
  const int h = width_code == 4 ? 3 : (width_code == 0 ? 0 : 1);
  const DotPosition a = MapToDots({p1.x * mag + off_x, p1.y * mag + off_y});
  const DotPosition b = MapToDots({p2.x * mag + off_x, p2.y * mag + off_y});
  StepLine(a.x, a.y, b.x, b.y, [h](double x, double y) {
    // The pen is horizontal: a heavy line is 2h + 1 dots wide across.
    for (int k = -h; k <= h; ++k) SetDotClipped(NearestDot(x + k), NearestDot(y));
  });
}

void DotText(char justification, WorldPoint point, const std::string& text) {
  const DotPosition d = MapToDots(point);
  if (!d.inside) return;
  const int length = static_cast<int>(text.size());
  int x = d.x;
  const char just = UpCase(justification);
  if (just == 'R') x -= kGlyphPitch * length;
  if (just == 'C') x -= kGlyphPitch / 2 * length;
  // Glyph bit 0 lands on row Y - 4: the glyphs stand from 4 rows below the
  // point to 2 rows above it.
  const int r = d.y - 4;
  const int b = FloorDiv8(r);
  const int s = r - 8 * b;
  int col = x - 1;
  for (char c : text) {
    for (uint8_t bits : GlyphOf(c)) {
      ++col;
      if (col < 0 || col >= kBandBytes) continue;
      const uint16_t v = static_cast<uint16_t>(bits << s);
      if (b >= 0 && b <= LastBand) OrIntoBand(b, col, static_cast<uint8_t>(v & 0xFF));
      if (v >= 256 && b >= -1 && b < LastBand) OrIntoBand(b + 1, col, static_cast<uint8_t>(v >> 8));
    }
    col += kGlyphPitch - kGlyphColumns;
  }
}

void DotCircle(WorldPoint centre, double radius_inches) {
  const DotPosition c = MapToDots(centre);
  const double kx = DotsPerInchX;
  const double ky = DotsPerInchY;
  const double r2 = radius_inches * radius_inches;
  auto set4 = [&c](int u, int v) {
    SetDotClipped(c.x + u, c.y + v);
    SetDotClipped(c.x - u, c.y + v);
    SetDotClipped(c.x + u, c.y - v);
    SetDotClipped(c.x - u, c.y - v);
  };
  // Columns beyond which neither side can reach the page end the loops, so
  // that a huge radius cannot hold the page up.
  auto off_page_x = [&c](int u) { return c.x - u < 0 && c.x + u >= kBandBytes; };
  auto off_page_y = [&c](int v) { return c.y - v < 0 && c.y + v >= ClipBelowY; };

  // The shallow part, a column at a time, until the rows jump by more than one.
  int n = 0;
  int m = NearestDot(ky * radius_inches);
  int p = m;
  for (;;) {
    set4(n, m);
    ++n;
    p = m;
    const double q = r2 - (n / kx) * (n / kx);
    if (q < 0.0 || off_page_x(n)) break;  // past the circle's side (a radius under a dot)
    m = NearestDot(ky * std::sqrt(q));
    if (std::abs(m - p) > 1) break;
  }
  // The steep part, a row at a time, below the last row of the shallow part.
  for (int i = 0; i < p && !off_page_y(i); ++i) {
    const double q = r2 - (i / ky) * (i / ky);
    set4(NearestDot(kx * std::sqrt(q < 0.0 ? 0.0 : q)), i);
  }
}

}  // namespace kos
