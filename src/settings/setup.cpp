#include "settings/setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/input_file.h"
#include "platform/runtime.h"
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
  SetupBytes bytes{};
  {
    InputFile file(SetupFileName);
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
      RunError(kErrReadPastEnd, file.place());
  }
  Setup = DecodeSetup(bytes);
}

namespace {

// Writes all of bytes to fd; false with errno set on failure.
bool WriteAll(int fd, const SetupBytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The file a save writes: the setup file itself, or the regular file its
// symbolic links lead to, so that a linked setup file stays a link. A link
// to anything else (a device, a folder) is replaced, never written through.
std::string SaveTarget() {
  struct stat target {};
  if (stat(SetupFileName.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return SetupFileName;
  std::string path = SetupFileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return path;
    std::string link(buf.data(), static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path =
        link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return path;
}

// Rewrites the existing file in place: its owner and mode stay as they are.
void RewriteInPlace(const std::string& path, const SetupBytes& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) SetupError(errno, kErrAccessDenied, "writing");
  if (!WriteAll(fd, bytes)) {
    int err = errno;
    close(fd);
    SetupError(err, kErrDiskWrite, "writing");
  }
  if (close(fd) != 0) SetupError(errno, kErrDiskWrite, "writing");
}

}  // namespace

void SaveSetup() {
  SetupBytes bytes = EncodeSetup(Setup);
  const std::string path = SaveTarget();
  struct stat old {};
  const bool exists = lstat(path.c_str(), &old) == 0;
  const bool regular = exists && S_ISREG(old.st_mode);
  // Renaming over the file would replace it even when it is write-protected;
  // a setup file that cannot be written stays as it is.
  if (regular && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    SetupError(errno, kErrAccessDenied, "writing");
  }
  std::string temp = path + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    // A folder that may not be written, holding a file that may: the file is
    // rewritten in place, as a plain write would.
    if (regular && (errno == EACCES || errno == EPERM || errno == EROFS)) {
      RewriteInPlace(path, bytes);
      return;
    }
    SetupError(errno, kErrAccessDenied, "writing");
  }
  // The new file takes the old one's mode and, where we may set it, its
  // owner, so a setup file shared in a classroom folder stays shared; a new
  // one is an ordinary file.
  mode_t mode = 0;
  if (regular) {
    mode = old.st_mode & 07777;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither is ours to give: the new file is the saving user's.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  if (!WriteAll(fd, bytes)) {
    int err = errno;
    close(fd);
    unlink(name.data());
    SetupError(err, kErrDiskWrite, "writing");
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    int err = errno;
    unlink(name.data());
    SetupError(err, kErrDiskWrite, "writing");
  }
  if (std::rename(name.data(), path.c_str()) != 0) {
    int err = errno;
    unlink(name.data());
    // A sticky folder lets nobody but the owner replace a file: the file,
    // writable for us, is rewritten in place.
    if (regular && (err == EACCES || err == EPERM)) {
      RewriteInPlace(path, bytes);
      return;
    }
    SetupError(err, kErrDiskWrite, "writing");
  }
}

}  // namespace kos
