// The program's command line, as its usage text shows it: the window, the
// headless program, the planet finder, the usage itself and the version.
#pragma once

namespace kos {

inline constexpr const char* kUsage =
    "usage: kosmora [--here] [--printer DEST]\n"
    "       kosmora [--here] --headless --keys SCRIPT | --keys-file FILE\n"
    "               [--date YYYY-MM-DD] [--time HH:MM:SS] [--snap-dir DIR]"
    " [--printer DEST]\n"
    "               [--record DIR]\n"
    "       kosmora --positions YYYY-MM-DD | JULIAN.DAY\n"
    "       kosmora --positions FROM TO [STEP]\n"
    "       kosmora --events YEAR | FROM TO\n"
    "       kosmora --help | --version\n";

}  // namespace kos
