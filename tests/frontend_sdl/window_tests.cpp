// The window on a virtual X display of the test's own: an idle window with
// a blinking cursor shows a picture only at each phase of the cursor, and
// none while it is hidden; a worksheet draws at full speed, an animation
// shows every frame. The counts come from the window's own report of the
// pictures it has shown (SIGUSR1). On a laptop's screen the first window
// leaves room around it.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/frontend/sdl/sdl_frontend.h"
#include "platform/frontend/sdl/sdl_presenter.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "settings/setup.h"
#include "shell/program.h"

// Last: their macros (None, Status, ...) would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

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
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen_.c_str(),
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

  std::string screen_ = "1024x768x24";  // the virtual display's size and depth
  pid_t xvfb_ = -1;
  std::string display_;
  std::string printer_;
};

// Xlib's own handler ends the process on any error; a window of an earlier
// case that is being destroyed while the tree is walked is no failure.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Calls visit with each top-level window of the display that has a name.
template <typename Visit>
void ForEachNamedWindow(Display* display, Visit visit) {
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  ::Window root = DefaultRootWindow(display);
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        visit(children[i], std::string(name));
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
}

// The place and size of the window named KOSMORA, as X has it; false when
// there is none.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
bool FindWindowPlace(WindowPlace& place) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool found = false;
  ForEachNamedWindow(display, [&](::Window window, const std::string& name) {
    XWindowAttributes attributes{};
    if (!found && name == "KOSMORA" && XGetWindowAttributes(display, window, &attributes) != 0) {
      place = {attributes.x, attributes.y, attributes.width, attributes.height};
      found = true;
    }
  });
  XCloseDisplay(display);
  return found;
}

// Unmaps (hides) or maps the window named KOSMORA on its own connection to
// the display, as a window manager minimising it would.
bool SetWindowMapped(bool mapped) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool found = false;
  ForEachNamedWindow(display, [&](::Window window, const std::string& name) {
    if (name != "KOSMORA") return;
    if (mapped) {
      XMapWindow(display, window);
    } else {
      XUnmapWindow(display, window);
    }
    found = true;
  });
  XCloseDisplay(display);
  return found;
}

// Whether a window of the display has the name.
bool HasWindowNamed(const std::string& wanted) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool found = false;
  ForEachNamedWindow(display, [&](::Window, const std::string& name) { found |= name == wanted; });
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

// Where the virtual printer puts the pages of the printing case.
std::string* pages_folder = nullptr;
bool printed_title_seen = false;

void PrintAPage() {
  SetPrinterDestination("pdf:" + *pages_folder);
  PrinterWriteLine("a page");
  PrinterWrite("\f");
  Delay(50);  // the window looks at its events and sets its title
  printed_title_seen = HasWindowNamed("KOSMORA - printed page-0001.pdf");
  Halt(0);
}

TEST_F(WindowTest, ThePrintedPageIsNamedInTheTitle) {
  std::string folder =
      std::filesystem::temp_directory_path() / ("kosmora-window-pages-" + std::to_string(getpid()));
  pages_folder = &folder;
  std::string err;
  EXPECT_EQ(Run(PrintAPage, err), 0) << err;
  EXPECT_TRUE(std::filesystem::exists(folder + "/page-0001.pdf")) << err;
  EXPECT_TRUE(printed_title_seen);
  std::filesystem::remove_all(folder);
}

// The title of the window named KOSMORA..., read on a connection of its own.
std::string WindowTitle() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return "";
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  ::Window root = DefaultRootWindow(display);
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  std::string title;
  if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && title.empty(); ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        if (std::string(name).rfind("KOSMORA", 0) == 0) title = name;
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return title;
}

void PushF12() {
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.sym = SDLK_F12;
  press.key.keysym.scancode = SDL_SCANCODE_F12;
  SDL_PushEvent(&press);
}

std::string recording_title;

