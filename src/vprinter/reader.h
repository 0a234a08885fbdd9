// The virtual printer's reader: takes the byte stream a printer would get,
// one byte at a time or in pieces of any size, and hands out each finished
// page. It understands the laser printer's stream (PCL: reset, page set-up,
// cursor positioning in columns and rows and in dots, fonts, text, filled
// rectangles, raster graphics, form feed) and the dot-matrix stream (ESC/P:
// line spacing, 8-dot graphics bands, carriage return, line feed, form feed,
// plain text). Commands it does not act on are skipped by their syntax.
// Nothing in a stream can make it crash, hang or hold more than a bounded
// amount of memory per page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vprinter/page.h"

namespace vprinter {

class StreamReader {
 public:
  // Called with each finished page; returns false when the page could not
  // be kept (the reader then reports the failure from Feed or Finish).
  using PageHandler = std::function<bool(Page&&)>;

  explicit StreamReader(PageHandler on_page);

  // Feeds bytes; false when a page finished by them could not be kept.
  bool Feed(const uint8_t* data, size_t size);
  bool Feed(const std::string& bytes) {
    return Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // The end of the stream: a page that has something on it but was not
  // ended by a form feed is handed out too. The reader can be fed again
  // afterwards (a new print job).
  bool Finish();

  // Items kept on one page at most; beyond it further texts and
  // rectangles are dropped (no real page comes near it).
  static constexpr size_t kMaxItemsPerPage = 100000;

 private:
  enum class Mode { kDotMatrix, kLaser };
  enum class State {
    kNormal,
    kEsc,          // after ESC
    kPclParam,     // after ESC and a PCL parameterised character
    kPclValue,     // reading the value fields of a PCL command
    kPclData,      // the data bytes of a PCL command
    kEscpArgs,     // the parameter bytes of an ESC/P command
    kEscpData,     // the data bytes of an ESC/P command
    kEscpUntilNul  // an ESC/P list ended by NUL
  };
  enum class PclData { kSkip, kRasterRow, kTransparentText };
  enum class EscpData { kSkip, kBand8 };

  // A dot-matrix band waits for the end of the page: where its rows fall
  // depends on the printer kind, which only the whole page tells.
  struct PendingBand {
    int dpi_x;
    int64_t column;  // of the first byte, at dpi_x
    double y9_in;    // top pin, as a nine-pin printer moves the paper
    double y24_in;   // the same on a twenty-four-pin printer
    std::vector<uint8_t> columns;
  };
  struct PendingText {
    TextRun run;
    double y9_in, y24_in;  // top of the line on each printer kind
  };

  void Byte(uint8_t b);
  void NormalByte(uint8_t b);
  void EscByte(uint8_t b);
  void PclParamByte(uint8_t b);
  void PclValueByte(uint8_t b);
  void PclDataByte(uint8_t b);
  void PclExecute(char terminator);
  void PclDataDone();
  void EscpStart(uint8_t command);
  void EscpArgsDone();
  void EscpDataByte(uint8_t b);

  void PrintChar(uint8_t c);
  void LineFeed();
  void CarriageReturn();
  void FormFeed();
  void EndPage();
  bool Marked() const;
  void LaserReset();
  void DotMatrixReset();
  void SwitchMode(Mode mode);
  void RasterRow();
  DotLayer& LaserLayer();
  void AddRect(double x_dots, double y_dots, double w_dots, double h_dots, double ink);

  PageHandler on_page_;
  bool failed_ = false;
  Mode mode_ = Mode::kDotMatrix;
  State state_ = State::kNormal;
  Page page_;
  size_t items_ = 0;

  // Laser (PCL) state; positions in 300 dpi dots from the area's corner.
  double x_dots_ = 0, y_dots_ = 0;
  double vmi_dots_ = 50, hmi_dots_ = 30;
  double pitch_cpi_ = 10, height_pt_ = 12;
  bool laser_bold_ = false;
  std::vector<std::pair<double, double>> cursor_stack_;
  double rect_w_dots_ = 0, rect_h_dots_ = 0, rect_shade_ = 0;
  bool raster_active_ = false;
  double raster_x_dots_ = 0, raster_y_dots_ = 0;
  int raster_dpi_ = 75;
  int64_t raster_rows_ = 0, raster_width_ = 0, raster_height_ = 0;
  int compression_ = 0;
  int laser_layer_ = -1;

  // PCL command being read.
  char pcl_param_ = 0, pcl_group_ = 0;
  bool v_digits_ = false, v_sign_ = false, v_negative_ = false, v_fraction_ = false;
  double v_int_ = 0, v_frac_ = 0, v_scale_ = 1;
  double value_ = 0;
  bool value_signed_ = false;
  PclData pcl_data_ = PclData::kSkip;
  int64_t data_left_ = 0;
  bool data_then_values_ = false;
  std::vector<uint8_t> data_;

  // Dot-matrix (ESC/P) state.
  double head_x_in_ = 0, y9_in_ = 0, y24_in_ = 0;
  double spacing9_in_ = 1.0 / 6, spacing24_in_ = 1.0 / 6;
  double escp_pitch_in_ = 0.1;
  bool escp_condensed_ = false, escp_double_ = false, escp_bold_ = false;
  bool escp_elite_ = false, escp_fifteen_ = false;
  double max_y24_in_ = 0;
  std::vector<PendingBand> bands_;
  std::vector<PendingText> pending_texts_;
  uint8_t escp_command_ = 0;
  size_t escp_args_needed_ = 0;
  std::vector<uint8_t> escp_args_;
  EscpData escp_data_ = EscpData::kSkip;
  int64_t escp_left_ = 0, escp_count_ = 0;
  int escp_dpi_ = 120;
  size_t escp_nul_left_ = 0;
};

// Feeds a whole buffer to a reader whose pages are only counted: an entry
// point for fuzzing the reader. Returns the number of pages.
int ReadStreamForFuzzing(const uint8_t* data, size_t size);

}  // namespace vprinter
