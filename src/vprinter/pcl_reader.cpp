/*
 * Turns PCL bytes into characters, rectangles and raster dots on the shared page builder. Escape
 * opens a command, Command feeds it on through the parameter, value and data states, and Execute
 * passes each finished value to the handler for its parameter and group characters. Most handlers
 * just change the cursor, spacing, font, rectangle or raster state, which PrintChar, AddRect and
 * RasterRow then read when they draw. Positions stay in 300 dpi dots and become inches when
 * characters and rectangles are handed to the page.
 */
#include "vprinter/pcl_reader.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vprinter {

namespace {

constexpr int kLaserDpi = 300;
constexpr double kLaserWidthDots = kAreaWidthIn * kLaserDpi;
constexpr double kLaserHeightDots = kAreaHeightIn * kLaserDpi;
// Data kept of one raster row (more than any page is wide at 75 dpi).
constexpr size_t kMaxRowBytes = 8192;
// The laser's text may stand this far outside the area (the sheet's margin
// on US Letter); text further down goes on to the next sheet.
constexpr double kLaserBelowAreaDots = 150;

}  // namespace

void PclReader::Reset() {
  x_dots_ = 0;
  vmi_dots_ = 50;  // 6 lines per inch
  // The first baseline lies three quarters of a line down, 0.75 * 50 = 37.5 dots, so the line
  // spacing has to be set before it.
  y_dots_ = 0.75 * vmi_dots_;
  pitch_cpi_ = 10;
  hmi_dots_ = kLaserDpi / pitch_cpi_;
  height_pt_ = 12;
  bold_ = false;
  cursor_stack_.clear();
  rect_w_dots_ = rect_h_dots_ = rect_shade_ = 0;
  raster_active_ = false;
  raster_dpi_ = 75;
  raster_width_ = raster_height_ = 0;
  compression_ = 0;
  state_ = State::kIdle;
}

// Moves the cursor alone; spacing, font and raster settings carry over to the next page.
void PclReader::TopOfForm() {
  x_dots_ = 0;
  y_dots_ = 0.75 * vmi_dots_;
}

void PclReader::EndOfStream() {
  // A raster row cut short by the end of the stream is still drawn from the bytes that came.
  // DataDone is not used here because it could open another value field.
  if (state_ == State::kData && data_kind_ == Data::kRasterRow) RasterRow();
  state_ = State::kIdle;
}

// ---------------------------------------------------------------------------
// Text and control codes.

void PclReader::Plain(uint8_t b) {
  switch (b) {
    case '\r':
      x_dots_ = 0;
      return;
    case '\n':
      y_dots_ = ClampPosition(y_dots_ + vmi_dots_);
      return;
    case '\b':
      x_dots_ = std::max(0.0, x_dots_ - hmi_dots_);
      return;
    case '\t': {
      const double tab = 8 * hmi_dots_;
      // Goes to the next multiple of eight columns, even from a tab stop: with 30-dot columns, 100
      // goes to 240 and 240 goes to 480.
      x_dots_ = ClampPosition((std::floor(x_dots_ / tab) + 1) * tab);
      return;
    }
    default:
      if (b >= 0x20) PrintChar(b);
      return;
  }
}

void PclReader::PrintChar(uint8_t c) {
  double baseline = y_dots_;
  // Spaces do not start a new sheet, so trailing blanks cause no extra page, and neither does text
  // when the current page is still empty.
  if (baseline > kLaserHeightDots + kLaserBelowAreaDots && c != ' ' && page_.Marked()) {
    // Text below the page goes on to the next sheet, as the printer does.
    EndPage();
    y_dots_ = 0.75 * vmi_dots_;
    baseline = y_dots_;
  }
  const double x = x_dots_;
  // The cursor advances before the bounds test, so characters dropped off the sheet still take up
  // their column.
  x_dots_ = ClampPosition(x_dots_ + hmi_dots_);
  if (x < -hmi_dots_ || x > kLaserWidthDots || baseline < -kLaserBelowAreaDots ||
      baseline > kLaserHeightDots + kLaserBelowAreaDots)
    return;  // off the sheet
  page_.AddChar(c, x / kLaserDpi, baseline / kLaserDpi, hmi_dots_ / kLaserDpi, height_pt_, bold_);
}

