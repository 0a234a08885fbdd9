#include "vprinter/render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>
#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vprinter/fax_group4.h"

namespace vprinter {

namespace {

// Code page 437, 0x7F to 0xFF, as Unicode.
constexpr char16_t kCp437High[] =
    u"⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█"
    u"▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(sizeof(kCp437High) / sizeof(char16_t) == 129 + 1, "0x7F to 0xFF");

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool HasFamily(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
    found = strcasecmp(reinterpret_cast<const char*>(name), family) == 0;
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

// The printable area's width and height in the sheet's pixels.
constexpr int kAreaWidthPx = static_cast<int>(kAreaWidthIn * kPngDpi);
constexpr int kAreaHeightPx = static_cast<int>(kAreaHeightIn * kPngDpi);

// ---- where cairo's picture of a layer of dots puts each dot
//
// A layer's dots ink the sheet's pixels that an image of them, scaled to
// the sheet by cairo's nearest-neighbour filter, inks (so every page's
// picture is as it always was; the pages tests hold the two together).
// cairo hands the scale to pixman as a 16.16 fixed-point matrix: its
// translation split between a whole-pixel offset and the matrix, then
// corrected so that the matrix agrees with the exact one at the middle of
// the layer; pixman takes each pixel's middle through it and the dot below
// the result. Worked out here alike, once for each row and column of the
// area, without drawing.

// cairo's 16.16 fixed point: the nearest value, the even one on a tie.
int64_t ToFixed(double v) {
  return static_cast<int64_t>(std::nearbyint(v * 65536.0));
}

// pixman's transform of a fixed-point coordinate by one row of its matrix
// (scale, translation), the vector's third coordinate 1.
int64_t PixmanTransform(int64_t scale, int64_t translation, int64_t v) {
  return scale * (v >> 16) + translation + ((scale * (v & 0xFFFF) + 0x8000) >> 16);
}

// For each column of the area (x from its left edge) and each row, the
// layer's dot the picture shows there, or -1.
void DotsAtPixels(const DotLayer& layer, const Sheet& sheet, std::vector<int>& columns,
                  std::vector<int>& rows) {
  columns.assign(kAreaWidthPx, -1);
  rows.assign(kAreaHeightPx, -1);
  // From the sheet's pixels to the layer's dots, as cairo inverts the
  // drawing's scale(300), translate(area corner), scale(1 / dpi).
  const double xx = (1.0 / kPngDpi) * layer.dpi_x;
  const double yy = (1.0 / kPngDpi) * layer.dpi_y;
  double x0 = (-(sheet.area_left_px / static_cast<double>(kPngDpi))) * layer.dpi_x;
  double y0 = (-(sheet.area_top_px / static_cast<double>(kPngDpi))) * layer.dpi_y;
  auto put = [&](int x, int column) {
    if (column >= 0 && column < layer.width) columns[x] = column;
  };
  auto put_row = [&](int y, int row) {
    if (row >= 0 && row < layer.height) rows[y] = row;
  };
  if (xx == 1 && yy == 1) {  // a translation by whole pixels
    for (int x = 0; x < kAreaWidthPx; ++x) put(x, x);
    for (int y = 0; y < kAreaHeightPx; ++y) put_row(y, y);
    return;
  }
  // The whole-pixel offset: of the four that leave the matrix the
  // smallest translation, unless none is smaller than the translation.
  double tx = x0, ty = y0;
  double norm = std::max(std::fabs(tx), std::fabs(ty));
  for (int i = -1; i < 2; i += 2) {
    for (int j = -1; j < 2; j += 2) {
      double den = (xx + i) * (yy + j) - 0.0 * 0.0;
      if (std::fabs(den) < DBL_EPSILON) continue;
      double x = y0 * 0.0 - x0 * (yy + j);
      double y = x0 * 0.0 - y0 * (xx + i);
      den = 1 / den;
      x *= den;
      y *= den;
      const double new_norm = std::max(std::fabs(x), std::fabs(y));
      if (norm > new_norm) {
        norm = new_norm;
        tx = x;
        ty = y;
      }
    }
  }
  tx = std::floor(tx);
  ty = std::floor(ty);
  const int64_t offset_x = static_cast<int64_t>(-tx);
  const int64_t offset_y = static_cast<int64_t>(-ty);
  x0 = tx * xx + ty * 0.0 + x0;
  y0 = tx * 0.0 + ty * yy + y0;
  // The fixed-point matrix, corrected at the middle of the layer.
  const int64_t sx = ToFixed(xx), sy = ToFixed(yy);
  int64_t tx_fixed = ToFixed(x0), ty_fixed = ToFixed(y0);
  const double ixx = 1. / xx, iyy = 1. / yy;
  const double ix0 = -x0 * ixx, iy0 = -y0 * iyy;
  const double xc = sheet.area_left_px + kAreaWidthPx / 2.;
  const double yc = sheet.area_top_px + kAreaHeightPx / 2.;
  for (int k = 0; k < 5; ++k) {
    double x = PixmanTransform(sx, tx_fixed, ToFixed(xc)) / 65536.0;
    double y = PixmanTransform(sy, ty_fixed, ToFixed(yc)) / 65536.0;
    const double back_x = ixx * x + 0.0 * y + ix0;
    const double back_y = 0.0 * x + iyy * y + iy0;
    x = back_x - xc;
    y = back_y - yc;
    const int64_t dx = ToFixed(xx * x + 0.0 * y);
    const int64_t dy = ToFixed(0.0 * x + yy * y);
    tx_fixed -= dx;
    ty_fixed -= dy;
    if (dx == 0 && dy == 0) break;
  }
  // The dot under each pixel's middle, just above the edge on an edge.
  for (int x = 0; x < kAreaWidthPx; ++x) {
    const int64_t q = sheet.area_left_px + x + offset_x;
    put(x, static_cast<int>((PixmanTransform(sx, tx_fixed, q * 65536 + 32768) - 1) >> 16));
  }
  for (int y = 0; y < kAreaHeightPx; ++y) {
    const int64_t q = sheet.area_top_px + y + offset_y;
    put_row(y, static_cast<int>((PixmanTransform(sy, ty_fixed, q * 65536 + 32768) - 1) >> 16));
  }
}

// cairo's A1 pixels: pixel x of a row in bit x % 8 of byte x / 8, the
// first pixel in the low bit on a little-endian machine.
constexpr bool kLowBitFirst = std::endian::native == std::endian::little;
inline uint8_t PixelBit(int x) {
  return static_cast<uint8_t>(kLowBitFirst ? 1u << (x & 7) : 0x80u >> (x & 7));
}

// The eight dots from dots[0] as one word, 0 when none is inked.
inline uint64_t EightDots(const uint8_t* dots) {
  uint64_t word;
  std::memcpy(&word, dots, 8);
  return word;
}

// The eight dots of a word (as EightDots loads them on a little-endian
// machine) as the bits of eight pixels, the first the low bit.
inline uint8_t PackEight(uint64_t word) {
  // Each byte to 0 or 1, then byte i to bit i.
  word |= word >> 4;
  word |= word >> 2;
  word |= word >> 1;
  word &= 0x0101010101010101u;
  return static_cast<uint8_t>((word * 0x0102040810204080u) >> 56);
}

// ORs a row of n dots, a dot a pixel, into a row of A1 pixels from pixel
// first: eight at a time where the machine puts the first pixel in the
// low bit.
void OrDotRow(const uint8_t* dots, int n, unsigned char* out, int first) {
  for (int c = 0; c < n; ++c) {
    if (kLowBitFirst && c + 8 <= n) {
      if (const uint64_t word = EightDots(dots + c)) {
        const unsigned bits = PackEight(word);
        const int px = first + c;
        out[px >> 3] |= static_cast<unsigned char>(bits << (px & 7));
        if (px & 7) out[(px >> 3) + 1] |= static_cast<unsigned char>(bits >> (8 - (px & 7)));
      }
      c += 7;
      continue;
    }
    if (dots[c]) out[(first + c) >> 3] |= PixelBit(first + c);
  }
}

// Whether any of the n bytes is not zero.
bool AnyDot(const uint8_t* dots, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, dots + i, 8);
    if (word) return true;
  }
  for (; i < n; ++i)
    if (dots[i]) return true;
  return false;
}

// Draws the page's rectangles and text with user units of inches from the
// sheet's corner: on the sheet's bits (crisp) a rectangle sets or clears
// its pixels as its ink is dark or light, as black and white pixels of a
// grey picture would be; in the PDF it is grey.
void DrawMarks(cairo_t* cr, const Page& page, const Sheet& sheet, bool crisp) {
  cairo_save(cr);
  cairo_translate(cr, static_cast<double>(sheet.area_left_px) / kPngDpi,
                  static_cast<double>(sheet.area_top_px) / kPngDpi);
  if (crisp) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (const FillRect& r : page.rects) {
    const double grey = 1 - r.ink;
    if (crisp) {
      // cairo's 16-bit colour, its 8 bits below half black.
      const double shade = std::clamp(grey, 0.0, 1.0);
      const bool black = static_cast<unsigned>(shade * 65535.0 + 0.5) >> 8 < 128;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgba(cr, 0, 0, 0, black ? 1 : 0);
    } else {
      cairo_set_source_rgb(cr, grey, grey, grey);
    }
    cairo_rectangle(cr, r.x_in, r.y_in, r.width_in, r.height_in);
    cairo_fill(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  if (crisp) cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  for (const TextRun& t : page.texts) {
    if (t.text.find_first_not_of(' ') == std::string::npos) continue;
    cairo_select_font_face(cr, FontFamily().c_str(), CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 1);
    cairo_text_extents_t unit;
    cairo_text_extents(cr, "0", &unit);
    const double advance = unit.x_advance > 0 ? unit.x_advance : 0.6;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, t.pitch_in / advance, t.height_pt / 72);
    cairo_set_font_matrix(cr, &matrix);
    cairo_move_to(cr, t.x_in, t.y_in);
    cairo_show_text(cr, Cp437ToUtf8(t.text).c_str());
  }
  cairo_restore(cr);
}

}  // namespace

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20)
      out.push_back(' ');
    else if (c < 0x7F)
      out.push_back(static_cast<char>(c));
    else
      AppendUtf8(out, kCp437High[c - 0x7F]);
  }
  return out;
}

