#include "platform/frontend/window.h"

#include <cstdio>
#include <cstdlib>

#include "platform/module.h"

namespace kos {

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int RunWindow(void (*program)(), const std::string& printer) {
  if (!DisplayNamed()) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return kExitNoDisplay;
  }
  std::string error;
  RuntimeModule module = RuntimeModule::Open(kWindowModuleFile, error);
  WindowEntry* entry = nullptr;
  if (module.IsOpen()) entry = module.Entry<WindowEntry>(kWindowEntryName, error);
  if (entry == nullptr) {
    std::fprintf(stderr, "kosmora: cannot load the window front-end: %s\n", error.c_str());
    return kExitNoDisplay;
  }
  return entry(program, printer.c_str());
}

}  // namespace kos
