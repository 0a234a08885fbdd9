#include "views/printer_prompt.h"

#include <cstdint>

#include "console/console.h"
#include "platform/chars.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "settings/run_settings.h"
#include "views/picture_words.h"

namespace kos {

void ReadPrinterAnswer() {
  NoteWorksheetQuestion();
  for (;;) {
    uint8_t code = ReadKeyCodeOrMouse(ViewMouseKeys());
    if (code == 0 && KeyPressed()) {
      const uint8_t scan = ReadKeyCode();
      if (scan == kScanAltX) {
        AltXPressed = true;
        LeaveProgram();
      }
      Beep();  // the 0 of the extended key; its scan code comes next
      code = scan;
    }
    const char answer = UpCase(static_cast<char>(code));
    SendToPrinter = answer;
    if (answer == 'Y' || answer == 'N' || answer == static_cast<char>(kKeyEsc)) return;
    Beep();
  }
}

}  // namespace kos