// ---------------------------------------------------------------------------
// Commands: ESC, then a two-character command or a parameterised one (a
// parameter character, a group character, then value fields each ended by
// a letter, lower case when another field follows).

Step PclReader::Escape(uint8_t b) {
  if (b >= 0x21 && b <= 0x2F) {
    param_ = static_cast<char>(b);
    group_ = 0;
    state_ = State::kParam;
    return Step::kMore;
  }
  switch (b) {
    case 'E':
      // The test for marks keeps a reset at the start of a job from giving out a blank sheet.
      if (page_.Marked()) EndPage();
      Reset();
      return Step::kDone;
    case '=':  // half line feed
      y_dots_ = ClampPosition(y_dots_ + vmi_dots_ / 2);
      return Step::kDone;
    default:  // other two-character commands (ESC 9, ESC Y, ESC Z, ...)
      // A byte outside this range cannot be a command, so it goes back to be read as plain: ESC
      // followed by a carriage return still returns the carriage.
      return b < 0x30 || b > 0x7E ? Step::kPlain : Step::kDone;
  }
}

Step PclReader::Command(uint8_t b) {
  switch (state_) {
    case State::kParam:
      return ParamByte(b);
    case State::kValue:
      return ValueByte(b);
    case State::kData:
      // Data bytes skip the syntax checks, so an ESC or form feed among them counts as data and
      // starts nothing.
      DataByte(b);
      return Done();
    case State::kIdle:
      break;
  }
  return Step::kPlain;
}

// Clears the number but leaves param_ and group_, which is what lets several value fields share
// one command prefix.
void PclReader::StartValue() {
  state_ = State::kValue;
  v_digits_ = v_sign_ = v_negative_ = v_fraction_ = false;
  v_int_ = v_frac_ = 0;
  v_scale_ = 1;
}

// The group character is optional. The state stays kParam after it, so the next byte comes back
// here, finds group_ set and becomes the first byte of the value.
Step PclReader::ParamByte(uint8_t b) {
  if (b >= 0x60 && b <= 0x7E && group_ == 0) {
    group_ = static_cast<char>(b);
    return Step::kMore;
  }
  StartValue();
  return ValueByte(b);
}

Step PclReader::ValueByte(uint8_t b) {
  if (b >= '0' && b <= '9') {
    v_digits_ = true;
    if (v_fraction_) {
      // Further fraction digits are read but add nothing after about nine places. "2.5" gives
      // v_int_ 2 and v_frac_ 0.5.
      if (v_scale_ > 1e-9) {
        v_scale_ /= 10;
        v_frac_ += (b - '0') * v_scale_;
      }
    } else if (v_int_ < 1e12) {
      // Digits stop counting once the number reaches 1e12, which keeps it below 1e13 however long
      // the field is.
      v_int_ = v_int_ * 10 + (b - '0');
    }
    return Step::kMore;
  }
  // A sign counts only ahead of the digits and the point; a later one ends the command as an
  // unexpected byte.
  if ((b == '+' || b == '-') && !v_digits_ && !v_sign_ && !v_fraction_) {
    v_sign_ = true;
    v_negative_ = b == '-';
    return Step::kMore;
  }
  if (b == '.' && !v_fraction_) {
    v_fraction_ = true;
    return Step::kMore;
  }
  if (b == ' ') return Step::kMore;  // a space in the value field is passed over
  const bool more = b >= 0x60 && b <= 0x7E;
  const bool last = b >= 0x40 && b <= 0x5E;
  state_ = State::kIdle;
  if (!more && !last) return Step::kPlain;  // what was read is dropped
  value_ = (v_int_ + v_frac_) * (v_negative_ ? -1 : 1);
  value_signed_ = v_sign_;
  // Has to be set before Execute: a data command of zero length runs DataDone at once, and that
  // reads it.
  data_then_values_ = more;
  Execute(static_cast<char>(more ? b - 0x20 : b));
  // If Execute started data, the state is no longer idle, and DataDone opens the next field once
  // the data is through.
  if (state_ == State::kIdle && more) StartValue();
  return Done();
}