// F12, a few frames of drawing, F12 again, then the window's close.
void RecordSomeFrames() {
  int driver = kDetect;
  int mode = 0;
  InitGraph(driver, mode, "");
  std::thread helper([] {
    std::this_thread::sleep_for(500ms);
    PushF12();
    std::this_thread::sleep_for(800ms);
    recording_title = WindowTitle();
    PushF12();
    std::this_thread::sleep_for(300ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  helper.detach();
  for (int i = 0;; ++i) {
    PutPixel(10 + i % 600, 100 + i / 600, 15);
    Delay(20);
  }
}

TEST_F(WindowTest, F12RecordsWhatTheWindowShowsIntoTheDocumentsFolder) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("kosmora-window-home-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  setenv("HOME", home.c_str(), 1);
  std::string err;
  EXPECT_EQ(Run(RecordSomeFrames, err), 0) << err;
  setenv("HOME", saved_home.c_str(), 1);
  EXPECT_EQ(recording_title, "KOSMORA - recording (F12 stops)");
  const std::filesystem::path gif = home / "Documents" / "KOSMORA" / "kosmora-0001.gif";
  EXPECT_TRUE(std::filesystem::exists(gif)) << err;
  // A GIF of the graphics screen, with frames of the drawing.
  std::string head(13, '\0');
  if (FILE* f = std::fopen(gif.c_str(), "rb")) {
    EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
    std::fclose(f);
  }
  EXPECT_EQ(head.substr(0, 6), "GIF89a");
  EXPECT_EQ(static_cast<uint8_t>(head[6]) | static_cast<uint8_t>(head[7]) << 8, 640);
  EXPECT_EQ(static_cast<uint8_t>(head[8]) | static_cast<uint8_t>(head[9]) << 8, 480);
  EXPECT_GT(std::filesystem::file_size(gif), 1000u);
  std::filesystem::remove_all(home);
}

// A laptop's screen, 1366 x 768.
class LaptopWindowTest : public WindowTest {
 protected:
  LaptopWindowTest() { screen_ = "1366x768x24"; }
};

// The colour of an X image's pixel.
Rgb PixelOf(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  auto channel = [pixel](unsigned long mask) {
    unsigned long v = pixel & mask;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      v >>= 1;
    }
    return static_cast<uint8_t>(v);
  };
  return {channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
}

// Whether a library of the process's own has name in its path.
bool Loaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

// On a display without a graphics card the picture goes straight into the
// window's pixels, scaled once without smoothing: after every change, what
// the display shows is the whole picture so scaled, centred between the
// margins, pixel for pixel; and no OpenGL library was ever loaded for it.
TEST_F(WindowTest, WhatTheDisplayShowsIsThePictureScaledAfterEveryChange) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  constexpr int kWidth = 1000, kHeight = 700;  // not 4:3: margins left and right
  SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, kWidth, kHeight, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Drawing into a window that is not yet on the display would be lost.
  for (int i = 0; i < 500; ++i) {
    SDL_Event event;
    bool exposed = false;
    while (SDL_PollEvent(&event))
      exposed |= event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
    if (exposed) break;
    std::this_thread::sleep_for(10ms);
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
  Display* display = info.info.x11.display;
  const ::Window x_window = info.info.x11.window;

  Machine m;
  m.fonts = LoadConsoleFonts();
  m.border = 1;
  std::srand(29);
  auto random = [](int n) { return std::rand() % n; };
  {
    SdlPresenter presenter;
    ASSERT_TRUE(presenter.Open(window));
    for (int round = 0; round < 16; ++round) {
      const bool graphics = round >= 8;
      m.mode = graphics ? DisplayMode::kGraphics : DisplayMode::kText;
      for (int i = 0, n = round % 4 == 0 ? 300 : random(6); i < n; ++i) {
        if (graphics) {
          const int w = 1 + random(40), h = 1 + random(8);
          const int x = random(kGraphWidth - w), y = random(kGraphHeight - h);
          for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx) m.Pixel(x + dx, y + dy) = random(16);
        } else {
          m.Cell(1 + random(kTextCols), 1 + random(kTextRows)) =
              TextCell{static_cast<uint8_t>(random(256)), static_cast<uint8_t>(random(256))};
        }
      }
      if (round == 5) m.border = 4;
      if (round == 13) m.graph_bk_colour = 1;
      m.cursor_x = 1 + random(kTextCols);
      m.cursor_y = 1 + random(kTextRows);
      const bool blink = random(2) == 0, cursor = random(2) == 0;
      presenter.Present(m, blink, cursor, round == 0, false);

      const Picture picture = RenderDisplay(m, blink, cursor);
      const Rgb margin = graphics ? Rgb{0, 0, 0} : kPalette[m.border];
      const int shown_w = kHeight * 4 / 3, left = (kWidth - shown_w) / 2;
      XSync(display, False);
      XImage* image = XGetImage(display, x_window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
      ASSERT_NE(image, nullptr);
      int wrong = 0;
      std::string first_wrong;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          Rgb want = margin;
          if (x >= left && x < left + shown_w) {
            const size_t at = (static_cast<size_t>(y) * picture.height / kHeight * picture.width +
                               static_cast<size_t>(x - left) * picture.width / shown_w) *
                              3;
            want = {picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]};
          }
          const Rgb got = PixelOf(image, x, y);
          if (got.r != want.r || got.g != want.g || got.b != want.b) {
            if (wrong++ == 0) first_wrong = std::to_string(x) + "," + std::to_string(y);
          }
        }
      }
      XDestroyImage(image);
      EXPECT_EQ(wrong, 0) << "round " << round << ": first at " << first_wrong;
    }
  }
  EXPECT_FALSE(Loaded("libGL") || Loaded("libEGL") || Loaded("gallium") || Loaded("swrast"));
  SDL_DestroyWindow(window);
  SDL_Quit();
}

