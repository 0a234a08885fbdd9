#include "platform/machine.h"

#include "platform/fonts.h"
#include "platform/printer.h"
#include "platform/printer_sink.h"

namespace kos {

namespace {
Machine* g_machine = nullptr;
}  // namespace

Machine::Machine() : printer(MakePrinterSink(kDefaultPrinterDestination)) {}

Machine::~Machine() {
  if (g_machine == this) g_machine = nullptr;
}

Machine& CurrentMachine() {
  return *g_machine;
}
bool HasMachine() {
  return g_machine != nullptr;
}
void AttachMachine(Machine* m) {
  g_machine = m;
}

}  // namespace kos
