// Alt-X leaves the program at once from every kind of screen: menus, forms,
// the body picker, a worksheet's question, the printer-ready prompt, a help
// page's pause, a printer that is not ready and the animations.
// The program then ends with status 0 before it asks for another key: the
// snapshot after Alt-X, taken when the next key is asked for, is never
// written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/golden.h"

namespace kos {
namespace {

constexpr const char* kToWorksheets = "x{Down}{Down}{Down}{Enter}";
constexpr const char* kHeliocentricInner = "{Down}{Down}{Enter}";
constexpr const char* kConfirmOrbitOptions = "{Enter}{Enter}{Enter}{Enter}Y";

TEST(AltXRun, LeavesAtOnceFromEveryKindOfScreen) {
  const std::string worksheet = std::string(kToWorksheets) + kHeliocentricInner;
  const struct {
    const char* screen;
    std::string keys;
  } cases[] = {
      {"the main menu", "x{Alt-X}"},
      {"an options form", worksheet + "{Alt-X}"},
      {"the body picker", worksheet + "{Enter}Y{Enter}{Enter}Y{Alt-X}"},
      {"Send to Printer? (Y/N)", worksheet + kConfirmOrbitOptions + "{idle:600000}{Alt-X}"},
      {"Type any key when Printer is Ready",
       worksheet + kConfirmOrbitOptions + "{idle:600000}Y{Alt-X}"},
      {"a help page's pause", "x{Enter}{Enter}S{Alt-X}"},
      {"(Type Any Key When Printer Is Ready)", "x{Enter}{Enter}P{Alt-X}"},
      {"a printer that is not ready", "x{Enter}{Enter}P{printer:busy}x{Alt-X}"},
      {"a split-screen animation",
       "x{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y"
       "{Alt-X}"},
      {"the ecliptic animation, stepping", "x{Down}{Enter}{Enter}{Enter}{Enter}{Enter}Y {Alt-X}"},
      {"the ecliptic animation, running",
       "x{Down}{Enter}{Enter}{Enter}{Enter}{Enter}Y{Enter}{idle:20}{Alt-X}"},
      {"the ecliptic animation, naming", "x{Down}{Enter}{Enter}{Enter}{Enter}{Enter}YN{Alt-X}"},
  };
  for (const auto& c : cases) {
    const std::string dir = testing::MakeWorkDir();
    testing::PutSetupFile(dir, 'C');
    testing::RunResult r = testing::RunHeadless(c.keys + "{snap:after}{printer:ready}zzzz", dir);
    EXPECT_EQ(r.status, 0) << c.screen << ": " << r.std_err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/snap/after.txt")) << c.screen;
    EXPECT_EQ(r.std_err, "") << c.screen;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace kos