bool window_found = false;
WindowPlace window_place;

void FindWindowAndClose() {
  ClrScr();
  std::thread helper([] {
    std::this_thread::sleep_for(1000ms);  // the window is up and drawn
    window_found = FindWindowPlace(window_place);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  helper.detach();
  ReadKey();
}

TEST_F(LaptopWindowTest, TheFirstWindowLeavesRoomOnTheScreen) {
  // 640 x 480, the largest whole multiple within 90 % of the screen's 768
  // rows, centred; 960 x 720 filled it to its last rows.
  std::string err;
  ASSERT_EQ(Run(FindWindowAndClose, err), 0) << err;
  ASSERT_TRUE(window_found);
  EXPECT_EQ(window_place.width, 640);
  EXPECT_EQ(window_place.height, 480);
  EXPECT_EQ(window_place.x, (1366 - 640) / 2);
  EXPECT_EQ(window_place.y, (768 - 480) / 2);
}

// ---- the mouse: the program in a window driven through the X server's
// own test input. A click on "Worksheets" opens the worksheets menu, the
// wheel moves the bar, a right click backs out, in a window and in full
// screen with bars beside the picture (a click there is none).

// The X server's test extension, read from its library at run time.
struct XTest {
  using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);
  using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
  using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
  void* library = dlopen("libXtst.so.6", RTLD_NOW);
  FakeButton button =
      library ? reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
  FakeMotion motion =
      library ? reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
  FakeKey key = library ? reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
  bool ok() const { return button && motion && key; }
};

// Resizes the window named KOSMORA on its own connection to the display,
// as a user dragging its edge would.
bool ResizeKosmoraWindow(int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool found = false;
  ForEachNamedWindow(display, [&](::Window window, const std::string& name) {
    if (name != "KOSMORA") return;
    XResizeWindow(display, window, width, height);
    found = true;
  });
  XCloseDisplay(display);
  return found;
}

// The screen's text row (1-based), read from the running machine.
std::string ScreenRow(int row) {
  std::string text;
  for (int col = 1; col <= kTextCols; ++col)
    text += static_cast<char>(CurrentMachine().Cell(col, row).ch);
  return text;
}

bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// What the driving thread found; checked by the test after the run.
struct Drive {
  bool full_screen = false;
  int width = 0;  // the window resized to width x height first (0: as it opens)
  int height = 0;
  std::string failure;  // empty: every step showed what it should
  std::string shot;     // a screenshot of the display, for the eye
};
Drive* drive = nullptr;

void Fail(const std::string& why) {
  if (drive->failure.empty()) drive->failure = why;
}

// Saves the whole virtual display as a PNG.
void Screenshot(Display* display, const std::string& path) {
  const int w = DisplayWidth(display, 0);
  const int h = DisplayHeight(display, 0);
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, w, h, AllPlanes, ZPixmap);
  if (image == nullptr) return;
  Picture picture;
  picture.width = w;
  picture.height = h;
  picture.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      uint8_t* out = &picture.rgb[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = (p >> 16) & 0xFF;
      out[1] = (p >> 8) & 0xFF;
      out[2] = p & 0xFF;
    }
  }
  XDestroyImage(image);
  WritePng(path, picture);
}

