// The printer on the first parallel port ("LPT1"). Bytes go untranslated to
// the machine's printer sink, which the front-end made from the destination
// chosen on the command line (platform/printer_destination.h). A write
// failure is run-time error 160.
#pragma once

#include <cstdint>
#include <string>

namespace kos {

constexpr const char* kDefaultPrinterDestination = "LPT1.PRN";

// Printer status bits as the BIOS reports them.
constexpr uint8_t kPrinterReady = 0x90;    // not busy, selected
constexpr uint8_t kPrinterBusy = 0x10;     // busy, selected
constexpr uint8_t kPrinterNoPaper = 0xB0;  // not busy, out of paper

// The printer stream "LPT1" of the attached machine. SetPrinterDestination
// gives it a new sink, ending the old sink's job.
void SetPrinterDestination(const std::string& destination);
// The bytes, handed on at once with any held before them.
void PrinterWrite(const void* data, size_t size);  // error 160 on failure
void PrinterWrite(const std::string& bytes);
void PrinterWriteLine(const std::string& line);  // the line, CR LF
// Bytes held by the sink until the end of the band or page (PrinterFlush),
// the next PrinterWrite, a status read that finds the printer not ready
// (the program is about to wait for it) or the end of the job, so that a
// page of graphics is not a write per byte or command: the BIOS print
// call's bytes, and a page's drawing.
void PrinterPut(const void* data, size_t size);  // error 160 on failure
void PrinterPut(const std::string& bytes);
void PrinterFlush();  // error 160 on failure
// The status the BIOS reports; one that is not ready hands on the bytes
// held first.
uint8_t PrinterStatus();
// Tells the sink which printer the next bytes are for: the setup's printer
// letter ("L", "N" or "T"), as a printed page begins. Nothing is sent.
void SetPrinterKind(char printer_letter);
// Ends the current print job: the destination is closed, so that a piped
// command (a print spooler) sees the end of its input and prints; the next
// byte opens it again (a file is appended to, a command started anew). A job
// that cannot be completed is run-time error 160.
void PrinterEndJob();

}  // namespace kos
