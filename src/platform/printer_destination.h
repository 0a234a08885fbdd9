// The printer destination of the command line and the sink made from it.
// The kinds, by the destination text:
//   |COMMAND  the bytes are piped to COMMAND (run by the shell), one run of
//             the command per print job; the job fails when the command
//             fails, is killed or leaves bytes unread, and a command still
//             running ten seconds after its job is left to finish;
//   pdf:FOLDER[,paper=letter]  the virtual printer: each page as a PDF and
//             a PNG in FOLDER (platform/virtual_printer_sink.h);
//   anything else is a file path, appended to, created at a job's first byte.
//
// A new kind is one class deriving from PrinterSink and one line in
// MakePrinterSink (and, if its text can be malformed, one in
// PrinterDestinationProblem).
#pragma once

#include <memory>
#include <string>

#include "platform/printer_sink.h"

namespace kos {

// Why destination names no printer, or "" when it does: for the command
// line, before anything runs.
std::string PrinterDestinationProblem(const std::string& destination);

// The sink for destination, which PrinterDestinationProblem accepts. Opens
// nothing yet: the destination is opened at the first byte of a job.
std::unique_ptr<PrinterSink> MakePrinterSink(const std::string& destination);

}  // namespace kos
