// The page the stream's two readers write on (vprinter/pcl_reader.h,
// vprinter/escp_reader.h): texts, rectangles and layers of dots, bounded in
// size, handed out whole when the page ends. What the dot-matrix reader
// writes waits for the end of the page to be placed: where its rows fall
// depends on the printer kind, which the program tells when it knows it
// and the whole page tells otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vprinter/page.h"

namespace vprinter {

// Positions are held within this many dots (or inches) of the page, so that
// no command can push them to infinity; NaN is taken as 0.
constexpr double kFarPosition = 1e6;
double ClampPosition(double v);

// The baseline of a dot-matrix text line lies this far below the top pin.
constexpr double kDotTextBaselineIn = 7.0 / 72;

class PageBuilder {
 public:
  // Called with each finished page; returns false when the page could not
  // be kept.
  using PageHandler = std::function<bool(Page&&)>;

  // Items kept on one page at most; beyond it further texts and
  // rectangles are dropped (no real page comes near it).
  static constexpr size_t kMaxItemsPerPage = 100000;

  explicit PageBuilder(PageHandler on_page) : on_page_(std::move(on_page)) {}

  // A character of text at x_in, baseline y_in: it lengthens the last run
  // when it stands right after it in the same font, else starts a run while
  // the page has room.
  void AddChar(uint8_t c, double x_in, double y_in, double pitch_in, double height_pt, bool bold);
  // A rectangle, while the page has room.
  void AddRect(const FillRect& rect);
  // The page's layer of dots at that resolution, made when first asked for.
  DotLayer& Layer(int dpi_x, int dpi_y);

  // ---- what the dot-matrix reader writes, placed when the page ends

  // An 8-dot graphics band: columns of 8 pins, the top pin first (bit
  // 0x80), from `column` (at dpi_x) to the right; y9_in and y24_in are the
  // top pin as a nine-pin and as a twenty-four-pin printer move the paper.
  struct DotBand {
    int dpi_x;
    int64_t column;
    double y9_in, y24_in;
    std::vector<uint8_t> columns;
  };
  // Starts a band; its columns follow with AddBandColumn.
  void StartBand(int dpi_x, int64_t column, double y9_in, double y24_in, int64_t count);
  void AddBandColumn(uint8_t pins);
  // A character of dot-matrix text, the top of its line at y9_in or y24_in.
  void AddDotChar(uint8_t c, double x_in, double y9_in, double y24_in, double pitch_in, bool bold);
  // The paper has been taken to y24_in (as a twenty-four-pin printer moves
  // it): a page whose motion runs past a whole form is a nine-pin page.
  void NoteDotPaper(double y24_in);
  // The dot-matrix printer the stream is for (kNinePin or kTwentyFourPin),
  // when the program knows it; without it (nullopt) the page's paper
  // movement tells the two apart.
  void SetDotMatrixKind(std::optional<PageKind> kind) { dot_kind_ = kind; }

  // ---- the page as a whole

  // Whether anything visible is on the page, placed or waiting.
  bool Marked() const;
  // Ends the page: what waits is placed for the printer kind, and the page,
  // unless blank, is handed out. laser_stream: the page was read as a laser
  // printer's stream.
  void EndPage(bool laser_stream);
  // Drops the page as it is, for a new print job.
  void Drop();
  // Whether a page handed out could not be kept since the last call.
  bool TakeFailure() {
    const bool failed = failed_;
    failed_ = false;
    return failed;
  }

 private:
  struct DotText {
    TextRun run;
    double y9_in, y24_in;  // top of the line on each printer kind
  };

  bool TakeItem();
  void PlaceDotMatrix(bool laser_stream);

  PageHandler on_page_;
  bool failed_ = false;
  Page page_;
  size_t items_ = 0;
  std::vector<DotBand> bands_;
  std::vector<DotText> dot_texts_;
  double max_y24_in_ = 0;
  std::optional<PageKind> dot_kind_;
};

}  // namespace vprinter
