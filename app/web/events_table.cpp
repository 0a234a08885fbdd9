// The page's events table (src/platform/frontend/web/events.js): the table
// of kosmora --events from the same code, for the form beside the screen.
#include <emscripten/emscripten.h>

#include <new>
#include <string>
#include <vector>

#include "views/events_table.h"

// The table for a year (to is "") or for from to to (dates YYYY-MM-DD, as
// on the command line): the header and one line per event, each ended by a
// newline. For a range the command line refuses, the one line that says
// why instead, which never begins with the header. The text lasts until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kos_events_table(const char* from, const char* to) {
  static std::string text;
  std::vector<std::string> args{from};
  if (to[0] != '\0') args.emplace_back(to);
  kos::JulianDay first = 0.0;
  kos::JulianDay end = 0.0;
  try {
    text = kos::EventsRange(args, first, end);
    if (text.empty()) text = kos::EventsTableText(first, end);
  } catch (const std::bad_alloc&) {
    text = "the table of " + args.front() + (args.size() > 1 ? " to " + args.back() : "") +
           " is more than this browser's memory holds";
  }
  return text.c_str();
}
