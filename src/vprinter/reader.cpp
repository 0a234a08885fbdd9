/*
 * Turns a printer's byte stream into pages of text runs, grey rectangles and dot layers, reading
 * either PCL (laser) or ESC/P (dot-matrix). Each byte goes through one state machine, whose state
 * outlives a call to Feed, so a command may be split between two calls. Laser marks go straight
 * into the current page, while dot-matrix text and graphics wait in pending lists with two
 * possible heights until EndPage settles the printer kind. EndPage hands each page that isn't
 * blank to the handler, and Finish must follow the last Feed to deliver the final one.
 */
#include "vprinter/reader.h"

#include <algorithm>
#include <cmath>

namespace vprinter {

namespace {

constexpr uint8_t kEsc = 27;
constexpr int kLaserDpi = 300;
constexpr double kLaserWidthDots = kAreaWidthIn * kLaserDpi;
constexpr double kLaserHeightDots = kAreaHeightIn * kLaserDpi;
// Cursor positions are held within this many dots of the page, so that
// no command can push them to infinity.
constexpr double kFarDots = 1e6;
// Data kept of one raster row (more than any page is wide at 75 dpi).
constexpr size_t kMaxRowBytes = 8192;
// An ESC/P list ended by NUL is read for at most this many bytes.
constexpr size_t kMaxNulList = 64;
// The baseline of a dot-matrix text line lies this far below the top pin.
constexpr double kDotTextBaselineIn = 7.0 / 72;
// A twenty-four-pin page never takes the paper further than a form.
constexpr double kFormLengthIn = 11.0;
// A run of text is cut into runs of at most this many characters, so that
// the page's item limit also bounds its text.
constexpr size_t kMaxRunLength = 512;
// The laser's text may stand this far outside the area (the sheet's margin
// on US Letter); text further down goes on to the next sheet.
constexpr double kLaserBelowAreaDots = 150;

// NaN becomes 0 because std::clamp would let it through: both of its comparisons are false for
// NaN.
double Clamp(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kFarDots, kFarDots);
}

}  // namespace

// The width and height are cut down to whole dots, and one byte is kept for each dot. The size of
// dots is computed from width and height, so the class must declare those two before it.
DotLayer::DotLayer(int dpi_x_, int dpi_y_)
    : dpi_x(dpi_x_),
      dpi_y(dpi_y_),
      width(static_cast<int>(kAreaWidthIn * dpi_x_)),
      height(static_cast<int>(kAreaHeightIn * dpi_y_)),
      dots(static_cast<size_t>(width) * height, 0) {}

bool DotLayer::Any() const {
  return std::any_of(dots.begin(), dots.end(), [](uint8_t d) { return d != 0; });
}

// Only visible marks count: runs of spaces, rectangles without ink or area, and layers with no dot
// set all leave the page blank. EndPage relies on this to drop empty sheets.
bool Page::Blank() const {
  for (const TextRun& t : texts)
    if (t.text.find_first_not_of(' ') != std::string::npos) return false;
  for (const FillRect& r : rects)
    if (r.ink > 0 && r.width_in > 0 && r.height_in > 0) return false;
  for (const DotLayer& l : layers)
    if (l.Any()) return false;
  return true;
}

StreamReader::StreamReader(PageHandler on_page) : on_page_(std::move(on_page)) {
  LaserReset();
  DotMatrixReset();
}

// A refusal by the page handler doesn't stop the loop. The remaining bytes are still read and
// their pages still offered; only the result tells the caller.
bool StreamReader::Feed(const uint8_t* data, size_t size) {
  failed_ = false;
  for (size_t i = 0; i < size; ++i) Byte(data[i]);
  return !failed_;
}

bool StreamReader::Finish() {
  failed_ = false;
  // The stream ended inside a raster row, so the bytes that did arrive are drawn as a shorter row
  // before the page is closed.
  if (state_ == State::kPclData && pcl_data_ == PclData::kRasterRow) RasterRow();
  state_ = State::kNormal;
  if (Marked()) EndPage();
  // A new job starts as a printer just switched on.
  page_ = Page{};
  // EndPage empties these lists itself, but it isn't called when nothing visible was pending, so
  // leftovers such as runs of spaces are cleared here.
  bands_.clear();
  pending_texts_.clear();
  items_ = 0;
  laser_layer_ = -1;
  mode_ = Mode::kDotMatrix;
  LaserReset();
  DotMatrixReset();
  return !failed_;
}

void StreamReader::Byte(uint8_t b) {
  switch (state_) {
    case State::kNormal:
      NormalByte(b);
      break;
    case State::kEsc:
      EscByte(b);
      break;
    case State::kPclParam:
      PclParamByte(b);
      break;
    case State::kPclValue:
      PclValueByte(b);
      break;
    case State::kPclData:
      PclDataByte(b);
      break;
    case State::kEscpArgs:
      escp_args_.push_back(b);
      // ESC C with a first byte of 0 carries one byte more, so ESC C 0 11 takes two arguments.
      // Without this the 11 would be read as a plain control byte.
      if (escp_command_ == 'C' && escp_args_.size() == 1 && b == 0) ++escp_args_needed_;
      if (escp_args_.size() >= escp_args_needed_) EscpArgsDone();
      break;
    case State::kEscpData:
      EscpDataByte(b);
      break;
    case State::kEscpUntilNul:
      // The list ends at its NUL or when the byte allowance is used up, so a missing NUL can't
      // swallow the rest of the job.
      if (b == 0 || --escp_nul_left_ == 0) state_ = State::kNormal;
      break;
  }
}

