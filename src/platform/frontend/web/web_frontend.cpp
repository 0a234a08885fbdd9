// The browser front-end: the program in a page. The display is a canvas,
// keys come from the page's key presses, the speaker is the page's sound,
// each print job is offered as a download (its printer bytes and, read as
// the virtual printer reads them, its pages as PDF), and the program's
// folder is kept in the browser's storage between visits. A lesson link
// (index.html#keys=SCRIPT) types its key script once the program first
// waits at the title screen; when the program has ended the page offers
// to start it again, with the files it has loaded.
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
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/frontend/headless/key_script.h"
#include "platform/frontend/real_time.h"
#include "platform/frontend/web/web_keys.h"
#include "platform/gif_recorder.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/printer_sink.h"
#include "platform/program_folder.h"
#include "platform/run_on_machine.h"
#include "platform/screen_words.h"
#include "vprinter/plain_pdf.h"
#include "vprinter/reader.h"

// ---- the page's side

// Takes the next key press from the page into buf as "key\ncode\nflags"
// (flags: 1 Shift, 2 Ctrl, 4 Alt); 0 when none is waiting.
EM_JS(int, kos_take_key, (char* buf, int size), { return Module.kosPage.takeKey(buf, size); });
// Takes the next mouse event that no key waits before into out: its
// action, then its place on the picture in millionths of its width and
// height; 0 when none is waiting (pointer.js).
EM_JS(int, kos_take_pointer, (int* out), { return Module.kosPointer.take(out); });
// A key was taken from the page: the mouse events after it come nearer.
EM_JS(void, kos_pointer_key_taken, (), { Module.kosPointer.keyTaken(); });
// Waits for a key press, or timeout_ms (-1: no time limit).
EM_ASYNC_JS(void, kos_wait_for_key, (int timeout_ms),
            { await Module.kosPage.waitForKey(timeout_ms); });
// Waits for the display's next refresh.
EM_ASYNC_JS(void, kos_next_refresh, (), { await Module.kosPage.nextRefresh(); });
// Gives the page a turn and comes back at once after it.
EM_ASYNC_JS(void, kos_give_turn, (), { await Module.kosPage.giveTurn(); });
EM_ASYNC_JS(void, kos_sleep, (int ms), { await Module.kosPage.sleep(ms); });
// Copies the parts (count rectangles, each x, y, w, h) of the picture
// (RGBA, width x height) to the screen; the margin around the picture gets
// the colour margin (0xRRGGBB).
EM_JS(void, kos_show,
      (const uint8_t* rgba, int width, int height, const int* parts, int count, int margin),
      { Module.kosPage.show(rgba, width, height, parts, count, margin); });
EM_JS(void, kos_sound, (int hz), { Module.kosPage.sound(hz); });
EM_JS(void, kos_set_waiting, (int waiting), { Module.kosPage.setWaiting(waiting != 0); });
// Starts the entry of a print job in the page's downloads, titled title.
EM_JS(void, kos_print_job, (const char* title), { Module.kosPage.printJob(UTF8ToString(title)); });
// Offers a printed file of the job as a download; download: at once, not
// only listed; bytes: the printer's bytes rather than a page.
EM_JS(void, kos_print_file,
      (const char* name, const char* type, const uint8_t* data, int size, int bytes, int download),
      {
        Module.kosPage.printFile(UTF8ToString(name), UTF8ToString(type), data, size, bytes != 0,
                                 download != 0);
      });
EM_JS(void, kos_ended, (int status), { Module.kosPage.ended(status); });
// Waits until the user asks for the program to start again.
EM_ASYNC_JS(void, kos_wait_for_restart, (), { await Module.kosPage.waitForRestart(); });
// The lesson link's key script, into buf as UTF-8 (empty when there is
// none); returns its length in bytes, or minus the size of buffer it needs.
EM_JS(int, kos_lesson_script, (char* buf, int size),
      { return Module.kosPage.lessonScript(buf, size); });
// Shows why the lesson link's key script is not typed.
EM_JS(void, kos_lesson_error, (const char* message),
      { Module.kosPage.lessonError(UTF8ToString(message)); });
// Whether the page asked to start or stop recording (its Record button,
// F12) since the last look.
EM_JS(int, kos_take_record_toggle, (), { return Module.kosPage.takeRecordToggle() ? 1 : 0; });
// Offers a finished recording as a download.
EM_JS(void, kos_record_file, (const char* name, const uint8_t* data, int size),
      { Module.kosPage.recordFile(UTF8ToString(name), data, size); });
