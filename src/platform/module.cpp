#include "platform/module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

// The installed module folder, seen from the installed program's folder,
// so that an install under any prefix or DESTDIR finds its modules.
#ifndef KOSMORA_MODULES_FROM_BIN
#define KOSMORA_MODULES_FROM_BIN "../lib/kosmora"
#endif

namespace kos {

namespace {

// The folder of the running executable, or empty when it cannot be told.
std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return exe.substr(0, slash == 0 ? 1 : slash);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> ModuleFolders() {
  std::string own = ExecutableFolder();
  if (own.empty()) return {};
  std::vector<std::string> folders{own};
  std::string installed =
      (std::filesystem::path(own) / KOSMORA_MODULES_FROM_BIN).lexically_normal().string();
  while (installed.size() > 1 && installed.back() == '/') installed.pop_back();
  if (installed != own) folders.push_back(installed);
  return folders;
}

RuntimeModule RuntimeModule::Open(const std::string& file_name, std::string& error) {
  RuntimeModule module;
  if (file_name.empty() || file_name.find('/') != std::string::npos) {
    error = "not a module file name: " + file_name;
    return module;
  }
  std::string looked_in;
  for (const std::string& folder : ModuleFolders()) {
    std::string path = folder == "/" ? "/" + file_name : folder + "/" + file_name;
    if (!IsRegularFile(path)) {
      looked_in += (looked_in.empty() ? "" : ", ") + folder;
      continue;
    }
    // Every symbol is bound now: a module that does not fit the program
    // fails here, not in the middle of a run.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      error = reason != nullptr ? reason : "cannot open " + path;
      return module;
    }
    module.handle_ = handle;
    module.path_ = path;
    return module;
  }
  error = file_name + " not found in " + (looked_in.empty() ? "any folder" : looked_in);
  return module;
}

void* RuntimeModule::Symbol(const char* name, std::string& error) const {
  if (handle_ == nullptr) {
    error = "no module open";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : std::string("no symbol ") + name + " in " + path_;
  }
  return address;
}

}  // namespace kos
