// The emulated PC's own layers: inside src/platform no include runs back
// up. A unit (a header with its source) that includes another stands above
// it, so the units' includes may form no circle; and the PC's parts never
// include a front-end, which sits on top of them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kos {
namespace {

namespace fs = std::filesystem;

// "platform/machine" for src/platform/machine.h and machine.cpp alike.
std::string UnitOf(const std::string& path_in_src) {
  return path_in_src.substr(0, path_in_src.rfind('.'));
}

// The units of src/platform and the platform units each includes.
std::map<std::string, std::set<std::string>> PlatformIncludes() {
  const fs::path src = fs::path(KOSMORA_SOURCE_DIR) / "src";
  std::map<std::string, std::set<std::string>> includes;
  for (const auto& entry : fs::recursive_directory_iterator(src / "platform")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string unit = UnitOf(fs::relative(entry.path(), src).generic_string());
    std::set<std::string>& targets = includes[unit];
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("#include \"platform/", 0) != 0) continue;
      const size_t end = line.find('"', 10);
      if (end == std::string::npos) continue;
      const std::string target = UnitOf(line.substr(10, end - 10));
      if (target != unit) targets.insert(target);
    }
  }
  return includes;
}

// A circle of includes through unit, as "a -> b -> a", or "".
std::string CircleFrom(const std::string& unit,
                       const std::map<std::string, std::set<std::string>>& includes,
                       std::map<std::string, int>& state, std::vector<std::string>& path) {
  state[unit] = 1;  // on the path
  path.push_back(unit);
  auto found = includes.find(unit);
  if (found != includes.end()) {
    for (const std::string& next : found->second) {
      if (state[next] == 1) {
        std::string circle;
        bool in = false;
        for (const std::string& step : path) {
          in = in || step == next;
          if (in) circle += step + " -> ";
        }
        return circle + next;
      }
      if (state[next] == 0) {
        std::string circle = CircleFrom(next, includes, state, path);
        if (!circle.empty()) return circle;
      }
    }
  }
  path.pop_back();
  state[unit] = 2;  // done: no circle through it
  return "";
}

TEST(PlatformLayers, NoIncludeRunsBackUp) {
  const auto includes = PlatformIncludes();
  ASSERT_GT(includes.size(), 10u) << "no platform sources found";
  std::map<std::string, int> state;
  for (const auto& [unit, targets] : includes) {
    if (state[unit] != 0) continue;
    std::vector<std::string> path;
    const std::string circle = CircleFrom(unit, includes, state, path);
    if (!circle.empty()) {
      ADD_FAILURE() << "the includes run in a circle: " << circle;
      break;  // the walk stopped in it
    }
  }
}

TEST(PlatformLayers, ThePcNeverIncludesAFrontEnd) {
  for (const auto& [unit, targets] : PlatformIncludes()) {
    if (unit.rfind("platform/frontend/", 0) == 0) continue;
    for (const std::string& target : targets) {
      EXPECT_NE(target.rfind("platform/frontend/", 0), 0u) << unit << " includes " << target;
    }
  }
}

}  // namespace
}  // namespace kos
