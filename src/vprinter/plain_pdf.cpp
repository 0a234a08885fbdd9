#include "vprinter/plain_pdf.h"

#ifdef __EMSCRIPTEN__
#include <kosmora_web_zlib.h>  // the web build's stand-in, on the stb codecs
#else
#include <zlib.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "vprinter/sheet.h"

namespace vprinter {

namespace {

// Code page 437, 0x80 to 0xFF, in WinAnsiEncoding.
// clang-format off
constexpr unsigned char kCp437High[128] = {
    // 0x80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    // 0x90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, '?', 0x83,
    // 0xA0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, '-', 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    '?', 0xDF, '?', '?', '?', '?', 0xB5, '?', '?', '?', '?', '?', '?', '?', '?', '?',
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
    '=', 0xB1, '>', '<', '?', '?', 0xF7, '~', 0xB0, 0xB7, 0xB7, '?', 'n', 0xB2, '#', ' ',
};
// clang-format on

// A number as PDF writes it (no exponent, no locale), to 1/10000.
std::string Num(double v) {
  if (!std::isfinite(v)) v = 0;
  long long units = std::llround(v * 10000);
  std::string out;
  if (units < 0) {
    out = "-";
    units = -units;
  }
  out += std::to_string(units / 10000);
  if (long long fraction = units % 10000) {
    char digits[8];
    std::snprintf(digits, sizeof digits, ".%04lld", fraction);
    std::string f = digits;
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  return out;
}

// A PDF literal string of WinAnsi bytes.
std::string Literal(const std::string& bytes) {
  std::string out = "(";
  for (unsigned char c : bytes) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

bool Deflate(const std::string& in, std::string* out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out->resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out->data()), &size,
                reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  out->resize(size);
  return true;
}

// The layer's dots one bit each, rows from the top, a set bit for a dot.
std::string PackedBits(const DotLayer& layer) {
  const size_t row_bytes = (static_cast<size_t>(layer.width) + 7) / 8;
  std::string bits(row_bytes * layer.height, '\0');
  for (int y = 0; y < layer.height; ++y) {
    const uint8_t* row = layer.dots.data() + static_cast<size_t>(y) * layer.width;
    char* out = bits.data() + row_bytes * y;
    for (int x = 0; x < layer.width; ++x)
      if (row[x]) out[x / 8] = static_cast<char>(out[x / 8] | (0x80 >> (x % 8)));
  }
  return bits;
}

class PdfFile {
 public:
  PdfFile() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }
  // Objects are numbered from 1 in the order they are written.
  void Object(const std::string& body) {
    offsets_.push_back(out_.size());
    out_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
  }
  void Stream(const std::string& dictionary, const std::string& data) {
    Object("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream");
  }
  std::string Finish(int root, int info) {
    const size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets_) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      out_ += entry;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
            std::to_string(root) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  std::string out_;
  std::vector<size_t> offsets_;
};

// How far inside its box an image is drawn (1/72000 inch).
constexpr double kInsetPt = 0.001;

// Courier's characters advance by 600/1000 of the font size.
constexpr double kCourierAdvanceEm = 0.6;

}  // namespace

std::string Cp437ToWinAnsi(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20)
      out += ' ';
    else if (c == 0x7F)  // ⌂
      out += '?';
    else if (c < 0x7F)
      out += static_cast<char>(c);
    else
      out += static_cast<char>(kCp437High[c - 0x80]);
  }
  return out;
}

std::string PlainPdf(const Page& page, Paper paper) try {
  double width_in, height_in;
  SheetInches(paper, &width_in, &height_in);
  const Sheet sheet = SheetFor(paper);
  const double left_pt = sheet.area_left_px * 72.0 / kPngDpi;
  const double height_pt = height_in * 72;
  // The area's top edge, measured up from the sheet's bottom edge.
  const double top_pt = height_pt - sheet.area_top_px * 72.0 / kPngDpi;

  // Objects 1 to 6, then one image for each layer that has dots.
  enum { kCatalog = 1, kPages, kPageObject, kContents, kCourier, kCourierBold, kInfo, kFirstImage };
  std::string content;
  std::string images;
  std::vector<const DotLayer*> layers;
  for (const DotLayer& layer : page.layers) {
    if (layer.width <= 0 || layer.height <= 0 || layer.dpi_x <= 0 || layer.dpi_y <= 0 ||
        !layer.Any())
      continue;
    const int number = kFirstImage + static_cast<int>(layers.size());
    layers.push_back(&layer);
    const double w_pt = layer.width * 72.0 / layer.dpi_x;
    const double h_pt = layer.height * 72.0 / layer.dpi_y;
    const std::string name = "/Im" + std::to_string(layers.size());
    images += name + " " + std::to_string(number) + " 0 R ";
    // Drawn a hair inside its edges: a reader that rounds an image's edge
    // outwards when it falls on a pixel's boundary would otherwise stretch
    // it by a pixel, and the dots would shift by one in part of the sheet.
    content += "q 0 g " + Num(w_pt - 2 * kInsetPt) + " 0 0 " + Num(h_pt - 2 * kInsetPt) + " " +
               Num(left_pt + kInsetPt) + " " + Num(top_pt - h_pt + kInsetPt) + " cm " + name +
               " Do Q\n";
  }
  for (const FillRect& r : page.rects) {
    content += "q " + Num(1 - r.ink) + " g " + Num(left_pt + r.x_in * 72) + " " +
               Num(top_pt - (r.y_in + r.height_in) * 72) + " " + Num(r.width_in * 72) + " " +
               Num(r.height_in * 72) + " re f Q\n";
  }
  bool any_text = false;
  for (const TextRun& t : page.texts) {
    if (t.text.find_first_not_of(' ') == std::string::npos || t.height_pt <= 0) continue;
    if (!any_text) content += "0 g\n";
    any_text = true;
    // The horizontal scaling that makes each character advance by the pitch.
    const double scale = t.pitch_in * 72 / (kCourierAdvanceEm * t.height_pt) * 100;
    content += std::string("BT ") + (t.bold ? "/F2 " : "/F1 ") + Num(t.height_pt) + " Tf " +
               Num(scale) + " Tz 1 0 0 1 " + Num(left_pt + t.x_in * 72) + " " +
               Num(top_pt - t.y_in * 72) + " Tm " + Literal(Cp437ToWinAnsi(t.text)) + " Tj ET\n";
  }

  PdfFile pdf;
  pdf.Object("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(width_in * 72) + " " +
             Num(height_pt) + "] /Resources << /ProcSet [/PDF /Text /ImageB] /Font << /F1 " +
             std::to_string(kCourier) + " 0 R /F2 " + std::to_string(kCourierBold) +
             " 0 R >> /XObject << " + images + ">> >> /Contents " + std::to_string(kContents) +
             " 0 R >>");
  std::string packed;
  if (!Deflate(content, &packed)) return std::string();
  pdf.Stream("/Filter /FlateDecode", packed);
  for (const char* font : {"Courier", "Courier-Bold"})
    pdf.Object(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + font +
               " /Encoding /WinAnsiEncoding >>");
  pdf.Object("<< /Creator (KOSMORA) /Producer (KOSMORA) >>");
  for (const DotLayer* layer : layers) {
    if (!Deflate(PackedBits(*layer), &packed)) return std::string();
    pdf.Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(layer->width) +
                   " /Height " + std::to_string(layer->height) +
                   " /ImageMask true /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode",
               packed);
  }
  return pdf.Finish(kCatalog, kInfo);
} catch (const std::bad_alloc&) {
  return std::string();
}

}  // namespace vprinter
