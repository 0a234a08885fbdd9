// The planet finder on the command line: kosmora --positions DATE, and
// the events table, kosmora --events YEAR | FROM TO.
#pragma once

#include <string>
#include <vector>

namespace kos {

// Prints the positions table for DATE (YYYY-MM-DD at 0 h, or a Julian Day
// written with a decimal point) on standard output. Returns the exit status:
// 0, or 64 with a one-line error for a date that does not convert or lies
// outside the allowed range.
int PrintPositions(const std::string& date);

// Prints the events table for the arguments after --events (YEAR, or FROM
// TO as YYYY-MM-DD) on standard output, each line as it is found. Returns
// 0; 64 with a one-line error for arguments that give no range it takes;
// 74 when the table cannot be written.
int PrintEvents(const std::vector<std::string>& args);

}  // namespace kos
