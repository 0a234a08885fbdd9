#include "platform/frontend/sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/frontend/sdl/sdl_keys.h"
#include "platform/frontend/sdl/sdl_speaker.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/printer_sink.h"
#include "platform/runtime.h"

namespace kos {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
// Blinking characters change every 16 frames of a 60 Hz display, the
// cursor twice as often.
constexpr milliseconds kBlinkHalfPeriod{266};
constexpr milliseconds kCursorHalfPeriod = kBlinkHalfPeriod / 2;
constexpr double kFallbackRefreshHz = 60.0;
// The keyboard buffer holds about as much type-ahead as the BIOS buffer;
// keys beyond it are lost.
constexpr size_t kKeyBufferCodes = 32;
// How soon after its key press the text it types arrives at the latest.
constexpr Uint32 kTextFollowsKeyMs = 100;
// Clock reads in a busy wait look at the window no more often than this.
constexpr microseconds kClockPumpInterval{1000};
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

bool CursorVisible(const Machine& m) {
  return m.mode == DisplayMode::kText && (m.cursor_start & 0x20) == 0;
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

class SdlFrontend : public Frontend {
 public:
  SdlFrontend() = default;
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // Opens the window on a real display; false when there is none.
  bool Open();

  void WaitForKey(Machine& m) override;
  void PollKeys(Machine& m) override;
  DateTime Now(Machine& m) override;
  void Delay(Machine& m, int delay_ms) override;
  void SoundChanged(Machine& m) override { speaker_.SetFrequency(m.sound_hz); }
  void ShowFatalReport(Machine& m) override;

 private:
  void PumpEvents(Machine& m);
  void HandleEvent(Machine& m, const SDL_Event& event);
  void DeliverKeys(Machine& m, const std::vector<uint8_t>& codes);

  bool HasBlinkingCells(const Machine& m);
  ShownState StateAt(const Machine& m, Clock::time_point now);
  // The time until the blink or cursor phase next changes what is shown;
  // -1 when nothing on the screen blinks.
  int MillisecondsToNextPhase(const Machine& m, Clock::time_point now);
  // The display's refresh interval, read again when the window moves.
  void ReadRefreshInterval();

  // Draws the machine's display into the window and shows it, waiting for
  // the display's refresh or not.
  void Present(Machine& m, const ShownState& state, bool at_refresh = false);
  void SetVsync(bool on);
  // Shows the state if it changed and the last picture is at least one
  // refresh interval old.
  void PresentIfDue(Machine& m);
  // Waits for the display's next refresh and shows the state then.
  void PresentAtRefresh(Machine& m);
  void ToggleFullScreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* text_texture_ = nullptr;    // 640 x 400
  SDL_Texture* graph_texture_ = nullptr;   // 640 x 480
  SDL_Texture* scaled_texture_ = nullptr;  // whole-number enlargement, then smoothed
  int scaled_w_ = 0;
  int scaled_h_ = 0;
  bool targets_supported_ = false;
  bool vsync_ = false;     // the present can wait for the display's refresh
  bool vsync_on_ = false;  // it does now
  int vsync_suspect_frames_ = 0;
  bool hidden_ = false;
  bool redraw_ = true;  // the window needs painting whatever the state

  SdlSpeaker speaker_;
  bool drop_text_ = false;   // the text of the last key press is not a key
  Uint32 drop_text_ms_ = 0;  // when that key was pressed (SDL ticks)

  Clock::duration refresh_interval_{};
  Clock::time_point epoch_ = Clock::now();
  Clock::time_point last_present_{};
  Clock::time_point last_refresh_present_{};
  Clock::time_point last_clock_pump_{};
  ShownState shown_;
  uint64_t blink_scan_generation_ = ~uint64_t{0};
  bool blink_scan_result_ = false;
};

SdlFrontend::~SdlFrontend() {
  speaker_.Close();
  if (scaled_texture_ != nullptr) SDL_DestroyTexture(scaled_texture_);
  if (text_texture_ != nullptr) SDL_DestroyTexture(text_texture_);
  if (graph_texture_ != nullptr) SDL_DestroyTexture(graph_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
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
  window_ =
      SDL_CreateWindow("KOSMORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kInitialWidth,
                       kInitialHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = vsync_on_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    targets_supported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  ReadRefreshInterval();
  SDL_StartTextInput();

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  last_present_ = last_refresh_present_ = Clock::now();
  return true;
}

// ---- events and keys

void SdlFrontend::PumpEvents(Machine& m) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(m, event);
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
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
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures are gone with the device; they are made again.
      for (SDL_Texture** t : {&text_texture_, &graph_texture_, &scaled_texture_}) {
        if (*t != nullptr) SDL_DestroyTexture(*t);
        *t = nullptr;
      }
      redraw_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      drop_text_ = false;
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) ToggleFullScreen();
        drop_text_ = true;
        drop_text_ms_ = event.key.timestamp;
        break;
      }
      KeyStroke stroke = TranslateKeyDown(key);
      drop_text_ = stroke.drop_text;
      drop_text_ms_ = event.key.timestamp;
      DeliverKeys(m, stroke.codes);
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
      for (uint8_t code : TranslateText(event.text.text)) DeliverKeys(m, {code});
      break;
    default:
      break;
  }
}

