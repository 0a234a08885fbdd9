// The planet finder on the command line: kosmora --positions DATE.
#pragma once

#include <string>

namespace kos {

// Prints the positions table for DATE (YYYY-MM-DD at 0 h, or a Julian Day
// written with a decimal point) on standard output. Returns the exit status:
// 0, or 64 with a one-line error for a date that does not convert or lies
// outside the allowed range.
int PrintPositions(const std::string& date);

}  // namespace kos