// ---------------------------------------------------------------------------
// Plain bytes: text and the control codes both printer kinds share.

void StreamReader::NormalByte(uint8_t b) {
  // The cases that return here don't reach the pitch calculation below, so backspace and tab use
  // the pitch worked out for an earlier byte.
  switch (b) {
    case kEsc:
      state_ = State::kEsc;
      return;
    case '\r':
      CarriageReturn();
      return;
    case '\n':
      LineFeed();
      return;
    case '\f':
      FormFeed();
      return;
    case '\b':
      if (mode_ == Mode::kLaser)
        x_dots_ = std::max(0.0, x_dots_ - hmi_dots_);
      else
        head_x_in_ = std::max(0.0, head_x_in_ - escp_pitch_in_);
      return;
    case '\t':
      if (mode_ == Mode::kLaser) {
        const double tab = 8 * hmi_dots_;
        // Moves to the next multiple of eight characters: with 30 dots a character the stops are
        // 240 dots apart, and x = 100 goes to 240. The commands that set hmi_dots_ keep it above
        // zero, so the division is defined.
        x_dots_ = Clamp((std::floor(x_dots_ / tab) + 1) * tab);
      } else {
        const double tab = 8 * escp_pitch_in_;
        // The 1e-9 absorbs rounding. Eight steps of 0.1 add up to slightly less than 0.8, and
        // without it a tab from there would land on 0.8 again instead of 1.6.
        head_x_in_ = (std::floor(head_x_in_ / tab + 1e-9) + 1) * tab;
      }
      return;
    default:
      break;
  }
  if (mode_ == Mode::kDotMatrix) {
    // ESC/P's one-byte print-mode controls.
    switch (b) {
      case 0x0F:  // SI: condensed
        escp_condensed_ = true;
        break;
      case 0x12:  // DC2: condensed off
        escp_condensed_ = false;
        break;
      case 0x0E:  // SO: double width for the line
        escp_double_ = true;
        break;
      case 0x14:  // DC4: double width off
        escp_double_ = false;
        break;
      default:
        break;
    }
    // Fifteen to the inch wins over elite and also ignores condensed; double width then doubles
    // the result. Condensed elite in double width gives 2 / 20 = 0.1 inch.
    const double base = escp_fifteen_ ? 1.0 / 15 : escp_elite_ ? 1.0 / 12 : 0.1;
    const double condensed = escp_elite_ ? 1.0 / 20 : 1.0 / 17.14;
    // Worked out afresh for each byte that gets this far, so a flag changed by an escape sequence
    // takes effect with the next character without that command having to set the pitch.
    escp_pitch_in_ =
        (escp_condensed_ && !escp_fifteen_ ? condensed : base) * (escp_double_ ? 2 : 1);
  }
  // Control codes not handled above are dropped here. Bytes from 0x80 up are printed as
  // characters.
  if (b >= 0x20) PrintChar(b);
}

// Places one character at the cursor and moves the cursor on. A character that continues the last
// run in the same style is added to it; otherwise it starts a new run. Transparent data comes here
// directly, so control codes in it are printed rather than obeyed.
void StreamReader::PrintChar(uint8_t c) {
  if (mode_ == Mode::kLaser) {
    double baseline = y_dots_;
    // A space doesn't start a new sheet, nor does text while the current sheet is still unmarked.
    // Marked scans the page's dots, so the cheap tests stand before it.
    if (baseline > kLaserHeightDots + kLaserBelowAreaDots && c != ' ' && Marked()) {
      // Text below the page goes on to the next sheet, as the printer does.
      EndPage();
      y_dots_ = 0.75 * vmi_dots_;
      baseline = y_dots_;
    }
    const double x = x_dots_;
    // The cursor moves before the test for the sheet's edges, so characters that can't be seen
    // still take up their width and later ones keep their place.
    x_dots_ = Clamp(x_dots_ + hmi_dots_);
    if (x < -hmi_dots_ || x > kLaserWidthDots || baseline < -kLaserBelowAreaDots ||
        baseline > kLaserHeightDots + kLaserBelowAreaDots)
      return;  // off the sheet
    const double x_in = x / kLaserDpi, y_in = baseline / kLaserDpi;
    const double pitch_in = hmi_dots_ / kLaserDpi;
    if (!page_.texts.empty()) {
      TextRun& last = page_.texts.back();
      // The run's end is its start plus length times pitch: three characters from 0.5 inch at 0.1
      // end at 0.8. Any cursor move that breaks this, or a change of line, pitch, height or
      // weight, starts a new run.
      if (last.text.size() < kMaxRunLength && last.y_in == y_in && last.bold == laser_bold_ &&
          last.pitch_in == pitch_in && last.height_pt == height_pt_ &&
          std::fabs(last.x_in + last.text.size() * last.pitch_in - x_in) < 1e-6) {
        last.text.push_back(static_cast<char>(c));
        return;
      }
    }
    // Beyond the limit new runs are dropped, though the cursor has already moved. Characters that
    // continue the last run are still taken, up to its length limit.
    if (items_ >= kMaxItemsPerPage) return;
    ++items_;
    page_.texts.push_back(TextRun{x_in, y_in, pitch_in, height_pt_, laser_bold_,
                                  std::string(1, static_cast<char>(c))});
    return;
  }
  // Dot-matrix: a full line wraps, text below the page starts the next one.
  if (head_x_in_ + escp_pitch_in_ > kAreaWidthIn + 1e-9) {
    CarriageReturn();
    LineFeed();
  }
  // The printer kind is still unknown, so the sheet ends only when the baseline is below the area
  // by both measures of the paper's motion.
  if (std::min(y9_in_, y24_in_) + kDotTextBaselineIn > kAreaHeightIn && c != ' ' && Marked()) {
    EndPage();
    y9_in_ = y24_in_ = max_y24_in_ = 0;
  }
  const double x_in = head_x_in_;
  head_x_in_ += escp_pitch_in_;
  if (std::min(y9_in_, y24_in_) > kAreaHeightIn + 1) return;  // off the sheet
  if (!pending_texts_.empty()) {
    PendingText& last = pending_texts_.back();
    if (last.run.text.size() < kMaxRunLength && last.y9_in == y9_in_ && last.y24_in == y24_in_ &&
        last.run.bold == escp_bold_ && last.run.pitch_in == escp_pitch_in_ &&
        std::fabs(last.run.x_in + last.run.text.size() * last.run.pitch_in - x_in) < 1e-6) {
      last.run.text.push_back(static_cast<char>(c));
      return;
    }
  }
  if (items_ >= kMaxItemsPerPage) return;
  ++items_;
  // The run's height on the page is left at 0 here. EndPage fills it in from one of the two
  // heights kept beside it.
  pending_texts_.push_back(PendingText{
      TextRun{x_in, 0, escp_pitch_in_, 12, escp_bold_, std::string(1, static_cast<char>(c))},
      y9_in_, y24_in_});
}

