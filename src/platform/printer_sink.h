// Where the bytes of the printer port go: a sink, chosen once by
// MakePrinterSink from the destination text of the command line. Every kind
// of destination is a byte stream with print jobs: the port writes a job's
// bytes and ends the job at the end of each printed page and after a help
// topic; the sink reports each failure by its answer, and the port turns a
// failure into run-time error 160.
//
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

#include <cstddef>
#include <memory>
#include <string>

namespace kos {

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  PrinterSink() = default;
  PrinterSink(const PrinterSink&) = delete;
  PrinterSink& operator=(const PrinterSink&) = delete;

  // The destination text the sink was made from.
  virtual const std::string& destination() const = 0;
  // Takes size bytes of the current print job; the job begins at its first
  // byte. Returns false when they could not be taken.
  virtual bool Write(const void* data, size_t size) = 0;
  // Hands on every byte taken so far. Returns false on failure.
  virtual bool Flush() = 0;
  // Ends the current print job: the destination is closed, so that a file
  // holds the whole job and a command sees the end of its input; the next
  // Write begins the next job. With no job begun it does nothing. Returns
  // false when the job could not be completed.
  virtual bool EndJob() = 0;
};

// Why destination names no printer, or "" when it does: for the command
// line, before anything runs.
std::string PrinterDestinationProblem(const std::string& destination);

// The sink for destination, which PrinterDestinationProblem accepts. Opens
// nothing yet: the destination is opened at the first byte of a job.
std::unique_ptr<PrinterSink> MakePrinterSink(const std::string& destination);

}  // namespace kos
