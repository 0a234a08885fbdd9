// The run-time library's ways out: Halt ends the program cleanly, RunError
// ends it with the report "Runtime error N at PLACE". Both unwind to the
// front-end's RunOnMachine (platform/run_on_machine.h), so that tests can
// observe them.
#pragma once

#include <string>

namespace kos {

// The classic error numbers.
enum RunErrorCode : int {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrAccessDenied = 5,
  kErrReadPastEnd = 100,
  kErrDiskWrite = 101,
  kErrFileNotOpen = 103,
  kErrInvalidNumber = 106,
  kErrDeviceWriteFault = 160,
  kErrHeapExhausted = 203,
};

struct HaltExit {
  int code;
};

struct RunErrorExit {
  int code;
  std::string place;
  std::string Message() const;  // "Runtime error N at PLACE"
};

[[noreturn]] void Halt(int code);
[[noreturn]] void RunError(int code, const std::string& place);
// The error number for a failed C library call's errno (2, 3, 5, 101, ...);
// fallback for the others, among them a device error (EIO), whose number
// depends on the direction: 100 when reading, 101 when writing.
int ErrorCodeFromErrno(int err, int fallback);

}  // namespace kos