void StreamReader::CarriageReturn() {
  if (mode_ == Mode::kLaser)
    x_dots_ = 0;
  else
    head_x_in_ = 0;
}

void StreamReader::LineFeed() {
  if (mode_ == Mode::kLaser) {
    y_dots_ = Clamp(y_dots_ + vmi_dots_);
    return;
  }
  // Both heights advance together, each by its own spacing, because the same command can mean
  // different distances on the two printer kinds. The greatest 24-pin height is kept separately,
  // so that a later reverse feed doesn't hide how far the paper went.
  y9_in_ = std::min(y9_in_ + spacing9_in_, kFarDots);
  y24_in_ = std::min(y24_in_ + spacing24_in_, kFarDots);
  max_y24_in_ = std::max(max_y24_in_, y24_in_);
}

// EndPage leaves the cursor where it was, so it is put back to the top here. A form feed on a
// blank sheet moves the cursor but delivers no page.
void StreamReader::FormFeed() {
  EndPage();
  if (mode_ == Mode::kLaser) {
    x_dots_ = 0;
    y_dots_ = 0.75 * vmi_dots_;
  } else {
    head_x_in_ = 0;
    y9_in_ = y24_in_ = max_y24_in_ = 0;
  }
}

// Looks at the pending dot-matrix text and bands as well as the page, since those reach the page
// only in EndPage. Spaces and all-zero columns don't count.
bool StreamReader::Marked() const {
  if (!page_.Blank()) return true;
  for (const PendingText& t : pending_texts_)
    if (t.run.text.find_first_not_of(' ') != std::string::npos) return true;
  for (const PendingBand& b : bands_)
    if (std::any_of(b.columns.begin(), b.columns.end(), [](uint8_t c) { return c != 0; }))
      return true;
  return false;
}

// Closes the current sheet: settles the printer kind, moves pending marks into the page, resets
// the state tied to the sheet and offers the page to the handler. The cursor is left to the
// caller.
void StreamReader::EndPage() {
  if (mode_ == Mode::kDotMatrix || !bands_.empty() || !pending_texts_.empty()) {
    // The printer kind: a twenty-four-pin printer moves the paper 1/180
    // inch where a nine-pin one moves it 1/216; a page whose motion would
    // run past a whole form on a twenty-four-pin printer is a nine-pin page.
    const bool nine = max_y24_in_ > kFormLengthIn;
    if (!bands_.empty())
      page_.kind = nine ? PageKind::kNinePin : PageKind::kTwentyFourPin;
    else if (mode_ == Mode::kDotMatrix)
      page_.kind = PageKind::kNinePin;
    // At these row densities bands meet without a gap under either reading: ESC 3 24 feeds 24/216
    // inch, eight rows at 72 dpi, or 24/180 inch, eight rows at 60 dpi.
    const int dpi_y = nine ? 72 : 60;
    for (PendingBand& band : bands_) {
      DotLayer* layer = nullptr;
      // Bands of the same density share one layer, so a picture printed in many passes becomes a
      // single image.
      for (DotLayer& l : page_.layers)
        if (l.dpi_x == band.dpi_x && l.dpi_y == dpi_y) layer = &l;
      if (!layer) {
        page_.layers.emplace_back(band.dpi_x, dpi_y);
        layer = &page_.layers.back();
      }
      const int64_t top = std::llround((nine ? band.y9_in : band.y24_in) * dpi_y);
      for (size_t i = 0; i < band.columns.size(); ++i)
        for (int pin = 0; pin < 8; ++pin)
          if (band.columns[i] & (0x80 >> pin)) layer->Set(band.column + i, top + pin);
    }
    for (PendingText& t : pending_texts_) {
      t.run.y_in = (nine ? t.y9_in : t.y24_in) + kDotTextBaselineIn;
      page_.texts.push_back(std::move(t.run));
    }
    bands_.clear();
    pending_texts_.clear();
  }
  // The page is taken out and the state made ready for the next sheet before the handler runs, so
  // a refused page leaves nothing behind to be delivered twice.
  Page page = std::move(page_);
  page_ = Page{};
  page_.kind = mode_ == Mode::kLaser ? PageKind::kLaser : PageKind::kNinePin;
  // The index pointed into the layers of the page just moved away. Kept, it would make LaserLayer
  // reach into the new page's empty list.
  laser_layer_ = -1;
  items_ = 0;
  max_y24_in_ = 0;
  raster_active_ = false;
  if (!page.Blank() && !on_page_(std::move(page))) failed_ = true;
}

