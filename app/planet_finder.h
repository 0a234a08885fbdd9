// The planet finder on the command line: kosmora --positions DATE | FROM
// TO [STEP], and the events table, kosmora --events YEAR | FROM TO.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kos {

// The most dates one --positions FROM TO [STEP] table holds: a thousand
// years of days.
constexpr long kMaxPositionDates = 365250;

// Prints the positions table for the arguments after --positions (one to
// three of them) on out. DATE (YYYY-MM-DD at 0 h, or a Julian Day written
// with a decimal point): a header and a line for each body. FROM TO
// [STEP]: the header once, with a first column jd, then the lines of each
// date from FROM (included) to TO (not included) by STEP days (1 unless
// given; digits with an optional decimal point). Returns the exit status:
// 0; 64 with a one-line error for a date that does not convert or lies
// outside the allowed range, FROM not before TO, a bad STEP, or more than
// kMaxPositionDates dates; 74 when the table cannot be written.
int PrintPositions(const std::vector<std::string>& args, std::FILE* out = stdout);

// Prints the events table for the arguments after --events (YEAR, or FROM
// TO as YYYY-MM-DD) on standard output, each line as it is found. Returns
// 0; 64 with a one-line error for arguments that give no range it takes;
// 74 when the table cannot be written.
int PrintEvents(const std::vector<std::string>& args);

}  // namespace kos