const std::string& FontFamily() {
  static const std::string family = [] {
    FcInit();
    // At the end of the run, cairo's and fontconfig's caches are let go of,
    // so that a leak check sees only what the program itself kept.
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    for (const char* want : {"Liberation Mono", "DejaVu Sans Mono"})
      if (HasFamily(want)) return std::string(want);
    return std::string("monospace");
  }();
  return family;
}

PagePainter::~PagePainter() {
  if (sheet_) cairo_surface_destroy(sheet_);
  for (cairo_surface_t* mask : masks_) cairo_surface_destroy(mask);
}

void PagePainter::Paint(const Page& page, Paper paper) {
  const Sheet sheet = SheetFor(paper);
  if (!sheet_ || width_ != sheet.width_px || height_ != sheet.height_px) {
    if (sheet_) cairo_surface_destroy(sheet_);
    sheet_ = cairo_image_surface_create(CAIRO_FORMAT_A1, sheet.width_px, sheet.height_px);
    width_ = sheet.width_px;
    height_ = sheet.height_px;
  }
  cairo_surface_flush(sheet_);
  unsigned char* data = cairo_image_surface_get_data(sheet_);
  const int stride = cairo_image_surface_get_stride(sheet_);
  std::memset(data, 0, static_cast<size_t>(stride) * height_);
  // The dots: each layer row that has any, drawn once into a row of bits,
  // then put into every sheet row that shows it; each dot inks the
  // pixels from spans_[column] to spans_[column + 1].
  line_.resize(static_cast<size_t>(stride));
  for (const DotLayer& layer : page.layers) {
    if (layer.dpi_x == kPngDpi && layer.dpi_y == kPngDpi) {  // a dot a pixel
      for (int y = 0; y < std::min(layer.height, kAreaHeightPx); ++y) {
        OrDotRow(layer.dots.data() + static_cast<size_t>(y) * layer.width,
                 std::min(layer.width, kAreaWidthPx),
                 data + static_cast<size_t>(sheet.area_top_px + y) * stride, sheet.area_left_px);
      }
      continue;
    }
    DotsAtPixels(layer, sheet, columns_, rows_);
    spans_.assign(static_cast<size_t>(layer.width) + 8, kAreaWidthPx);
    for (int x = kAreaWidthPx; x-- > 0;)
      if (columns_[x] >= 0) spans_[columns_[x]] = x;
    for (int c = layer.width; c-- > 0;) spans_[c] = std::min(spans_[c], spans_[c + 1]);
    int drawn = -1;  // the layer row in line_
    bool inked = false;
    for (int y = 0; y < kAreaHeightPx; ++y) {
      const int row = rows_[y];
      if (row < 0) continue;
      if (row != drawn) {
        drawn = row;
        const uint8_t* dots = layer.dots.data() + static_cast<size_t>(row) * layer.width;
        inked = AnyDot(dots, static_cast<size_t>(layer.width));
        if (!inked) continue;
        std::fill(line_.begin(), line_.end(), 0);
        for (int c = 0; c < layer.width; ++c) {
          if (c + 8 <= layer.width && (c & 7) == 0 && !EightDots(dots + c)) {
            c += 7;
            continue;
          }
          if (!dots[c]) continue;
          for (int x = spans_[c]; x < spans_[c + 1]; ++x) {
            const int px = sheet.area_left_px + x;
            line_[px >> 3] |= PixelBit(px);
          }
        }
      }
      if (!inked) continue;
      unsigned char* out = data + static_cast<size_t>(sheet.area_top_px + y) * stride;
      for (int i = 0; i < stride; ++i) out[i] |= line_[i];
    }
  }
  cairo_surface_mark_dirty(sheet_);
  if (!page.rects.empty() || !page.texts.empty()) {
    cairo_t* cr = cairo_create(sheet_);
    cairo_scale(cr, kPngDpi, kPngDpi);
    DrawMarks(cr, page, sheet, true);
    cairo_destroy(cr);
    cairo_surface_flush(sheet_);
  }
}

