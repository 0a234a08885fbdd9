#include "console/console.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/bios.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "state/program_state.h"

namespace kos {

bool EscPressed = false;
bool AltXPressed = false;
int16_t NormalTextColor = kColourText.normal_text;
int16_t NormalBackColor = kColourText.normal_back;
int16_t FieldBackColor = kColourText.field_back;
int16_t FieldTextColor = kColourText.field_text;
std::string PagingKeys = "HIPQ";

namespace {

// The console state found at start, brought back at exit.
uint8_t saved_text_attr = 0x07;
int saved_text_mode = kCO80;

// Box characters (code page 437): top-left, top-right, bottom-left,
// bottom-right, horizontal, vertical.
constexpr char kDoubleBox[6] = {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
constexpr char kSingleBox[6] = {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};

// The Hercules monochrome adapter's graphics driver number; its cursor
// sits lower in the taller character cell.
constexpr int kHercMonoDriver = 7;
constexpr int kDetectedDriver = 9;  // the one adapter here: VGA

void SetCursorShape(uint8_t start, uint8_t end) {
  Registers r;
  r.ah = 0x01;
  r.ch = start;
  r.cl = end;
  Intr(0x10, r);
}

}  // namespace

void SetTextColours(const TextColours& scheme) {
  NormalTextColor = scheme.normal_text;
  NormalBackColor = scheme.normal_back;
  FieldBackColor = scheme.field_back;
  FieldTextColor = scheme.field_text;
}

void ResetConsoleState() {
  EscPressed = false;
  AltXPressed = false;
  SetTextColours(kColourText);
  PagingKeys = "HIPQ";
  saved_text_attr = 0x07;
  saved_text_mode = kCO80;
}
const StateReset kConsoleStateReset{ResetConsoleState};

void InitConsole() {
  saved_text_attr = TextAttr();
  saved_text_mode = LastMode();
  EscPressed = false;
  SetTextColours(kColourText);
  TextColor(NormalTextColor);
  TextBackground(NormalBackColor);
}

void RestoreConsole() {
  TextMode(saved_text_mode);
  SetTextAttr(saved_text_attr);
  SetBorderColor(0);
  ClrScr();
}

void LeaveProgram() {
  RestoreConsole();
  ClrScr();
  Halt(0);
}

namespace {

// WaitKey, with the mouse events that stand for keys when mouse is given.
void WaitKeyOrMouse(const MouseKeys* mouse) {
  HideCursor();
  uint8_t first = mouse != nullptr ? ReadKeyCodeOrMouse(*mouse) : ReadKeyCode();
  uint8_t second = 0;
  if (KeyPressed()) second = ReadKeyCode();
  if (first == kKeyEsc) {
    EscPressed = true;
  } else if (first == 0 && second == kScanAltX) {
    AltXPressed = true;
    LeaveProgram();
  }
  while (KeyPressed()) ReadKeyCode();
  ShowCursor();
}

}  // namespace

void WaitKey() {
  WaitKeyOrMouse(nullptr);
}

void WaitPageKey() {
  static const MouseKeys page{{' '}, {kKeyEsc}, {0, kScanPgUp}, {0, kScanPgDn}};
  WaitKeyOrMouse(&page);
}

const MouseKeys& ViewMouseKeys() {
  static const MouseKeys view{{' '}, {kKeyEsc}, {}, {}};
  return view;
}

bool PrinterReady() {
  Registers r;
  r.ah = 0x02;  // read status of port 0 (LPT1)
  Intr(0x17, r);
  return r.ah >= 0x80 && (r.ah & 0x29) == 0;
}

bool WaitPrinterReady() {
  bool result = false;
  EscPressed = false;
  do {
    if (KeyPressed()) {
      uint8_t first = ReadKeyCode();
      uint8_t second = 0;
      while (KeyPressed()) second = ReadKeyCode();
      if (first == kKeyEsc) {
        EscPressed = true;
        result = true;
      } else if (first == 0 && second == kScanAltX) {
        AltXPressed = true;
        LeaveProgram();
      }
    }
  } while (!PrinterReady() && !EscPressed && !AltXPressed);
  return result;
}

void Beep() {
  Sound(kBeepHz);
  Delay(kBeepMs);
  NoSound();
}

void ShowCursor() {
  if (kDetectedDriver == kHercMonoDriver) {
    SetCursorShape(12, 13);
  } else {
    SetCursorShape(6, 7);
  }
}

void HideCursor() {
  SetCursorShape(0x20, 0);
}

void SetBorderColor(uint8_t colour) {
  Registers r;
  r.ah = 0x0B;
  r.bh = 0;
  r.bl = colour;
  Intr(0x10, r);
}

bool FileExists(const std::string& name) {
  // Only a regular file counts: a folder, a FIFO (whose opening would wait
  // for a writer) or a device (/dev/zero, which never ends) is as missing.
  struct stat st {};
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void DrawFrame(int x1, int y1, int x2, int y2, int text, int back, char style) {
  const char* box = (style == 'D' || style == 'd') ? kDoubleBox : kSingleBox;
  Window(x1, y1, x2, y2);
  TextColor(text);
  TextBackground(back);
  ClrScr();
  // One row taller, so that the last corner does not scroll the window.
  Window(x1, y1, x2, y2 + 1);
  std::string horizontal(x2 - x1 - 1 > 0 ? x2 - x1 - 1 : 0, box[4]);
  Write(box[0] + horizontal + box[1]);
  for (int row = 0; row < y2 - y1 - 1; ++row) {
    Write(box[5]);
    WriteRight(std::string(1, box[5]), x2 - x1);
  }
  Write(box[2] + horizontal + box[3]);
  Window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void ColorBar(int width, int text, int back) {
  int x = WhereX();
  int y = WhereY();
  uint8_t attribute = static_cast<uint8_t>((back * 16 + text) & 0x7F);
  for (int i = 0; i < width; ++i) {
    GotoXY(x + i, y);
    Registers r;
    r.ah = 0x08;
    r.bh = 0;
    Intr(0x10, r);
    uint8_t ch = r.al;
    r = Registers{};
    r.ah = 0x09;
    r.al = ch;
    r.bh = 0;
    r.bl = attribute;
    r.set_cx(1);
    Intr(0x10, r);
  }
  GotoXY(x, y);
}

}  // namespace kos