void PclReader::StartData(Data kind) {
  data_kind_ = kind;
  // Negative counts become 0, fractions are cut off, and the cap keeps the conversion to an
  // integer in range.
  data_left_ = value_ > 0 ? static_cast<int64_t>(std::min(value_, 1e12)) : 0;
  data_.clear();
  state_ = State::kData;
  // With no bytes to come, nothing else would finish the command. An empty raster row still moves
  // the raster down one row this way.
  if (data_left_ == 0) DataDone();
}

void PclReader::DataByte(uint8_t b) {
  if (data_kind_ == Data::kTransparentText) {
    PrintChar(b);
  } else if (data_kind_ == Data::kRasterRow && data_.size() < kMaxRowBytes) {
    // Bytes past the limit are counted off but not kept, so the end of the data is still found.
    data_.push_back(b);
  }
  if (--data_left_ <= 0) DataDone();
}

void PclReader::DataDone() {
  state_ = State::kIdle;
  if (data_kind_ == Data::kRasterRow) RasterRow();
  data_.clear();
  if (data_then_values_) StartValue();
}

void PclReader::Execute(char t) {
  const char p = param_, g = group_;
  const double v = value_;
  const bool rel = value_signed_;
  // Tested before the groups, so the data of a command that is not acted on is skipped and not
  // printed as text.
  if (t == 'W') {  // every W command carries that many bytes of data
    StartData(p == '*' && g == 'b' ? Data::kRasterRow : Data::kSkip);
  } else if (p == '&' && g == 'a') {
    CursorCommand(t);
  } else if (p == '*' && g == 'p') {  // the cursor in dots
    // A signed value moves from the cursor, an unsigned one from the edge: at 100, "+30" gives 130
    // and "30" gives 30.
    if (t == 'X') x_dots_ = ClampPosition((rel ? x_dots_ : 0) + v);
    if (t == 'Y') y_dots_ = ClampPosition((rel ? y_dots_ : 0) + v);
  } else if (p == '&' && g == 'l') {
    LineSpacingCommand(t);
  } else if (p == '&' && g == 'k') {  // the column width in 1/120 inch
    // 12 gives 12 * 300 / 120 = 30 dots. The lower bound keeps the width above zero, as the tab
    // code divides by it.
    if (t == 'H') hmi_dots_ = std::clamp(v, 0.1, 1e4) * kLaserDpi / 120;
  } else if (p == '&' && g == 'f') {
    CursorStackCommand(t);
  } else if (p == '&' && g == 'p') {
    if (t == 'X') StartData(Data::kTransparentText);
  } else if (p == '(' && g == 's') {
    FontCommand(t);
  } else if (p == '*' && g == 'c') {
    RectangleCommand(t);
  } else if (p == '*' && g == 'r') {
    RasterCommand(t);
  } else if (p == '*' && g == 't') {  // the raster's resolution
    if (t == 'R') {
      const int r = static_cast<int>(std::clamp(v, 0.0, 1e4));
      // These four divide 300 evenly, so a raster dot covers a whole number of page dots; other
      // values leave the resolution as it was.
      raster_dpi_ = (r == 75 || r == 100 || r == 150 || r == 300) ? r : raster_dpi_;
    }
  } else if (p == '*' && g == 'b') {
    RasterDataCommand(t);
  }
}

void PclReader::CursorCommand(char t) {
  const double v = value_;
  const bool rel = value_signed_;
  switch (t) {
    case 'C':
      x_dots_ = ClampPosition((rel ? x_dots_ : 0) + v * hmi_dots_);
      break;
    case 'R':
      // Row 0 is the baseline that TopOfForm sets, hence the 0.75: at 50 dots a line, row 2 is at
      // 137.5. A relative move adds whole lines without that offset.
      y_dots_ = ClampPosition(rel ? y_dots_ + v * vmi_dots_ : (v + 0.75) * vmi_dots_);
      break;
    case 'H':
      x_dots_ = ClampPosition((rel ? x_dots_ : 0) + v * kLaserDpi / 720);
      break;
    case 'V':
      y_dots_ = ClampPosition((rel ? y_dots_ : 0) + v * kLaserDpi / 720);
      break;
    default:
      break;
  }
}

