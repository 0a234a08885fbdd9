// The window front-end (the default): one SDL2 window that is the PC's
// display, with its keyboard and speaker. Built as the module
// kosmora-window.so, which the program opens at run time (RunWindow in
// platform/frontend/window.h); the module uses the program's own platform
// layer from the executable that opened it.
#pragma once

#include "platform/frontend/window.h"

// The module's entry, of type kos::WindowEntry.
extern "C" __attribute__((visibility("default"))) int KosmoraWindowMain(void (*program)(),
                                                                        const char* printer);
