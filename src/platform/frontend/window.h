// The window front-end (the default) as the program starts it. The window
// lives in a module of its own, opened only when the window is wanted, so
// that headless and batch runs load no display or audio library. The module
// holds the whole program with its window and shares nothing with the
// executable but its C entry: each has its own C++ run-time library (the
// executable can carry its own, the module takes the system's, which the
// display's libraries use as well).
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
// Opens the window, runs the program on a machine shown in it (its printer
// port writing to printer) and returns the exit status: closing the window
// ends the program at once with status 0; kExitNoDisplay, after the one
// line kNoDisplayMessage on standard error, when the window cannot be
// opened.
using WindowEntry = int(const char* printer);

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY set
// and not empty).
bool DisplayNamed();

// The window's printer when none is chosen: the virtual printer in the
// user's documents folder (XDG_DOCUMENTS_DIR of the user's user-dirs.dirs,
// else ~/Documents), sub-folder KOSMORA.
std::string WindowPrinterDestination();
// That folder itself: the window's recordings go there too.
std::string WindowDocumentsFolder();

// Runs the program in the window: without a display, says so and returns
// kExitNoDisplay before loading anything.
int RunWindow(const std::string& printer = kDefaultPrinterDestination);

}  // namespace kos
