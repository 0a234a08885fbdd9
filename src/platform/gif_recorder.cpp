#include "platform/gif_recorder.h"

#include <dirent.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kos {

namespace {

constexpr const char* kPrefix = "kosmora-";
constexpr const char* kSuffix = ".gif";

bool SamePalette(const std::array<Rgb, 16>& a, const std::array<Rgb, 16>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
  return true;
}

// The screen's 16 colours and, past them, the index that keeps a pixel
// (a colour table has a power of two entries).
ColorMapObject* MakeMap(const std::array<Rgb, 16>& palette) {
  GifColorType colours[32] = {};
  for (size_t i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  return GifMakeMapObject(32, colours);
}

// The GIF encoder of giflib, writing to a stream of the caller's.
class GiflibWriter : public GifWriter {
 public:
  GiflibWriter(GifFileType* gif, const std::array<Rgb, 16>& palette)
      : gif_(gif), global_(palette) {}
  ~GiflibWriter() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  bool Frame(const std::array<Rgb, 16>& palette, PictureRect rect,
             const std::vector<uint8_t>& indices, bool keep, int delay_cs) override {
    if (!gif_) return false;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay_cs;
    gcb.TransparentColor = keep ? kKeep : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR) return false;
    // A palette other than the file's own goes with the frame.
    ColorMapObject* local = SamePalette(palette, global_) ? nullptr : MakeMap(palette);
    const bool described =
        EGifPutImageDesc(gif_, rect.x, rect.y, rect.w, rect.h, false, local) != GIF_ERROR;
    if (local) GifFreeMapObject(local);
    if (!described) return false;
    std::vector<GifPixelType> line(static_cast<size_t>(rect.w));
    for (int y = 0; y < rect.h; ++y) {
      std::copy_n(indices.begin() + static_cast<ptrdiff_t>(y) * rect.w, rect.w, line.begin());
      if (EGifPutLine(gif_, line.data(), rect.w) == GIF_ERROR) return false;
    }
    return true;
  }

  bool Finish() override {
    GifFileType* gif = gif_;
    gif_ = nullptr;
    int error = 0;
    return gif && EGifCloseFile(gif, &error) != GIF_ERROR;
  }

 private:
  GifFileType* gif_;
  std::array<Rgb, 16> global_;
};

int WriteToStream(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(length), out));
}

// The number of a name kosmora-NNNN.gif (any count of digits), 0 for any
// other name.
uint64_t RecordingNumber(const char* name) {
  const size_t prefix = std::strlen(kPrefix);
  const size_t suffix = std::strlen(kSuffix);
  const size_t length = std::strlen(name);
  if (length <= prefix + suffix || std::strncmp(name, kPrefix, prefix) != 0 ||
      std::strcmp(name + length - suffix, kSuffix) != 0)
    return 0;
  uint64_t n = 0;
  for (size_t i = prefix; i < length - suffix; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    if (n > (UINT64_MAX - 9) / 10) return UINT64_MAX / 2;  // held far below any wrap
    n = n * 10 + static_cast<uint64_t>(name[i] - '0');
  }
  return n;
}

uint64_t HighestRecording(const std::string& dir) {
  uint64_t highest = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d))
      highest = std::max(highest, RecordingNumber(entry->d_name));
    closedir(d);
  }
  return highest;
}

std::string RecordingName(uint64_t n) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(n));
  return std::string(kPrefix) + digits + kSuffix;
}

// The palette entry of each of the screen's colours, by the top two bits
// of red, green and blue (its levels 0x00, 0x55, 0xAA, 0xFF differ there).
std::array<uint8_t, 64> ColourIndexTable() {
  std::array<uint8_t, 64> table{};
  for (int i = 15; i >= 0; --i) {
    const Rgb& c = kPalette[static_cast<size_t>(i)];
    table[static_cast<size_t>((c.r >> 6) << 4 | (c.g >> 6) << 2 | (c.b >> 6))] =
        static_cast<uint8_t>(i);
  }
  return table;
}

