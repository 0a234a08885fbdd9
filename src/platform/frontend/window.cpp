/*
 * Starts the window front-end from its loadable module and works out the folder for its output.
 * RunWindow checks the environment for a display before it opens the module, then hands control to
 * the module's entry and returns its status. The folder comes from the user's XDG settings, or
 * falls back to Documents under the home folder; the printer destination is that same folder
 * behind a prefix.
 */
#include "platform/frontend/window.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/module.h"
#include "platform/virtual_printer_sink.h"

namespace kos {

namespace {

std::string HomeFolder() {
  // An empty HOME counts as unset, so the password database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// XDG_DOCUMENTS_DIR from the user's user-dirs.dirs, read as xdg-user-dir
// reads it: "$HOME/..." or an absolute path, in double quotes; "" when it
// is not set or names the home folder itself.
std::string XdgDocumentsFolder(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file =
      (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  std::string line, folder;
  while (std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const size_t end = line.find('"', start + key.size());
    if (end == std::string::npos) continue;
    std::string value = line.substr(start + key.size(), end - start - key.size());
    if (value.rfind("$HOME", 0) == 0)
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      continue;
    // No break here: the last valid entry in the file wins.
    folder = value;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Trailing slashes are cut first so that "$HOME/" with home /home/u becomes /home/u and matches,
  // giving "".
  return folder == home ? "" : folder;
}

}  // namespace

std::string WindowDocumentsFolder() {
  const std::string home = HomeFolder();
  std::string documents = XdgDocumentsFolder(home);
  if (documents.empty()) documents = home + "/Documents";
  return documents + "/KOSMORA";
}

std::string WindowPrinterDestination() {
  return kVirtualPrinterPrefix + WindowDocumentsFolder();
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int RunWindow(const std::string& printer) {
  if (!DisplayNamed()) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return kExitNoDisplay;
  }
  std::string error;
  RuntimeModule module = RuntimeModule::Open(kWindowModuleFile, error);
  WindowEntry* entry = nullptr;
  if (module.IsOpen()) entry = module.Entry<WindowEntry>(kWindowEntryName, error);
  // Null covers both failures: the module did not open, or its entry was not found.
  if (entry == nullptr) {
    std::fprintf(stderr, "kosmora: cannot load the window front-end: %s\n", error.c_str());
    return kExitNoDisplay;
  }
  // The printer crosses as a C string because the two sides have separate C++ run-time libraries.
  return entry(printer.c_str());
}

}  // namespace kos
