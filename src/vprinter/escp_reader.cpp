/*
 * Follows an ESC/P byte stream as a small state machine, keeping the head, paper and print modes
 * that a printer would hold and passing marks to the page builder. Plain takes text and control
 * codes, Escape the byte after ESC, and Command each byte that a command still needs, until it
 * answers kDone and the state is idle again. Every paper position is kept twice, in nine-pin and
 * twenty-four-pin units, because the stream does not say which printer it was made for. Modes set
 * by commands reach the character pitch only through Plain.
 */
#include "vprinter/escp_reader.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vprinter {

namespace {

// An ESC/P list ended by NUL is read for at most this many bytes.
constexpr size_t kMaxNulList = 64;

// The commands by the parameter bytes that follow them.
constexpr std::string_view kOneParameter = "3AJj+-WxklQCNRt!apSUIsirmwqh /%";
constexpr std::string_view kTwoParameters = "KLYZ$\\efc?";
constexpr std::string_view kThreeParameters = "*^:X&(";  // ESC ( class, length low, high
constexpr std::string_view kNulList = "DBb";

bool In(std::string_view commands, uint8_t c) {
  return c != 0 && commands.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// The paper positions stay as they are, so ESC @ in the middle of a page goes on at the same
// height.
void EscpReader::Reset() {
  head_x_in_ = 0;
  spacing9_in_ = spacing24_in_ = 1.0 / 6;
  condensed_ = double_ = bold_ = elite_ = fifteen_ = false;
  pitch_in_ = 0.1;
  state_ = State::kIdle;
}

// Modes and line spacing are kept, so they carry over to the next page.
void EscpReader::TopOfForm() {
  head_x_in_ = 0;
  y9_in_ = y24_in_ = 0;
}

// ---------------------------------------------------------------------------
// Text and control codes.

void EscpReader::Plain(uint8_t b) {
  switch (b) {
    case '\r':
      CarriageReturn();
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      head_x_in_ = std::max(0.0, head_x_in_ - pitch_in_);
      return;
    case '\t': {
      const double tab = 8 * pitch_in_;
      // Tab stops lie 8 characters apart at the current pitch: at 0.1 inch, a head at 0.3 goes to
      // 0.8. The 1e-9 makes a head that stands on a stop, give or take rounding, go on to the next
      // one.
      head_x_in_ = (std::floor(head_x_in_ / tab + 1e-9) + 1) * tab;
      return;
    }
    // The one-byte print-mode controls.
    case 0x0F:  // SI: condensed
      condensed_ = true;
      break;
    case 0x12:  // DC2: condensed off
      condensed_ = false;
      break;
    case 0x0E:  // SO: double width for the line
      double_ = true;
      break;
    case 0x14:  // DC4: double width off
      double_ = false;
      break;
    default:
      break;
  }
  // The pitch follows the modes set since the last plain byte.
  const double base = fifteen_ ? 1.0 / 15 : elite_ ? 1.0 / 12 : 0.1;
  const double condensed = elite_ ? 1.0 / 20 : 1.0 / 17.14;
  // Fifteen pitch overrides elite and ignores condensed; double width then doubles the result, so
  // condensed at ten pitch is 1/17.14 inch, or 2/17.14 doubled.
  pitch_in_ = (condensed_ && !fifteen_ ? condensed : base) * (double_ ? 2 : 1);
  if (b >= 0x20) PrintChar(b);
}

void EscpReader::PrintChar(uint8_t c) {
  // A full line wraps, text below the page starts the next one.
  if (head_x_in_ + pitch_in_ > kAreaWidthIn + 1e-9) {
    CarriageReturn();
    LineFeed();
  }
  // The smaller of the two positions decides, so the page ends only when the text is below the
  // area by both readings. Blanks never end a page, nor does text on a page without marks.
  if (std::min(y9_in_, y24_in_) + kDotTextBaselineIn > kAreaHeightIn && c != ' ' &&
      page_.Marked()) {
    EndPage();
    y9_in_ = y24_in_ = 0;
  }
  const double x_in = head_x_in_;
  // The head moves on even when the character is dropped below, so the rest of the line keeps its
  // columns.
  head_x_in_ += pitch_in_;
  if (std::min(y9_in_, y24_in_) > kAreaHeightIn + 1) return;  // off the sheet
  page_.AddDotChar(c, x_in, y9_in_, y24_in_, pitch_in_, bold_);
}

void EscpReader::LineFeed() {
  // The cap keeps a long run of line feeds from moving the paper without bound.
  y9_in_ = std::min(y9_in_ + spacing9_in_, kFarPosition);
  y24_in_ = std::min(y24_in_ + spacing24_in_, kFarPosition);
  page_.NoteDotPaper(y24_in_);
}

// ---------------------------------------------------------------------------
// Commands: ESC, the command, its parameter bytes, and for some data bytes
// whose count the parameters give.

Step EscpReader::Escape(uint8_t c) {
  command_ = c;
  args_.clear();
  // Commands without parameters finish here; for the others the state set below tells Command how
  // to take the bytes that follow.
  if (SimpleCommand(c)) return Step::kDone;
  size_t parameters = 0;
  if (In(kOneParameter, c)) parameters = 1;
  if (In(kTwoParameters, c)) parameters = 2;
  if (In(kThreeParameters, c)) parameters = 3;
  if (parameters > 0) {
    args_needed_ = parameters;
    state_ = State::kArgs;
    return Step::kMore;
  }
  if (In(kNulList, c)) {
    // The limit keeps a list without its NUL from swallowing the rest of the stream.
    nul_left_ = kMaxNulList;
    state_ = State::kUntilNul;
    return Step::kMore;
  }
  return c < 0x20 ? Step::kPlain : Step::kDone;  // a control code: read it plainly
}

bool EscpReader::SimpleCommand(uint8_t c) {
  switch (c) {
    case '@':
      Reset();
      return true;
    case '0':
      spacing9_in_ = spacing24_in_ = 1.0 / 8;
      return true;
    case '1':
      spacing9_in_ = spacing24_in_ = 7.0 / 72;
      return true;
    case '2':
      spacing9_in_ = spacing24_in_ = 1.0 / 6;
      return true;
    case 'E':
    case 'G':
      bold_ = true;
      return true;
    case 'F':
    case 'H':
      bold_ = false;
      return true;
    case 'M':
      elite_ = true;
      fifteen_ = false;
      return true;
    case 'P':
      // ESC P clears both pitch flags, while ESC g leaves elite set beneath fifteen.
      elite_ = fifteen_ = false;
      return true;
    case 'g':
      fifteen_ = true;
      return true;
    case 0x0F:
      condensed_ = true;
      return true;
    case 0x0E:
      double_ = true;
      return true;
    // Passed over.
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
      return true;
    default:
      return false;
  }
}

Step EscpReader::Command(uint8_t b) {
  switch (state_) {
    case State::kArgs:
      args_.push_back(b);
      // ESC C NUL n: the form length in inches, one byte more.
      if (command_ == 'C' && args_.size() == 1 && b == 0) ++args_needed_;
      if (args_.size() >= args_needed_) ArgsDone();
      break;
    case State::kData:
      DataByte(b);
      break;
    case State::kUntilNul:
      if (b == 0 || --nul_left_ == 0) state_ = State::kIdle;
      break;
    case State::kIdle:
      return Step::kPlain;
  }
  return Done();
}

void EscpReader::ArgsDone() {
  // Idle must be set before the handlers run, since StartData may change the state to kData for
  // the bytes that follow.
  state_ = State::kIdle;
  switch (command_) {
    case '3':
    case 'A':
    case '+':
    case 'J':
    case 'j':
      PaperCommand();
      break;
    case 'W':
    case '!':
      PrintModeCommand();
      break;
    case '$':
    case '\\':
      HeadCommand();
      break;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '*':
    case '^':
    case '(':
      GraphicsCommand();
      break;
    default:
      break;
  }
}

void EscpReader::PaperCommand() {
  const uint8_t n = args_[0];
  switch (command_) {
    case '3':
      // One n gives two distances: 30 is 0.139 inch on nine pins and 0.167 on twenty-four.
      spacing9_in_ = n / 216.0;
      spacing24_in_ = n / 180.0;
      break;
    case 'A':
      spacing9_in_ = n / 72.0;
      spacing24_in_ = n / 60.0;
      break;
    case '+':
      spacing9_in_ = spacing24_in_ = n / 360.0;
      break;
    case 'J':
      y9_in_ += n / 216.0;
      y24_in_ += n / 180.0;
      page_.NoteDotPaper(y24_in_);
      break;
    case 'j':
      y9_in_ = std::max(0.0, y9_in_ - n / 216.0);
      y24_in_ = std::max(0.0, y24_in_ - n / 180.0);
      break;
    default:
      break;
  }
}

void EscpReader::PrintModeCommand() {
  const uint8_t n = args_[0];
  if (command_ == 'W') {
    // Both the binary value 1 and the digit '1' turn double width on; any other value turns it
    // off.
    double_ = n == 1 || n == '1';
  } else {  // ESC !: the master select
    // Each of the four modes is set or cleared by its bit, so 36 (32 + 4) gives condensed double
    // width and ends elite and bold.
    elite_ = n & 1;
    condensed_ = n & 4;
    bold_ = n & 8;
    double_ = n & 32;
  }
}

// ESC $ is absolute, in 1/60 inch: bytes 44, 1 make 300, or 5 inches. ESC backslash is relative,
// in 1/120 inch and signed: 0xC4, 0xFF make -60, half an inch to the left, stopping at the margin.
void EscpReader::HeadCommand() {
  const std::vector<uint8_t>& a = args_;
  if (command_ == '$')
    head_x_in_ = (a[0] + 256 * a[1]) / 60.0;
  else
    head_x_in_ = std::max(0.0, head_x_in_ + static_cast<int16_t>(a[0] + 256 * a[1]) / 120.0);
}

void EscpReader::GraphicsCommand() {
  const std::vector<uint8_t>& a = args_;
  switch (command_) {
    case 'K':
      StartData(Data::kBand8, a[0] + 256 * a[1], 60);
      break;
    case 'L':
    case 'Y':
      StartData(Data::kBand8, a[0] + 256 * a[1], 120);
      break;
    case 'Z':
      StartData(Data::kBand8, a[0] + 256 * a[1], 240);
      break;
    case '*': {
      static constexpr int kEightDotDpi[] = {60, 120, 120, 240, 80, 72, 90, 144};
      const int m = a[0];
      // The count is in columns, low byte first; the skipped modes multiply it by their bytes per
      // column.
      const int64_t count = a[1] + 256 * a[2];
      if (m < 8)
        StartData(Data::kBand8, count, kEightDotDpi[m]);
      else if (m >= 32 && m <= 40)
        StartData(Data::kSkip, 3 * count, 1);  // 24-dot graphics: passed over
      else if (m >= 71 && m <= 73)
        StartData(Data::kSkip, 6 * count, 1);
      break;
    }
    case '^':  // nine-dot graphics, two bytes a column: passed over
      StartData(Data::kSkip, 2 * (a[1] + 256 * a[2]), 1);
      break;
    case '(':  // extended command: its length says how much follows
      StartData(Data::kSkip, a[1] + 256 * a[2], 1);
      break;
    default:
      break;
  }
}

void EscpReader::StartData(Data kind, int64_t count, int dpi) {
  data_kind_ = kind;
  data_left_ = count;
  data_count_ = count;
  data_dpi_ = dpi;
  // With no data the state stays idle, so the command ends with its last parameter.
  if (count <= 0) return;
  state_ = State::kData;
  // The band starts at the head's position rounded to whole dots of its own density: 1.25 inches
  // at 120 dpi is dot 150.
  if (kind == Data::kBand8)
    page_.StartBand(dpi, std::llround(head_x_in_ * dpi), y9_in_, y24_in_, count);
}

void EscpReader::DataByte(uint8_t b) {
  if (data_kind_ == Data::kBand8) page_.AddBandColumn(b);
  if (--data_left_ <= 0) {
    state_ = State::kIdle;
    // The head moves once, after the last column, by the band's full width: 480 columns at 120 dpi
    // are 4 inches. Skipped data leaves it in place.
    if (data_kind_ == Data::kBand8) head_x_in_ += static_cast<double>(data_count_) / data_dpi_;
  }
}

}  // namespace vprinter