void DriveTheMenus() {
  XTest xt;
  Display* display = XOpenDisplay(nullptr);
  if (!xt.ok() || display == nullptr) {
    Fail("no X test input (libxtst6)");
  } else {
    auto key = [&](KeySym sym, KeySym with = 0) {
      if (with) xt.key(display, XKeysymToKeycode(display, with), True, 0);
      xt.key(display, XKeysymToKeycode(display, sym), True, 0);
      xt.key(display, XKeysymToKeycode(display, sym), False, 0);
      if (with) xt.key(display, XKeysymToKeycode(display, with), False, 0);
      XFlush(display);
    };
    int wx = 0, wy = 0, ww = 0, wh = 0;
    // The centre of a cell on the screen, through the window's place and
    // the picture's box in it.
    auto at = [&](int col, int row, int& sx, int& sy) {
      WindowPlace place;
      FindWindowPlace(place);
      wx = place.x;
      wy = place.y;
      ww = place.width;
      wh = place.height;
      int pw = ww;
      int ph = ww * 3 / 4;
      if (ph > wh) {
        ph = wh;
        pw = wh * 4 / 3;
      }
      sx = wx + (ww - pw) / 2 + static_cast<int>((col - 0.5) * pw / kTextCols);
      sy = wy + (wh - ph) / 2 + static_cast<int>((row - 0.5) * ph / kTextRows);
    };
    auto press = [&](unsigned button, int sx, int sy) {
      xt.motion(display, 0, sx, sy, 0);
      xt.button(display, button, True, 0);
      xt.button(display, button, False, 0);
      XFlush(display);
    };
    auto click = [&](unsigned button, int col, int row) {
      int sx = 0, sy = 0;
      at(col, row, sx, sy);
      press(button, sx, sy);
    };
    auto shows = [](int row, const std::string& text) {
      return [row, text] { return ScreenRow(row).find(text) != std::string::npos; };
    };
    // The title screen, then any key.
    std::this_thread::sleep_for(1000ms);
    xt.motion(display, 0, 5, 5, 0);
    key(XK_x);
    if (!WaitUntil(shows(8, "Main Menu"))) Fail("no main menu");
    // The system's pointer hides while keys are typed and shows again when
    // the mouse moves.
    if (SDL_ShowCursor(SDL_QUERY) != SDL_DISABLE) Fail("the pointer shows while keys are typed");
    if (drive->full_screen) key(XK_Return, XK_Alt_L);
    if (drive->width > 0) ResizeKosmoraWindow(drive->width, drive->height);
    const int want_width = drive->full_screen ? DisplayWidth(display, 0) : drive->width;
    if (want_width > 0) {
      WaitUntil([&] {
        WindowPlace place;
        return FindWindowPlace(place) && place.width == want_width;
      });
      std::this_thread::sleep_for(300ms);
      // A click on the bar beside the picture, level with "Worksheets",
      // reaches no screen: not even the beep of a click beside the list.
      int sx = 0, sy = 0;
      at(30, 14, sx, sy);
      const long beeps = CurrentMachine().beeps;
      press(1, wx + 10, sy);
      std::this_thread::sleep_for(300ms);
      if (!shows(8, "Main Menu")() || CurrentMachine().beeps != beeps)
        Fail("a click on the bar beside the picture was taken");
    }
    click(1, 30, 14);
    if (!WaitUntil(shows(6, "Worksheets"))) Fail("the click on Worksheets did not open its menu");
    if (SDL_ShowCursor(SDL_QUERY) != SDL_ENABLE)
      Fail("the pointer is hidden while the mouse moves");
    // Two steps of the wheel: the bar from the first entry to the third.
    int sx = 0, sy = 0;
    at(40, 12, sx, sy);
    xt.motion(display, 0, sx, sy, 0);
    for (int i = 0; i < 2; ++i) {
      xt.button(display, 5, True, 0);
      xt.button(display, 5, False, 0);
    }
    XFlush(display);
    const uint8_t normal = CurrentMachine().Cell(28, 12).attr;
    if (!WaitUntil([&] { return CurrentMachine().Cell(28, 10).attr != normal; }))
      Fail("the wheel did not move the bar to the third entry");
    std::this_thread::sleep_for(300ms);
    if (!drive->shot.empty()) Screenshot(display, drive->shot + ".png");
    click(3, 60, 20);
    if (!WaitUntil(shows(8, "Main Menu"))) Fail("the right click did not back out");
    std::this_thread::sleep_for(300ms);
    if (!drive->shot.empty()) Screenshot(display, drive->shot + "-back.png");
    XCloseDisplay(display);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void MenusProgram() {
  std::thread helper(DriveTheMenus);
  helper.detach();
  StartProgram();
}

// A screen wider than 4:3, so that full screen has bars beside the picture,
// and a folder with the data files and a colour setup, so that the program
// starts at its title screen.
class PointerWindowTest : public WindowTest {
 protected:
  PointerWindowTest() { screen_ = "1280x720x24"; }
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("kosmora-pointer-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KOSMORA_SOURCE_DIR) + "/data"))
      std::filesystem::copy(entry.path(), folder_ / entry.path().filename());
    SetupRecord record;
    record.ColorMode = 'C';
    const SetupBytes bytes = EncodeSetup(record);
    std::ofstream(folder_ / "kosetup4.1", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
    WindowTest::TearDown();
  }
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

TEST_F(PointerWindowTest, AClickOpensTheWorksheetsTheWheelMovesARightClickBacksOut) {
  // As the window opens (640 x 480 on this screen), resized wider than
  // 4:3, and in full screen (1280 x 720: bars beside the picture).
  const Drive drives[] = {{false, 0, 0, "", ""}, {false, 1000, 500, "", ""}, {true, 0, 0, "", ""}};
  for (const Drive& how : drives) {
    Drive d = how;
    const std::string name = d.full_screen ? "full-screen" : d.width > 0 ? "wide" : "window";
    if (const char* shots = std::getenv("KOSMORA_POINTER_SHOTS"))
      d.shot = std::string(shots) + "/" + name;
    drive = &d;
    std::string err;
    EXPECT_EQ(Run(MenusProgram, err), 0) << err;
    EXPECT_EQ(d.failure, "") << name;
  }
}

}  // namespace
}  // namespace kos
