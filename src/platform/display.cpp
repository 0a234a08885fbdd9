#include "platform/display.h"

#ifdef __EMSCRIPTEN__
#include <kosmora_web_png.h>  // the web build's stand-in, on the stb codecs
#else
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/fonts.h"
#include "platform/machine.h"

namespace kos {

// The adapter's default 16 colours: the 0x00/0xAA levels, the light variants
// with 0x55 added, and brown with its green halved (0xAA5500).
const std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

void SetRgb(Picture& p, int x, int y, Rgb c) {
  size_t at = (static_cast<size_t>(y) * p.width + x) * 3;
  p.rgb[at] = c.r;
  p.rgb[at + 1] = c.g;
  p.rgb[at + 2] = c.b;
}

// The scan lines of the 16-line cell that the cursor covers, from the
// shape the BIOS was given. Shapes within 0..7 are in the 8-line terms of the
// colour adapters' BIOS (6-7 is the usual underline) and are doubled to the
// 16-line cell; larger ones are taken as lines of the cell. A start after the
// end, or bit 5 of the start set, shows no cursor.
bool CursorLines(uint8_t cursor_start, uint8_t cursor_end, int& first, int& last) {
  if (cursor_start & 0x20) return false;
  int start = cursor_start & 0x1F;
  int end = cursor_end & 0x1F;
  if (start > end) return false;
  if (end <= 7) {
    first = start * 2;
    last = end * 2 + 1;
  } else {
    first = std::min(start, kCellHeight - 1);
    last = std::min(end, kCellHeight - 1);
  }
  return true;
}

// Whether the cursor is drawn, and where: false when it is hidden, off the
// screen or not in this phase.
bool CursorDrawn(const Machine& m, bool show_cursor, int& first, int& last) {
  return show_cursor && m.mode == DisplayMode::kText && m.cursor_x >= 1 &&
         m.cursor_x <= kTextCols && m.cursor_y >= 1 && m.cursor_y <= kTextRows &&
         CursorLines(m.cursor_start, m.cursor_end, first, last);
}

PictureRect Intersect(PictureRect a, int width, int height) {
  int x1 = std::min(a.x + a.w, width);
  int y1 = std::min(a.y + a.h, height);
  a.x = std::max(a.x, 0);
  a.y = std::max(a.y, 0);
  a.w = x1 - a.x;
  a.h = y1 - a.y;
  return a;
}

// The cells that rect touches are drawn whole.
void RenderTextRect(const Machine& m, bool blink_on, bool show_cursor, PictureRect rect,
                    Picture& p) {
  const Fonts* fonts = m.Glyphs();
  const Font* font = fonts ? &fonts->text : nullptr;
  const int col0 = rect.x / kCellWidth;
  const int col1 = (rect.x + rect.w - 1) / kCellWidth;
  const int row0 = rect.y / kCellHeight;
  const int row1 = (rect.y + rect.h - 1) / kCellHeight;
  for (int row = row0; row <= row1; ++row) {
    for (int col = col0; col <= col1; ++col) {
      const TextCell& cell = m.text[row * kTextCols + col];
      Rgb fg = kPalette[cell.attr & 0x0F];
      Rgb bg = kPalette[(cell.attr >> 4) & 0x07];
      bool hidden = (cell.attr & 0x80) && !blink_on;
      for (int line = 0; line < kCellHeight; ++line) {
        uint8_t bits = (font && !hidden) ? font->rows[cell.ch][line] : 0;
        for (int dx = 0; dx < kCellWidth; ++dx)
          SetRgb(p, col * kCellWidth + dx, row * kCellHeight + line,
                 (bits & (0x80 >> dx)) ? fg : bg);
      }
    }
  }
  int first = 0, last = 0;
  if (CursorDrawn(m, show_cursor, first, last) && m.cursor_x - 1 >= col0 &&
      m.cursor_x - 1 <= col1 && m.cursor_y - 1 >= row0 && m.cursor_y - 1 <= row1) {
    // The cursor is drawn in the foreground colour of the cell under it.
    const TextCell& cell = m.text[(m.cursor_y - 1) * kTextCols + (m.cursor_x - 1)];
    Rgb fg = kPalette[cell.attr & 0x0F];
    for (int line = first; line <= last; ++line)
      for (int dx = 0; dx < kCellWidth; ++dx)
        SetRgb(p, (m.cursor_x - 1) * kCellWidth + dx, (m.cursor_y - 1) * kCellHeight + line, fg);
  }
}

void RenderGraphicsRect(const Machine& m, PictureRect rect, Picture& p) {
  // Pixel value 0 shows the background colour (the palette's first entry).
  std::array<Rgb, 16> palette = kPalette;
  palette[0] = kPalette[m.graph_bk_colour & 15];
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    for (int x = rect.x; x < rect.x + rect.w; ++x) {
      Rgb c = palette[m.frame[static_cast<size_t>(y) * kGraphWidth + x] & 15];
      SetRgb(p, x, y, c);
    }
  }
}

