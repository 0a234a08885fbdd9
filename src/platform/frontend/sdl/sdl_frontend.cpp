#include "platform/frontend/sdl/sdl_frontend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/frontend/real_time.h"
#include "platform/frontend/sdl/sdl_keys.h"
#include "platform/frontend/sdl/sdl_pointer.h"
#include "platform/frontend/sdl/sdl_presenter.h"
#include "platform/frontend/sdl/sdl_speaker.h"
#include "platform/frontend/sdl/window_size.h"
#include "platform/frontend/window.h"
#include "platform/gif_recorder.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/printer_destination.h"
#include "platform/run_on_machine.h"
#include "platform/runtime.h"

namespace kos {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The first window where the display does not tell its usable area.
constexpr int kFallbackWidth = 960;
constexpr int kFallbackHeight = 720;
constexpr int kIconSize = 32;
constexpr double kFallbackRefreshHz = 60.0;
constexpr auto kPrintedTitleTime = std::chrono::seconds(4);
// How soon after its key press the text it types arrives at the latest.
constexpr Uint32 kTextFollowsKeyMs = 100;
// Drawing at full speed and clock reads in a busy wait look at the window
// no more often than this.
constexpr double kLookIntervalMs = 1;
// Presents coming back sooner than this part of a refresh interval, several
// in a row, mean the display does not wait for its refresh after all.
constexpr double kVsyncSuspectFraction = 0.5;
constexpr int kVsyncSuspectFrames = 8;

// Starts SDL's video on the display the environment names: X11 for
// DISPLAY, Wayland for WAYLAND_DISPLAY, and no other, so that a display that
// cannot be opened is not followed by tries of every other kind of screen.
// A driver chosen in SDL_VIDEODRIVER is taken as it is.
bool InitVideo() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && *chosen != '\0') return SDL_Init(SDL_INIT_VIDEO) == 0;
  for (auto [variable, driver] : {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

// The first window: sized for the usable area of the first display (less
// its panels and docks) and centred in it; 960 x 720 centred on a display
// that does not tell its usable area.
SDL_Rect FirstWindowPlace() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFallbackWidth, kFallbackHeight};
  }
  const WindowSize size = FirstWindowSize(usable.w, usable.h);
  return {usable.x + (usable.w - size.width) / 2, usable.y + (usable.h - size.height) / 2,
          size.width, size.height};
}

// SIGUSR1 asks the window to say on standard error how many pictures it
// has shown (a check that an idle window stays idle); the signal only
// sets this flag, read at the next look at the window's events.
volatile std::sig_atomic_t redraw_report_asked = 0;

void AskForRedrawReport(int) {
  redraw_report_asked = 1;
}

// Whether a window manager looks after the window. Only an X display can
// be without one; one that follows the usual conventions says so on the
// root window. Without it nobody acts on a request for full screen.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &after, &data);
  bool present = got == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return present;
}

// The program's own icon, drawn here: the Sun on the Earth's orbit, the
// Earth on it, in the adapter's colours, on a transparent ground.
std::vector<uint32_t> IconPixels() {
  std::vector<uint32_t> pixels(kIconSize * kIconSize, 0);
  auto argb = [](Rgb c) {
    return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  };
  const double centre = (kIconSize - 1) / 2.0;
  const double orbit_radius = 12.5;
  const double earth_x = centre + orbit_radius * 0.7071;
  const double earth_y = centre - orbit_radius * 0.7071;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      double r = std::hypot(x - centre, y - centre);
      double earth = std::hypot(x - earth_x, y - earth_y);
      uint32_t& p = pixels[y * kIconSize + x];
      if (earth <= 3.2) {
        p = argb(kPalette[9]);  // light blue
      } else if (r <= 6.0) {
        p = argb(kPalette[14]);  // yellow
      } else if (std::fabs(r - orbit_radius) <= 0.7) {
        p = argb(kPalette[7]);  // light grey
      }
    }
  }
  return pixels;
}

// What the window shows: when all of it is the same, the picture is too.
struct ShownState {
  uint64_t generation = ~uint64_t{0};
  DisplayMode mode = DisplayMode::kText;
  int border = -1;
  int cursor_x = 0;
  int cursor_y = 0;
  uint8_t cursor_start = 0;
  uint8_t cursor_end = 0;
  bool blink_on = true;
  bool cursor_on = false;
  bool operator==(const ShownState&) const = default;
};

