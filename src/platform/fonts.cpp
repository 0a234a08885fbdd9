#include "platform/fonts.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <kosmora_web_zlib.h>  // the web build's stand-in, on the stb codecs
#else
#include <zlib.h>
#endif

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"

namespace kos {

namespace {

// Like-shaped stand-ins for pictures that fonts often lack.
struct Alternative {
  char32_t wanted;
  char32_t instead[2];
};
constexpr Alternative kAlternatives[] = {
    {0x25BA, {0x25B6, 0x25B8}},  // black right-pointing pointer: triangle
    {0x25C4, {0x25C0, 0x25C2}},  // black left-pointing pointer: triangle
};

// The box-drawing characters of code page 437 and their arms: up, down,
// left, right, each 0 none, 1 single line, 2 double line (Unicode's names
// say the same: 0xC9 is BOX DRAWINGS DOUBLE DOWN AND RIGHT).
struct BoxChar {
  uint8_t ch;
  uint8_t up, down, left, right;
};
// clang-format off
constexpr BoxChar kBoxChars[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};
// clang-format on

// Draws double-line box characters in the geometry of the font's own single
// lines: the stroke of the vertical line (0xB3) and the rows of the
// horizontal one (0xC4). A double line is two such strokes one pixel apart,
// centred on the single one. Lines are addressed by slot: -1 the left (top)
// line of a double, 0 the single line, +1 the right (bottom) line of a double.
class BoxPainter {
 public:
  // False when the font has no usable single lines to copy.
  bool Measure(const Font& font) {
    height_ = font.height;
    uint8_t v = font.rows[0xB3][height_ / 2];
    int first_row = -1, last_row = -1;
    for (int row = 0; row < height_; ++row) {
      if (font.rows[0xC4][row] == 0) continue;
      if (first_row < 0) first_row = row;
      last_row = row;
    }
    if (v == 0 || first_row < 0) return false;
    int c0 = 0;
    while (!(v & (0x80 >> c0))) ++c0;
    int c1 = c0;
    while (c1 < 7 && (v & (0x80 >> (c1 + 1)))) ++c1;
    int w = c1 - c0 + 1, t = last_row - first_row + 1;
    // Single, then the two lines of a double: shifted one pixel towards the
    // left (top), and again past a one-pixel gap.
    col_[1] = {c0, c1};
    col_[0] = {c0 - 1, c0 - 2 + w};
    col_[2] = {c0 + w, c0 + 2 * w - 1};
    row_[1] = {first_row, last_row};
    row_[0] = {first_row - 1, first_row - 2 + t};
    row_[2] = {first_row + t, first_row + 2 * t - 1};
    return col_[0].first >= 0 && col_[2].second <= 7 && row_[0].first >= 0 &&
           row_[2].second < height_;
  }

  void Draw(const BoxChar& box, std::array<uint8_t, kMaxFontHeight>& rows) const {
    rows.fill(0);
    const int up = box.up, down = box.down, left = box.left, right = box.right;
    constexpr int kThrough = 99;
    // The slots of an arm's lines nearest to and farthest from the arm
    // that comes before it (-1 or +1 for a double, 0 for a single).
    auto lo = [](int kind) { return kind == 2 ? -1 : 0; };
    auto hi = [](int kind) { return kind == 2 ? 1 : 0; };
    auto slots = [](int kind) { return kind == 2 ? std::vector<int>{-1, 1} : std::vector<int>{0}; };
    // Up and down arms: vertical lines from the edge to the row slot e.
    for (int c : slots(up)) {
      if (!up) break;
      int e = c < 0   ? (left    ? lo(left)
                         : down  ? kThrough
                         : right ? hi(right)
                                 : 0)
              : c > 0 ? (right  ? lo(right)
                         : down ? kThrough
                         : left ? hi(left)
                                : 0)
                      : (down ? kThrough : std::max(left ? hi(left) : -1, right ? hi(right) : -1));
      int last = e == kThrough ? height_ - 1 : row_[std::max(e, -1) + 1].second;
      Vertical(rows, c, 0, last);
    }
    for (int c : slots(down)) {
      if (!down) break;
      int e = c < 0   ? (left    ? hi(left)
                         : up    ? kThrough
                         : right ? lo(right)
                                 : 0)
              : c > 0 ? (right  ? hi(right)
                         : up   ? kThrough
                         : left ? lo(left)
                                : 0)
                      : (up ? kThrough : std::min(left ? lo(left) : 1, right ? lo(right) : 1));
      int first = e == kThrough ? 0 : row_[std::min(e, 1) + 1].first;
      Vertical(rows, c, first, height_ - 1);
    }
    // Left and right arms: horizontal lines from the edge to the column slot e.
    for (int s : slots(left)) {
      if (!left) break;
      int e = s < 0   ? (up      ? lo(up)
                         : right ? kThrough
                         : down  ? hi(down)
                                 : 0)
              : s > 0 ? (down    ? lo(down)
                         : right ? kThrough
                         : up    ? hi(up)
                                 : 0)
                      : (right ? kThrough : std::max(up ? hi(up) : -1, down ? hi(down) : -1));
      int last = e == kThrough ? 7 : col_[std::max(e, -1) + 1].second;
      Horizontal(rows, s, 0, last);
    }
    for (int s : slots(right)) {
      if (!right) break;
      int e = s < 0   ? (up     ? hi(up)
                         : left ? kThrough
                         : down ? lo(down)
                                : 0)
              : s > 0 ? (down   ? hi(down)
                         : left ? kThrough
                         : up   ? lo(up)
                                : 0)
                      : (left ? kThrough : std::min(up ? lo(up) : 1, down ? lo(down) : 1));
      int first = e == kThrough ? 0 : col_[std::min(e, 1) + 1].first;
      Horizontal(rows, s, first, 7);
    }
  }

