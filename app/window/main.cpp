// The window module's entry (kosmora-window.so): the program run in the
// window. No exception leaves it: one the program does not handle ends the
// process here, as it would in the executable.
#include "platform/frontend/sdl/sdl_frontend.h"
#include "shell/program.h"

extern "C" __attribute__((visibility("default"))) int KosmoraWindowMain(
    const char* printer) noexcept;

int KosmoraWindowMain(const char* printer) noexcept {
  return kos::RunSdlWindow(kos::StartProgram, printer);
}
