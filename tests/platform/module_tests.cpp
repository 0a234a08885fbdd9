// Run-time modules: looked for by plain file name in the program's own
// folder and its installed module folder only; every failure is an error
// text, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/module.h"

namespace kos {
namespace {

TEST(RuntimeModuleTest, TheExecutablesOwnFolderComesFirst) {
  std::vector<std::string> folders = ModuleFolders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.front(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

TEST(RuntimeModuleTest, ModulesThatCannotBeOpenedGiveTheReason) {
  struct Case {
    std::string file_name;
    std::string reason_part;  // the error names this
  };
  const Case cases[] = {
      {"", "not a module file name"},
      {"../kosmora-window.so", "not a module file name"},  // no way out of the folders
      {"/usr/lib/libc.so.6", "not a module file name"},    // nor an absolute path
      {"no-such-module.so", "no-such-module.so not found in"},
  };
  for (const Case& c : cases) {
    std::string error;
    RuntimeModule module = RuntimeModule::Open(c.file_name, error);
    EXPECT_FALSE(module.IsOpen()) << c.file_name;
    EXPECT_NE(error.find(c.reason_part), std::string::npos) << c.file_name << ": " << error;
    EXPECT_EQ(module.Symbol("anything", error), nullptr);
  }
}

}  // namespace
}  // namespace kos
