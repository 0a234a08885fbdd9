// The window on a virtual X display of the test's own: an idle window with
// a blinking cursor shows a picture only at each phase of the cursor, and
// none while it is hidden; a worksheet draws at full speed, an animation
// shows every frame. The counts come from the window's own report of the
// pictures it has shown (SIGUSR1).
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt.h"
#include "platform/frontend/sdl/sdl_frontend.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/runtime.h"

// Last: its macros (None, Status, ...) would clash with the names above.
#include <X11/Xlib.h>

namespace kos {
namespace {

using namespace std::chrono_literals;

// The redraw counts the window reported on standard error, in order.
std::vector<long> RedrawReports(const std::string& err) {
  std::vector<long> counts;
  std::istringstream lines(err);
  std::string line;
  const std::string prefix = "kosmora: ";
  const std::string suffix = " redraws";
  while (std::getline(lines, line)) {
    if (line.size() <= prefix.size() + suffix.size() || line.rfind(prefix, 0) != 0 ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    std::string number = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    if (number.find_first_not_of("0123456789") == std::string::npos) {
      counts.push_back(std::stol(number));
    }
  }
  return counts;
}

// Asks the window for its report, which it gives at its next look at its
// events, and gives it an event to look at.
void AskForReport() {
  raise(SIGUSR1);
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = fork();
    ASSERT_GE(xvfb_, 0);
    if (xvfb_ == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      // -noreset: the display stays up between the windows of one test.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (package xvfb)";
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    printer_ = std::filesystem::temp_directory_path() /
               ("kosmora-window-test-" + std::to_string(getpid()) + ".prn");
  }

  void TearDown() override {
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
    std::filesystem::remove(printer_);
  }

  // Runs program in the window; its standard error goes to err.
  int Run(void (*program)(), std::string& err) {
    ::testing::internal::CaptureStderr();
    int status = RunSdlWindow(program, printer_.c_str());
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }

  pid_t xvfb_ = -1;
  std::string display_;
  std::string printer_;
};

// Xlib's own handler ends the process on any error; a window of an earlier
// case that is being destroyed while the tree is walked is no failure.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Unmaps (hides) or maps the window named KOSMORA on its own connection to
// the display, as a window manager minimising it would.
bool SetWindowMapped(bool mapped) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  ::Window root = DefaultRootWindow(display);
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  bool found = false;
  if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        if (std::string(name) == "KOSMORA") {
          if (mapped) {
            XMapWindow(display, children[i]);
          } else {
            XUnmapWindow(display, children[i]);
          }
          found = true;
        }
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}

// The idle cases: what the screen shows while the program waits for a key,
// and whether the window is hidden during the counted second.
struct IdleCase {
  const char* what;
  bool cursor_shown;
  bool hidden;
  long min_redraws;
  long max_redraws;
};
const IdleCase* idle_case = nullptr;

void IdleProgram() {
  ClrScr();
  GotoXY(10, 5);
  Write("Select Individual Planets? (Y/N): N");
  GotoXY(44, 5);
  if (!idle_case->cursor_shown) CurrentMachine().cursor_start = 0x20;
  CurrentMachine().Touch();
  std::thread helper([] {
    std::this_thread::sleep_for(1000ms);  // the window is up and drawn
    if (idle_case->hidden) SetWindowMapped(false);
    std::this_thread::sleep_for(300ms);
    AskForReport();
    std::this_thread::sleep_for(1000ms);
    AskForReport();
    std::this_thread::sleep_for(300ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // the window's close
  });
  helper.detach();
  ReadKey();
}

TEST_F(WindowTest, AnIdleWindowRedrawsOnlyWhenThePictureChanges) {
  // The cursor changes phase every 133 ms: 7 or 8 pictures a second.
  const IdleCase cases[] = {
      {"blinking cursor", true, false, 5, 10},
      {"no cursor", false, false, 0, 0},
      {"blinking cursor, window hidden", true, true, 0, 0},
  };
  for (const IdleCase& c : cases) {
    idle_case = &c;
    std::string err;
    EXPECT_EQ(Run(IdleProgram, err), 0) << c.what << ": " << err;
    std::vector<long> counts = RedrawReports(err);
    ASSERT_EQ(counts.size(), 2u) << c.what << ": " << err;
    long redraws = counts[1] - counts[0];
    EXPECT_GE(redraws, c.min_redraws) << c.what;
    EXPECT_LE(redraws, c.max_redraws) << c.what;
  }
}

constexpr int kSteps = 120;

// A worksheet's way of drawing: a dot, then a keyboard poll, step after step.
void DrawSteps() {
  int driver = kDetect;
  int mode = 0;
  InitGraph(driver, mode, "");
  for (int i = 0; i < kSteps; ++i) {
    PutPixel(10 + i, 100, 15);
    KeyPressed();
  }
  AskForReport();
  Delay(20);  // the window looks at its events and answers
  Halt(0);
}

void DrawAnimationFrames() {
  RetracePacedRun frames;
  DrawSteps();
}

TEST_F(WindowTest, AWorksheetIsNotHeldToTheRefreshButAnAnimationShowsEveryFrame) {
  std::string err;
  ASSERT_EQ(Run(DrawSteps, err), 0) << err;
  std::vector<long> counts = RedrawReports(err);
  ASSERT_EQ(counts.size(), 1u) << err;
  // Shown as it grows, not once per step.
  EXPECT_LT(counts[0], kSteps / 4) << "a worksheet waited for the refresh at its steps";

  ASSERT_EQ(Run(DrawAnimationFrames, err), 0) << err;
  counts = RedrawReports(err);
  ASSERT_EQ(counts.size(), 1u) << err;
  EXPECT_GE(counts[0], kSteps) << "an animation frame was not shown";
}

}  // namespace
}  // namespace kos
