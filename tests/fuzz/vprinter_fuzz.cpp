// The virtual printer's stream reader: any bytes as the stream a printer
// gets. It reads them as the laser and dot-matrix printers would and counts
// the pages; nothing may crash it, hang it or make it hold memory without
// bound.
#include <cstddef>
#include <cstdint>

#include "vprinter/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vprinter::ReadStreamForFuzzing(data, size);
  return 0;
}
