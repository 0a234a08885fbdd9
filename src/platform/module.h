// Parts of the program kept in modules of their own and opened only when
// they are wanted, so that a run that does not need them loads none of the
// libraries they bring (the window front-end loads the display and audio
// libraries). A module is looked for next to the program's executable
// first, then in the program's installed module folder; never through a
// search path taken from the environment.
#pragma once

#include <string>
#include <vector>

namespace kos {

class RuntimeModule {
 public:
  // Opens the module file_name (a plain file name such as
  // "kosmora-window.so") from the module folders; on failure returns an
  // empty module and puts the reason in error. A module, once open, stays
  // loaded to the end of the run.
  static RuntimeModule Open(const std::string& file_name, std::string& error);

  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& Path() const { return path_; }

  // The address of the module's symbol name, or null with the reason in
  // error. Cast it to the type the module defines it with.
  void* Symbol(const char* name, std::string& error) const;

  // The module's function name, of type Function (a C function type).
  template <typename Function>
  Function* Entry(const char* name, std::string& error) const {
    return reinterpret_cast<Function*>(Symbol(name, error));
  }

 private:
  void* handle_ = nullptr;
  std::string path_;
};

// The folders a module is looked for in, in order: the executable's own
// folder, then the installed module folder.
std::vector<std::string> ModuleFolders();

}  // namespace kos