bool PagePainter::At(int x, int y) const {
  const unsigned char* row = cairo_image_surface_get_data(sheet_) +
                             static_cast<size_t>(y) * cairo_image_surface_get_stride(sheet_);
  return (row[x >> 3] & PixelBit(x)) != 0;
}

Bitmap RenderBitmap(const Page& page, Paper paper) {
  PagePainter painter;
  painter.Paint(page, paper);
  Bitmap bitmap;
  bitmap.width = painter.width();
  bitmap.height = painter.height();
  bitmap.ink.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      bitmap.ink[static_cast<size_t>(y) * bitmap.width + x] = painter.At(x, y);
  return bitmap;
}

namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

// Gives the surface the text as its data of the mime type, cairo's to let
// go of.
void SetMimeData(cairo_surface_t* surface, const char* type, std::unique_ptr<std::string> text) {
  const cairo_status_t status = cairo_surface_set_mime_data(
      surface, type, reinterpret_cast<const unsigned char*>(text->data()), text->size(),
      [](void* held) { delete static_cast<std::string*>(held); }, text.get());
  if (status == CAIRO_STATUS_SUCCESS) text.release();
}

}  // namespace

cairo_surface_t* PagePainter::Mask(const DotLayer& layer) {
  cairo_surface_t* mask = nullptr;
  for (cairo_surface_t* m : masks_) {
    if (cairo_image_surface_get_width(m) == layer.width &&
        cairo_image_surface_get_height(m) == layer.height)
      mask = m;
  }
  if (!mask) {
    mask = cairo_image_surface_create(CAIRO_FORMAT_A1, layer.width, layer.height);
    masks_.push_back(mask);
  }
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  std::memset(data, 0, static_cast<size_t>(stride) * layer.height);
  for (int y = 0; y < layer.height; ++y) {
    const uint8_t* dots = layer.dots.data() + static_cast<size_t>(y) * layer.width;
    if (!AnyDot(dots, static_cast<size_t>(layer.width))) continue;
    OrDotRow(dots, layer.width, data + static_cast<size_t>(y) * stride, 0);
  }
  cairo_surface_mark_dirty(mask);
  // The PDF takes the dots as fax data, which cairo puts in as it is:
  // zlib's work on the mask was most of a large page's time. Dots as
  // fine-grained as a halftone's (fax data of more than a quarter of the
  // bits) are left to zlib, which packs them far better.
  auto fax = std::make_unique<std::string>(FaxGroup4(layer.dots.data(), layer.width, layer.height));
  if (fax->size() > static_cast<size_t>(stride) * layer.height / 4) {
    cairo_surface_set_mime_data(mask, CAIRO_MIME_TYPE_CCITT_FAX, nullptr, 0, nullptr, nullptr);
    return mask;
  }
  SetMimeData(mask, CAIRO_MIME_TYPE_CCITT_FAX, std::move(fax));
  SetMimeData(mask, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
              std::make_unique<std::string>("Columns=" + std::to_string(layer.width) + " Rows=" +
                                            std::to_string(layer.height) + " K=-1 BlackIs1=true"));
  return mask;
}

