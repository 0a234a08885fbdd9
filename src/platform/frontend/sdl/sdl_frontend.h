// The window front-end (the default): one SDL2 window that is the PC's
// display, with its keyboard and speaker. Built, with the whole program, as
// the module kosmora-window.so, which the program opens at run time
// (RunWindow in platform/frontend/window.h; the module's entry is in
// app/window/main.cpp).
#pragma once

#include "platform/frontend/window.h"

namespace kos {

// Opens the window, runs program on a machine shown in it (its printer port
// writing to printer) and returns the exit status, as WindowEntry says.
int RunSdlWindow(void (*program)(), const char* printer);

}  // namespace kos