PictureRect Union(PictureRect a, PictureRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x1 = std::max(a.x + a.w, b.x + b.w);
  const int y1 = std::max(a.y + a.h, b.y + b.h);
  a.x = std::min(a.x, b.x);
  a.y = std::min(a.y, b.y);
  a.w = x1 - a.x;
  a.h = y1 - a.y;
  return a;
}

// The smallest rectangle within rect in which a and b (of one width)
// differ.
PictureRect Difference(const uint8_t* a, const uint8_t* b, int width, PictureRect rect) {
  int y0 = rect.y + rect.h, y1 = -1, x0 = rect.x + rect.w, x1 = -1;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const uint8_t* pa = a + static_cast<size_t>(y) * width;
    const uint8_t* pb = b + static_cast<size_t>(y) * width;
    if (std::memcmp(pa + rect.x, pb + rect.x, static_cast<size_t>(rect.w)) == 0) continue;
    y0 = std::min(y0, y);
    y1 = y;
    int left = rect.x;
    while (pa[left] == pb[left]) ++left;
    int right = rect.x + rect.w - 1;
    while (pa[right] == pb[right]) --right;
    x0 = std::min(x0, left);
    x1 = std::max(x1, right);
  }
  if (y1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void CopyRect(const uint8_t* from, uint8_t* to, int width, PictureRect rect) {
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const size_t at = static_cast<size_t>(y) * width + rect.x;
    std::memcpy(to + at, from + at, static_cast<size_t>(rect.w));
  }
}

}  // namespace

std::unique_ptr<GifWriter> MakeGifWriter(std::FILE* out, int width, int height,
                                         const std::array<Rgb, 16>& palette) {
  int error = 0;
  GifFileType* gif = EGifOpen(out, WriteToStream, &error);
  if (!gif) return nullptr;
  auto writer = std::make_unique<GiflibWriter>(gif, palette);
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = MakeMap(palette);
  const bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR;
  GifFreeMapObject(map);
  if (!ok) return nullptr;
  // Played in a loop, as slides and pages show an animation.
  static const GifByteType kLoopApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kLoopApp, kLoopApp) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR)
    return nullptr;
  return writer;
}

std::array<Rgb, 16> ScreenPalette(const Machine& m) {
  std::array<Rgb, 16> palette = kPalette;
  if (m.mode == DisplayMode::kGraphics) palette[0] = kPalette[m.graph_bk_colour & 15];
  return palette;
}

GifRecorder::GifRecorder(std::string dir, uint64_t numbered_after)
    : dir_(std::move(dir)), numbered_after_(numbered_after) {}

GifRecorder::~GifRecorder() {
  Stop(last_ms_);
}

std::vector<GifRecorder::Report> GifRecorder::TakeReports() {
  std::vector<Report> taken;
  taken.swap(reports_);
  return taken;
}

PictureRect GifRecorder::UpdateCurrent(const Machine& m, BlinkPhase phase) {
  const bool graphics = m.mode == DisplayMode::kGraphics;
  const int width = graphics ? kGraphWidth : kTextPictureWidth;
  const int height = graphics ? kGraphHeight : kTextPictureHeight;
  if (current_.width != width || current_.height != height) {
    current_.width = width;
    current_.height = height;
    current_.px.assign(static_cast<size_t>(width) * height, 0);
    tracker_.Forget();
  }
  const PictureRect rect = tracker_.Update(m, phase.blink_on, phase.cursor_on);
  if (rect.Empty()) return rect;
  if (graphics) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      const size_t row = static_cast<size_t>(y) * width + rect.x;
      const uint8_t* __restrict from = m.frame.data() + row;
      uint8_t* __restrict to = current_.px.data() + row;
      for (int x = 0; x < rect.w; ++x) to[x] = from[x] & 15;
    }
    return rect;
  }
  // Text: its glyphs drawn in their colours, then each colour's index.
  static const std::array<uint8_t, 64> kIndexOf = ColourIndexTable();
  FitPictureToMode(m, rgb_);
  RenderDisplayRect(m, phase.blink_on, phase.cursor_on, rect, rgb_);
  for (int y = rect.y; y < rect.y + rect.h; ++y)
    for (int x = rect.x; x < rect.x + rect.w; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      const uint8_t* c = rgb_.rgb.data() + at * 3;
      current_.px[at] =
          kIndexOf[static_cast<size_t>((c[0] >> 6) << 4 | (c[1] >> 6) << 2 | (c[2] >> 6))];
    }
  return rect;
}

