#include "platform/bios.h"

#include "platform/machine.h"
#include "platform/printer.h"

namespace kos {

namespace {

void VideoService(Machine& m, Registers& r) {
  switch (r.ah) {
    case 0x01:  // set cursor shape
      m.cursor_start = r.ch;
      m.cursor_end = r.cl;
      m.Touch();
      break;
    case 0x03:  // read cursor position and shape
      r.dh = static_cast<uint8_t>(m.cursor_y - 1);
      r.dl = static_cast<uint8_t>(m.cursor_x - 1);
      r.ch = m.cursor_start;
      r.cl = m.cursor_end;
      break;
    case 0x08: {  // read character and attribute at the cursor
      const TextCell& cell = m.Cell(m.cursor_x, m.cursor_y);
      r.al = cell.ch;
      r.ah = cell.attr;
      break;
    }
    case 0x09: {  // write character and attribute, cursor not moved
      int x = m.cursor_x;
      int y = m.cursor_y;
      for (unsigned n = r.cx(); n > 0 && y <= kTextRows; --n) {
        m.Cell(x, y) = TextCell{r.al, r.bl};
        if (++x > kTextCols) {
          x = 1;
          ++y;
        }
      }
      m.Touch();
      break;
    }
    case 0x0B:  // set border colour
      if (r.bh == 0) {
        m.border = r.bl & 0x0F;
        m.Touch();
      }
      break;
    default:
      break;
  }
}

void PrinterService(Registers& r) {
  if (r.dx() != 0) {
    r.ah = 0x30;  // no such port: time-out, not selected
    return;
  }
  switch (r.ah) {
    case 0x00:
      PrinterPut(&r.al, 1);
      r.ah = PrinterStatus();
      break;
    case 0x02:
      r.ah = PrinterStatus();
      break;
    default:
      break;
  }
}

}  // namespace

void Intr(int number, Registers& regs) {
  Machine& m = CurrentMachine();
  if (number == 0x10) VideoService(m, regs);
  if (number == 0x17) PrinterService(regs);
}

}  // namespace kos