// The pixel rectangle of the cells (col0, row0) to (col1, row1), 0-based.
PictureRect CellRect(int col0, int row0, int col1, int row1) {
  return {col0 * kCellWidth, row0 * kCellHeight, (col1 - col0 + 1) * kCellWidth,
          (row1 - row0 + 1) * kCellHeight};
}

int64_t Area(const PictureRect& r) {
  return static_cast<int64_t>(r.w) * r.h;
}

PictureRect Union(const PictureRect& a, const PictureRect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool Overlap(const PictureRect& a, const PictureRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Gathers the changed runs of the rows, from the top down, into a few
// disjoint rectangles. A run joins every rectangle that it overlaps or
// comes within kJoinGap of; at the end, rectangles that overlap, or would
// cost little more drawn as one, are joined, and while there are more than
// kMaxParts the pair that adds the fewest pixels.
class PartCollector {
 public:
  // A run: a rectangle one pixel or one cell high; runs come row by row.
  void Add(const PictureRect& run) {
    if (many_) {
      bounds_ = Union(bounds_, run);
      return;
    }
    PictureRect joined = run;
    for (size_t i = 0; i < open_.size();) {
      const PictureRect& r = open_[i];
      if (run.y - (r.y + r.h) >= DisplayTracker::kJoinGap) {
        closed_.push_back(r);  // no run below can reach it now
      } else if (!(run.x < r.x + r.w + DisplayTracker::kJoinGap &&
                   r.x < run.x + run.w + DisplayTracker::kJoinGap)) {
        ++i;
        continue;
      } else {
        joined = Union(joined, r);
      }
      open_[i] = open_.back();
      open_.pop_back();
    }
    open_.push_back(joined);
    if (open_.size() + closed_.size() > kMostKept) {
      // Changes all over: one rectangle round them all.
      many_ = true;
      bounds_ = joined;
      for (const PictureRect& r : open_) bounds_ = Union(bounds_, r);
      for (const PictureRect& r : closed_) bounds_ = Union(bounds_, r);
    }
  }

  void Finish(std::vector<PictureRect>& parts) {
    parts.clear();
    if (many_) {
      parts.push_back(bounds_);
      return;
    }
    parts = closed_;
    parts.insert(parts.end(), open_.begin(), open_.end());
    for (;;) {
      // The pair to join: one that overlaps, else the cheapest.
      size_t a = 0, b = 0;
      int64_t least = -1;
      bool overlap = false;
      for (size_t i = 0; i < parts.size() && !overlap; ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
          if (Overlap(parts[i], parts[j])) {
            a = i, b = j, overlap = true;
            break;
          }
          const int64_t extra = Area(Union(parts[i], parts[j])) - Area(parts[i]) - Area(parts[j]);
          if (least < 0 || extra < least) a = i, b = j, least = extra;
        }
      }
      if (!overlap &&
          (least < 0 || (least > kJoinSlack && parts.size() <= DisplayTracker::kMaxParts)))
        break;
      parts[a] = Union(parts[a], parts[b]);
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(b));
    }
    std::sort(parts.begin(), parts.end(), [](const PictureRect& p, const PictureRect& q) {
      return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
  }

 private:
  // Pixels two parts may add when drawn as one and still be joined.
  static constexpr int64_t kJoinSlack = 1024;
  // More rectangles than this under way: the changes are all over.
  static constexpr size_t kMostKept = 64;

  std::vector<PictureRect> open_;    // a run of a row below may still join them
  std::vector<PictureRect> closed_;  // done
  bool many_ = false;
  PictureRect bounds_;
};

// The runs of a row of n units (pixels or cells, each unit_w pixels wide)
// that differ, joined across fewer than kJoinGap pixels that do not,
// given to parts as rectangles unit_h high at y. next(i) is the first unit
// from i on that differs, n when none does.
template <typename Next>
void AddRuns(int n, int unit_w, int y, int unit_h, Next next, PartCollector& parts) {
  for (int i = next(0); i < n;) {
    const int first = i;
    int last = i;
    for (;;) {
      i = next(last + 1);
      if (i >= n || (i - last) * unit_w > DisplayTracker::kJoinGap) break;
      last = i;
    }
    parts.Add({first * unit_w, y, (last - first + 1) * unit_w, unit_h});
  }
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Whether two rows of the framebuffer are the same, eight pixels at a time
// (the C library of the web build compares byte by byte).
bool SameRow(const uint8_t* a, const uint8_t* b) {
  static_assert(kGraphWidth % 8 == 0);
  uint64_t differ = 0;
  for (int x = 0; x < kGraphWidth; x += 8) differ |= Load64(a + x) ^ Load64(b + x);
  return differ == 0;
}

}  // namespace

Picture RenderDisplay(const Machine& m, bool blink_on, bool show_cursor) {
  Picture p;
  FitPictureToMode(m, p);
  RenderDisplayRect(m, blink_on, show_cursor, {0, 0, p.width, p.height}, p);
  return p;
}

void RenderDisplayRect(const Machine& m, bool blink_on, bool show_cursor, PictureRect rect,
                       Picture& picture) {
  rect = Intersect(rect, picture.width, picture.height);
  if (rect.Empty() || picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
    return;
  if (m.mode == DisplayMode::kGraphics) {
    if (picture.width != kGraphWidth || picture.height != kGraphHeight) return;
    RenderGraphicsRect(m, rect, picture);
  } else {
    if (picture.width != kTextCols * kCellWidth || picture.height != kTextRows * kCellHeight)
      return;
    RenderTextRect(m, blink_on, show_cursor, rect, picture);
  }
}

PictureRect DisplayTracker::Update(const Machine& m, bool blink_on, bool show_cursor) {
  int first = 0, last = 0;
  const bool cursor_drawn = CursorDrawn(m, show_cursor, first, last);
  const bool graphics = m.mode == DisplayMode::kGraphics;
  PartCollector collector;
  bool rows_kept = false;  // the framebuffer as shown is kept already
  if (!valid_ || m.mode != mode_ || (graphics && m.graph_bk_colour != graph_bk_colour_)) {
    collector.Add(graphics ? PictureRect{0, 0, kGraphWidth, kGraphHeight}
                           : CellRect(0, 0, kTextCols - 1, kTextRows - 1));
  } else if (graphics) {
    // The pixels that differ, row by row; the rows that differ are kept.
    rows_kept = true;
    for (int y = 0; y < kGraphHeight; ++y) {
      const uint8_t* now = m.frame.data() + static_cast<size_t>(y) * kGraphWidth;
      uint8_t* before = frame_.data() + static_cast<size_t>(y) * kGraphWidth;
      if (SameRow(now, before)) continue;
      auto next = [now, before](int x) {
        while (x < kGraphWidth && (x & 7) != 0 && now[x] == before[x]) ++x;
        if (x < kGraphWidth && (x & 7) != 0) return x;
        while (x + 8 <= kGraphWidth && Load64(now + x) == Load64(before + x)) x += 8;
        while (x < kGraphWidth && now[x] == before[x]) ++x;
        return x;
      };
      AddRuns(kGraphWidth, 1, y, 1, next, collector);
      std::memcpy(before, now, kGraphWidth);
    }
  } else {
    std::array<bool, kTextCols * kTextRows> differs{};
    for (int i = 0; i < kTextCols * kTextRows; ++i) {
      const TextCell& cell = m.text[i];
      differs[i] = cell.ch != text_[2 * i] || cell.attr != text_[2 * i + 1] ||
                   ((cell.attr & 0x80) != 0 && blink_on != blink_on_);
    }
    const bool cursor_moved = cursor_drawn != cursor_drawn_ || m.cursor_x != cursor_x_ ||
                              m.cursor_y != cursor_y_ || m.cursor_start != cursor_start_ ||
                              m.cursor_end != cursor_end_;
    if (cursor_moved) {
      if (cursor_drawn_) differs[(cursor_y_ - 1) * kTextCols + cursor_x_ - 1] = true;
      if (cursor_drawn) differs[(m.cursor_y - 1) * kTextCols + m.cursor_x - 1] = true;
    }
    for (int row = 0; row < kTextRows; ++row) {
      const bool* cells = differs.data() + row * kTextCols;
      auto next = [cells](int col) {
        while (col < kTextCols && !cells[col]) ++col;
        return col;
      };
      AddRuns(kTextCols, kCellWidth, row * kCellHeight, kCellHeight, next, collector);
    }
  }
  collector.Finish(parts_);
  PictureRect changed;
  for (const PictureRect& part : parts_) changed = changed.Empty() ? part : Union(changed, part);

  valid_ = true;
  mode_ = m.mode;
  graph_bk_colour_ = m.graph_bk_colour;
  blink_on_ = blink_on;
  cursor_drawn_ = cursor_drawn;
  cursor_x_ = m.cursor_x;
  cursor_y_ = m.cursor_y;
  cursor_start_ = m.cursor_start;
  cursor_end_ = m.cursor_end;
  if (graphics) {
    if (!rows_kept) frame_.assign(m.frame.begin(), m.frame.end());
  } else {
    text_.resize(2 * m.text.size());
    for (size_t i = 0; i < m.text.size(); ++i) {
      text_[2 * i] = m.text[i].ch;
      text_[2 * i + 1] = m.text[i].attr;
    }
  }
  return changed;
}

bool WritePng(const std::string& path, const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
    return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    // libpng takes non-const rows but does not write to them.
    auto* row =
        const_cast<png_bytep>(picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool FitPictureToMode(const Machine& m, Picture& picture) {
  const int height = m.mode == DisplayMode::kGraphics ? kGraphHeight : kTextPictureHeight;
  if (picture.width == kGraphWidth && picture.height == height) return false;
  picture.width = kGraphWidth;
  picture.height = height;
  picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
  return true;
}

namespace {

bool CursorShown(const Machine& m) {
  return m.mode == DisplayMode::kText && (m.cursor_start & 0x20) == 0;
}

}  // namespace

bool BlinkTimer::HasBlinkingCells(const Machine& m) {
  if (generation_ != m.generation) {
    generation_ = m.generation;
    blinking_ = std::any_of(m.text.begin(), m.text.end(),
                            [](const TextCell& c) { return (c.attr & 0x80) != 0; });
  }
  return blinking_;
}

BlinkPhase BlinkTimer::At(const Machine& m, int64_t ms) {
  BlinkPhase phase;
  if (m.mode != DisplayMode::kText) return phase;
  if (HasBlinkingCells(m)) phase.blink_on = (ms / kBlinkHalfPeriodMs) % 2 == 0;
  if (CursorShown(m)) phase.cursor_on = (ms / kCursorHalfPeriodMs) % 2 == 0;
  return phase;
}

int BlinkTimer::UntilNextChange(const Machine& m, int64_t ms) {
  if (m.mode != DisplayMode::kText) return -1;
  int64_t wait = -1;
  auto consider = [&](int64_t half_period) {
    int64_t left = half_period - ms % half_period;
    if (wait < 0 || left < wait) wait = left;
  };
  if (HasBlinkingCells(m)) consider(kBlinkHalfPeriodMs);
  if (CursorShown(m)) consider(kCursorHalfPeriodMs);
  return static_cast<int>(wait);
}

}  // namespace kos
