/*
 * Routes each byte by state: plain bytes and ESC are sorted here, and bytes within a command go to
 * the current language, whose returned Step sets the next state. Both languages draw on one page
 * builder and end pages through EndPage. The language changes only while the page has no marks.
 */
#include "vprinter/reader.h"

namespace vprinter {

namespace {

constexpr uint8_t kEsc = 27;

}  // namespace

StreamReader::StreamReader(PageHandler on_page)
    : page_(std::move(on_page)),
      pcl_(page_, [this] { EndPage(); }),
      escp_(page_, [this] { EndPage(); }) {}

bool StreamReader::Feed(const uint8_t* data, size_t size) {
  page_.TakeFailure();
  for (size_t i = 0; i < size; ++i) Byte(data[i]);
  return !page_.TakeFailure();
}

bool StreamReader::Finish() {
  page_.TakeFailure();
  // Comes before the test for marks, since it may still draw a last, incomplete raster row.
  Current().EndOfStream();
  state_ = State::kNormal;
  if (page_.Marked()) EndPage();
  // A new job starts as a printer just switched on.
  page_.Drop();
  mode_ = Mode::kDotMatrix;
  pcl_.Reset();
  escp_.Reset();
  return !page_.TakeFailure();
}

void StreamReader::SetPrinterKind(char printer_letter) {
  // Stays empty for other letters, "L" included, which clears a kind set earlier.
  std::optional<PageKind> kind;
  if (printer_letter == 'N') kind = PageKind::kNinePin;
  if (printer_letter == 'T') kind = PageKind::kTwentyFourPin;
  page_.SetDotMatrixKind(kind);
}

LanguageReader& StreamReader::Current() {
  if (mode_ == Mode::kLaser) return pcl_;
  return escp_;
}

void StreamReader::Byte(uint8_t b) {
  switch (state_) {
    case State::kNormal:
      NormalByte(b);
      break;
    case State::kEsc:
      EscByte(b);
      break;
    case State::kCommand:
      After(Current().Command(b), b);
      break;
  }
}

void StreamReader::After(Step step, uint8_t b) {
  state_ = step == Step::kMore ? State::kCommand : State::kNormal;
  // The byte was not part of the command, so it is read afresh. The state is set first because
  // this byte may itself be an ESC and change it.
  if (step == Step::kPlain) NormalByte(b);
}

// Plain bytes: ESC and the form feed here, the rest as the current
// language reads them.
void StreamReader::NormalByte(uint8_t b) {
  if (b == kEsc) {
    state_ = State::kEsc;
  } else if (b == '\f') {
    EndPage();
    Current().TopOfForm();
  } else {
    Current().Plain(b);
  }
}

void StreamReader::EscByte(uint8_t b) {
  state_ = State::kNormal;
  if (b == kEsc) {  // a lone ESC: start again
    state_ = State::kEsc;
    return;
  }
  if (mode_ == Mode::kDotMatrix && b == 'E' && !page_.Marked()) {
    SwitchMode(Mode::kLaser);  // a PCL reset on a fresh page: a laser job
  } else if (mode_ == Mode::kLaser && !page_.Marked() &&
             (b == '3' || b == '@' || b == 'A' || b == 'J' || b == 'K' || b == 'L')) {
    SwitchMode(Mode::kDotMatrix);  // dot-matrix commands on a fresh page
  }
  // After a switch the same byte goes to the new language, so the E that selects the laser also
  // runs its reset.
  After(Current().Escape(b), b);
}

void StreamReader::EndPage() {
  page_.EndPage(mode_ == Mode::kLaser);
  pcl_.PageEnded();
}

void StreamReader::SwitchMode(Mode mode) {
  if (mode_ == mode) return;
  // Has to precede the change of mode_, which EndPage passes on with the page.
  if (page_.Marked()) EndPage();
  mode_ = mode;
  escp_.TopOfForm();
  pcl_.TopOfForm();
}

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
