#include "platform/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/sha256.h"
#include "platform/virtual_printer_sink.h"

// Where the data files stand, seen from the installed program's folder.
#ifndef KOSMORA_DATA_FROM_BIN
#define KOSMORA_DATA_FROM_BIN "../share/kosmora"
#endif

namespace kos {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Reason(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// mkdir -p, each folder it makes private to the user (mode 0700).
std::string MakeFolders(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "";
    return Reason("cannot create folder", folder, ENOTDIR);
  }
  std::string parent = fs::path(folder).parent_path().string();
  if (!parent.empty() && parent != folder) {
    std::string error = MakeFolders(parent);
    if (!error.empty()) return error;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Reason("cannot create folder", folder, errno);
  return "";
}

// Writes bytes to all of fd; 0 or the error.
int WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Creates the new file path (never one that exists, of any kind, a
// dangling link included) holding bytes; 0 or the error, EEXIST when the
// name is taken. A file that fails half way is removed.
int CreateFile(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = WriteAll(fd, bytes);
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) unlink(path.c_str());
  return err;
}

// Replaces folder/name with a file holding bytes (mode as given, or as the
// umask leaves a new file when mode is negative), written aside first and
// renamed over the name, so that the name holds the old file or the new
// one whole and a link there is replaced, never written through.
std::string ReplaceFile(const std::string& folder, const std::string& name,
                        const std::string& bytes, int mode) {
  const std::string path = folder + "/" + name;
  std::string aside;
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    aside = folder + "/." + name + "." + std::to_string(getpid()) + "." +
            std::to_string(attempt) + ".new";
    err = CreateFile(aside, bytes);
  }
  if (err != 0) return Reason("cannot write", path, err);
  if ((mode >= 0 && chmod(aside.c_str(), static_cast<mode_t>(mode)) != 0) ||
      rename(aside.c_str(), path.c_str()) != 0) {
    err = errno;
    unlink(aside.c_str());
    return Reason("cannot write", path, err);
  }
  return "";
}

// Reads the whole of a regular file; false for anything else (missing, a
// link, a folder, a FIFO) or when it cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, mode_t& mode) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  mode = info.st_mode & 07777;
  bytes.clear();
  char buffer[65536];
  while (ok) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

// The record of copies: file name -> SHA-256 when it was copied.
using CopiesRecord = std::map<std::string, std::string>;

// The record's lines are "CHECKSUM  NAME", as sha256sum writes them; a line
// of any other form is left out.
CopiesRecord ReadCopiesRecord(const std::string& folder) {
  CopiesRecord record;
  std::string text;
  mode_t mode = 0;
  if (!ReadRegularFile(folder + "/" + kCopiesRecord, text, mode)) return record;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 67 || line.compare(64, 2, "  ") != 0) continue;
    const std::string sum = line.substr(0, 64);
    if (sum.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    record[line.substr(66)] = sum;
  }
  return record;
}

std::string CopiesRecordText(const CopiesRecord& record) {
  std::string text;
  for (const auto& [name, sum] : record) text += sum + "  " + name + "\n";
  return text;
}

// Brings folder/name up to the shipped file from: copied when missing;
// replaced when it is still the copy the record names and the shipped
// file has changed since; kept when the user changed it (or when there is
// no record of it and it differs). Updates record.
std::string UpdateCopy(const std::string& from, const std::string& folder,
                       const std::string& name, CopiesRecord& record) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return Reason("cannot read", from, errno);
  std::ostringstream content;
  content << in.rdbuf();
  const std::string shipped = content.str();
  const std::string shipped_sum = Sha256Hex(shipped);
  const std::string to = folder + "/" + name;
  struct stat info {};
  if (lstat(to.c_str(), &info) != 0 && errno == ENOENT) {
    int err = CreateFile(to, shipped);
    if (err == EEXIST) return "";
    if (err != 0) return Reason("cannot create", to, err);
    record[name] = shipped_sum;
    return "";
  }
  std::string copy;
  mode_t mode = 0;
  if (!ReadRegularFile(to, copy, mode)) return "";  // not a file of the program's
  const std::string copy_sum = Sha256Hex(copy);
  if (copy_sum == shipped_sum) {
    record[name] = shipped_sum;
    return "";
  }
  const auto recorded = record.find(name);
  if (recorded == record.end() || recorded->second != copy_sum) return "";  // the user's
  // A copy that cannot be replaced (a folder the user made read-only)
  // stays as it is, as the program ran before.
  if (ReplaceFile(folder, name, shipped, static_cast<int>(mode)).empty()) record[name] = shipped_sum;
  return "";
}

}  // namespace

std::string UntrustedFolderReason(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return Reason("cannot use folder", folder, errno);
  if (info.st_uid != geteuid())
    return "the folder " + folder + " belongs to another user (uid " +
           std::to_string(info.st_uid) + "): refusing to keep the program's files there";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return "the folder " + folder + " may be written by others (mode " + mode +
           "): refusing to keep the program's files there";
  }
  return "";
}

