// The installed program's folder: which folder it works in, how that
// folder is made and filled, and the command line's paths after the change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/program_folder.h"
#include "platform/sha256.h"
#include "support/golden.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFolderTest, PerUserFolderFollowsTheEnvironment) {
  struct Case {
    const char* what;
    FolderEnvironment env;
    std::string want;
  };
  const Case cases[] = {
      {"KOSMORA_HOME first", {"/srv/class", "/x/data", "/home/ann"}, "/srv/class"},
      {"XDG_DATA_HOME next", {"", "/x/data", "/home/ann"}, "/x/data/kosmora"},
      {"then HOME", {"", "", "/home/ann"}, "/home/ann/.local/share/kosmora"},
      {"a relative XDG_DATA_HOME is ignored",
       {"", "data", "/home/ann"},
       "/home/ann/.local/share/kosmora"},
      {"no home at all", {"", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PerUserFolder(c.env), c.want) << c.what;
}

TEST(ProgramFolderTest, AFolderWithTheHelpFileOrTheSetupFileIsTheProgramsOwn) {
  struct Case {
    std::vector<std::string> files;
    bool want;
  };
  const Case cases[] = {
      {{"help.txt"}, true},
      {{"kosetup4.1"}, true},
      {{"kostars.txt", "kolines.txt", "LPT1.PRN"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string dir = testing::MakeWorkDir(false);
    for (const std::string& name : c.files) testing::WriteFile(dir + "/" + name, "x");
    EXPECT_EQ(HoldsProgramFiles(dir), c.want) << ::testing::PrintToString(c.files);
    fs::remove_all(dir);
  }
}

class PrepareFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::MakeWorkDir(false);
    data_ = root_ + "/share/kosmora";
    testing::WriteFile(data_ + "/help.txt", "shipped help");
    testing::WriteFile(data_ + "/kostars.txt", "shipped stars");
    testing::WriteFile(data_ + "/icons/ignored.png", "a folder is not copied");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_, data_;
};

TEST_F(PrepareFolderTest, MakesTheFolderPrivateAndCopiesTheDataFiles) {
  std::string folder = root_ + "/home/.local/share/kosmora";
  EXPECT_EQ(PrepareProgramFolder(folder, data_), "");
  EXPECT_EQ(testing::ReadFile(folder + "/help.txt"), "shipped help");
  EXPECT_EQ(testing::ReadFile(folder + "/kostars.txt"), "shipped stars");
  EXPECT_FALSE(fs::exists(folder + "/icons"));
  for (const std::string& made : {folder, root_ + "/home/.local", root_ + "/home"}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
}

TEST_F(PrepareFolderTest, NeverOverwritesAndOnlyFillsWhatIsMissing) {
  std::string folder = root_ + "/mine";
  testing::WriteFile(folder + "/help.txt", "my own notes");
  fs::create_symlink(root_ + "/nowhere", folder + "/kostars.txt");  // dangling
  EXPECT_EQ(PrepareProgramFolder(folder, data_), "");
  EXPECT_EQ(testing::ReadFile(folder + "/help.txt"), "my own notes");
  EXPECT_TRUE(fs::is_symlink(folder + "/kostars.txt"));
  EXPECT_FALSE(fs::exists(root_ + "/nowhere")) << "written through the link";

  fs::remove(folder + "/kostars.txt");
  EXPECT_EQ(PrepareProgramFolder(folder, data_), "");
  EXPECT_EQ(testing::ReadFile(folder + "/kostars.txt"), "shipped stars");
}

// An upgraded install: the shipped help file changes. A copy still as it
// was copied follows it (keeping its mode); a copy the user changed, one
// made before the record was kept, and a link stay as they are.
TEST_F(PrepareFolderTest, UnchangedCopiesFollowTheShippedFiles) {
  const std::string folder = root_ + "/kosmora";
  struct Case {
    const char* what;
    void (*before_upgrade)(const std::string& folder);
    std::string want;  // the copy's bytes after the upgrade
  };
  const Case cases[] = {
      {"unchanged", [](const std::string&) {}, "corrected help"},
      {"unchanged, mode 0640",
       [](const std::string& f) { chmod((f + "/help.txt").c_str(), 0640); },
       "corrected help"},
      {"changed by the user",
       [](const std::string& f) { testing::WriteFile(f + "/help.txt", "my own notes"); },
       "my own notes"},
      {"no record of it",
       [](const std::string& f) {
         testing::WriteFile(f + "/help.txt", "older help");
         fs::remove(f + "/" + kCopiesRecord);
       },
       "older help"},
      {"a damaged record",
       [](const std::string& f) { testing::WriteFile(f + "/" + kCopiesRecord, "x\n"); },
       "shipped help"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    testing::WriteFile(data_ + "/help.txt", "shipped help");
    ASSERT_EQ(PrepareProgramFolder(folder, data_), "") << c.what;
    struct stat before {};
    c.before_upgrade(folder);
    stat((folder + "/help.txt").c_str(), &before);
    testing::WriteFile(data_ + "/help.txt", "corrected help");
    ASSERT_EQ(PrepareProgramFolder(folder, data_), "") << c.what;
    EXPECT_EQ(testing::ReadFile(folder + "/help.txt"), c.want) << c.what;
    EXPECT_EQ(testing::ReadFile(folder + "/kostars.txt"), "shipped stars") << c.what;
    struct stat after {};
    stat((folder + "/help.txt").c_str(), &after);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << c.what;
    // Nothing is left aside.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string()[0], '.') << c.what << ": " << entry.path();
  }
}

TEST_F(PrepareFolderTest, TheRecordHoldsTheChecksumsOfTheCopies) {
  const std::string folder = root_ + "/kosmora";
  ASSERT_EQ(PrepareProgramFolder(folder, data_), "");
  // sha256sum of "shipped help" and of "shipped stars".
  EXPECT_EQ(testing::ReadFile(folder + "/" + kCopiesRecord),
            Sha256Hex("shipped help") + "  help.txt\n" + Sha256Hex("shipped stars") +
                "  kostars.txt\n");
  // A link where a copy was stays, and is not written through.
  fs::remove(folder + "/help.txt");
  fs::create_symlink(root_ + "/elsewhere", folder + "/help.txt");
  testing::WriteFile(data_ + "/help.txt", "corrected help");
  ASSERT_EQ(PrepareProgramFolder(folder, data_), "");
  EXPECT_TRUE(fs::is_symlink(folder + "/help.txt"));
  EXPECT_FALSE(fs::exists(root_ + "/elsewhere"));
}

TEST_F(PrepareFolderTest, AFolderThatCannotBeMadeIsReported) {
  testing::WriteFile(root_ + "/home", "a file where a folder should be");
  std::string folder = root_ + "/home/.local/share/kosmora";
  std::string error = PrepareProgramFolder(folder, data_);
  EXPECT_NE(error.find("cannot create folder " + root_ + "/home"), std::string::npos) << error;
  EXPECT_EQ(testing::ReadFile(root_ + "/home"), "a file where a folder should be");
}

TEST(ProgramFolderTest, RelativePathsOnTheCommandLineStayWhereTheUserStood) {
  using Args = std::vector<std::string>;
  struct Case {
    const char* what;
    Args args, want;
  };
  const Case cases[] = {
      {"headless paths",
       {"--headless", "--keys-file", "k.txt", "--snap-dir", "snaps", "--printer", "out/p.prn"},
       {"--headless", "--keys-file", "/w/k.txt", "--snap-dir", "/w/snaps", "--printer",
        "/w/out/p.prn"}},
      {"absolute paths, a pipe, a script and a date stay",
       {"--headless", "--keys", "--snap-dir", "--printer", "|lp -o raw", "--snap-dir", "/tmp/s",
        "--date", "1992-01-05"},
       {"--headless", "--keys", "--snap-dir", "--printer", "|lp -o raw", "--snap-dir", "/tmp/s",
        "--date", "1992-01-05"}},
      {"the window's printer", {"--printer", "LPT1.PRN"}, {"--printer", "/w/LPT1.PRN"}},
      {"a virtual printer's folder",
       {"--headless", "--printer", "pdf:pages,paper=letter"},
       {"--headless", "--printer", "pdf:/w/pages,paper=letter"}},
      {"an absolute one stays", {"--printer", "pdf:/tmp/pages"}, {"--printer", "pdf:/tmp/pages"}},
      {"a flag without its value", {"--headless", "--snap-dir"}, {"--headless", "--snap-dir"}},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    AnchorPathOptions(args, "/w");
    EXPECT_EQ(args, c.want) << c.what;
  }
}

}  // namespace
}  // namespace kos
