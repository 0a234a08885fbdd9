// The laser printer's stream (PCL): reset, page set-up, cursor positioning
// in columns and rows and in dots, fonts, text, filled rectangles and
// raster graphics. Positions are 300 dpi dots from the printable area's
// top-left corner. Commands it does not act on are skipped by their syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "vprinter/language_reader.h"
#include "vprinter/page_builder.h"

namespace vprinter {

class PclReader final : public LanguageReader {
 public:
  PclReader(PageBuilder& page, std::function<void()> end_page)
      : LanguageReader(std::move(end_page)), page_(page) {
    Reset();
  }

  void Reset() override;
  void TopOfForm() override;
  void Plain(uint8_t b) override;
  Step Escape(uint8_t b) override;
  Step Command(uint8_t b) override;
  void EndOfStream() override;
  // The page ended: a raster in progress does not go on to the next one.
  void PageEnded() { raster_active_ = false; }

 private:
  enum class State { kIdle, kParam, kValue, kData };
  enum class Data { kSkip, kRasterRow, kTransparentText };

  Step ParamByte(uint8_t b);
  Step ValueByte(uint8_t b);
  void DataByte(uint8_t b);
  void StartValue();
  Step Done() const { return state_ == State::kIdle ? Step::kDone : Step::kMore; }

  // The command ESC param group value terminator; t is the terminator in
  // upper case.
  void Execute(char t);
  void StartData(Data kind);
  void DataDone();
  void CursorCommand(char t);       // ESC & a: columns, rows, decipoints
  void LineSpacingCommand(char t);  // ESC & l
  void CursorStackCommand(char t);  // ESC & f
  void FontCommand(char t);         // ESC ( s
  void RectangleCommand(char t);    // ESC * c
  void RasterCommand(char t);       // ESC * r
  void RasterDataCommand(char t);   // ESC * b

  void PrintChar(uint8_t c);
  void RasterRow();
  std::vector<uint8_t> DecodedRow() const;
  void AddRect(double x_dots, double y_dots, double w_dots, double h_dots, double ink);

  PageBuilder& page_;
  State state_ = State::kIdle;

  // The printer's state.
  double x_dots_ = 0, y_dots_ = 0;
  double vmi_dots_ = 50, hmi_dots_ = 30;
  double pitch_cpi_ = 10, height_pt_ = 12;
  bool bold_ = false;
  std::vector<std::pair<double, double>> cursor_stack_;
  double rect_w_dots_ = 0, rect_h_dots_ = 0, rect_shade_ = 0;
  bool raster_active_ = false;
  double raster_x_dots_ = 0, raster_y_dots_ = 0;
  int raster_dpi_ = 75;
  int64_t raster_rows_ = 0, raster_width_ = 0, raster_height_ = 0;
  int compression_ = 0;

  // The command being read.
  char param_ = 0, group_ = 0;
  bool v_digits_ = false, v_sign_ = false, v_negative_ = false, v_fraction_ = false;
  double v_int_ = 0, v_frac_ = 0, v_scale_ = 1;
  double value_ = 0;
  bool value_signed_ = false;
  Data data_kind_ = Data::kSkip;
  int64_t data_left_ = 0;
  bool data_then_values_ = false;
  std::vector<uint8_t> data_;
};

}  // namespace vprinter
