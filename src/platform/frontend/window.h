// The window front-end (the default) as the program starts it. The window
// itself lives in a module of its own, opened only when the window is
// wanted, so that headless and batch runs load no display or audio library.
#pragma once

#include <string>

#include "platform/printer.h"

namespace kos {

// sysexits' "service unavailable": there is no display to show the window
// on, or the window module cannot be loaded.
constexpr int kExitNoDisplay = 69;
inline constexpr char kNoDisplayMessage[] =
    "kosmora: no display to open the window on; use --headless for batch runs";

// The window module, found as RuntimeModule finds modules, and its entry.
inline constexpr char kWindowModuleFile[] = "kosmora-window.so";
inline constexpr char kWindowEntryName[] = "KosmoraWindowMain";
// Opens the window, runs program on a machine shown in it (its printer port
// writing to printer) and returns the exit status: closing the window ends
// the program at once with status 0; kExitNoDisplay, after the one line
// kNoDisplayMessage on standard error, when the window cannot be opened.
using WindowEntry = int(void (*program)(), const char* printer);

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY set
// and not empty).
bool DisplayNamed();

// The window's printer when none is chosen: the virtual printer in the
// user's documents folder (XDG_DOCUMENTS_DIR of the user's user-dirs.dirs,
// else ~/Documents), sub-folder KOSMORA.
std::string WindowPrinterDestination();

// Runs program in the window: without a display, says so and returns
// kExitNoDisplay before loading anything.
int RunWindow(void (*program)(), const std::string& printer = kDefaultPrinterDestination);

}  // namespace kos