// Whether a recording is under way; problem: why one stopped, or "".
EM_JS(void, kos_recording, (int on, const char* problem),
      { Module.kosPage.recording(on != 0, UTF8ToString(problem)); });
// The screen has been shown: at a key wait (waiting) the text mirror and
// the picture's words are brought up to date at once, at an animation's
// frame at most once a second (access.js).
EM_JS(void, kos_screen_shown, (int waiting), {
  if (Module.kosAccess) Module.kosAccess.screenShown(waiting != 0);
});
EM_JS(void, kos_fail, (const char* message), { Module.kosPage.fail(UTF8ToString(message)); });
// The program's folder, kept in the browser's storage.
EM_JS(void, kos_mount_folder, (const char* path),
      { Module.kosPage.mountFolder(UTF8ToString(path)); });
// load: from the storage into the folder; else the folder into the storage.
EM_ASYNC_JS(void, kos_sync_folder, (int load), { await Module.kosPage.syncFolder(load != 0); });

namespace kos {

namespace {

constexpr char kProgramFolder[] = "/kosmora";
// Where the page's data package puts the shipped data files.
constexpr char kDataFolder[] = "/kosmora-data";
// Where recordings are made before the page offers them (the visit's
// memory only).
constexpr char kRecordingFolder[] = "/recordings";
// The number of the last recording offered, kept in the program's folder
// as the page number is.
constexpr char kRecordingNumberFile[] = ".recordings";

// Drawing at full speed gives the page a turn this often.
constexpr double kTurnIntervalMs = 15;

double NowMs() {
  return emscripten_get_now();
}

// The number of the last page offered, kept in the program's folder so
// that the pages of a later visit are numbered on and no download
// replaces an earlier one.
constexpr char kPageNumberFile[] = ".printed-pages";
// A job's title is cut to this many characters.
constexpr size_t kJobTitleChars = 60;

// The last number kept in the folder's file, 0 when there is none.
int LastNumber(const char* file) {
  std::ifstream in(std::string(kProgramFolder) + "/" + file);
  long long n = 0;
  if (!(in >> n) || n < 0 || n > 999999) return 0;
  return static_cast<int>(n);
}

void KeepLastNumber(const char* file, uint64_t n) {
  std::ofstream out(std::string(kProgramFolder) + "/" + file, std::ios::trunc);
  out << n << "\n";
}

// A print job's title: the top line of its first page, cut short.
std::string JobTitle(const vprinter::Page& page) {
  std::string text = page.TopLine();
  if (text.size() > kJobTitleChars) text.resize(kJobTitleChars);
  return Cp437ToUtf8(text);
}

// Every print job goes to the page: its printer bytes (LPT1.PRN), and each
// page the virtual printer's reader makes of them as a PDF on an A4 sheet,
// page-0001.pdf and on, numbered on from the last visit. The pages are
// downloaded at once; the bytes are listed with them, and downloaded at
// once only when they made no page.
class DownloadSink : public PrinterSink {
 public:
  DownloadSink()
      : reader_([this](vprinter::Page&& page) {
          if (pages_.empty()) title_ = JobTitle(page);
          std::string pdf = vprinter::PlainPdf(page, vprinter::Paper::kA4);
          if (pdf.empty()) {
            std::fprintf(stderr, "kosmora: a printed page could not be made: out of memory\n");
          } else {
            pages_.push_back(std::move(pdf));
          }
          return true;
        }),
        page_count_(LastNumber(kPageNumberFile)) {}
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
    title_.clear();
    reader_.Feed(job_.data(), job_.size());
    reader_.Finish();
    kos_print_job(title_.c_str());
    for (const std::string& pdf : pages_) {
      char name[32];
      std::snprintf(name, sizeof name, "page-%04d.pdf", ++page_count_);
      kos_print_file(name, "application/pdf", reinterpret_cast<const uint8_t*>(pdf.data()),
                     static_cast<int>(pdf.size()), 0, 1);
    }
    if (!pages_.empty()) KeepLastNumber(kPageNumberFile, page_count_);
    kos_print_file("LPT1.PRN", "application/octet-stream", job_.data(),
                   static_cast<int>(job_.size()), 1, pages_.empty());
    job_.clear();
    pages_.clear();
    return true;
  }

