// The virtual printer's stream reader: any bytes as the stream a printer
// gets. It reads them as the laser and dot-matrix printers would, and each
// page it makes is written as the page's PDF (plain_pdf.h); nothing may
// crash either, hang it or make it hold memory without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vprinter/plain_pdf.h"
#include "vprinter/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vprinter::StreamReader reader([](vprinter::Page&& page) {
    const std::string pdf = vprinter::PlainPdf(page, vprinter::Paper::kA4);
    if (pdf.compare(0, 9, "%PDF-1.4\n") != 0 || pdf.compare(pdf.size() - 6, 6, "%%EOF\n") != 0)
      std::abort();
    return true;
  });
  reader.Feed(data, size);
  reader.Finish();
  return 0;
}