void PclReader::LineSpacingCommand(char t) {
  const double v = value_;
  // C counts in 1/48 inch, so 8 gives 50 dots; D gives lines per inch, so 6 gives 50 as well. Zero
  // is accepted for C, where line feeds then stay in place, but ignored for D.
  if (t == 'C' && v > 0) vmi_dots_ = std::min(v, 1e4) * kLaserDpi / 48;
  if (t == 'C' && v == 0) vmi_dots_ = 0;
  if (t == 'D' && v > 0) vmi_dots_ = kLaserDpi / std::min(std::max(v, 0.01), 1e4);
}

void PclReader::CursorStackCommand(char t) {
  if (t != 'S') return;
  // 0 saves the cursor and 1 restores the latest one. Saves beyond twenty are ignored, and a
  // restore with nothing saved leaves the cursor alone.
  if (value_ == 0 && cursor_stack_.size() < 20) cursor_stack_.emplace_back(x_dots_, y_dots_);
  if (value_ == 1 && !cursor_stack_.empty()) {
    std::tie(x_dots_, y_dots_) = cursor_stack_.back();
    cursor_stack_.pop_back();
  }
}

void PclReader::FontCommand(char t) {  // the primary font's characteristics
  const double v = value_;
  switch (t) {
    case 'H':
      if (v > 0) {
        pitch_cpi_ = std::min(v, 1000.0);
        // Choosing a pitch also replaces a column width set earlier by ESC & k: 12 per inch gives
        // 25 dots.
        hmi_dots_ = kLaserDpi / pitch_cpi_;
      }
      break;
    case 'V':
      if (v > 0) height_pt_ = std::min(v, 999.0);
      break;
    case 'B':
      bold_ = v > 0;
      break;
    default:
      break;
  }
}

void PclReader::RectangleCommand(char t) {
  const double v = value_;
  switch (t) {
    case 'A':
      rect_w_dots_ = std::clamp(v, 0.0, kFarPosition);
      break;
    case 'B':
      rect_h_dots_ = std::clamp(v, 0.0, kFarPosition);
      break;
    case 'H':  // decipoints
      rect_w_dots_ = std::clamp(v * kLaserDpi / 720, 0.0, kFarPosition);
      break;
    case 'V':
      rect_h_dots_ = std::clamp(v * kLaserDpi / 720, 0.0, kFarPosition);
      break;
    case 'G':
      rect_shade_ = std::clamp(v, 0.0, 100.0);
      break;
    case 'P': {
      const int pattern = static_cast<int>(v);
      // Solid black, white, the stored shade (30 gives 0.3), or half grey for other patterns.
      // Drawing does not move the cursor.
      const double ink = pattern == 0   ? 1
                         : pattern == 1 ? 0
                         : pattern == 2 ? rect_shade_ / 100
                                        : 0.5;
      AddRect(x_dots_, y_dots_, rect_w_dots_, rect_h_dots_, ink);
      break;
    }
    default:
      break;
  }
}

void PclReader::RasterCommand(char t) {
  const double v = value_;
  switch (t) {
    case 'A':
      raster_active_ = true;
      raster_x_dots_ = v == 1 ? x_dots_ : 0;
      raster_y_dots_ = y_dots_;
      raster_rows_ = 0;
      break;
    case 'B':
    case 'C':
      if (raster_active_) {
        // Text goes on below the last raster row. A repeated end command finds the raster inactive
        // and does not pull the cursor back.
        y_dots_ = raster_y_dots_;
        raster_active_ = false;
      }
      break;
    case 'S':
      // Zero, here and for the height, means no limit.
      raster_width_ = static_cast<int64_t>(std::clamp(v, 0.0, kFarPosition));
      break;
    case 'T':
      raster_height_ = static_cast<int64_t>(std::clamp(v, 0.0, kFarPosition));
      break;
    default:
      break;
  }
}

void PclReader::RasterDataCommand(char t) {
  if (t == 'M') compression_ = static_cast<int>(std::clamp(value_, 0.0, 10.0));
  if (t == 'Y' && raster_active_) {  // empty rows
    const int64_t rows = static_cast<int64_t>(std::clamp(value_, 0.0, kFarPosition));
    // Skipped rows also count towards the raster height. At 75 dpi, 10 rows move down 10 * 4 = 40
    // dots.
    raster_y_dots_ = ClampPosition(raster_y_dots_ + rows * (kLaserDpi / raster_dpi_));
    raster_rows_ += rows;
  }
}