class SdlFrontend : public RealTimeFrontend {
 public:
  SdlFrontend() : RealTimeFrontend(kLookIntervalMs) {}
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Opens the window on a real display; false when there is none.
  bool Open();

  void WaitForKey(Machine& m) override { WaitFor(m, false); }
  void WaitForKeyOrMouse(Machine& m) override { WaitFor(m, true); }
  void SoundChanged(Machine& m) override { speaker_.SetFrequency(m.sound_hz); }
  void ShowFatalReport(Machine& m) override;

  // F12: starts recording what the window shows into the documents
  // folder's KOSMORA, or stops it.
  void ToggleRecording(Machine& m);
  // Completes a recording under way (at the end of the program).
  void FinishRecording();

 private:
  // The steps of the waits in real time.
  double SteadyMs() const override {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  }
  void TakeInput(Machine& m) override { PumpEvents(m); }
  void ShowIfDue(Machine& m) override { PresentIfDue(m); }
  void ShowAtRefresh(Machine& m) override { PresentAtRefresh(m); }
  void WaitForInput(Machine& m, double wait_ms) override;
  int MillisecondsToNextPicture(Machine& m) override;
  uint64_t ShownGeneration() const override { return shown_.generation; }

  void PumpEvents(Machine& m);
  void HandleEvent(Machine& m, const SDL_Event& event);
  // Waits until a key (or, mouse_too, a mouse event) is in the machine.
  void WaitFor(Machine& m, bool mouse_too);
  // The mouse's buttons and wheel into the machine; the system's pointer
  // shows while the mouse moves and hides while keys are typed.
  void TakeMouse(Machine& m, const SDL_Event& event);
  void ShowPointer(bool shown);

  ShownState StateAt(const Machine& m, Clock::time_point now);
  // The time until the blink or cursor phase next changes what is shown;
  // -1 when nothing on the screen blinks.
  int MillisecondsToNextPhase(const Machine& m, Clock::time_point now);
  // The display's refresh interval, read again when the window moves.
  void ReadRefreshInterval();

  // Draws the machine's display into the window and shows it, waiting for
  // the display's refresh or not.
  void Present(Machine& m, const ShownState& state, bool at_refresh = false);
  // Shows the state if it changed and the last picture is at least one
  // refresh interval old.
  void PresentIfDue(Machine& m);
  // Waits for the display's next refresh and shows the state then.
  void PresentAtRefresh(Machine& m);
  void ToggleFullScreen();

  SDL_Window* window_ = nullptr;
  SdlPresenter presenter_;
  int vsync_suspect_frames_ = 0;
  bool hidden_ = false;
  bool own_full_screen_ = false;  // full screen made without a window manager
  SDL_Rect windowed_{};           // the window's place before it
  bool redraw_ = true;            // the window needs painting whatever the state
  bool pointer_shown_ = true;     // the system's pointer over the window

  SdlSpeaker speaker_;
  bool drop_text_ = false;   // the text of the last key press is not a key
  Uint32 drop_text_ms_ = 0;  // when that key was pressed (SDL ticks)

  Clock::duration refresh_interval_{};
  Clock::time_point epoch_ = Clock::now();
  Clock::time_point last_refresh_present_{};
  ShownState shown_;
  Clock::time_point title_until_{};  // when the printed-page title goes
  std::string titled_page_;          // the page the title said was printed
  BlinkTimer blink_;

  // The title when nothing else is said for a while.
  const char* BaseTitle() const {
    return recorder_ ? "KOSMORA - recording (F12 stops)" : "KOSMORA";
  }
  // Says text in the title for a few seconds ("KOSMORA - text").
  void SayInTitle(const std::string& text);
  // Shows what the recorder has to say: each file written, or its fault
  // (which ends the recording).
  void TakeRecorderReports();
  std::unique_ptr<GifRecorder> recorder_;
};

