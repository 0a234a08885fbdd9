#include "platform/printer.h"

#include "platform/machine.h"
#include "platform/printer_destination.h"
#include "platform/runtime.h"

namespace kos {

void SetPrinterDestination(const std::string& destination) {
  CurrentMachine().printer = MakePrinterSink(destination);
}

namespace {

[[noreturn]] void PrinterFault() {
  RunError(kErrDeviceWriteFault, "writing " + std::string("LPT1"));
}

}  // namespace

void PrinterWrite(const void* data, size_t size) {
  PrinterPut(data, size);
  PrinterFlush();
}

void PrinterPut(const void* data, size_t size) {
  Machine& m = CurrentMachine();
  // A port with no printer on it takes no byte.
  if (!m.printer || !m.printer->Write(data, size)) PrinterFault();
}

void PrinterPut(const std::string& bytes) {
  PrinterPut(bytes.data(), bytes.size());
}

void PrinterFlush() {
  Machine& m = CurrentMachine();
  if (!m.printer || !m.printer->Flush()) PrinterFault();
}

void PrinterWrite(const std::string& bytes) {
  PrinterWrite(bytes.data(), bytes.size());
}

void PrinterWriteLine(const std::string& line) {
  PrinterWrite(line + "\r\n");
}

void SetPrinterKind(char printer_letter) {
  Machine& m = CurrentMachine();
  if (m.printer) m.printer->SetPrinterKind(printer_letter);
}

uint8_t PrinterStatus() {
  Machine& m = CurrentMachine();
  // Ready: not busy, and no time-out, I/O error or paper out.
  const bool ready = m.printer_status >= 0x80 && (m.printer_status & 0x29) == 0;
  if (!ready && m.printer) PrinterFlush();
  return m.printer_status;
}

void PrinterEndJob() {
  Machine& m = CurrentMachine();
  if (m.printer && !m.printer->EndJob()) PrinterFault();
}

}  // namespace kos
