#include "platform/frontend/headless/headless.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/chars.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/frontend/usage.h"
#include "platform/keys.h"
#include "platform/printer_destination.h"
#include "platform/run_on_machine.h"
#include "platform/runtime.h"
#include "platform/screen_words.h"

namespace kos {

namespace {

// Time a key becomes available after the previous one was taken.
constexpr int64_t kKeyGapMs = 5;
// A poll this long after the last key, with the script used up, ends the run.
constexpr int64_t kIdleEndMs = 1000;
constexpr int kScriptEndStatus = 3;
constexpr int kSnapshotErrorStatus = 74;  // a snapshot could not be written
constexpr int kBadCommandLine = 64;

// Days from 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant, "chrono-Compatible Low-Level Date Algorithms").
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

std::string Hex2(unsigned v) {
  static const char* digits = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}

}  // namespace

DateTime AddMilliseconds(const DateTime& start, int64_t offset_ms) {
  int64_t start_ms =
      (static_cast<int64_t>(start.hour) * 3600 + start.minute * 60 + start.second) * 1000 +
      start.hundredths * 10;
  int64_t total_ms = start_ms + offset_ms;
  int64_t days = total_ms / 86400000;
  int64_t ms_of_day = total_ms % 86400000;
  DateTime t;
  CivilFromDays(DaysFromCivil(start.year, start.month, start.day) + days, t.year, t.month, t.day);
  int64_t day_number = DaysFromCivil(t.year, t.month, t.day);
  t.day_of_week = static_cast<int>(((day_number % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<int>(ms_of_day / 3600000);
  t.minute = static_cast<int>(ms_of_day / 60000 % 60);
  t.second = static_cast<int>(ms_of_day / 1000 % 60);
  t.hundredths = static_cast<int>(ms_of_day / 10 % 100);
  return t;
}

HeadlessFrontend::HeadlessFrontend(const HeadlessOptions& options)
    : events_(ParseKeyScript(options.keys)), start_(options.start), snap_dir_(options.snap_dir) {
  if (!options.record_dir.empty()) recorder_ = std::make_unique<GifRecorder>(options.record_dir);
}

// The picture a snapshot shows: blinking characters on, the cursor drawn.
void HeadlessFrontend::Show(const Machine& m) {
  if (!recorder_) return;
  recorder_->Show(m, BlinkPhase{true, true}, clock_ms_);
  for (const GifRecorder::Report& report : recorder_->TakeReports())
    if (report.error) std::fprintf(stderr, "kosmora: recording stopped: %s\n", report.text.c_str());
}

bool HeadlessFrontend::FinishRecording() {
  if (!recorder_) return true;
  recorder_->Stop(clock_ms_);
  bool ok = !recorder_->failed();
  for (const GifRecorder::Report& report : recorder_->TakeReports())
    if (report.error) std::fprintf(stderr, "kosmora: recording stopped: %s\n", report.text.c_str());
  return ok;
}

void HeadlessFrontend::SetScript(const std::string& keys) {
  events_ = ParseKeyScript(keys);
  next_ = 0;
  last_taken_ms_ = -1;
}

int64_t HeadlessFrontend::NextAvailable(bool for_poll) const {
  // A blocking read takes the first key at once; a poll waits the gap even
  // for it, so that a loop draining type-ahead at the very start does not
  // eat it either.
  int64_t base = last_taken_ms_ < 0 ? (for_poll ? kKeyGapMs : 0) : last_taken_ms_ + kKeyGapMs;
  return std::max(SaturatingAdd(base, events_[next_].idle_ms), int64_t{0});
}

void HeadlessFrontend::TakeNext(Machine& m) {
  const ScriptEvent& event = events_[next_];
  for (const ScriptEvent::Action& action : event.actions) {
    if (action.kind == ScriptEvent::ActionKind::kSnap) {
      Snapshot(m, action.name);
    } else if (action.kind == ScriptEvent::ActionKind::kDescribe) {
      Describe(m, action.name);
    } else {
      m.printer_status = action.status;
    }
  }
  m.TypeKeys(event.codes);
  for (const MouseEvent& mouse : event.mouse) m.QueueMouse(mouse);
  if (event.HasInput()) last_taken_ms_ = clock_ms_;
  ++next_;
}

void HeadlessFrontend::EndOfScript(Machine& m) {
  while (next_ < events_.size()) TakeNext(m);  // trailing actions
  Snapshot(m, "end");
  throw HaltExit{kScriptEndStatus};
}

void HeadlessFrontend::WaitForKey(Machine& m) {
  WaitFor(m, false);
}

void HeadlessFrontend::WaitForKeyOrMouse(Machine& m) {
  WaitFor(m, true);
}

void HeadlessFrontend::WaitFor(Machine& m, bool mouse_too) {
  Show(m);
  while (m.keys.empty() && !(mouse_too && !m.mouse.empty())) {
    if (next_ >= events_.size() || !events_[next_].HasInput()) EndOfScript(m);
    clock_ms_ = std::max(clock_ms_, NextAvailable(false));
    TakeNext(m);
  }
}

void HeadlessFrontend::PollKeys(Machine& m) {
  Show(m);
  ++clock_ms_;
  // While codes still wait in the buffer the previous key is not yet taken
  // by the program: the next one stays back, so that a loop draining
  // type-ahead never eats a key of the script.
  if (!m.keys.empty()) {
    last_taken_ms_ = clock_ms_;
    return;
  }
  if (next_ < events_.size() && events_[next_].HasInput()) {
    if (NextAvailable(true) <= clock_ms_) TakeNext(m);
    return;
  }
  int64_t since = clock_ms_ - std::max<int64_t>(last_taken_ms_, 0);
  if (since >= kIdleEndMs) EndOfScript(m);
}

DateTime HeadlessFrontend::Now(Machine& m) {
  Show(m);
  ++clock_ms_;
  return AddMilliseconds(start_, clock_ms_);
}

void HeadlessFrontend::Delay(Machine& m, int delay_ms) {
  Show(m);
  clock_ms_ += delay_ms;
}

void HeadlessFrontend::Snapshot(const Machine& m, const std::string& name) const {
  if (snap_dir_.empty()) return;
  // The picture needs the glyphs: fonts that cannot be read end the run
  // here, before any part of the snapshot is written.
  m.Glyphs();
  std::string base = snap_dir_ + "/" + name;
  std::string txt;
  std::string attr;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int col = 1; col <= kTextCols; ++col) {
      const TextCell& cell = m.text[(row - 1) * kTextCols + (col - 1)];
      line += static_cast<char>(cell.ch);
      attr += Hex2(cell.attr);
    }
    txt += Cp437ToUtf8(line) + "\n";
    attr += "\n";
  }
  std::ostringstream info;
  bool graphics = m.mode == DisplayMode::kGraphics;
  info << "mode: " << (graphics ? "graphics" : "text") << "\n"
       << "cursor: " << m.cursor_x << " " << m.cursor_y << "\n"
       << "cursor-visible: " << ((m.cursor_start & 0x20) ? "no" : "yes") << "\n"
       << "border: " << static_cast<int>(m.border) << "\n"
       << "window: " << m.win_x1 << " " << m.win_y1 << " " << m.win_x2 << " " << m.win_y2 << "\n"
       << "text-attr: " << Hex2(m.text_attr) << "\n"
       << "beeps: " << m.beeps << "\n"
       << "colour: " << m.graph_colour << "\n"
       << "write-mode: " << (m.write_mode == 1 ? "xor" : "copy") << "\n";
  errno = 0;
  bool ok = WriteFile(base + ".txt", txt) && WriteFile(base + ".attr", attr) &&
            WriteFile(base + ".info", info.str()) &&
            WritePng(base + ".png", RenderDisplay(m, true, true));
  if (!ok) {
    // A run whose snapshots cannot be written has nothing to show: it ends
    // at once (status 74), leaving no part of the snapshot behind.
    const int err = errno;
    for (const char* ext : {".txt", ".attr", ".info", ".png"}) std::remove((base + ext).c_str());
    std::fprintf(stderr, "kosmora: cannot write snapshot %s: %s\n", base.c_str(),
                 err != 0 ? std::strerror(err) : "write error");
    throw HaltExit{kSnapshotErrorStatus};
  }
}

void HeadlessFrontend::Describe(const Machine& m, const std::string& name) const {
  if (snap_dir_.empty()) return;
  const std::string path = snap_dir_ + "/" + name + ".describe.txt";
  errno = 0;
  if (!WriteFile(path, DescribeScreen(m))) {
    // As for a snapshot: the run ends at once and leaves no part behind.
    const int err = errno;
    std::remove(path.c_str());
    std::fprintf(stderr, "kosmora: cannot write description %s: %s\n", path.c_str(),
                 err != 0 ? std::strerror(err) : "write error");
    throw HaltExit{kSnapshotErrorStatus};
  }
}

namespace {

// Reads fields of decimal digits separated by sep into out; false unless the
// whole text is exactly that, each field at most max_digits digits (so that
// no value can overflow: 4294969288 is not taken as 1992).
template <size_t N>
bool ParseFields(const std::string& text, char sep, int max_digits, std::array<int, N>& out) {
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != sep) return false;
      ++at;
    }
    const size_t start = at;
    int value = 0;
    while (at < text.size() && IsDigit(text[at])) {
      if (at - start >= static_cast<size_t>(max_digits)) return false;
      value = value * 10 + (text[at++] - '0');
    }
    if (at == start) return false;
    out[i] = value;
  }
  return at == text.size();
}

