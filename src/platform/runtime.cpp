#include "platform/runtime.h"

#include <cerrno>
#include <string>

namespace kos {

std::string RunErrorExit::Message() const {
  return "Runtime error " + std::to_string(code) + " at " + place;
}

void Halt(int code) {
  throw HaltExit{code};
}

void RunError(int code, const std::string& place) {
  throw RunErrorExit{code, place};
}

int ErrorCodeFromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kErrAccessDenied;
    case ENOSPC:
    case EFBIG:
      return kErrDiskWrite;
    case ENOMEM:
      return kErrHeapExhausted;
    default:
      return fallback;
  }
}

}  // namespace kos