 private:
  void Vertical(std::array<uint8_t, kMaxFontHeight>& rows, int slot, int first, int last) const {
    auto [c0, c1] = col_[slot + 1];
    uint8_t bits = static_cast<uint8_t>((0xFF >> c0) & (0xFF << (7 - c1)));
    for (int row = first; row <= last; ++row) rows[row] |= bits;
  }
  void Horizontal(std::array<uint8_t, kMaxFontHeight>& rows, int slot, int first, int last) const {
    uint8_t bits = static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
    for (int row = row_[slot + 1].first; row <= row_[slot + 1].second; ++row) rows[row] |= bits;
  }

  int height_ = 0;
  std::array<std::pair<int, int>, 3> col_{};  // first and last column per slot
  std::array<std::pair<int, int>, 3> row_{};  // first and last row per slot
};

// Console fonts made for Linux often show the double-line box characters
// with their single-line glyphs (the Unicode table gives both code points
// one glyph). The PC showed double lines, so such stand-ins, and missing
// ones, are drawn afresh from the font's single lines.
void DrawDoubleLines(Font& font, const std::array<long, 256>& glyph_index) {
  BoxPainter painter;
  if (!font.found[0xB3] || !font.found[0xC4] || !painter.Measure(font)) return;
  for (const BoxChar& box : kBoxChars) {
    if (box.up != 2 && box.down != 2 && box.left != 2 && box.right != 2) continue;
    bool shared = false;
    for (int other = 1; other < 256; ++other)
      shared = shared || (other != box.ch && glyph_index[box.ch] >= 0 &&
                          glyph_index[other] == glyph_index[box.ch]);
    if (font.found[box.ch] && !shared) continue;
    painter.Draw(box, font.rows[box.ch]);
    font.found[box.ch] = true;
  }
}

constexpr const char* kFontPackage = "console-setup";

[[noreturn]] void FontError(const std::string& path, const std::string& what) {
  throw std::runtime_error("cannot load the console font " + path + ": " + what +
                           " (install the Debian package \"" + kFontPackage +
                           "\", which provides the console fonts)");
}

// The whole decompressed file.
std::vector<uint8_t> ReadGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) FontError(path, "the file cannot be opened");
  std::vector<uint8_t> data;
  std::array<uint8_t, 16384> chunk;
  for (;;) {
    int n = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) {
      gzclose(file);
      FontError(path, "the file cannot be read");
    }
    if (n == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
    if (data.size() > (16u << 20)) {
      gzclose(file);
      FontError(path, "the file is too large for a console font");
    }
  }
  gzclose(file);
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// The layout of the glyphs and the Unicode table of a PSF file.
struct PsfLayout {
  size_t glyph_offset = 0;
  size_t glyph_count = 0;
  size_t glyph_bytes = 0;
  size_t row_bytes = 1;
  int height = 0;
  size_t table_offset = 0;  // start of the Unicode table
  bool utf8_table = false;  // version 2 (UTF-8) or version 1 (16-bit units)
};

PsfLayout ParsePsfHeader(const std::string& path, const std::vector<uint8_t>& d) {
  PsfLayout layout;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    // Version 1: magic, mode, glyph height; 8 pixels wide.
    uint8_t mode = d[2];
    layout.glyph_offset = 4;
    layout.glyph_count = (mode & 0x01) ? 512 : 256;
    layout.height = d[3];
    layout.row_bytes = 1;
    layout.glyph_bytes = d[3];
    if ((mode & 0x06) == 0) FontError(path, "the font has no Unicode table");
    layout.utf8_table = false;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    // Version 2: magic, version, header size, flags, count, bytes per
    // glyph, height, width.
    uint32_t header_size = Le32(d, 8);
    uint32_t flags = Le32(d, 12);
    uint32_t count = Le32(d, 16);
    uint32_t glyph_bytes = Le32(d, 20);
    uint32_t height = Le32(d, 24);
    uint32_t width = Le32(d, 28);
    if ((flags & 0x01) == 0) FontError(path, "the font has no Unicode table");
    if (width == 0 || width > 64 || height == 0 || height > 1024 || count > 65536)
      FontError(path, "the font header is damaged");
    layout.glyph_offset = header_size;
    layout.glyph_count = count;
    layout.height = static_cast<int>(height);
    layout.row_bytes = (width + 7) / 8;
    layout.glyph_bytes = glyph_bytes;
    if (layout.glyph_bytes < layout.row_bytes * height)
      FontError(path, "the font header is damaged");
    layout.utf8_table = true;
  } else {
    FontError(path, "the file is not a PSF console font");
  }
  if (layout.height < 1 || layout.height > kMaxFontHeight)
    FontError(path, "the glyph height " + std::to_string(layout.height) + " is not supported");
  layout.table_offset = layout.glyph_offset + layout.glyph_count * layout.glyph_bytes;
  if (layout.table_offset > d.size()) FontError(path, "the file is truncated");
  return layout;
}