bool ParseDate(const std::string& text, DateTime& t) {
  std::array<int, 3> f{};
  if (!ParseFields(text, '-', 4, f)) return false;
  const int y = f[0], mo = f[1], d = f[2];
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1) return false;
  int yy = 0, mm = 0, dd = 0;
  CivilFromDays(DaysFromCivil(y, mo, d), yy, mm, dd);
  if (yy != y || mm != mo || dd != d) return false;  // day past the month's end
  t.year = y;
  t.month = mo;
  t.day = d;
  return true;
}

bool ParseTime(const std::string& text, DateTime& t) {
  std::array<int, 3> f{};
  if (!ParseFields(text, ':', 2, f)) return false;
  const int h = f[0], mi = f[1], s = f[2];
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  t.hundredths = 0;
  return true;
}

DateTime Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = 12;
  return t;
}

// The headless front-end's options.
bool IsOption(const std::string& arg) {
  static const char* const kOptions[] = {"--keys",     "--keys-file", "--date",   "--time",
                                         "--snap-dir", "--record",    "--printer"};
  for (const char* option : kOptions)
    if (arg == option) return true;
  return false;
}

int BadCommandLine(const std::string& why) {
  std::fprintf(stderr, "kosmora: %s\n%s", why.c_str(), kUsage);
  return kBadCommandLine;
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args, void (*program)()) {
  HeadlessOptions options;
  options.start = Today();
  bool have_keys = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // An option where its value should be means the value is missing.
    if (i + 1 >= args.size() || IsOption(args[i + 1]))
      return BadCommandLine(flag + " needs a value");
    const std::string& value = args[++i];
    if (flag == "--keys" || flag == "--keys-file") {
      if (have_keys) return BadCommandLine("only one of --keys and --keys-file");
      have_keys = true;
      if (flag == "--keys") {
        options.keys = value;
      } else {
        std::ifstream in(value, std::ios::binary);
        std::error_code ec;
        if (!in || std::filesystem::is_directory(value, ec))
          return BadCommandLine("cannot read key file " + value);
        std::ostringstream content;
        content << in.rdbuf();
        if (in.bad()) return BadCommandLine("cannot read key file " + value);
        // Line ends in a key file only lay the script out; they type nothing.
        for (char c : content.str())
          if (c != '\n' && c != '\r') options.keys += c;
      }
    } else if (flag == "--date") {
      if (!ParseDate(value, options.start)) return BadCommandLine("bad date " + value);
    } else if (flag == "--time") {
      if (!ParseTime(value, options.start)) return BadCommandLine("bad time " + value);
    } else if (flag == "--snap-dir" || flag == "--record") {
      if (value.empty()) return BadCommandLine(flag + " needs a folder");
      if (flag == "--record") {
        options.record_dir = value;
      } else {
        options.snap_dir = value;
      }
    } else if (flag == "--printer") {
      const std::string problem = PrinterDestinationProblem(value);
      if (!problem.empty()) return BadCommandLine(problem);
      options.printer = value;
    } else {
      return BadCommandLine("unknown option " + flag);
    }
  }
  if (!have_keys) return BadCommandLine("--keys or --keys-file is required");

  std::unique_ptr<HeadlessFrontend> frontend;
  try {
    frontend = std::make_unique<HeadlessFrontend>(options);
  } catch (const std::invalid_argument& e) {
    return BadCommandLine(e.what());
  }
  if (!options.snap_dir.empty()) {
    struct stat info {};
    if ((mkdir(options.snap_dir.c_str(), 0777) != 0 && errno != EEXIST) ||
        stat(options.snap_dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return BadCommandLine("cannot create snapshot folder " + options.snap_dir);
  }
  if (!options.record_dir.empty()) {
    // Made if missing; a folder that cannot be made or written only stops
    // the recording, said when the first picture is shown.
    std::error_code ec;
    std::filesystem::create_directories(options.record_dir, ec);
  }

  // The fonts are read when a glyph is first drawn (a snapshot, text in
  // graphics): a run that draws none never reads them. A missing font is
  // still an error at start-up.
  try {
    CheckConsoleFonts();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "kosmora: %s\n", e.what());
    return 1;
  }
  Machine machine;
  machine.fonts_on_first_use = true;
  machine.printer = MakePrinterSink(options.printer);
  machine.frontend = frontend.get();
  const int status = RunOnMachine(machine, program);
  // A recording cut by the end of the program is completed; its faults
  // leave the program's own status as it is.
  frontend->FinishRecording();
  return status;
}

}  // namespace kos
