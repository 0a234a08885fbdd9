#include "vprinter/render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>
#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// Draws the page with user units of inches from the sheet's corner.
void Draw(cairo_t* cr, const Page& page, const Sheet& sheet, bool crisp) {
  cairo_save(cr);
  cairo_translate(cr, static_cast<double>(sheet.area_left_px) / kPngDpi,
                  static_cast<double>(sheet.area_top_px) / kPngDpi);
  if (crisp) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (const DotLayer& layer : page.layers) {
    if (!layer.Any()) continue;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, layer.width);
    std::unique_ptr<cairo_surface_t, CairoDeleter> mask(
        cairo_image_surface_create(CAIRO_FORMAT_A8, layer.width, layer.height));
    cairo_surface_flush(mask.get());
    unsigned char* data = cairo_image_surface_get_data(mask.get());
    for (int y = 0; y < layer.height; ++y)
      for (int x = 0; x < layer.width; ++x) data[y * stride + x] = layer.Get(x, y) ? 255 : 0;
    cairo_surface_mark_dirty(mask.get());
    cairo_save(cr);
    cairo_scale(cr, 1.0 / layer.dpi_x, 1.0 / layer.dpi_y);
    cairo_set_source_rgb(cr, 0, 0, 0);
    std::unique_ptr<cairo_pattern_t, CairoDeleter> pattern(
        cairo_pattern_create_for_surface(mask.get()));
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern.get());
    cairo_restore(cr);
  }
  for (const FillRect& r : page.rects) {
    const double grey = 1 - r.ink;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, r.x_in, r.y_in, r.width_in, r.height_in);
    cairo_fill(cr);
  }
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

Bitmap RenderBitmap(const Page& page, Paper paper) {
  const Sheet sheet = SheetFor(paper);
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.width_px, sheet.height_px));
  std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), kPngDpi, kPngDpi);
  Draw(cr.get(), page, sheet, true);
  cairo_surface_flush(surface.get());
  Bitmap bitmap;
  bitmap.width = sheet.width_px;
  bitmap.height = sheet.height_px;
  bitmap.ink.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < bitmap.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < bitmap.width; ++x) {
      const uint32_t p = row[x];
      const int lum = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
      bitmap.ink[static_cast<size_t>(y) * bitmap.width + x] = lum < 128;
    }
  }
  return bitmap;
}

namespace {

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool WritePdf(const Page& page, Paper paper, std::FILE* file, std::string* error) {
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
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), 72, 72);
    Draw(cr.get(), page, SheetFor(paper), false);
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

bool WritePng(const Bitmap& bitmap, std::FILE* file, std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row((bitmap.width + 7) / 8);
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) {
    ok = false;
  } else if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, bitmap.width, bitmap.height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const png_uint_32 per_metre = static_cast<png_uint_32>(std::lround(kPngDpi / 0.0254));
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height; ++y) {
      std::fill(row.begin(), row.end(), 0xFF);
      for (int x = 0; x < bitmap.width; ++x)
        if (bitmap.At(x, y)) row[x / 8] &= static_cast<png_byte>(~(0x80 >> (x % 8)));
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fflush(file) != 0) ok = false;
  if (!ok) *error = "cannot write the picture";
  return ok;
}

}  // namespace vprinter
