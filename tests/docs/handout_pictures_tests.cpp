// The pictures of the pupils' handouts (docs/handouts/pictures/) are what
// the program shows: each is taken again from the headless program with the
// keys of docs/handouts/pictures.tsv and compared pixel by pixel.
// KOSMORA_UPDATE_GOLDEN=1 rewrites them, as tools/handouts.sh does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/golden.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

struct Picture {
  std::string name;
  std::string date;
  std::string keys;
};

// The lines "NAME<TAB>DATE<TAB>KEYS" of the list; "#" starts a comment line.
std::vector<Picture> ReadPictureList(const std::string& path) {
  std::vector<Picture> pictures;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) {
      ADD_FAILURE() << "not NAME<TAB>DATE<TAB>KEYS: " << line;
      continue;
    }
    pictures.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return pictures;
}

TEST(HandoutPictures, EachPictureIsWhatTheProgramShows) {
  const std::string list = testing::SourceDir() + "/docs/handouts/pictures.tsv";
  const std::vector<Picture> pictures = ReadPictureList(list);
  ASSERT_FALSE(pictures.empty()) << list;
  for (const Picture& p : pictures) {
    // A fresh program folder, as tools/handouts.sh makes: the first key
    // answers the colour question.
    const std::string dir = testing::MakeWorkDir();
    const testing::RunResult r = testing::RunKosmora(
        {"--here", "--headless", "--date", p.date, "--snap-dir", dir + "/snap", "--keys", p.keys},
        dir);
    EXPECT_EQ(r.status, 3) << p.name << ": " << r.std_err;
    EXPECT_GOLDEN("../../docs/handouts/pictures/" + p.name + ".png", dir + "/snap/shot.png");
    fs::remove_all(dir);
  }
}

// Every picture a handout shows is in the list, so that it is remade.
TEST(HandoutPictures, EveryPictureOfAHandoutIsInTheList) {
  std::vector<std::string> names;
  for (const Picture& p : ReadPictureList(testing::SourceDir() + "/docs/handouts/pictures.tsv"))
    names.push_back("pictures/" + p.name + ".png");
  int handouts = 0;
  for (const auto& entry : fs::directory_iterator(testing::SourceDir() + "/docs/handouts")) {
    if (entry.path().extension() != ".md") continue;
    ++handouts;
    const std::string s = testing::ReadFile(entry.path());
    for (std::size_t at = s.find("](pictures/"); at != std::string::npos;
         at = s.find("](pictures/", at + 1)) {
      const std::size_t end = s.find(')', at);
      const std::string used = s.substr(at + 2, end - at - 2);
      EXPECT_NE(std::find(names.begin(), names.end(), used), names.end())
          << entry.path().filename() << " shows " << used << ", which pictures.tsv does not make";
    }
  }
  EXPECT_GT(handouts, 0);
}

}  // namespace
}  // namespace kos