bool PagePainter::WritePdf(const Page& page, Paper paper, std::FILE* file, std::string* error) {
  double w, h;
  SheetInches(paper, &w, &h);
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
      cairo_pdf_surface_create_for_stream(WriteToFile, file, w * 72, h * 72));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(cairo_surface_status(surface.get()));
    return false;
  }
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "KOSMORA");
  {
    const Sheet sheet = SheetFor(paper);
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), 72, 72);
    cairo_save(cr.get());
    cairo_translate(cr.get(), static_cast<double>(sheet.area_left_px) / kPngDpi,
                    static_cast<double>(sheet.area_top_px) / kPngDpi);
    for (const DotLayer& layer : page.layers) {
      if (!layer.Any()) continue;
      cairo_save(cr.get());
      cairo_scale(cr.get(), 1.0 / layer.dpi_x, 1.0 / layer.dpi_y);
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
      std::unique_ptr<cairo_pattern_t, CairoDeleter> pattern(
          cairo_pattern_create_for_surface(Mask(layer)));
      cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
      cairo_mask(cr.get(), pattern.get());
      cairo_restore(cr.get());
    }
    cairo_restore(cr.get());
    DrawMarks(cr.get(), page, sheet, false);
    cairo_show_page(cr.get());
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(status);
    return false;
  }
  if (std::fflush(file) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

namespace {

// A PNG row: a bit a pixel, the first the high bit, 0 for ink.
const std::array<uint8_t, 256>& PngBits() {
  static const std::array<uint8_t, 256> bits = [] {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
      uint8_t out = 0;
      for (int x = 0; x < 8; ++x)
        if (b & PixelBit(x)) out |= static_cast<uint8_t>(0x80 >> x);
      table[b] = static_cast<uint8_t>(~out);
    }
    return table;
  }();
  return bits;
}

// Writes the picture (A1 rows, stride bytes apart), the bits past its
// width white, a row at a time through row (of the PNG's row size); false
// when libpng fails, which leaves by longjmp: nothing here needs undoing.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const unsigned char* data,
                  int stride, int width, int height, std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // zlib's run-length matching: the sheet is long runs of white and of
  // ink, which it packs in about two thirds of the time of level 3, the
  // file somewhat larger.
  png_set_compression_strategy(png, Z_RLE);
  const png_uint_32 per_metre = static_cast<png_uint_32>(std::lround(kPngDpi / 0.0254));
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  const std::array<uint8_t, 256>& bits = PngBits();
  const size_t row_bytes = row.size();
  const png_byte past_width = static_cast<png_byte>(width % 8 ? 0xFF >> (width % 8) : 0);
  for (int y = 0; y < height; ++y) {
    const unsigned char* pixels = data + static_cast<size_t>(y) * stride;
    for (size_t i = 0; i < row_bytes; ++i) row[i] = bits[pixels[i]];
    row[row_bytes - 1] |= past_width;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool PagePainter::WritePng(std::FILE* file, std::string* error) const {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row((static_cast<size_t>(width_) + 7) / 8);
  bool ok = png && info &&
            WritePngRows(png, info, file, cairo_image_surface_get_data(sheet_),
                         cairo_image_surface_get_stride(sheet_), width_, height_, row);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fflush(file) != 0) ok = false;
  if (!ok) *error = "cannot write the picture";
  return ok;
}

}  // namespace vprinter