void GifRecorder::Show(const Machine& m, BlinkPhase phase, int64_t now_ms) {
  if (failed_) return;
  last_ms_ = std::max(last_ms_, now_ms);
  PictureRect changed;
  if (!seen_any_ || m.generation != seen_generation_ || !(phase == seen_phase_)) {
    changed = UpdateCurrent(m, phase);
    seen_any_ = true;
    seen_generation_ = m.generation;
    seen_phase_ = phase;
  }
  const std::array<Rgb, 16> palette = ScreenPalette(m);
  if (out_ && (current_.width != canvas_.width || current_.height != canvas_.height))
    FinishFile(now_ms);  // a new display mode: a new file
  if (failed_) return;
  if (!out_) {
    StartFile(m);
    if (failed_) return;
    file_start_ms_ = now_ms;
    held_ = current_;
    held_changes_ = {0, 0, current_.width, current_.height};
    held_palette_ = palette;
    held_start_ms_ = now_ms;
    have_held_ = true;
    return;
  }
  const bool new_palette = !SamePalette(palette, held_palette_);
  if (!new_palette &&
      (changed.Empty() ||
       Difference(current_.px.data(), held_.px.data(), current_.width, changed).Empty()))
    return;  // the screen shows what it showed
  if (now_ms - held_start_ms_ >= kMinFrameMs) {
    EmitHeld(now_ms);
    if (failed_) return;
    held_start_ms_ = now_ms;
  }
  // (Within kMinFrameMs of the held frame's start the new picture takes
  // its place: the short one is merged into it.)
  CopyRect(current_.px.data(), held_.px.data(), current_.width, changed);
  held_changes_ = Union(held_changes_, changed);
  held_palette_ = palette;
}

void GifRecorder::EmitHeld(int64_t end_ms) {
  if (!have_held_ || !writer_) return;
  // Delays are counted from the file's start, so that they add up to the
  // time recorded whatever the rounding of each.
  auto centiseconds = [this](int64_t ms) { return (ms - file_start_ms_ + 5) / 10; };
  int64_t delay_cs = std::max<int64_t>(centiseconds(end_ms) - centiseconds(held_start_ms_), 1);
  const int width = held_.width;
  PictureRect rect;
  // Pixels the frame leaves as the file shows them are kept: only where
  // the colours are the file's own.
  bool keep = frames_in_file_ > 0 && SamePalette(held_palette_, canvas_palette_);
  if (keep) {
    rect = Difference(held_.px.data(), canvas_.px.data(), width, held_changes_);
  } else {
    rect = {0, 0, width, held_.height};
  }
  // A picture back to what the file shows already still needs its frame
  // for the time: one pixel, kept.
  if (rect.Empty()) rect = {0, 0, 1, 1};
  std::vector<uint8_t> indices(static_cast<size_t>(rect.w) * rect.h);
  for (int y = 0; y < rect.h; ++y) {
    const size_t row = static_cast<size_t>(rect.y + y) * width + rect.x;
    const uint8_t* __restrict now = held_.px.data() + row;
    const uint8_t* __restrict before = canvas_.px.data() + row;
    uint8_t* __restrict out = indices.data() + static_cast<size_t>(y) * rect.w;
    if (keep) {
      for (int x = 0; x < rect.w; ++x) out[x] = now[x] == before[x] ? GifWriter::kKeep : now[x];
    } else {
      std::memcpy(out, now, static_cast<size_t>(rect.w));
    }
  }
  errno = 0;
  bool ok = true;
  while (ok) {
    const int delay = static_cast<int>(std::min<int64_t>(delay_cs, kMaxDelayCs));
    ok = writer_->Frame(held_palette_, rect, indices, keep, delay);
    ++frames_in_file_;
    delay_cs -= delay;
    if (delay_cs <= 0) break;
    // The rest of a long picture: one pixel, kept.
    rect = {0, 0, 1, 1};
    indices.assign(1, held_.px[0]);
    keep = false;
  }
  if (!ok || std::ferror(out_)) {
    Fail(std::string("cannot write ") + part_path_ + ": " +
         (errno != 0 ? std::strerror(errno) : "write error"));
    return;
  }
  // The decoder's canvas now holds the frame.
  CopyRect(held_.px.data(), canvas_.px.data(), width, held_changes_);
  canvas_palette_ = held_palette_;
  held_changes_ = {};
}