// Unicode code point -> glyph index, the first glyph naming a code point
// winning. Sequences (combining forms) are skipped.
std::unordered_map<char32_t, size_t> ReadUnicodeTable(const std::string& path,
                                                      const std::vector<uint8_t>& d,
                                                      const PsfLayout& layout) {
  std::unordered_map<char32_t, size_t> glyph_of;
  size_t at = layout.table_offset;
  for (size_t glyph = 0; glyph < layout.glyph_count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at >= d.size()) FontError(path, "the Unicode table is truncated");
      char32_t cp = 0;
      if (!layout.utf8_table) {
        if (at + 2 > d.size()) FontError(path, "the Unicode table is truncated");
        cp = static_cast<char32_t>(d[at] | d[at + 1] << 8);
        at += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          in_sequence = true;
          continue;
        }
      } else {
        uint8_t lead = d[at];
        if (lead == 0xFF) {
          ++at;
          break;
        }
        if (lead == 0xFE) {
          ++at;
          in_sequence = true;
          continue;
        }
        size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (at + 1 + extra > d.size()) FontError(path, "the Unicode table is truncated");
        cp = extra == 0   ? lead
             : extra == 1 ? (lead & 0x1F)
             : extra == 2 ? (lead & 0x0F)
                          : (lead & 0x07);
        for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (d[at + k] & 0x3F);
        at += 1 + extra;
      }
      if (!in_sequence) glyph_of.emplace(cp, glyph);
    }
  }
  return glyph_of;
}

}  // namespace

Font LoadPsfFont(const std::string& path) {
  std::vector<uint8_t> data = ReadGzipFile(path);
  PsfLayout layout = ParsePsfHeader(path, data);
  std::unordered_map<char32_t, size_t> glyph_of = ReadUnicodeTable(path, data, layout);

  Font font;
  font.height = layout.height;
  std::array<long, 256> glyph_index;
  glyph_index.fill(-1);
  for (int ch = 1; ch < 256; ++ch) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(ch));
    auto found = glyph_of.find(cp);
    for (const Alternative& alt : kAlternatives) {
      if (alt.wanted != cp) continue;
      for (char32_t instead : alt.instead)
        if (found == glyph_of.end()) found = glyph_of.find(instead);
    }
    if (found == glyph_of.end()) continue;  // not in this font: blank
    size_t base = layout.glyph_offset + found->second * layout.glyph_bytes;
    for (int row = 0; row < layout.height; ++row)
      font.rows[ch][row] = data[base + static_cast<size_t>(row) * layout.row_bytes];
    font.found[ch] = true;
    glyph_index[ch] = static_cast<long>(found->second);
  }
  DrawDoubleLines(font, glyph_index);
  return font;
}

std::shared_ptr<const Fonts> LoadConsoleFonts() {
  // Loaded at the first call; a failed load throws and is tried again next time.
  static const std::shared_ptr<const Fonts> fonts = [] {
    auto loaded = std::make_shared<Fonts>();
    const std::string dir = std::string(kConsoleFontDir) + "/";
    loaded->text = LoadPsfFont(dir + kTextFontFile);
    loaded->graph = LoadPsfFont(dir + kGraphFontFile);
    if (loaded->text.height != 16)
      FontError(dir + kTextFontFile, "the glyphs are not 16 pixels high");
    if (loaded->graph.height != 8)
      FontError(dir + kGraphFontFile, "the glyphs are not 8 pixels high");
    // The PC's character set had every picture; fill the text font's gaps
    // from the graphics font at double height.
    for (int ch = 1; ch < 256; ++ch) {
      if (loaded->text.found[ch] || !loaded->graph.found[ch]) continue;
      for (int row = 0; row < 16; ++row)
        loaded->text.rows[ch][row] = loaded->graph.rows[ch][row / 2];
      loaded->text.found[ch] = true;
    }
    return std::shared_ptr<const Fonts>(std::move(loaded));
  }();
  return fonts;
}

void CheckConsoleFonts() {
  const std::string dir = std::string(kConsoleFontDir) + "/";
  for (const char* name : {kTextFontFile, kGraphFontFile}) {
    const std::string path = dir + name;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FontError(path, "the file cannot be opened");
    close(fd);
  }
}

}  // namespace kos
