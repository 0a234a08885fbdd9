// Where the bytes of the printer port go: a sink. Every kind of sink is a
// byte stream with print jobs: the port writes a job's bytes and ends the
// job at the end of each printed page and after a help topic; the sink
// reports each failure by its answer, and the port turns a failure into
// run-time error 160. The front-end gives the machine its sink, made from
// the destination of the command line (platform/printer_destination.h) or
// one of its own.
#pragma once

#include <cstddef>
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
  // The file name of the last page the sink wrote as a file of its own
  // ("page-0001.pdf"), "" while it wrote none: the window's title shows it.
  virtual std::string last_page() const { return ""; }
  // Which printer the bytes are for, by the setup's printer letter ("L",
  // "N", "T"), told as each printed page begins. The bytes are the same
  // for every printer kind's sink; a sink that reads them (the virtual
  // printer) reads them as that printer prints them.
  virtual void SetPrinterKind(char /*printer_letter*/) {}
};

}  // namespace kos
