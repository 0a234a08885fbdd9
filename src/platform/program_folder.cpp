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
#include <sstream>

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

// Copies from to a new file to; nothing when to exists already (of any
// kind, a dangling link included). A copy that fails half way is removed.
std::string CopyIfMissing(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return Reason("cannot read", from, errno);
  std::ostringstream content;
  content << in.rdbuf();
  const std::string bytes = content.str();
  int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? "" : Reason("cannot create", to, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      close(fd);
      unlink(to.c_str());
      return Reason("cannot write", to, err);
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    int err = errno;
    unlink(to.c_str());
    return Reason("cannot write", to, err);
  }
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
  for (const fs::directory_entry& entry : files) {
    if (!entry.is_regular_file(ec)) continue;
    error = CopyIfMissing(entry.path().string(), folder + "/" + entry.path().filename().string());
    if (!error.empty()) return error;
  }
  return "";
}

void AnchorPathOptions(std::vector<std::string>& args, const std::string& cwd) {
  size_t first = !args.empty() && args[0] == "--headless" ? 1 : 0;
  for (size_t i = first; i + 1 < args.size(); i += 2) {
    const std::string& flag = args[i];
    std::string& value = args[i + 1];
    bool is_path = flag == "--keys-file" || flag == "--snap-dir" || flag == "--printer";
    if (!is_path || value.empty() || value[0] == '/' || (flag == "--printer" && value[0] == '|'))
      continue;
    // A virtual printer's folder is a path too.
    const size_t prefix =
        flag == "--printer" && IsVirtualPrinter(value) ? std::strlen(kVirtualPrinterPrefix) : 0;
    if (prefix > 0 && (value.size() == prefix || value[prefix] == '/')) continue;
    value.insert(prefix, cwd + "/");
  }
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
  if (!error.empty()) return error;
  if (chdir(folder.c_str()) != 0) return Reason("cannot enter folder", folder, errno);
  if (!ec) AnchorPathOptions(args, cwd);
  return "";
}

}  // namespace kos
