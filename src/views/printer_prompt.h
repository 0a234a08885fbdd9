// The answer to "Send to Printer? (Y/N)", the question that ends every
// worksheet on the screen.
#pragma once

namespace kos {

// Reads keys, each converted to upper case and stored in SendToPrinter,
// until "Y", "N" or Esc (27) comes; every other key beeps. The codes are
// read one by one, so an extended key whose scan code is a letter's code
// answers as that letter (kept on purpose). Alt-X leaves the program.
void ReadPrinterAnswer();

}  // namespace kos
