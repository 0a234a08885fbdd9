// The browser front-end: the program in a page. The display is a canvas,
// keys come from the page's key presses, the speaker is the page's sound,
// each print job is offered as a download (its printer bytes and, read as
// the virtual printer reads them, its pages as PDF), and the program's
// folder is kept in the browser's storage between visits.
//
// The program's key reads, clock reads and delays block; the page must not.
// Each of them hands the page a turn (the build lets a call wait for the
// page and go on where it stood): a key wait until a key comes, a delay
// for its time, a frame of an animation until the display's next refresh,
// and drawing at full speed now and then, so that the page always answers.
// The page's side is in page.js.
#include "platform/frontend/web/web_frontend.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/frontend/real_time.h"
#include "platform/frontend/web/web_keys.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/printer_sink.h"
#include "platform/program_folder.h"
#include "platform/run_on_machine.h"
#include "vprinter/plain_pdf.h"
#include "vprinter/reader.h"

// ---- the page's side

// Takes the next key press from the page into buf as "key\ncode\nflags"
// (flags: 1 Shift, 2 Ctrl, 4 Alt); 0 when none is waiting.
EM_JS(int, kos_take_key, (char* buf, int size), { return Module.kosPage.takeKey(buf, size); });
// Waits for a key press, or timeout_ms (-1: no time limit).
EM_ASYNC_JS(void, kos_wait_for_key, (int timeout_ms),
            { await Module.kosPage.waitForKey(timeout_ms); });
// Waits for the display's next refresh.
EM_ASYNC_JS(void, kos_next_refresh, (), { await Module.kosPage.nextRefresh(); });
// Gives the page a turn and comes back at once after it.
EM_ASYNC_JS(void, kos_give_turn, (), { await Module.kosPage.giveTurn(); });
EM_ASYNC_JS(void, kos_sleep, (int ms), { await Module.kosPage.sleep(ms); });
// Copies the rect of the picture (RGB, width x height) to the screen; the
// margin around the picture gets the colour margin (0xRRGGBB).
EM_JS(void, kos_show,
      (const uint8_t* rgb, int width, int height, int x, int y, int w, int h, int margin),
      { Module.kosPage.show(rgb, width, height, x, y, w, h, margin); });
EM_JS(void, kos_sound, (int hz), { Module.kosPage.sound(hz); });
EM_JS(void, kos_set_waiting, (int waiting), { Module.kosPage.setWaiting(waiting != 0); });
// Offers a printed file as a download; starts_job: the first file of a
// print job; download: at once, not only listed.
EM_JS(void, kos_print_file,
      (const char* name, const char* type, const uint8_t* data, int size, int starts_job,
       int download),
      {
        Module.kosPage.printFile(UTF8ToString(name), UTF8ToString(type), data, size,
                                 starts_job != 0, download != 0);
      });
EM_JS(void, kos_ended, (int status), { Module.kosPage.ended(status); });
EM_JS(void, kos_fail, (const char* message), { Module.kosPage.fail(UTF8ToString(message)); });
// The program's folder, kept in the browser's storage.
EM_JS(void, kos_mount_folder, (const char* path), {
  const folder = UTF8ToString(path);
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
});
// load: from the storage into the folder; else the folder into the storage.
EM_ASYNC_JS(void, kos_sync_folder, (int load), { await Module.kosPage.syncFolder(load != 0); });

namespace kos {

namespace {

constexpr char kProgramFolder[] = "/kosmora";
// Where the page's data package puts the shipped data files.
constexpr char kDataFolder[] = "/kosmora-data";

// Drawing at full speed gives the page a turn this often.
constexpr double kTurnIntervalMs = 15;

double NowMs() {
  return emscripten_get_now();
}

// Every print job goes to the page: its printer bytes (LPT1.PRN), and each
// page the virtual printer's reader makes of them as a PDF on an A4 sheet,
// page-0001.pdf and on over the visit. The pages are downloaded at once;
// the bytes are listed beside them, and downloaded at once only when they
// made no page.
class DownloadSink : public PrinterSink {
 public:
  DownloadSink()
      : reader_([this](vprinter::Page&& page) {
          std::string pdf = vprinter::PlainPdf(page, vprinter::Paper::kA4);
          if (pdf.empty()) {
            std::fprintf(stderr, "kosmora: a printed page could not be made: out of memory\n");
          } else {
            pages_.push_back(std::move(pdf));
          }
          return true;
        }) {}
  const std::string& destination() const override { return destination_; }
  bool Write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    job_.insert(job_.end(), bytes, bytes + size);
    return true;
  }
  bool Flush() override { return true; }
  // The job is read at its end, by the printer told as its page began.
  void SetPrinterKind(char printer_letter) override { reader_.SetPrinterKind(printer_letter); }
  bool EndJob() override {
    if (job_.empty()) return true;
    reader_.Feed(job_.data(), job_.size());
    reader_.Finish();
    kos_print_file("LPT1.PRN", "application/octet-stream", job_.data(),
                   static_cast<int>(job_.size()), 1, pages_.empty());
    for (const std::string& pdf : pages_) {
      char name[32];
      std::snprintf(name, sizeof name, "page-%04d.pdf", ++page_count_);
      kos_print_file(name, "application/pdf", reinterpret_cast<const uint8_t*>(pdf.data()),
                     static_cast<int>(pdf.size()), 0, 1);
    }
    job_.clear();
    pages_.clear();
    return true;
  }

