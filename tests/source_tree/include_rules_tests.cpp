// The rooms of src/ and the rooms each may not include: the shell sits on
// top and nothing below it includes a shell header; the settings sit below
// the console, the plotting layer and the views; the astronomy engine and
// the emulated PC stand on their own, like the one reset of all state that
// every room registers with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kos {
namespace {

// The quoted includes of one file that name a room in forbidden, each as
// "path:line: include".
std::vector<std::string> ForbiddenIncludes(const std::filesystem::path& file,
                                           const std::vector<std::string>& forbidden) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t at = line.find("#include \"");
    if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
    const std::string target = line.substr(at + 10);
    for (const std::string& room : forbidden) {
      if (target.rfind(room + "/", 0) == 0) {
        found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return found;
}

TEST(IncludeRules, EachRoomIncludesOnlyTheRoomsBelowIt) {
  const struct Rule {
    const char* room;
    std::vector<std::string> forbidden;
  } rules[] = {
      {"astro", {"shell", "settings", "console", "plot", "views", "platform"}},
      {"platform", {"shell", "settings", "console", "plot", "views", "astro"}},
      {"settings", {"shell", "console", "plot", "views"}},
      {"state", {"shell", "settings", "console", "plot", "views", "platform", "astro"}},
      {"console", {"shell"}},
      {"plot", {"shell"}},
      {"views", {"shell"}},
  };
  const std::filesystem::path src = std::filesystem::path(KOSMORA_SOURCE_DIR) / "src";
  for (const Rule& rule : rules) {
    const std::filesystem::path dir = src / rule.room;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      for (const std::string& hit : ForbiddenIncludes(entry.path(), rule.forbidden)) {
        ADD_FAILURE() << hit;
      }
    }
    EXPECT_GT(files, 0) << "no sources found under " << dir;
  }
}

}  // namespace
}  // namespace kos