 private:
  std::string destination_ = kDefaultPrinterDestination;
  std::vector<uint8_t> job_;
  vprinter::StreamReader reader_;
  std::vector<std::string> pages_;  // of the job, as PDF
  std::string title_;               // of the job, from its first page
  int page_count_ = 0;              // the last page's number
};

// A lesson link's key script, typed as a quick typist types: a key is
// typed a moment after the program has taken the one before (the first at
// once), and {idle:N} holds it back N real milliseconds more. Keys are
// typed only while the program waits for one, or at a frame of an
// animation, never at the polls of a loop that drains type-ahead.
class LessonTyping {
 public:
  // Takes the script; "" when it types, else why it does not.
  std::string Take(const std::string& script);
  // From the first wait at the title screen on.
  void StartAtTitle(const Machine& m);
  // Types the next key when it is due.
  void Type(Machine& m);
  // Milliseconds until the next key is due, -1 when none is to come.
  int UntilNextMs(const Machine& m) const;

 private:
  static constexpr double kKeyGapMs = 5;
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  bool started_ = false;
  double due_ms_ = 0;
};

class WebFrontend : public RealTimeFrontend {
 public:
  explicit WebFrontend(LessonTyping* lesson) : RealTimeFrontend(kTurnIntervalMs), lesson_(lesson) {}
  void WaitForKey(Machine& m) override { WaitFor(m, false); }
  void WaitForKeyOrMouse(Machine& m) override { WaitFor(m, true); }
  void SoundChanged(Machine& m) override { kos_sound(m.sound_hz); }
  void ShowFatalReport(Machine& m) override;

  // Completes a recording under way (at the end of the program).
  void FinishRecording();