void StreamReader::SwitchMode(Mode mode) {
  if (mode_ == mode) return;
  // The old page must be closed before mode_ changes, because EndPage reads the mode to decide
  // what kind of page it has.
  if (Marked()) EndPage();
  mode_ = mode;
  head_x_in_ = y9_in_ = y24_in_ = 0;
  x_dots_ = 0;
  y_dots_ = 0.75 * vmi_dots_;
  page_.kind = mode == Mode::kLaser ? PageKind::kLaser : PageKind::kNinePin;
}

// ---------------------------------------------------------------------------
// Escape sequences.

void StreamReader::EscByte(uint8_t b) {
  // Back to plain bytes by default; a command that needs more bytes sets its own state further
  // down.
  state_ = State::kNormal;
  if (b == kEsc) {  // a lone ESC: start again
    state_ = State::kEsc;
    return;
  }
  // ESC E is a reset in PCL but bold in ESC/P, so it is taken as PCL only while the page is
  // unmarked. This is the only switch into laser mode; control then goes on to the 'E' case below,
  // which resets the laser state.
  if (mode_ == Mode::kDotMatrix && b == 'E' && !Marked()) {
    SwitchMode(Mode::kLaser);  // a PCL reset on a fresh page: a laser job
  } else if (mode_ == Mode::kLaser && !Marked() &&
             (b == '3' || b == '@' || b == 'A' || b == 'J' || b == 'K' || b == 'L')) {
    SwitchMode(Mode::kDotMatrix);  // dot-matrix commands on a fresh page
  }
  if (mode_ == Mode::kDotMatrix) {
    EscpStart(b);
    return;
  }
  // A byte in this range opens a command with parameters, such as ESC & a 10 C: '&' is kept here,
  // and the group letter and value follow in the next states.
  if (b >= 0x21 && b <= 0x2F) {
    pcl_param_ = static_cast<char>(b);
    pcl_group_ = 0;
    state_ = State::kPclParam;
    return;
  }
  switch (b) {
    case 'E':
      if (Marked()) EndPage();
      LaserReset();
      break;
    case '=':  // half line feed
      y_dots_ = Clamp(y_dots_ + vmi_dots_ / 2);
      break;
    default:  // other two-character commands (ESC 9, ESC Y, ESC Z, ...)
      // Letters in the command range are ignored. Anything else after ESC, such as a carriage
      // return, still does its ordinary work.
      if (b < 0x30 || b > 0x7E) NormalByte(b);  // not a command: read it plainly
      break;
  }
}

void StreamReader::LaserReset() {
  // The order matters: the start line is three quarters of vmi_dots_ (37.5 dots) and hmi_dots_
  // comes from pitch_cpi_ (30 dots). The page itself isn't touched, so ESC E ends a marked page
  // before calling this.
  x_dots_ = 0;
  vmi_dots_ = 50;  // 6 lines per inch
  y_dots_ = 0.75 * vmi_dots_;
  pitch_cpi_ = 10;
  hmi_dots_ = kLaserDpi / pitch_cpi_;
  height_pt_ = 12;
  laser_bold_ = false;
  cursor_stack_.clear();
  rect_w_dots_ = rect_h_dots_ = rect_shade_ = 0;
  raster_active_ = false;
  raster_dpi_ = 75;
  raster_width_ = raster_height_ = 0;
  compression_ = 0;
}

void StreamReader::PclParamByte(uint8_t b) {
  // The group letter is optional and is taken once. The byte after it, or the first byte when
  // there is no group, already belongs to the value and is passed on.
  if (b >= 0x60 && b <= 0x7E && pcl_group_ == 0) {
    pcl_group_ = static_cast<char>(b);
    return;
  }
  state_ = State::kPclValue;
  v_digits_ = v_sign_ = v_negative_ = v_fraction_ = false;
  v_int_ = v_frac_ = 0;
  v_scale_ = 1;
  PclValueByte(b);
}

