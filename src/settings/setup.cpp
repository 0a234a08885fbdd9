#include "settings/setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/runtime.h"
#include "settings/colours.h"
#include "state/program_state.h"

namespace kos {

SetupRecord Setup;
std::string SetupFileName;

namespace {

constexpr size_t kMaskOffset = 70;
constexpr size_t kIntervalOffset = 71;
constexpr size_t kDelayOffset = 73;
constexpr size_t kPrinterOffset = 75;
constexpr size_t kColourOffset = 76;

void PutInt16(SetupBytes& b, size_t at, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  b[at] = static_cast<uint8_t>(u & 0xFF);
  b[at + 1] = static_cast<uint8_t>(u >> 8);
}

int16_t GetInt16(const SetupBytes& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

[[noreturn]] void SetupError(int err, int fallback, const char* doing) {
  RunError(ErrorCodeFromErrno(err, fallback), std::string(doing) + " " + SetupFileName);
}

}  // namespace

void ResetSetupState() {
  Setup = SetupRecord{};
  SetupFileName.clear();
  ResetBodyColors();
}
const StateReset kSetupStateReset{ResetSetupState};

SetupBytes EncodeSetup(const SetupRecord& record) {
  SetupBytes b{};
  std::copy(record.reserved1.begin(), record.reserved1.end(), b.begin());
  std::copy(record.reserved2.begin(), record.reserved2.end(), b.begin() + 66);
  b[kMaskOffset] = record.DefaultBodyMask;
  PutInt16(b, kIntervalOffset, record.CalcInterval);
  PutInt16(b, kDelayOffset, record.TimeDelay);
  b[kPrinterOffset] = static_cast<uint8_t>(record.PrinterType);
  b[kColourOffset] = static_cast<uint8_t>(record.ColorMode);
  return b;
}

SetupRecord DecodeSetup(const SetupBytes& b) {
  SetupRecord r;
  std::copy(b.begin(), b.begin() + 66, r.reserved1.begin());
  std::copy(b.begin() + 66, b.begin() + 70, r.reserved2.begin());
  r.DefaultBodyMask = b[kMaskOffset];
  r.CalcInterval = GetInt16(b, kIntervalOffset);
  r.TimeDelay = GetInt16(b, kDelayOffset);
  r.PrinterType = static_cast<char>(b[kPrinterOffset]);
  r.ColorMode = static_cast<char>(b[kColourOffset]);
  return r;
}

void LoadSetup() {
  std::FILE* f = std::fopen(SetupFileName.c_str(), "rb");
  if (!f) SetupError(errno, kErrFileNotFound, "reading");
  SetupBytes bytes{};
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  const int read_errno = std::ferror(f) ? errno : 0;
  std::fclose(f);
  // A device error while reading is a disk read error, not a write error.
  if (read_errno == EIO) RunError(kErrReadPastEnd, "reading " + SetupFileName);
  if (read_errno != 0) SetupError(read_errno, kErrReadPastEnd, "reading");
  if (got != bytes.size()) RunError(kErrReadPastEnd, "reading " + SetupFileName);
  Setup = DecodeSetup(bytes);
}

void SaveSetup() {
  SetupBytes bytes = EncodeSetup(Setup);
  // Renaming over the file would replace it even when it is write-protected;
  // a setup file that cannot be written stays as it is.
  if (faccessat(AT_FDCWD, SetupFileName.c_str(), F_OK, 0) == 0 &&
      faccessat(AT_FDCWD, SetupFileName.c_str(), W_OK, AT_EACCESS) != 0) {
    SetupError(errno, kErrAccessDenied, "writing");
  }
  std::string temp = SetupFileName + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) SetupError(errno, kErrAccessDenied, "writing");
  // mkstemp makes the file private; the setup file is an ordinary one.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      close(fd);
      unlink(name.data());
      SetupError(err, kErrDiskWrite, "writing");
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    int err = errno;
    unlink(name.data());
    SetupError(err, kErrDiskWrite, "writing");
  }
  if (std::rename(name.data(), SetupFileName.c_str()) != 0) {
    int err = errno;
    unlink(name.data());
    SetupError(err, kErrDiskWrite, "writing");
  }
}

}  // namespace kos