SdlFrontend::~SdlFrontend() {
  speaker_.Close();
  presenter_.Close();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlFrontend::Open() {
  // A program that sits in a menu should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!InitVideo()) return false;
  // A window nobody can see is no window: the drivers without a screen
  // are refused, whatever the environment asks for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0) {
    return false;
  }
  const SDL_Rect place = FirstWindowPlace();
  window_ = SDL_CreateWindow("KOSMORA", place.x, place.y, place.w, place.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  if (!presenter_.Open(window_)) return false;
  // After the renderer, which may have made the window anew for its kind.
  SDL_SetWindowMinimumSize(window_, kMinimumWindowWidth, kMinimumWindowHeight);
  std::vector<uint32_t> icon = IconPixels();
  SDL_Surface* icon_surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon_surface != nullptr) {
    SDL_SetWindowIcon(window_, icon_surface);
    SDL_FreeSurface(icon_surface);
  }
  ReadRefreshInterval();
  SDL_StartTextInput();
  std::signal(SIGUSR1, AskForRedrawReport);

  presenter_.Clear();
  last_refresh_present_ = presenter_.last_present();
  return true;
}

// ---- events and keys

void SdlFrontend::PumpEvents(Machine& m) {
  if (redraw_report_asked != 0) {
    redraw_report_asked = 0;
    std::fprintf(stderr, "kosmora: %llu redraws\n", presenter_.redraws());
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(m, event);
  // A page printed to a folder: the title says where it went, for a while.
  const std::string page = m.printer ? m.printer->last_page() : "";
  if (page != titled_page_ && !page.empty()) {
    titled_page_ = page;
    SayInTitle("printed " + page);
  } else if (title_until_ != Clock::time_point{} && Clock::now() >= title_until_) {
    SDL_SetWindowTitle(window_, BaseTitle());
    title_until_ = Clock::time_point{};
  }
}

void SdlFrontend::SayInTitle(const std::string& text) {
  SDL_SetWindowTitle(window_, ("KOSMORA - " + text).c_str());
  title_until_ = Clock::now() + kPrintedTitleTime;
}

void SdlFrontend::ToggleRecording(Machine& m) {
  const int64_t now_ms = duration_cast<milliseconds>(Clock::now() - epoch_).count();
  if (recorder_) {
    recorder_->Stop(now_ms);
    TakeRecorderReports();
    recorder_.reset();
    if (title_until_ == Clock::time_point{}) SDL_SetWindowTitle(window_, BaseTitle());
    return;
  }
  const std::string folder = WindowDocumentsFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  recorder_ = std::make_unique<GifRecorder>(folder);
  SDL_SetWindowTitle(window_, BaseTitle());
  title_until_ = Clock::time_point{};
  // The picture as it is now is the recording's first frame.
  recorder_->Show(m, {shown_.blink_on, shown_.cursor_on}, now_ms);
  TakeRecorderReports();
}

void SdlFrontend::TakeRecorderReports() {
  if (!recorder_) return;
  for (const GifRecorder::Report& report : recorder_->TakeReports()) {
    if (report.error) {
      std::fprintf(stderr, "kosmora: recording stopped: %s\n", report.text.c_str());
      recorder_.reset();
      SayInTitle("recording stopped: " + report.text);
      return;
    }
    SayInTitle("recorded " + report.text);
  }
}

void SdlFrontend::FinishRecording() {
  if (!recorder_) return;
  recorder_->Stop(duration_cast<milliseconds>(Clock::now() - epoch_).count());
  for (const GifRecorder::Report& report : recorder_->TakeReports())
    std::fprintf(stderr, "kosmora: %s%s\n", report.error ? "recording stopped: " : "recorded ",
                 report.text.c_str());
  recorder_.reset();
}

void SdlFrontend::HandleEvent(Machine& m, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw HaltExit{0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw HaltExit{0};
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          hidden_ = false;
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Without a window manager nobody else keeps the smallest size.
          if (!own_full_screen_ && (event.window.data1 < kMinimumWindowWidth ||
                                    event.window.data2 < kMinimumWindowHeight)) {
            SDL_SetWindowSize(window_, std::max(event.window.data1, kMinimumWindowWidth),
                              std::max(event.window.data2, kMinimumWindowHeight));
          }
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          ReadRefreshInterval();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      presenter_.TargetsReset();
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      presenter_.DeviceReset();
      redraw_ = true;
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      TakeMouse(m, event);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      drop_text_ = false;
      ShowPointer(false);
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) ToggleFullScreen();
        drop_text_ = true;
        drop_text_ms_ = event.key.timestamp;
        break;
      }
      if (key.sym == SDLK_F12 && (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT)) == 0) {
        // No screen of the program reads F12: it is the recorder's.
        if (event.key.repeat == 0) ToggleRecording(m);
        break;
      }
      KeyStroke stroke = TranslateKeyDown(key);
      drop_text_ = stroke.drop_text;
      drop_text_ms_ = event.key.timestamp;
      m.TypeKeys(stroke.codes);
      break;
    }
    case SDL_TEXTINPUT:
      // The text of a key press follows it at once; text that comes on its
      // own (composed or pasted) is typed whatever went before.
      if (drop_text_ && event.text.timestamp - drop_text_ms_ <= kTextFollowsKeyMs) {
        drop_text_ = false;
        break;
      }
      drop_text_ = false;
      m.TypeKeys(TranslateText(event.text.text));
      break;
    default:
      break;
  }
}