// Collects a number and runs the command at its closing letter. A small letter closes one command
// and keeps the prefix for the next: in ESC & a 10 c 5 R, 'c' runs as 'C' with 10, then 'R' runs
// with 5. A value without digits is 0.
void StreamReader::PclValueByte(uint8_t b) {
  if (b >= '0' && b <= '9') {
    v_digits_ = true;
    if (v_fraction_) {
      // Digits beyond the limits are read but change nothing, so a very long number can't grow to
      // infinity.
      if (v_scale_ > 1e-9) {
        v_scale_ /= 10;
        v_frac_ += (b - '0') * v_scale_;
      }
    } else if (v_int_ < 1e12) {
      v_int_ = v_int_ * 10 + (b - '0');
    }
    return;
  }
  if ((b == '+' || b == '-') && !v_digits_ && !v_sign_ && !v_fraction_) {
    v_sign_ = true;
    v_negative_ = b == '-';
    return;
  }
  if (b == '.' && !v_fraction_) {
    v_fraction_ = true;
    return;
  }
  if (b == ' ') return;  // a space in the value field is passed over
  const bool more = b >= 0x60 && b <= 0x7E;
  const bool last = b >= 0x40 && b <= 0x5E;
  if (!more && !last) {
    // Not a command after all: drop what was read, read this byte plainly.
    state_ = State::kNormal;
    // The byte gets its plain meaning, so an ESC in the middle of a value starts a new command.
    NormalByte(b);
    return;
  }
  value_ = (v_int_ + v_frac_) * (v_negative_ ? -1 : 1);
  value_signed_ = v_sign_;
  state_ = State::kNormal;
  const char terminator = static_cast<char>(more ? b - 0x20 : b);
  // Must be set before PclExecute: a data command with a count of zero finishes inside that call,
  // and PclDataDone reads this flag.
  data_then_values_ = more;
  PclExecute(terminator);
  // When a data command is waiting for its bytes, the state is no longer normal and PclDataDone
  // will resume the value reading instead.
  if (state_ == State::kNormal && more) {
    state_ = State::kPclValue;
    v_digits_ = v_sign_ = v_negative_ = v_fraction_ = false;
    v_int_ = v_frac_ = 0;
    v_scale_ = 1;
  }
}

