// "pdf:FOLDER[,paper=letter]": the virtual printer. Every page printed on
// any printer kind comes out in FOLDER as page-NNNN.pdf and page-NNNN.png,
// as that printer would have printed it. The pages are made by the virtual
// printer module (src/vprinter), opened at the first byte printed, so that
// a run that prints nothing there loads none of its libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/printer_sink.h"

namespace kos {

constexpr char kVirtualPrinterPrefix[] = "pdf:";

bool IsVirtualPrinter(const std::string& destination);
// Why a pdf: destination is malformed, or "".
std::string VirtualPrinterProblem(const std::string& destination);
std::unique_ptr<PrinterSink> MakeVirtualPrinterSink(const std::string& destination);

}  // namespace kos