void SdlFrontend::DeliverKeys(Machine& m, const std::vector<uint8_t>& codes) {
  if (codes.empty() || m.keys.size() + codes.size() > kKeyBufferCodes) return;
  m.keys.insert(m.keys.end(), codes.begin(), codes.end());
}

void SdlFrontend::ToggleFullScreen() {
  Uint32 flags = SDL_GetWindowFlags(window_);
  bool full = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The PC had no mouse pointer on its screen; in a window it stays for the
  // window's own controls.
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  redraw_ = true;
}

// ---- what is shown

bool SdlFrontend::HasBlinkingCells(const Machine& m) {
  if (blink_scan_generation_ != m.generation) {
    blink_scan_generation_ = m.generation;
    blink_scan_result_ = std::any_of(m.text.begin(), m.text.end(),
                                     [](const TextCell& c) { return (c.attr & 0x80) != 0; });
  }
  return blink_scan_result_;
}

ShownState SdlFrontend::StateAt(const Machine& m, Clock::time_point now) {
  auto since = now - epoch_;
  ShownState s;
  s.generation = m.generation;
  s.mode = m.mode;
  s.border = m.border;
  s.cursor_x = m.cursor_x;
  s.cursor_y = m.cursor_y;
  s.cursor_start = m.cursor_start;
  s.cursor_end = m.cursor_end;
  if (m.mode == DisplayMode::kText) {
    if (HasBlinkingCells(m)) s.blink_on = (since / kBlinkHalfPeriod) % 2 == 0;
    if (CursorVisible(m)) s.cursor_on = (since / kCursorHalfPeriod) % 2 == 0;
  }
  return s;
}

int SdlFrontend::MillisecondsToNextPhase(const Machine& m, Clock::time_point now) {
  if (m.mode != DisplayMode::kText) return -1;
  auto since = duration_cast<milliseconds>(now - epoch_);
  long long wait_ms = -1;
  auto consider = [&](milliseconds half_period) {
    long long left = half_period.count() - since.count() % half_period.count();
    if (wait_ms < 0 || left < wait_ms) wait_ms = left;
  };
  if (HasBlinkingCells(m)) consider(kBlinkHalfPeriod);
  if (CursorVisible(m)) consider(kCursorHalfPeriod);
  return static_cast<int>(wait_ms);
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

void SdlFrontend::SetVsync(bool on) {
  if (on == vsync_on_) return;
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) {
    vsync_on_ = on;
  } else if (on) {
    vsync_ = false;
  }
}

void SdlFrontend::Present(Machine& m, const ShownState& state, bool at_refresh) {
  Picture picture = RenderDisplay(m, state.blink_on, state.cursor_on);
  SDL_Texture*& texture = picture.height == kGraphHeight ? graph_texture_ : text_texture_;
  if (texture == nullptr) {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                picture.width, picture.height);
  }
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);

  // The largest 4:3 picture the window holds, centred.
  SDL_Rect dst{0, 0, out_w, out_w * 3 / 4};
  if (dst.h > out_h) {
    dst.h = out_h;
    dst.w = out_h * 4 / 3;
  }
  dst.x = (out_w - dst.w) / 2;
  dst.y = (out_h - dst.h) / 2;

  // The whole window, whatever size changes the renderer has not been told of
  // (a switch to full screen need not report one).
  SDL_RenderSetViewport(renderer_, nullptr);
  Rgb margin{0, 0, 0};
  if (m.mode == DisplayMode::kText) margin = kPalette[m.border & 0x0F];
  SDL_SetRenderDrawColor(renderer_, margin.r, margin.g, margin.b, 255);
  SDL_RenderClear(renderer_);

  if (texture != nullptr && dst.w > 0 && dst.h > 0) {
    SDL_UpdateTexture(texture, nullptr, picture.rgb.data(), picture.width * 3);
    SDL_Texture* shown = texture;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (targets_supported_) {
      // Pixels are first enlarged whole-number times without smoothing, then
      // scaled to the window smoothly: sharp glyphs without uneven rows.
      int w = picture.width * std::max(1, (dst.w + picture.width - 1) / picture.width);
      int h = picture.height * std::max(1, (dst.h + picture.height - 1) / picture.height);
      if (scaled_texture_ == nullptr || w != scaled_w_ || h != scaled_h_) {
        if (scaled_texture_ != nullptr) SDL_DestroyTexture(scaled_texture_);
        scaled_texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        scaled_w_ = w;
        scaled_h_ = h;
      }
      if (scaled_texture_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_texture_) == 0) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetTextureScaleMode(scaled_texture_, SDL_ScaleModeLinear);
        shown = scaled_texture_;
      }
    }
    SDL_RenderCopy(renderer_, shown, nullptr, &dst);
  }
  // Only a frame of an animation waits for the refresh: a picture shown
  // during a delay, a clock read or a key wait must not hold the program up.
  SetVsync(at_refresh && vsync_);
  SDL_RenderPresent(renderer_);
  shown_ = state;
  redraw_ = false;
  last_present_ = Clock::now();
}