// Carries out one command, chosen by prefix, group and closing letter; unknown ones have no
// effect. For cursor moves a written sign makes the value relative: at 30 dots a character, 5C
// goes to dot 150 and +5C moves 150 dots right.
void StreamReader::PclExecute(char t) {
  const double v = value_;
  const bool rel = value_signed_;
  const char p = pcl_param_, g = pcl_group_;
  auto data = [&](PclData kind) {
    pcl_data_ = kind;
    // A count of zero or less finishes at once. For a raster row that still means one empty row,
    // which moves the raster down.
    data_left_ = v > 0 ? static_cast<int64_t>(std::min(v, 1e12)) : 0;
    data_.clear();
    state_ = State::kPclData;
    if (data_left_ == 0) PclDataDone();
  };
  // Tested before the groups, so that the data of an unsupported command is skipped instead of
  // being printed as text.
  if (t == 'W') {  // every W command carries that many bytes of data
    data(p == '*' && g == 'b' ? PclData::kRasterRow : PclData::kSkip);
    return;
  }
  if (p == '&' && g == 'a') {
    switch (t) {
      case 'C':
        x_dots_ = Clamp((rel ? x_dots_ : 0) + v * hmi_dots_);
        break;
      case 'R':
        // An absolute row means its baseline, three quarters of a line down: at 50 dots a line,
        // row 2 is at 137.5. A relative move leaves that offset out, as the cursor already
        // contains it.
        y_dots_ = Clamp(rel ? y_dots_ + v * vmi_dots_ : (v + 0.75) * vmi_dots_);
        break;
      case 'H':
        x_dots_ = Clamp((rel ? x_dots_ : 0) + v * kLaserDpi / 720);
        break;
      case 'V':
        y_dots_ = Clamp((rel ? y_dots_ : 0) + v * kLaserDpi / 720);
        break;
      default:
        break;
    }
  } else if (p == '*' && g == 'p') {
    if (t == 'X') x_dots_ = Clamp((rel ? x_dots_ : 0) + v);
    if (t == 'Y') y_dots_ = Clamp((rel ? y_dots_ : 0) + v);
  } else if (p == '&' && g == 'l') {
    // The value is in 1/48 inch, so 8 gives 50 dots, six lines an inch. Zero is allowed and stops
    // line feeds from moving the cursor; a negative value is ignored.
    if (t == 'C' && v > 0) vmi_dots_ = std::min(v, 1e4) * kLaserDpi / 48;
    if (t == 'C' && v == 0) vmi_dots_ = 0;
    if (t == 'D' && v > 0) vmi_dots_ = kLaserDpi / std::min(std::max(v, 0.01), 1e4);
  } else if (p == '&' && g == 'k') {
    if (t == 'H') hmi_dots_ = std::clamp(v, 0.1, 1e4) * kLaserDpi / 120;
  } else if (p == '&' && g == 'f') {
    // Value 0 saves the cursor and 1 restores it. A save beyond twenty levels, or a restore with
    // nothing saved, is ignored.
    if (t == 'S' && v == 0 && cursor_stack_.size() < 20)
      cursor_stack_.emplace_back(x_dots_, y_dots_);
    if (t == 'S' && v == 1 && !cursor_stack_.empty()) {
      std::tie(x_dots_, y_dots_) = cursor_stack_.back();
      cursor_stack_.pop_back();
    }
  } else if (p == '&' && g == 'p') {
    if (t == 'X') data(PclData::kTransparentText);
  } else if (p == '(' && g == 's') {  // primary font characteristics
    switch (t) {
      case 'H':
        if (v > 0) {
          pitch_cpi_ = std::min(v, 1000.0);
          hmi_dots_ = kLaserDpi / pitch_cpi_;
        }
        break;
      case 'V':
        if (v > 0) height_pt_ = std::min(v, 999.0);
        break;
      case 'B':
        laser_bold_ = v > 0;
        break;
      default:
        break;
    }
  } else if (p == '*' && g == 'c') {
    switch (t) {
      case 'A':
        rect_w_dots_ = std::clamp(v, 0.0, kFarDots);
        break;
      case 'B':
        rect_h_dots_ = std::clamp(v, 0.0, kFarDots);
        break;
      case 'H':  // decipoints
        rect_w_dots_ = std::clamp(v * kLaserDpi / 720, 0.0, kFarDots);
        break;
      case 'V':
        rect_h_dots_ = std::clamp(v * kLaserDpi / 720, 0.0, kFarDots);
        break;
      case 'G':
        rect_shade_ = std::clamp(v, 0.0, 100.0);
        break;
      case 'P': {
        const int pattern = static_cast<int>(v);
        // Pattern 0 is solid, 1 is white, 2 takes the percentage set by 'G' (30 gives 0.3), and
        // any other is drawn as half grey.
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
  } else if (p == '*' && g == 'r') {
    switch (t) {
      case 'A':
        raster_active_ = true;
        raster_x_dots_ = v == 1 ? x_dots_ : 0;
        raster_y_dots_ = y_dots_;
        raster_rows_ = 0;
        break;
      case 'B':
      case 'C':
        // The cursor ends up below the last row of the raster, so text that follows doesn't run
        // over the picture.
        if (raster_active_) {
          y_dots_ = raster_y_dots_;
          raster_active_ = false;
        }
        break;
      case 'S':
        raster_width_ = static_cast<int64_t>(std::clamp(v, 0.0, kFarDots));
        break;
      case 'T':
        raster_height_ = static_cast<int64_t>(std::clamp(v, 0.0, kFarDots));
        break;
      default:
        break;
    }
  } else if (p == '*' && g == 't') {
    if (t == 'R') {
      const int r = static_cast<int>(std::clamp(v, 0.0, 1e4));
      // These four divide 300 evenly, so a raster dot covers a whole number of laser dots: 4, 3, 2
      // or 1. RasterRow depends on that; any other value leaves the resolution as it was.
      raster_dpi_ = (r == 75 || r == 100 || r == 150 || r == 300) ? r : raster_dpi_;
    }
  } else if (p == '*' && g == 'b') {
    if (t == 'M') compression_ = static_cast<int>(std::clamp(v, 0.0, 10.0));
    if (t == 'Y' && raster_active_) {  // empty rows
      const int64_t rows = static_cast<int64_t>(std::clamp(v, 0.0, kFarDots));
      // Skipped rows move the position and also count towards the raster height, as drawn rows do.
      raster_y_dots_ = Clamp(raster_y_dots_ + rows * (kLaserDpi / raster_dpi_));
      raster_rows_ += rows;
    }
  }
}

void StreamReader::PclDataByte(uint8_t b) {
  if (pcl_data_ == PclData::kTransparentText) {
    PrintChar(b);
  } else if (pcl_data_ == PclData::kRasterRow && data_.size() < kMaxRowBytes) {
    data_.push_back(b);
  }
  if (--data_left_ <= 0) PclDataDone();
}

void StreamReader::PclDataDone() {
  state_ = State::kNormal;
  if (pcl_data_ == PclData::kRasterRow) RasterRow();
  data_.clear();
  if (data_then_values_) {
    state_ = State::kPclValue;
    v_digits_ = v_sign_ = v_negative_ = v_fraction_ = false;
    v_int_ = v_frac_ = 0;
    v_scale_ = 1;
  }
}

// Makes the 300 dpi layer when the first dot needs it, so an empty raster adds no layer. An index
// is kept rather than a pointer because the list may move its elements when it grows.
DotLayer& StreamReader::LaserLayer() {
  if (laser_layer_ < 0) {
    page_.layers.emplace_back(kLaserDpi, kLaserDpi);
    laser_layer_ = static_cast<int>(page_.layers.size()) - 1;
  }
  return page_.layers[laser_layer_];
}

// Unpacks one row, sets its dots in the laser layer and moves down one raster row. The count and
// position advance even when nothing is drawn.
void StreamReader::RasterRow() {
  if (!raster_active_) {  // data without a start: raster at the left edge
    raster_active_ = true;
    raster_x_dots_ = 0;
    raster_y_dots_ = y_dots_;
    raster_rows_ = 0;
  }
  // Decode the row into plain bytes.
  std::vector<uint8_t> row;
  if (compression_ == 1) {  // run-length: count, byte
    // Each pair is a count less one and a byte: 3, 0xFF gives four bytes of 0xFF. An odd byte at
    // the end is ignored.
    for (size_t i = 0; i + 1 < data_.size() && row.size() < kMaxRowBytes; i += 2)
      row.insert(row.end(), std::min<size_t>(data_[i] + 1, kMaxRowBytes - row.size()),
                 data_[i + 1]);
  } else if (compression_ == 2) {  // packed bits
    for (size_t i = 0; i < data_.size() && row.size() < kMaxRowBytes;) {
      // As a signed number, 2 means three literal bytes follow, and 0xFE (-2) means the next byte
      // is repeated three times. -128 does nothing. Literals stop at the end of the data if the
      // row is cut short.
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
  const int scale = kLaserDpi / raster_dpi_;
  const bool inside_height = raster_height_ == 0 || raster_rows_ < raster_height_;
  const double top = raster_y_dots_;
  // A row that starts just above the area is still taken, as its lower dots may reach into it.
  if (inside_height && top > -scale && top < kLaserHeightDots) {
    const int64_t width_limit = raster_width_ > 0 ? raster_width_ : INT64_MAX;
    const int64_t x0 = std::llround(raster_x_dots_), y0 = std::llround(top);
    const int64_t columns = std::min<int64_t>(static_cast<int64_t>(row.size()) * 8, width_limit);
    DotLayer* layer = nullptr;
    for (int64_t c = 0; c < columns; ++c) {
      if (!(row[c / 8] & (0x80 >> (c % 8)))) continue;
      const int64_t x = x0 + c * scale;
      // Columns only go to the right, so the first one past the edge ends the row, while one
      // wholly left of the edge is merely skipped.
      if (x >= kLaserWidthDots) break;
      if (x + scale <= 0) continue;
      if (!layer) layer = &LaserLayer();
      // Each raster dot becomes a square of laser dots, 4 by 4 at 75 dpi, so all resolutions share
      // one layer.
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) layer->Set(x + dx, y0 + dy);
    }
  }
  ++raster_rows_;
  raster_y_dots_ = Clamp(raster_y_dots_ + scale);
}

void StreamReader::AddRect(double x, double y, double w, double h, double ink) {
  // Held to the printable area, as the printer's logical page holds it.
  const double x1 = std::clamp(x, 0.0, kLaserWidthDots), y1 = std::clamp(y, 0.0, kLaserHeightDots);
  // Each edge is clamped separately, so a rectangle hanging over the side is cut, not shifted: x =
  // -10 with width 30 becomes 0 to 20. One wholly outside ends with no width or height and is
  // dropped.
  const double x2 = std::clamp(x + w, 0.0, kLaserWidthDots);
  const double y2 = std::clamp(y + h, 0.0, kLaserHeightDots);
  if (x2 <= x1 || y2 <= y1 || items_ >= kMaxItemsPerPage) return;
  ++items_;
  page_.rects.push_back(
      FillRect{x1 / kLaserDpi, y1 / kLaserDpi, (x2 - x1) / kLaserDpi, (y2 - y1) / kLaserDpi, ink});
}

// ---------------------------------------------------------------------------
// ESC/P.

void StreamReader::DotMatrixReset() {
  // The vertical positions are left alone, so ESC @ in the middle of a page goes on at the same
  // height.
  head_x_in_ = 0;
  spacing9_in_ = spacing24_in_ = 1.0 / 6;
  escp_condensed_ = escp_double_ = escp_bold_ = escp_elite_ = escp_fifteen_ = false;
  escp_pitch_in_ = 0.1;
}

// Acts at once on commands without parameters; for the others it sets how many bytes to collect
// before EscpArgsDone runs. Commands with no effect here are listed too, because their parameters
// would otherwise be printed as text.
void StreamReader::EscpStart(uint8_t c) {
  escp_command_ = c;
  escp_args_.clear();
  switch (c) {
    // No parameters.
    case '@':
      DotMatrixReset();
      return;
    case '0':
      spacing9_in_ = spacing24_in_ = 1.0 / 8;
      return;
    case '1':
      spacing9_in_ = spacing24_in_ = 7.0 / 72;
      return;
    case '2':
      spacing9_in_ = spacing24_in_ = 1.0 / 6;
      return;
    case 'E':
    case 'G':
      escp_bold_ = true;
      return;
    case 'F':
    case 'H':
      escp_bold_ = false;
      return;
    case 'M':
      escp_elite_ = true;
      escp_fifteen_ = false;
      break;
    case 'P':
      escp_elite_ = escp_fifteen_ = false;
      break;
    case 'g':
      escp_fifteen_ = true;
      break;
    case 0x0F:
      escp_condensed_ = true;
      break;
    case 0x0E:
      escp_double_ = true;
      break;
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case '<':
    case '=':
    case '>':
    case '#':
    case 'O':
    case 'T':
    case 0x12:
    case 0x14:
      return;
    // One parameter byte.
    case '3':
    case 'A':
    case 'J':
    case 'j':
    case '+':
    case '-':
    case 'W':
    case 'x':
    case 'k':
    case 'l':
    case 'Q':
    case 'C':
    case 'N':
    case 'R':
    case 't':
    case '!':
    case 'a':
    case 'p':
    case 'S':
    case 'U':
    case 'I':
    case 's':
    case 'i':
    case 'r':
    case 'm':
    case 'w':
    case 'q':
    case 'h':
    case ' ':
    case '/':
    case '%':
      escp_args_needed_ = 1;
      state_ = State::kEscpArgs;
      return;
    // Two parameter bytes.
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '$':
    case '\\':
    case 'e':
    case 'f':
    case '?':
    case 'c':
    case '(':
      escp_args_needed_ = 2;
      state_ = State::kEscpArgs;
      if (c == '(') escp_args_needed_ = 3;  // ESC ( class, length low, high
      return;
    // Three parameter bytes.
    case '*':
    case '^':
    case ':':
    case 'X':
    case '&':
      escp_args_needed_ = 3;
      state_ = State::kEscpArgs;
      return;
    // A list ended by NUL.
    case 'D':
    case 'B':
    case 'b':
      escp_nul_left_ = kMaxNulList;
      state_ = State::kEscpUntilNul;
      return;
    default:
      if (c < 0x20 && c != kEsc) NormalByte(c);  // not a command: read it plainly
      return;
  }
}

void StreamReader::EscpArgsDone() {
  state_ = State::kNormal;
  const std::vector<uint8_t>& a = escp_args_;
  // Prepares for count bytes of graphics or data to skip. With a count of zero the state stays
  // normal and no band is made. A band remembers the head's column and both paper heights as they
  // are now; its columns arrive through EscpDataByte.
  auto data = [&](EscpData kind, int64_t count, int dpi) {
    escp_data_ = kind;
    escp_left_ = count;
    escp_count_ = count;
    escp_dpi_ = dpi;
    if (count <= 0) return;
    state_ = State::kEscpData;
    if (kind == EscpData::kBand8) {
      const int64_t column = std::llround(head_x_in_ * dpi);
      bands_.push_back(PendingBand{dpi, column, y9_in_, y24_in_, {}});
      bands_.back().columns.reserve(static_cast<size_t>(std::min<int64_t>(count, 8 * dpi)));
    }
  };
  switch (escp_command_) {
    case '3':
      spacing9_in_ = a[0] / 216.0;
      spacing24_in_ = a[0] / 180.0;
      break;
    case 'A':
      spacing9_in_ = a[0] / 72.0;
      spacing24_in_ = a[0] / 60.0;
      break;
    case '+':
      spacing9_in_ = spacing24_in_ = a[0] / 360.0;
      break;
    case 'J':
      // The paper moves at once while the head stays in its column and the line spacing is
      // unchanged.
      y9_in_ += a[0] / 216.0;
      y24_in_ += a[0] / 180.0;
      max_y24_in_ = std::max(max_y24_in_, y24_in_);
      break;
    case 'j':
      // Neither height goes above the top of the page. The greatest height isn't lowered, so paper
      // already fed still counts in choosing the printer kind.
      y9_in_ = std::max(0.0, y9_in_ - a[0] / 216.0);
      y24_in_ = std::max(0.0, y24_in_ - a[0] / 180.0);
      break;
    case 'W':
      escp_double_ = a[0] == 1 || a[0] == '1';
      break;
    case '!':
      // One byte sets four styles together and clears those whose bit is 0: 36 (32 + 4) gives
      // condensed double width, with elite and bold off.
      escp_elite_ = a[0] & 1;
      escp_condensed_ = a[0] & 4;
      escp_bold_ = a[0] & 8;
      escp_double_ = a[0] & 32;
      break;
    case '$':
      head_x_in_ = (a[0] + 256 * a[1]) / 60.0;
      break;
    case '\\':
      // The two bytes are a signed number in 1/120 inch: 0xC4 0xFF is -60, half an inch to the
      // left, and the head stops at the left edge.
      head_x_in_ = std::max(0.0, head_x_in_ + static_cast<int16_t>(a[0] + 256 * a[1]) / 120.0);
      break;
    case 'K':
      data(EscpData::kBand8, a[0] + 256 * a[1], 60);
      break;
    case 'L':
    case 'Y':
      data(EscpData::kBand8, a[0] + 256 * a[1], 120);
      break;
    case 'Z':
      data(EscpData::kBand8, a[0] + 256 * a[1], 240);
      break;
    case '*': {
      static constexpr int kEightDotDpi[] = {60, 120, 120, 240, 80, 72, 90, 144};
      const int m = a[0];
      const int64_t count = a[1] + 256 * a[2];
      if (m < 8)
        data(EscpData::kBand8, count, kEightDotDpi[m]);
      else if (m >= 32 && m <= 40)
        data(EscpData::kSkip, 3 * count, 1);  // 24-dot graphics: passed over
      else if (m >= 71 && m <= 73)
        data(EscpData::kSkip, 6 * count, 1);
      break;
    }
    case '^':  // nine-dot graphics, two bytes a column: passed over
      data(EscpData::kSkip, 2 * (a[1] + 256 * a[2]), 1);
      break;
    case '(':  // extended command: its length says how much follows
      data(EscpData::kSkip, a[1] + 256 * a[2], 1);
      break;
    default:
      break;
  }
}

void StreamReader::EscpDataByte(uint8_t b) {
  if (escp_data_ == EscpData::kBand8) {
    PendingBand& band = bands_.back();
    // Columns beyond eight inches aren't kept but are still counted, so the data ends at the right
    // byte.
    if (static_cast<int64_t>(band.columns.size()) < 8 * band.dpi_x) band.columns.push_back(b);
  }
  if (--escp_left_ <= 0) {
    state_ = State::kNormal;
    // The head moves by the full count announced, including columns not kept: 120 columns at 60
    // dpi move it two inches.
    if (escp_data_ == EscpData::kBand8) head_x_in_ += static_cast<double>(escp_count_) / escp_dpi_;
  }
}

// Runs the whole input through Feed and Finish with a handler that accepts each page, and returns
// how many pages were not blank.
int ReadStreamForFuzzing(const uint8_t* data, size_t size) {
  int pages = 0;
  StreamReader reader([&pages](Page&&) {
    ++pages;
    return true;
  });
  reader.Feed(data, size);
  reader.Finish();
  return pages;
}

}  // namespace vprinter