 private:
  void ToggleRecording(Machine& m);
  // Offers each recording written, or says what stopped the recording.
  void TakeRecorderReports();
  // The steps of the waits in real time.
  double SteadyMs() const override { return NowMs(); }
  void TakeInput(Machine& m) override { TakeKeys(m); }
  void ShowIfDue(Machine& m) override { Show(m); }
  void ShowAtRefresh(Machine& m) override {
    kos_next_refresh();
    Show(m);
    kos_screen_shown(0);
    // A frame of an animation is where a lesson's next key may come.
    if (lesson_ != nullptr) lesson_->Type(m);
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
  // The mouse events that no key waits before, into the machine.
  void TakePointer(Machine& m);
  // Waits until a key (or, mouse_too, a mouse event) is in the machine.
  void WaitFor(Machine& m, bool mouse_too);
  // Shows what the machine shows now, when it differs from the screen.
  void Show(Machine& m);
  // Milliseconds since the display started, which the blinking counts from.
  int64_t ElapsedMs() const { return static_cast<int64_t>(NowMs() - epoch_ms_); }
  int MillisecondsToNextPhase(const Machine& m) { return blink_.UntilNextChange(m, ElapsedMs()); }

  LessonTyping* lesson_;  // or nullptr
  Picture picture_;
  std::vector<uint8_t> rgba_;  // the picture as the canvas takes it
  std::vector<int> parts_;     // x, y, w, h of each part shown
  DisplayTracker tracker_;
  BlinkTimer blink_;
  int margin_ = -1;
  uint64_t shown_generation_ = ~uint64_t{0};
  double epoch_ms_ = NowMs();
  std::unique_ptr<GifRecorder> recorder_;
};

std::string LessonTyping::Take(const std::string& script) {
  std::vector<ScriptEvent> events;
  try {
    events = ParseKeyScript(script);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  for (const ScriptEvent& event : events) {
    if (!event.actions.empty())
      return "a lesson link types keys only: no {snap:...}, {describe:...} or {printer:...}";
  }
  // An {idle:N} after the last key holds nothing back.
  if (!events.empty() && !events.back().HasInput()) events.pop_back();
  events_ = std::move(events);
  return "";
}

// The title screen, as the program first shows it.
bool ShowsTitle(const Machine& m) {
  if (m.mode != DisplayMode::kText) return false;
  bool name = false;
  bool prompt = false;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int col = 1; col <= kTextCols; ++col) line += static_cast<char>(m.Cell(col, row).ch);
    name = name || line.find("K O S M O R A") != std::string::npos;
    prompt = prompt || line.find("[ Type Any Key to Continue ]") != std::string::npos;
  }
  return name && prompt;
}

void LessonTyping::StartAtTitle(const Machine& m) {
  if (started_ || events_.empty() || !ShowsTitle(m)) return;
  started_ = true;
  due_ms_ = NowMs() + static_cast<double>(events_[0].idle_ms);
}

void LessonTyping::Type(Machine& m) {
  if (!started_ || next_ >= events_.size()) return;
  if (!m.keys.empty()) {
    // The key before is not yet taken: the next one waits for it.
    due_ms_ = NowMs() + kKeyGapMs + static_cast<double>(events_[next_].idle_ms);
    return;
  }
  if (NowMs() < due_ms_) return;
  m.TypeKeys(events_[next_].codes);
  for (const MouseEvent& mouse : events_[next_].mouse) m.QueueMouse(mouse);
  ++next_;
  if (next_ < events_.size())
    due_ms_ = NowMs() + kKeyGapMs + static_cast<double>(events_[next_].idle_ms);
}

int LessonTyping::UntilNextMs(const Machine& m) const {
  if (!started_ || next_ >= events_.size() || !m.keys.empty()) return -1;
  double left = due_ms_ - NowMs();
  if (left <= 0) return 0;
  return static_cast<int>(std::min(left + 0.999, 2.0e9));
}

void WebFrontend::TakePointer(Machine& m) {
  int got[3] = {};
  while (kos_take_pointer(got) > 0) {
    MouseEvent event;
    if (got[0] >= 0 && got[0] <= static_cast<int>(MouseAction::kWheelDown) &&
        MouseAtPicturePoint(static_cast<MouseAction>(got[0]), got[1] / 1e6, got[2] / 1e6, event)) {
      m.QueueMouse(event);
    }
  }
}

void WebFrontend::TakeKeys(Machine& m) {
  char buf[256];
  TakePointer(m);
  while (kos_take_key(buf, sizeof buf) > 0) {
    kos_pointer_key_taken();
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
    TakePointer(m);
  }
  if (kos_take_record_toggle()) ToggleRecording(m);
}

void WebFrontend::ToggleRecording(Machine& m) {
  if (recorder_) {
    recorder_->Stop(ElapsedMs());
    TakeRecorderReports();
    recorder_.reset();
    kos_recording(0, "");
    return;
  }
  mkdir(kRecordingFolder, 0777);
  recorder_ = std::make_unique<GifRecorder>(kRecordingFolder, LastNumber(kRecordingNumberFile));
  kos_recording(1, "");
  // The picture as it is now is the first frame.
  recorder_->Show(m, blink_.At(m, ElapsedMs()), ElapsedMs());
  TakeRecorderReports();
}

void WebFrontend::TakeRecorderReports() {
  if (!recorder_) return;
  for (const GifRecorder::Report& report : recorder_->TakeReports()) {
    if (report.error) {
      recorder_.reset();
      kos_recording(0, ("The recording stopped: " + report.text).c_str());
      return;
    }
    std::ifstream in(report.text, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = report.text.substr(report.text.rfind('/') + 1);
    kos_record_file(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    // The page holds the file now; the number stays for the next one.
    in.close();
    std::remove(report.text.c_str());
    KeepLastNumber(kRecordingNumberFile, report.number);
    // Kept at once: the page may be closed before the next key wait.
    kos_sync_folder(0);
  }
}

void WebFrontend::FinishRecording() {
  if (!recorder_) return;
  recorder_->Stop(ElapsedMs());
  TakeRecorderReports();
  recorder_.reset();
  kos_recording(0, "");
}

void WebFrontend::Show(Machine& m) {
  const bool graphics = m.mode == DisplayMode::kGraphics;
  if (FitPictureToMode(m, picture_)) tracker_.Forget();
  const BlinkPhase phase = blink_.At(m, ElapsedMs());
  Rgb border = graphics ? Rgb{0, 0, 0} : kPalette[m.border & 0x0F];
  int margin = (border.r << 16) | (border.g << 8) | border.b;
  PictureRect changed = tracker_.Update(m, phase.blink_on, phase.cursor_on);
  shown_generation_ = m.generation;
  if (recorder_) {
    recorder_->Show(m, phase, ElapsedMs());
    TakeRecorderReports();
  }
  if (changed.Empty() && margin == margin_) return;
  margin_ = margin;
  // Only the parts that changed are drawn, and given to the canvas.
  rgba_.resize(static_cast<size_t>(picture_.width) * picture_.height * 4, 255);
  parts_.clear();
  for (const PictureRect& part : tracker_.parts()) {
    RenderDisplayRect(m, phase.blink_on, phase.cursor_on, part, picture_);
    for (int y = part.y; y < part.y + part.h; ++y) {
      const size_t at = static_cast<size_t>(y) * picture_.width + part.x;
      const uint8_t* from = picture_.rgb.data() + at * 3;
      uint8_t* to = rgba_.data() + at * 4;
      for (int x = 0; x < part.w; ++x, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
    parts_.insert(parts_.end(), {part.x, part.y, part.w, part.h});
  }
  kos_show(rgba_.data(), picture_.width, picture_.height, parts_.data(),
           static_cast<int>(parts_.size() / 4), margin);
}

void WebFrontend::WaitFor(Machine& m, bool mouse_too) {
  const auto waiting = [&] { return m.keys.empty() && !(mouse_too && !m.mouse.empty()); };
  TakeKeys(m);
  if (!waiting()) return;
  // What the program saved is kept before it waits for the user, who may
  // close the page at any time now.
  kos_sync_folder(0);
  if (lesson_ != nullptr) lesson_->StartAtTitle(m);
  Show(m);
  kos_screen_shown(1);
  while (waiting()) {
    Show(m);
    int wait_ms = MillisecondsToNextPhase(m);
    int lesson_ms = lesson_ == nullptr ? -1 : lesson_->UntilNextMs(m);
    if (lesson_ms >= 0 && (wait_ms < 0 || lesson_ms < wait_ms)) wait_ms = lesson_ms;
    // The page counts as waiting only when no key of a lesson is to come.
    if (lesson_ms < 0) kos_set_waiting(1);
    kos_wait_for_key(wait_ms);
    kos_set_waiting(0);
    TakeKeys(m);
    if (lesson_ != nullptr) lesson_->Type(m);
  }
  LookedNow();
}

void WebFrontend::ShowFatalReport(Machine& m) {
  // A key typed before the report does not count.
  TakeKeys(m);
  m.keys.clear();
  m.mouse.clear();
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

// For the page's text mirror: the mode ("text" or "graphics"), the focus
// ("selected", "field" or "none"), its row (0 for none) and its words, then
// the 25 rows of the text screen, as UTF-8 lines.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kos_text_screen() {
  using namespace kos;
  static std::string text;
  text.clear();
  if (!HasMachine()) return "";
  const Machine& m = CurrentMachine();
  const TextScreenReading reading = ReadTextScreen(m);
  const char* focus = reading.focus == TextScreenReading::Focus::kSelected ? "selected"
                      : reading.focus == TextScreenReading::Focus::kField  ? "field"
                                                                           : "none";
  text = std::string(m.mode == DisplayMode::kGraphics ? "graphics" : "text") + "\n" + focus + "\n" +
         std::to_string(reading.focus_row) + "\n" + reading.FocusText() + "\n";
  for (const std::string& row : reading.rows) text += row + "\n";
  return text.c_str();
}

// The screen in words (DescribeScreen): on the graphics screen the
// picture's description, which the canvas's image is described by.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kos_describe() {
  using namespace kos;
  static std::string words;
  words = HasMachine() ? DescribeScreen(CurrentMachine()) : std::string();
  return words.c_str();
}

namespace {

// The lesson link's script, "" when there is none.
std::string LessonScript() {
  std::vector<char> buf(4096);
  int n = kos_lesson_script(buf.data(), static_cast<int>(buf.size()));
  if (n < 0) {
    buf.resize(static_cast<size_t>(-n) + 1);
    n = kos_lesson_script(buf.data(), static_cast<int>(buf.size()));
  }
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

}  // namespace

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
  // The lesson is typed on the first run only; "Start again" starts the
  // program as a visit does.
  LessonTyping lesson;
  std::string script = LessonScript();
  if (!script.empty()) {
    std::string why = lesson.Take(script);
    if (!why.empty()) kos_lesson_error(why.c_str());
  }
  LessonTyping* lesson_for_run = &lesson;
  for (;;) {
    WebFrontend frontend(lesson_for_run);
    lesson_for_run = nullptr;
    Machine machine;
    machine.fonts = fonts;
    machine.printer = std::make_unique<DownloadSink>();
    machine.frontend = &frontend;
    int status = RunOnMachine(machine, program);
    // A recording cut by the end of the program is completed.
    frontend.FinishRecording();
    kos_sound(0);
    kos_sync_folder(0);
    kos_ended(status);
    kos_wait_for_restart();
    // The data files a run removed come back, as at a visit.
    problem = PrepareProgramFolder(kProgramFolder, kDataFolder);
    if (!problem.empty()) {
      kos_fail(("KOSMORA cannot start: " + problem).c_str());
      return 1;
    }
  }
}