void SdlFrontend::TakeMouse(Machine& m, const SDL_Event& event) {
  ShowPointer(true);
  PointerArea area;
  SDL_GetWindowSize(window_, &area.window_w, &area.window_h);
  SDL_Renderer* renderer = SDL_GetRenderer(window_);
  if (renderer == nullptr ||
      SDL_GetRendererOutputSize(renderer, &area.drawable_w, &area.drawable_h) != 0) {
    area.drawable_w = area.window_w;
    area.drawable_h = area.window_h;
  }
  for (const MouseEvent& mouse : TranslateMouse(event, area)) m.QueueMouse(mouse);
}

void SdlFrontend::ShowPointer(bool shown) {
  if (shown == pointer_shown_) return;
  pointer_shown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlFrontend::ToggleFullScreen() {
  bool full =
      own_full_screen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (own_full_screen_) {
    // Back to the window as it was.
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    own_full_screen_ = false;
  } else if (full) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (!HasWindowManager(window_)) {
    // Nobody would act on the request: the window itself is made to cover
    // its display, without a frame, and is given back as it was after.
    SDL_Rect bounds{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
    own_full_screen_ = true;
  } else {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // The PC had no mouse pointer on its screen; in a window it stays for the
  // window's own controls, in full screen it shows when the mouse moves.
  ShowPointer(full);
  redraw_ = true;
}

// ---- what is shown

ShownState SdlFrontend::StateAt(const Machine& m, Clock::time_point now) {
  ShownState s;
  s.generation = m.generation;
  s.mode = m.mode;
  s.border = m.border;
  s.cursor_x = m.cursor_x;
  s.cursor_y = m.cursor_y;
  s.cursor_start = m.cursor_start;
  s.cursor_end = m.cursor_end;
  BlinkPhase phase = blink_.At(m, duration_cast<milliseconds>(now - epoch_).count());
  s.blink_on = phase.blink_on;
  s.cursor_on = phase.cursor_on;
  return s;
}

int SdlFrontend::MillisecondsToNextPhase(const Machine& m, Clock::time_point now) {
  return blink_.UntilNextChange(m, duration_cast<milliseconds>(now - epoch_).count());
}

void SdlFrontend::ReadRefreshInterval() {
  double hz = kFallbackRefreshHz;
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30 &&
      mode.refresh_rate <= 480) {
    hz = mode.refresh_rate;
  }
  refresh_interval_ = duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

void SdlFrontend::Present(Machine& m, const ShownState& state, bool at_refresh) {
  presenter_.Present(m, state.blink_on, state.cursor_on, redraw_, at_refresh);
  shown_ = state;
  redraw_ = false;
  if (recorder_) {
    recorder_->Show(m, {state.blink_on, state.cursor_on},
                    duration_cast<milliseconds>(presenter_.last_present() - epoch_).count());
    TakeRecorderReports();
  }
}

void SdlFrontend::PresentIfDue(Machine& m) {
  if (hidden_) return;
  auto now = Clock::now();
  ShownState state = StateAt(m, now);
  // A slow display (one drawn by the processor) is given no more than a
  // quarter of the time, so that what it shows does not hold back drawing.
  auto spacing = std::max<Clock::duration>(refresh_interval_, 3 * presenter_.present_cost());
  if ((redraw_ || !(state == shown_)) && now - presenter_.last_present() >= spacing) {
    Present(m, state);
  }
}

void SdlFrontend::PresentAtRefresh(Machine& m) {
  const Clock::duration interval = refresh_interval_;
  const bool wait_by_timer = !presenter_.WaitsForRefresh() || hidden_;
  if (wait_by_timer) {
    // The refreshes of a display of the usual rate, counted from the start.
    auto now = Clock::now();
    auto next = epoch_ + ((now - epoch_) / interval + 1) * interval;
    std::this_thread::sleep_until(next);
  }
  if (hidden_) return;  // the pace is kept, but nothing is drawn
  Present(m, StateAt(m, Clock::now()), !wait_by_timer);
  if (!wait_by_timer) {
    // The present should have waited for the refresh; when it keeps
    // coming back at once, the timer takes over.
    auto since_last = presenter_.last_present() - last_refresh_present_;
    if (since_last < duration_cast<Clock::duration>(interval * kVsyncSuspectFraction)) {
      if (++vsync_suspect_frames_ >= kVsyncSuspectFrames) presenter_.GiveUpWaitingForRefresh();
    } else {
      vsync_suspect_frames_ = 0;
    }
  }
  last_refresh_present_ = presenter_.last_present();
}

// ---- the machine's calls

void SdlFrontend::WaitFor(Machine& m, bool mouse_too) {
  PumpEvents(m);
  while (m.keys.empty() && !(mouse_too && !m.mouse.empty())) {
    auto now = Clock::now();
    ShownState state = StateAt(m, now);
    if (!hidden_ && (redraw_ || !(state == shown_))) Present(m, state);
    // Sleep until an event comes, the blinking needs the next picture or
    // the silent sound output is to be closed; a hidden window does not
    // blink.
    speaker_.CloseIfIdle();
    int timeout_ms = hidden_ ? -1 : MillisecondsToNextPhase(m, Clock::now());
    int close_ms = speaker_.MillisecondsToIdleClose();
    if (close_ms >= 0 && (timeout_ms < 0 || close_ms < timeout_ms)) timeout_ms = close_ms;
    if (title_until_ != Clock::time_point{}) {
      const int title_ms = static_cast<int>(
          std::max<long long>(0, duration_cast<milliseconds>(title_until_ - Clock::now()).count()));
      if (timeout_ms < 0 || title_ms < timeout_ms) timeout_ms = title_ms;
    }
    SDL_Event event;
    bool got = timeout_ms < 0 ? SDL_WaitEvent(&event) != 0
                              : SDL_WaitEventTimeout(&event, std::max(1, timeout_ms)) != 0;
    if (got) HandleEvent(m, event);
    PumpEvents(m);
  }
}

int SdlFrontend::MillisecondsToNextPicture(Machine& m) {
  if (hidden_) return -1;
  const auto now = Clock::now();
  int wait_ms = MillisecondsToNextPhase(m, now);
  if (redraw_ || m.generation != shown_.generation) {
    auto due = duration_cast<milliseconds>(presenter_.last_present() + refresh_interval_ - now);
    const int due_ms = static_cast<int>(std::max<long long>(1, due.count() + 1));
    if (wait_ms < 0 || due_ms < wait_ms) wait_ms = due_ms;
  }
  return wait_ms;
}

void SdlFrontend::WaitForInput(Machine& m, double wait_ms) {
  // SDL waits whole milliseconds and may wake one late: the wait ends a
  // millisecond early, and the last two are slept exactly.
  if (wait_ms < 2) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait_ms));
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms) - 1) != 0) HandleEvent(m, event);
  PumpEvents(m);
}

void SdlFrontend::ShowFatalReport(Machine& m) {
  // A key typed before the report does not count.
  m.keys.clear();
  m.mouse.clear();
  WaitForKey(m);
}

}  // namespace

int RunSdlWindow(void (*program)(), const char* printer) {
  std::shared_ptr<const Fonts> fonts;
  try {
    fonts = LoadConsoleFonts();
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  SdlFrontend frontend;
  if (!frontend.Open()) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return kExitNoDisplay;
  }
  Machine machine;
  machine.fonts = fonts;
  machine.printer = MakePrinterSink(printer);
  machine.frontend = &frontend;
  const int status = RunOnMachine(machine, program);
  // A recording cut by the end of the program is completed.
  frontend.FinishRecording();
  return status;
}

}  // namespace kos