std::string InstalledDataFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path data = self.parent_path() / KOSMORA_DATA_FROM_BIN;
  if (!fs::is_directory(data, ec)) return "";
  return data.lexically_normal().string();
}

FolderEnvironment ProcessFolderEnvironment() {
  FolderEnvironment env;
  env.kosmora_home = Env("KOSMORA_HOME");
  env.xdg_data_home = Env("XDG_DATA_HOME");
  env.home = Env("HOME");
  if (env.home.empty()) {
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
      env.home = account->pw_dir;
  }
  return env;
}

std::string PerUserFolder(const FolderEnvironment& env) {
  if (!env.kosmora_home.empty()) return env.kosmora_home;
  // A relative XDG_DATA_HOME is not valid and is ignored, as the base
  // directory rules say.
  if (!env.xdg_data_home.empty() && env.xdg_data_home[0] == '/')
    return env.xdg_data_home + "/kosmora";
  if (!env.home.empty()) return env.home + "/.local/share/kosmora";
  return "";
}

bool HoldsProgramFiles(const std::string& folder) {
  std::error_code ec;
  return fs::exists(fs::path(folder) / "help.txt", ec) ||
         fs::exists(fs::path(folder) / "kosetup4.1", ec);
}

std::string PrepareProgramFolder(const std::string& folder, const std::string& data_folder) {
  std::string error = MakeFolders(folder);
  if (!error.empty()) return error;
  std::error_code ec;
  fs::directory_iterator files(data_folder, ec);
  if (ec) return Reason("cannot read folder", data_folder, ec.value());
  const CopiesRecord before = ReadCopiesRecord(folder);
  CopiesRecord record = before;
  for (const fs::directory_entry& entry : files) {
    if (!entry.is_regular_file(ec)) continue;
    error = UpdateCopy(entry.path().string(), folder, entry.path().filename().string(), record);
    if (!error.empty()) break;
  }
  // What was copied is recorded even when a later copy failed. A record
  // that cannot be written leaves the copies as the user's, so it does not
  // keep the program from starting.
  if (record != before) ReplaceFile(folder, kCopiesRecord, CopiesRecordText(record), -1);
  return error;
}

void AnchorPathOptions(std::vector<std::string>& args, const std::string& cwd) {
  size_t first = !args.empty() && args[0] == "--headless" ? 1 : 0;
  for (size_t i = first; i + 1 < args.size(); i += 2) {
    const std::string& flag = args[i];
    std::string& value = args[i + 1];
    bool is_path = flag == "--keys-file" || flag == "--snap-dir" || flag == "--printer" ||
                   flag == "--record";
    if (!is_path || value.empty() || value[0] == '/' || (flag == "--printer" && value[0] == '|'))
      continue;
    // A virtual printer's folder is a path too.
    const size_t prefix =
        flag == "--printer" && IsVirtualPrinter(value) ? std::strlen(kVirtualPrinterPrefix) : 0;
    if (prefix > 0 && (value.size() == prefix || value[prefix] == '/')) continue;
    value.insert(prefix, cwd + "/");
  }
}

std::string LabSetupFile() {
  std::string folder = Env("KOSMORA_ETC_DIR");
  if (folder.empty()) folder = kLabDefaultsFolder;
  return folder + "/kosetup4.1";
}

std::string StartFromLabSetup(const std::string& folder, const std::string& lab_setup) {
  std::string bytes;
  mode_t mode = 0;
  // Missing, or not a file that can be read: the first start asks.
  if (!ReadRegularFile(lab_setup, bytes, mode)) return "";
  const std::string to = folder + "/kosetup4.1";
  int err = CreateFile(to, bytes);
  return err == 0 || err == EEXIST ? "" : Reason("cannot create", to, err);
}

std::string EnterProgramFolder(bool here, std::vector<std::string>& args) {
  if (here) return "";
  const std::string data_folder = InstalledDataFolder();
  if (data_folder.empty()) return "";
  std::error_code ec;
  const std::string cwd = fs::current_path(ec).string();
  if (!ec && HoldsProgramFiles(cwd)) return "";
  const std::string folder = PerUserFolder(ProcessFolderEnvironment());
  if (folder.empty())
    return "no home folder to keep the program's files in: set HOME or KOSMORA_HOME, "
           "or use --here";
  // Only the user may write in it: a file planted there by another (a
  // setup file linked to one of the user's) would be read and written.
  std::string error = MakeFolders(folder);
  if (error.empty()) error = UntrustedFolderReason(folder);
  if (error.empty()) error = PrepareProgramFolder(folder, data_folder);
  if (error.empty()) error = StartFromLabSetup(folder, LabSetupFile());
  if (!error.empty()) return error;
  if (chdir(folder.c_str()) != 0) return Reason("cannot enter folder", folder, errno);
  if (!ec) AnchorPathOptions(args, cwd);
  return "";
}

}  // namespace kos