 private:
  std::string destination_ = kDefaultPrinterDestination;
  std::vector<uint8_t> job_;
  vprinter::StreamReader reader_;
  std::vector<std::string> pages_;  // of the job, as PDF
  int page_count_ = 0;
};

class WebFrontend : public RealTimeFrontend {
 public:
  WebFrontend() : RealTimeFrontend(kTurnIntervalMs) {}
  void WaitForKey(Machine& m) override;
  void SoundChanged(Machine& m) override { kos_sound(m.sound_hz); }
  void ShowFatalReport(Machine& m) override;

 private:
  // The steps of the waits in real time.
  double SteadyMs() const override { return NowMs(); }
  void TakeInput(Machine& m) override { TakeKeys(m); }
  void ShowIfDue(Machine& m) override { Show(m); }
  void ShowAtRefresh(Machine& m) override {
    kos_next_refresh();
    Show(m);
  }
  void GiveTurn(Machine& m) override {
    kos_give_turn();
    TakeKeys(m);
  }
  void WaitForInput(Machine& m, double wait_ms) override {
    kos_sleep(static_cast<int>(wait_ms + 0.999));
    TakeKeys(m);
  }
  int MillisecondsToNextPicture(Machine& m) override { return MillisecondsToNextPhase(m); }
  uint64_t ShownGeneration() const override { return shown_generation_; }

  void TakeKeys(Machine& m);
  // Shows what the machine shows now, when it differs from the screen.
  void Show(Machine& m);
  // Milliseconds since the display started, which the blinking counts from.
  int64_t ElapsedMs() const { return static_cast<int64_t>(NowMs() - epoch_ms_); }
  int MillisecondsToNextPhase(const Machine& m) { return blink_.UntilNextChange(m, ElapsedMs()); }

  Picture picture_;
  DisplayTracker tracker_;
  BlinkTimer blink_;
  int margin_ = -1;
  uint64_t shown_generation_ = ~uint64_t{0};
  double epoch_ms_ = NowMs();
};

void WebFrontend::TakeKeys(Machine& m) {
  char buf[256];
  while (kos_take_key(buf, sizeof buf) > 0) {
    std::string event(buf);
    size_t first = event.find('\n');
    size_t second = first == std::string::npos ? first : event.find('\n', first + 1);
    if (second == std::string::npos) continue;
    int flags = std::atoi(event.c_str() + second + 1);
    KeyModifiers modifiers{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    KeyStroke stroke = TranslateBrowserKey(
        std::string_view(event).substr(0, first),
        std::string_view(event).substr(first + 1, second - first - 1), modifiers);
    m.TypeKeys(stroke.codes);
  }
}

void WebFrontend::Show(Machine& m) {
  const bool graphics = m.mode == DisplayMode::kGraphics;
  if (FitPictureToMode(m, picture_)) tracker_.Forget();
  const BlinkPhase phase = blink_.At(m, ElapsedMs());
  Rgb border = graphics ? Rgb{0, 0, 0} : kPalette[m.border & 0x0F];
  int margin = (border.r << 16) | (border.g << 8) | border.b;
  PictureRect changed = tracker_.Update(m, phase.blink_on, phase.cursor_on);
  shown_generation_ = m.generation;
  if (changed.Empty() && margin == margin_) return;
  margin_ = margin;
  if (!changed.Empty()) RenderDisplayRect(m, phase.blink_on, phase.cursor_on, changed, picture_);
  kos_show(picture_.rgb.data(), picture_.width, picture_.height, changed.x, changed.y, changed.w,
           changed.h, margin);
}

void WebFrontend::WaitForKey(Machine& m) {
  TakeKeys(m);
  if (!m.keys.empty()) return;
  // What the program saved is kept before it waits for the user, who may
  // close the page at any time now.
  kos_sync_folder(0);
  while (m.keys.empty()) {
    Show(m);
    kos_set_waiting(1);
    kos_wait_for_key(MillisecondsToNextPhase(m));
    kos_set_waiting(0);
    TakeKeys(m);
  }
  LookedNow();
}

void WebFrontend::ShowFatalReport(Machine& m) {
  // A key typed before the report does not count.
  TakeKeys(m);
  m.keys.clear();
  WaitForKey(m);
}

}  // namespace

}  // namespace kos

// For the page's tests: the screen mode ("text" or "graphics") and the 25
// rows of the text screen, as UTF-8 lines.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kos_snapshot() {
  using namespace kos;
  static std::string snapshot;
  snapshot.clear();
  if (!HasMachine()) return "";
  const Machine& m = CurrentMachine();
  snapshot = m.mode == DisplayMode::kGraphics ? "graphics\n" : "text\n";
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int col = 1; col <= kTextCols; ++col) line += static_cast<char>(m.Cell(col, row).ch);
    snapshot += Cp437ToUtf8(line) + "\n";
  }
  return snapshot.c_str();
}

int kos::RunPage(void (*program)()) {
  kos_mount_folder(kProgramFolder);
  kos_sync_folder(1);
  // Files the program saves can be read again on the next visit.
  umask(022);
  std::string problem = PrepareProgramFolder(kProgramFolder, kDataFolder);
  if (problem.empty() && chdir(kProgramFolder) != 0) problem = "cannot enter its folder";
  if (!problem.empty()) {
    kos_fail(("KOSMORA cannot start: " + problem).c_str());
    return 1;
  }
  std::shared_ptr<const Fonts> fonts;
  try {
    fonts = LoadConsoleFonts();
  } catch (const std::runtime_error& error) {
    kos_fail(error.what());
    return 1;
  }
  WebFrontend frontend;
  Machine machine;
  machine.fonts = fonts;
  machine.printer = std::make_unique<DownloadSink>();
  machine.frontend = &frontend;
  int status = RunOnMachine(machine, program);
  kos_sound(0);
  kos_sync_folder(0);
  kos_ended(status);
  return status;
}