void GifRecorder::StartFile(const Machine& m) {
  // A hidden name of its own in the folder, made anew (never a name that
  // exists, never through a link).
  for (int attempt = 0; attempt < 100 && !out_; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, ".kosmora-%ld-%d-%d.gif.part", static_cast<long>(getpid()),
                  files_started_, attempt);
    part_path_ = dir_ + "/" + name;
    const int fd =
        open(part_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    out_ = fdopen(fd, "wb");
    if (!out_) close(fd);
  }
  ++files_started_;
  if (!out_) {
    const int err = errno;
    Fail("cannot record into " + dir_ + ": " + std::strerror(err));
    return;
  }
  canvas_ = current_;  // its size; its pixels are all written by the first frame
  canvas_palette_ = ScreenPalette(m);
  held_changes_ = {};
  frames_in_file_ = 0;
  writer_ = MakeGifWriter(out_, current_.width, current_.height, canvas_palette_);
  if (!writer_) Fail("cannot write " + part_path_ + ": " + std::strerror(errno ? errno : EIO));
}

void GifRecorder::FinishFile(int64_t end_ms) {
  if (!out_) return;
  EmitHeld(end_ms);
  if (!out_) return;  // failed
  have_held_ = false;
  errno = 0;
  const bool finished = writer_->Finish();
  writer_.reset();
  const bool flushed = std::fflush(out_) == 0 && fsync(fileno(out_)) == 0;
  const int err = errno;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (!finished || !flushed || !closed) {
    unlink(part_path_.c_str());
    Fail("cannot write " + part_path_ + ": " + (err != 0 ? std::strerror(err) : "write error"));
    return;
  }
  // The next free number, never replacing a name that exists.
  uint64_t number = std::max(HighestRecording(dir_), numbered_after_) + 1;
  for (int attempt = 0; attempt < 1000; ++attempt, ++number) {
    const std::string final_path = dir_ + "/" + RecordingName(number);
    if (link(part_path_.c_str(), final_path.c_str()) == 0) {
      unlink(part_path_.c_str());
      reports_.push_back({false, final_path, number});
      return;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: a placeholder made exclusively
    // holds the name, and the finished file takes its place.
    const int fd =
        open(final_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    close(fd);
    if (rename(part_path_.c_str(), final_path.c_str()) == 0) {
      reports_.push_back({false, final_path, number});
      return;
    }
    unlink(final_path.c_str());
    break;
  }
  const int claim_err = errno;
  unlink(part_path_.c_str());
  Fail("cannot name the recording in " + dir_ + ": " + std::strerror(claim_err ? claim_err : EIO));
}

// Stops the recording on a fault: the file under way (if any) is closed
// and removed, and what went wrong reported.
void GifRecorder::Fail(const std::string& what) {
  writer_.reset();
  if (out_) {
    std::fclose(out_);
    out_ = nullptr;
    unlink(part_path_.c_str());
  }
  have_held_ = false;
  failed_ = true;
  reports_.push_back({true, what});
}

void GifRecorder::Stop(int64_t now_ms) {
  if (out_) FinishFile(std::max({now_ms, last_ms_, held_start_ms_}));
}

}  // namespace kos