// ---------------------------------------------------------------------------
// What the commands put on the page.

std::vector<uint8_t> PclReader::DecodedRow() const {
  std::vector<uint8_t> row;
  if (compression_ == 1) {  // run-length: count, byte
    // A count of 3 gives four copies of the byte after it; a last count without its byte is
    // ignored.
    for (size_t i = 0; i + 1 < data_.size() && row.size() < kMaxRowBytes; i += 2)
      row.insert(row.end(), std::min<size_t>(data_[i] + 1, kMaxRowBytes - row.size()),
                 data_[i + 1]);
  } else if (compression_ == 2) {  // packed bits
    for (size_t i = 0; i < data_.size() && row.size() < kMaxRowBytes;) {
      // Read as signed: 2 copies the next three bytes, -2 repeats the next byte three times, and
      // -128 does nothing.
      const int n = static_cast<int8_t>(data_[i++]);
      if (n >= 0) {
        for (int k = 0; k <= n && i < data_.size(); ++k) row.push_back(data_[i++]);
      } else if (n != -128 && i < data_.size()) {
        row.insert(row.end(), std::min<size_t>(1 - n, kMaxRowBytes - row.size()), data_[i++]);
      }
    }
  } else {
    row = data_;
  }
  return row;
}

void PclReader::RasterRow() {
  if (!raster_active_) {  // data without a start: raster at the left edge
    raster_active_ = true;
    raster_x_dots_ = 0;
    raster_y_dots_ = y_dots_;
    raster_rows_ = 0;
  }
  const std::vector<uint8_t> row = DecodedRow();
  // Each raster dot becomes a square of this many page dots, 4 by 4 at 75 dpi.
  const int scale = kLaserDpi / raster_dpi_;
  const bool inside_height = raster_height_ == 0 || raster_rows_ < raster_height_;
  const double top = raster_y_dots_;
  // Rows outside the height limit or the area are not drawn, but are still counted and moved past
  // below.
  if (inside_height && top > -scale && top < kLaserHeightDots) {
    const int64_t width_limit = raster_width_ > 0 ? raster_width_ : INT64_MAX;
    const int64_t x0 = std::llround(raster_x_dots_), y0 = std::llround(top);
    const int64_t columns = std::min<int64_t>(static_cast<int64_t>(row.size()) * 8, width_limit);
    DotLayer* layer = nullptr;
    for (int64_t c = 0; c < columns; ++c) {
      // The highest bit is the leftmost dot: column 10 tests row[1] against 0x20.
      if (!(row[c / 8] & (0x80 >> (c % 8)))) continue;
      const int64_t x = x0 + c * scale;
      if (x >= kLaserWidthDots) break;
      if (x + scale <= 0) continue;
      // Fetched at the first dot to be drawn, so a blank row asks for no layer.
      if (!layer) layer = &page_.Layer(kLaserDpi, kLaserDpi);
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) layer->Set(x + dx, y0 + dy);
    }
  }
  ++raster_rows_;
  raster_y_dots_ = ClampPosition(raster_y_dots_ + scale);
}

void PclReader::AddRect(double x, double y, double w, double h, double ink) {
  // Held to the printable area, as the printer's logical page holds it.
  const double x1 = std::clamp(x, 0.0, kLaserWidthDots), y1 = std::clamp(y, 0.0, kLaserHeightDots);
  // Clamps the far edge and not the width, so a rectangle from -10 that is 30 wide keeps the 20
  // dots inside the area.
  const double x2 = std::clamp(x + w, 0.0, kLaserWidthDots);
  const double y2 = std::clamp(y + h, 0.0, kLaserHeightDots);
  if (x2 <= x1 || y2 <= y1) return;
  page_.AddRect(
      FillRect{x1 / kLaserDpi, y1 / kLaserDpi, (x2 - x1) / kLaserDpi, (y2 - y1) / kLaserDpi, ink});
}

}  // namespace vprinter
