#include "vprinter/page_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vprinter {

namespace {

// A run of text is cut into runs of at most this many characters, so that
// the page's item limit also bounds its text.
constexpr size_t kMaxRunLength = 512;
// A twenty-four-pin page never takes the paper further than a form.
constexpr double kFormLengthIn = 11.0;

// Whether a character at x_in in this font continues the run (its line
// aside).
bool Continues(const TextRun& run, double x_in, double pitch_in, double height_pt, bool bold) {
  return run.text.size() < kMaxRunLength && run.bold == bold && run.pitch_in == pitch_in &&
         run.height_pt == height_pt &&
         std::fabs(run.x_in + run.text.size() * run.pitch_in - x_in) < 1e-6;
}

}  // namespace

double ClampPosition(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kFarPosition, kFarPosition);
}

bool PageBuilder::TakeItem() {
  if (items_ >= kMaxItemsPerPage) return false;
  ++items_;
  return true;
}

void PageBuilder::AddChar(uint8_t c, double x_in, double y_in, double pitch_in, double height_pt,
                          bool bold) {
  if (!page_.texts.empty()) {
    TextRun& last = page_.texts.back();
    if (last.y_in == y_in && Continues(last, x_in, pitch_in, height_pt, bold)) {
      last.text.push_back(static_cast<char>(c));
      return;
    }
  }
  if (!TakeItem()) return;
  page_.texts.push_back(
      TextRun{x_in, y_in, pitch_in, height_pt, bold, std::string(1, static_cast<char>(c))});
}

void PageBuilder::AddRect(const FillRect& rect) {
  if (TakeItem()) page_.rects.push_back(rect);
}

DotLayer& PageBuilder::Layer(int dpi_x, int dpi_y) {
  for (DotLayer& l : page_.layers)
    if (l.dpi_x == dpi_x && l.dpi_y == dpi_y) return l;
  page_.layers.emplace_back(dpi_x, dpi_y);
  return page_.layers.back();
}

void PageBuilder::StartBand(int dpi_x, int64_t column, double y9_in, double y24_in, int64_t count) {
  bands_.push_back(DotBand{dpi_x, column, y9_in, y24_in, {}});
  bands_.back().columns.reserve(static_cast<size_t>(std::min<int64_t>(count, 8 * dpi_x)));
}

void PageBuilder::AddBandColumn(uint8_t pins) {
  DotBand& band = bands_.back();
  // A band holds at most eight inches of columns.
  if (static_cast<int64_t>(band.columns.size()) < 8 * band.dpi_x) band.columns.push_back(pins);
}

void PageBuilder::AddDotChar(uint8_t c, double x_in, double y9_in, double y24_in, double pitch_in,
                             bool bold) {
  constexpr double kDotTextHeightPt = 12;
  if (!dot_texts_.empty()) {
    DotText& last = dot_texts_.back();
    if (last.y9_in == y9_in && last.y24_in == y24_in &&
        Continues(last.run, x_in, pitch_in, kDotTextHeightPt, bold)) {
      last.run.text.push_back(static_cast<char>(c));
      return;
    }
  }
  if (!TakeItem()) return;
  dot_texts_.push_back(DotText{
      TextRun{x_in, 0, pitch_in, kDotTextHeightPt, bold, std::string(1, static_cast<char>(c))},
      y9_in, y24_in});
}

void PageBuilder::NoteDotPaper(double y24_in) {
  max_y24_in_ = std::max(max_y24_in_, y24_in);
}

bool PageBuilder::Marked() const {
  if (!page_.Blank()) return true;
  for (const DotText& t : dot_texts_)
    if (t.run.text.find_first_not_of(' ') != std::string::npos) return true;
  for (const DotBand& b : bands_)
    if (std::any_of(b.columns.begin(), b.columns.end(), [](uint8_t c) { return c != 0; }))
      return true;
  return false;
}

void PageBuilder::PlaceDotMatrix(bool laser_stream) {
  // The printer kind, when not told: a twenty-four-pin printer moves the
  // paper 1/180 inch where a nine-pin one moves it 1/216; a page whose
  // motion would run past a whole form on a twenty-four-pin printer is a
  // nine-pin page (one stopped early cannot be told so).
  const bool nine = dot_kind_ ? *dot_kind_ == PageKind::kNinePin : max_y24_in_ > kFormLengthIn;
  if (!bands_.empty())
    page_.kind = nine ? PageKind::kNinePin : PageKind::kTwentyFourPin;
  else if (!laser_stream)
    page_.kind = dot_kind_.value_or(PageKind::kNinePin);
  const int dpi_y = nine ? 72 : 60;
  for (const DotBand& band : bands_) {
    DotLayer& layer = Layer(band.dpi_x, dpi_y);
    const int64_t top = std::llround((nine ? band.y9_in : band.y24_in) * dpi_y);
    for (size_t i = 0; i < band.columns.size(); ++i)
      for (int pin = 0; pin < 8; ++pin)
        if (band.columns[i] & (0x80 >> pin)) layer.Set(band.column + i, top + pin);
  }
  for (DotText& t : dot_texts_) {
    t.run.y_in = (nine ? t.y9_in : t.y24_in) + kDotTextBaselineIn;
    page_.texts.push_back(std::move(t.run));
  }
  bands_.clear();
  dot_texts_.clear();
}

void PageBuilder::EndPage(bool laser_stream) {
  page_.kind = laser_stream ? PageKind::kLaser : PageKind::kNinePin;
  if (!laser_stream || !bands_.empty() || !dot_texts_.empty()) PlaceDotMatrix(laser_stream);
  Page page = std::move(page_);
  page_ = Page{};
  items_ = 0;
  max_y24_in_ = 0;
  if (!page.Blank() && !on_page_(std::move(page))) failed_ = true;
}

void PageBuilder::Drop() {
  page_ = Page{};
  bands_.clear();
  dot_texts_.clear();
  items_ = 0;
}

}  // namespace vprinter
