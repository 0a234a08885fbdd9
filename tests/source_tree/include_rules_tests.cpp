// The rooms of src/ and the rooms each may include, bottom up: the virtual
// printer, the one reset of all state and the astronomy engine stand on
// their own; the emulated PC knows only the virtual printer's interface, and
// its front-ends stand on it, each apart from the others; the settings sit
// below the console, the plotting layer and the views, and the shell on top.
// The build states the same order (one library a room, CMakeLists.txt), so
// that an include running up also fails to link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kos {
namespace {

// The room of a file or quoted include path (relative to src/): its first
// folder, except in the platform, where the front-ends are rooms above the
// emulated PC -- the files of platform/frontend/ and its headless front-end
// one room, the window (sdl) and the page (web) one room each. Empty for a
// path in no room (a header beside the including file, another library's).
std::string RoomOf(const std::string& path) {
  static const char* const kRooms[] = {"platform/frontend/sdl/",
                                       "platform/frontend/web/",
                                       "platform/frontend/",
                                       "platform/",
                                       "vprinter/",
                                       "state/",
                                       "astro/",
                                       "settings/",
                                       "console/",
                                       "plot/",
                                       "views/",
                                       "shell/"};
  for (const char* room : kRooms) {
    const std::string prefix = room;
    if (path.rfind(prefix, 0) == 0) return prefix.substr(0, prefix.size() - 1);
  }
  return "";
}

// The paths (relative to src/) of the files of src/ that a bracketed
// include of name would find: those whose path ends in "/name". A stand-in
// for another library's header kept in src/ is found through an include
// folder, not by its path, and is held to the rules all the same.
std::vector<std::string> TreeFilesNamed(const std::string& name) {
  static const std::vector<std::string> tree = [] {
    const std::filesystem::path src = std::filesystem::path(KOSMORA_SOURCE_DIR) / "src";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
      if (entry.is_regular_file())
        paths.push_back(std::filesystem::relative(entry.path(), src).generic_string());
    }
    return paths;
  }();
  const std::string ending = "/" + name;
  std::vector<std::string> found;
  for (const std::string& path : tree) {
    if (path.size() > ending.size() &&
        path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
      found.push_back(path);
  }
  return found;
}

// The includes of one file that name a room outside allowed, each as
// "path:line: include": quoted ones by their path, bracketed ones by the
// file of src/ they find, if any.
std::vector<std::string> ForbiddenIncludes(const std::filesystem::path& file,
                                           const std::vector<std::string>& allowed) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t at = line.find("#include ");
    if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
    const char open = line.size() > at + 9 ? line[at + 9] : 0;
    if (open != '"' && open != '<') continue;
    const std::string target =
        line.substr(at + 10, line.find(open == '"' ? '"' : '>', at + 10) - at - 10);
    std::vector<std::string> rooms;
    if (open == '"') {
      rooms.push_back(RoomOf(target));
    } else {
      for (const std::string& path : TreeFilesNamed(target)) rooms.push_back(RoomOf(path));
    }
    for (const std::string& room : rooms) {
      if (room.empty()) continue;
      bool ok = false;
      for (const std::string& a : allowed) ok = ok || room == a;
      if (!ok) found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(IncludeRules, RoomsOfThePath) {
  EXPECT_EQ(RoomOf("platform/crt.h"), "platform");
  EXPECT_EQ(RoomOf("platform/frontend/window.h"), "platform/frontend");
  EXPECT_EQ(RoomOf("platform/frontend/headless/headless.h"), "platform/frontend");
  EXPECT_EQ(RoomOf("platform/frontend/sdl/sdl_keys.h"), "platform/frontend/sdl");
  EXPECT_EQ(RoomOf("platform/frontend/web/web_keys.h"), "platform/frontend/web");
  EXPECT_EQ(RoomOf("vprinter/reader.h"), "vprinter");
  EXPECT_EQ(RoomOf("benchmark/benchmark.h"), "");
  EXPECT_EQ(RoomOf("local.h"), "");
}

TEST(IncludeRules, EachRoomIncludesOnlyTheRoomsBelowIt) {
  const struct Rule {
    const char* room;
    std::vector<std::string> allowed;
  } rules[] = {
      {"vprinter", {"vprinter"}},
      {"state", {"state"}},
      {"astro", {"astro"}},
      {"platform", {"platform", "vprinter"}},
      {"platform/frontend", {"platform/frontend", "platform", "vprinter"}},
      {"platform/frontend/sdl", {"platform/frontend/sdl", "platform/frontend", "platform"}},
      {"platform/frontend/web",
       {"platform/frontend/web", "platform/frontend", "platform", "vprinter"}},
      {"settings", {"settings", "astro", "platform", "state"}},
      {"console", {"console", "settings", "platform", "state"}},
      {"plot", {"plot", "console", "settings", "platform", "state"}},
      {"views", {"views", "plot", "console", "settings", "astro", "platform", "state"}},
      {"shell", {"shell", "views", "plot", "console", "settings", "astro", "platform", "state"}},
  };
  const std::filesystem::path src = std::filesystem::path(KOSMORA_SOURCE_DIR) / "src";
  for (const Rule& rule : rules) {
    const std::filesystem::path dir = src / rule.room;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      // A file of a room inside this folder (a front-end of the platform)
      // is held to that room's rule.
      const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
      if (RoomOf(relative) != rule.room) continue;
      ++files;
      for (const std::string& hit : ForbiddenIncludes(entry.path(), rule.allowed)) {
        ADD_FAILURE() << hit;
      }
    }
    EXPECT_GT(files, 0) << "no sources found under " << dir;
  }
}

// Every folder of src/ is a room with a rule above: a new one needs its
// place in the order.
TEST(IncludeRules, EveryFolderIsARoom) {
  const std::filesystem::path src = std::filesystem::path(KOSMORA_SOURCE_DIR) / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
    EXPECT_NE(RoomOf(relative), "") << relative;
  }
}

}  // namespace
}  // namespace kos
