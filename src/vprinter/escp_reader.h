// The dot-matrix printers' stream (ESC/P): line spacing, 8-dot graphics
// bands, carriage return, line feed, print modes and plain text. Every
// paper movement is followed as a nine-pin printer (1/216 inch) and as a
// twenty-four-pin printer (1/180 inch) makes it; the page builder places
// the page for the one it was. Commands it does not act on are skipped by
// their syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vprinter/language_reader.h"
#include "vprinter/page_builder.h"

namespace vprinter {

class EscpReader final : public LanguageReader {
 public:
  EscpReader(PageBuilder& page, std::function<void()> end_page)
      : LanguageReader(std::move(end_page)), page_(page) {
    Reset();
  }

  void Reset() override;
  void TopOfForm() override;
  void Plain(uint8_t b) override;
  Step Escape(uint8_t b) override;
  Step Command(uint8_t b) override;
  void EndOfStream() override { state_ = State::kIdle; }

 private:
  enum class State {
    kIdle,
    kArgs,     // the parameter bytes of a command
    kData,     // the data bytes of a command
    kUntilNul  // a list ended by NUL
  };
  enum class Data { kSkip, kBand8 };

  // The commands without parameters; false for any other.
  bool SimpleCommand(uint8_t c);
  void ArgsDone();
  void PaperCommand();      // ESC 3, A, +, J, j
  void PrintModeCommand();  // ESC W, !
  void HeadCommand();       // ESC $, backslash
  void GraphicsCommand();   // ESC K, L, Y, Z, *, ^, (
  void StartData(Data kind, int64_t count, int dpi);
  void DataByte(uint8_t b);

  void PrintChar(uint8_t c);
  void CarriageReturn() { head_x_in_ = 0; }
  void LineFeed();
  Step Done() const { return state_ == State::kIdle ? Step::kDone : Step::kMore; }

  PageBuilder& page_;
  State state_ = State::kIdle;

  // The printer's state: the head and the paper in inches.
  double head_x_in_ = 0, y9_in_ = 0, y24_in_ = 0;
  double spacing9_in_ = 1.0 / 6, spacing24_in_ = 1.0 / 6;
  double pitch_in_ = 0.1;
  bool condensed_ = false, double_ = false, bold_ = false;
  bool elite_ = false, fifteen_ = false;

  // The command being read.
  uint8_t command_ = 0;
  size_t args_needed_ = 0;
  std::vector<uint8_t> args_;
  Data data_kind_ = Data::kSkip;
  int64_t data_left_ = 0, data_count_ = 0;
  int data_dpi_ = 120;
  size_t nul_left_ = 0;
};

}  // namespace vprinter