void SdlFrontend::PresentIfDue(Machine& m) {
  auto now = Clock::now();
  ShownState state = StateAt(m, now);
  if ((redraw_ || !(state == shown_)) && now - last_present_ >= refresh_interval_) {
    Present(m, state);
  }
}

void SdlFrontend::PresentAtRefresh(Machine& m) {
  const Clock::duration interval = refresh_interval_;
  const bool wait_by_timer = !vsync_ || hidden_;
  if (wait_by_timer) {
    // The refreshes of a display of the usual rate, counted from the start.
    auto now = Clock::now();
    auto next = epoch_ + ((now - epoch_) / interval + 1) * interval;
    std::this_thread::sleep_until(next);
  }
  Present(m, StateAt(m, Clock::now()), !wait_by_timer);
  if (!wait_by_timer) {
    // The present should have waited for the refresh; when it keeps
    // coming back at once, the timer takes over.
    auto since_last = last_present_ - last_refresh_present_;
    if (since_last < duration_cast<Clock::duration>(interval * kVsyncSuspectFraction)) {
      if (++vsync_suspect_frames_ >= kVsyncSuspectFrames) vsync_ = false;
    } else {
      vsync_suspect_frames_ = 0;
    }
  }
  last_refresh_present_ = last_present_;
}

// ---- the machine's calls

void SdlFrontend::WaitForKey(Machine& m) {
  PumpEvents(m);
  while (m.keys.empty()) {
    auto now = Clock::now();
    ShownState state = StateAt(m, now);
    if (redraw_ || !(state == shown_)) Present(m, state);
    // Sleep until an event comes, the blinking needs the next picture or
    // the silent sound output is to be closed.
    speaker_.CloseIfIdle();
    int timeout_ms = MillisecondsToNextPhase(m, Clock::now());
    int close_ms = speaker_.MillisecondsToIdleClose();
    if (close_ms >= 0 && (timeout_ms < 0 || close_ms < timeout_ms)) timeout_ms = close_ms;
    SDL_Event event;
    bool got = timeout_ms < 0 ? SDL_WaitEvent(&event) != 0
                              : SDL_WaitEventTimeout(&event, std::max(1, timeout_ms)) != 0;
    if (got) HandleEvent(m, event);
    PumpEvents(m);
  }
}

void SdlFrontend::PollKeys(Machine& m) {
  PumpEvents(m);
  if (m.generation != shown_.generation) {
    PresentAtRefresh(m);
    PumpEvents(m);
  } else {
    PresentIfDue(m);
  }
}

DateTime SdlFrontend::Now(Machine& m) {
  auto steady = Clock::now();
  if (steady - last_clock_pump_ >= kClockPumpInterval) {
    last_clock_pump_ = steady;
    PumpEvents(m);
    PresentIfDue(m);
  }
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.day_of_week = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = static_cast<int>(ms / 10);
  return t;
}

void SdlFrontend::Delay(Machine& m, int delay_ms) {
  const auto deadline = Clock::now() + milliseconds(delay_ms);
  PumpEvents(m);
  PresentIfDue(m);
  for (;;) {
    auto now = Clock::now();
    if (now >= deadline) break;
    auto left = duration_cast<milliseconds>(deadline - now);
    if (left.count() < 2) {
      std::this_thread::sleep_until(deadline);
      break;
    }
    long long wait_ms = left.count() - 1;
    // Wake for the next blink phase or a picture that is due.
    int phase_ms = MillisecondsToNextPhase(m, now);
    if (phase_ms >= 0) wait_ms = std::min<long long>(wait_ms, std::max(1, phase_ms));
    if (redraw_ || m.generation != shown_.generation) {
      auto due = duration_cast<milliseconds>(last_present_ + refresh_interval_ - now);
      wait_ms = std::min<long long>(wait_ms, std::max<long long>(1, due.count() + 1));
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0) HandleEvent(m, event);
    PumpEvents(m);
    PresentIfDue(m);
  }
  PumpEvents(m);
}

void SdlFrontend::ShowFatalReport(Machine& m) {
  // A key typed before the report does not count.
  m.keys.clear();
  WaitForKey(m);
}

}  // namespace

}  // namespace kos

int KosmoraWindowMain(void (*program)(), const char* printer) {
  using namespace kos;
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
  return RunOnMachine(machine, program);
}
