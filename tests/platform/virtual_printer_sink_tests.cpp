// The printer port's "pdf:FOLDER" destination: the virtual printer module
// opened at the first byte, each page written as it ends, a folder that
// cannot be written is error 160; and the window's default destination.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/frontend/window.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/printer_destination.h"
#include "platform/runtime.h"
#include "support/golden.h"
#include "support/test_machine.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

class VirtualPrinterSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::MakeWorkDir(false); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(VirtualPrinterSinkTest, DestinationsOfTheVirtualPrinter) {
  const struct Case {
    const char* destination;
    bool refused;
  } cases[] = {
      {"pdf:out", false}, {"pdf:out,paper=letter", false}, {"pdf:/tmp/x,paper=a4", false},
      {"pdf:", true},     {"pdf:,paper=letter", true},     {"pdf:out,paper=legal", true},
      {"PDF:out", false},  // a file of that name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!PrinterDestinationProblem(c.destination).empty(), c.refused) << c.destination;
  }
}

TEST_F(VirtualPrinterSinkTest, EachPageIsWrittenAsItEnds) {
  testing::TestMachine tm;
  const std::string folder = dir_ + "/pages";
  SetPrinterDestination("pdf:" + folder);
  PrinterWriteLine("first page");
  EXPECT_FALSE(fs::exists(folder)) << "nothing before the page ends";
  PrinterWrite("\f");
  EXPECT_TRUE(fs::exists(folder + "/page-0001.pdf"));
  EXPECT_TRUE(fs::exists(folder + "/page-0001.png"));
  EXPECT_EQ(tm.machine().printer->last_page(), "page-0001.pdf");
  PrinterWriteLine("a page without a form feed");
  PrinterEndJob();
  EXPECT_TRUE(fs::exists(folder + "/page-0002.png")) << "the end of the job ends the page";
  EXPECT_EQ(tm.machine().printer->last_page(), "page-0002.pdf");
  PrinterEndJob();
  PrinterWrite("\f\f");
  EXPECT_FALSE(fs::exists(folder + "/page-0003.pdf")) << "blank pages leave no sheet";
}

TEST_F(VirtualPrinterSinkTest, AFolderThatCannotBeWrittenIsDeviceWriteFault) {
  testing::TestMachine tm;
  testing::WriteFile(dir_ + "/file", "");
  SetPrinterDestination("pdf:" + dir_ + "/file/pages");
  PrinterWrite("text");  // the page is not over yet
  try {
    PrinterWrite("\f");
    FAIL() << "no run-time error";
  } catch (const RunErrorExit& e) {
    EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
  }
}

// Sets an environment variable for one test, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST_F(VirtualPrinterSinkTest, TheWindowPrintsIntoTheDocumentsFolder) {
  const struct Case {
    const char* what;
    std::string user_dirs;  // the user-dirs.dirs file, "" for none
    std::string folder;     // below the home folder
  } cases[] = {
      {"no user-dirs.dirs", "", "/Documents/KOSMORA"},
      {"relative to the home folder", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/Dokumente/KOSMORA"},
      {"among other folders, with a comment",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n",
       "/Papers/KOSMORA"},
      {"the home folder itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/Documents/KOSMORA"},
      {"a relative path is not used", "XDG_DOCUMENTS_DIR=\"docs\"\n", "/Documents/KOSMORA"},
  };
  const std::string home = dir_ + "/home";
  ScopedEnv home_env("HOME", home);
  ScopedEnv config_env("XDG_CONFIG_HOME", home + "/.config");
  for (const Case& c : cases) {
    fs::remove_all(home);
    fs::create_directories(home + "/.config");
    if (!c.user_dirs.empty()) testing::WriteFile(home + "/.config/user-dirs.dirs", c.user_dirs);
    EXPECT_EQ(WindowPrinterDestination(), "pdf:" + home + c.folder) << c.what;
  }
  testing::WriteFile(dir_ + "/dirs", "XDG_DOCUMENTS_DIR=\"/srv/class\"\n");
  fs::create_directories(dir_ + "/elsewhere");
  fs::rename(dir_ + "/dirs", dir_ + "/elsewhere/user-dirs.dirs");
  ScopedEnv elsewhere("XDG_CONFIG_HOME", dir_ + "/elsewhere");
  EXPECT_EQ(WindowPrinterDestination(), "pdf:/srv/class/KOSMORA") << "an absolute path";
}

}  // namespace
}  // namespace kos
