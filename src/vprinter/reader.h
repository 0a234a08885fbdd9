// The virtual printer's reader: takes the byte stream a printer would get,
// one byte at a time or in pieces of any size, and hands out each finished
// page. It understands the laser printer's stream (PCL, vprinter/
// pcl_reader.h) and the dot-matrix stream (ESC/P, vprinter/escp_reader.h),
// telling them apart at the start of each page; both write on one page
// builder (vprinter/page_builder.h). Nothing in a stream can make it
// crash, hang or hold more than a bounded amount of memory per page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "vprinter/escp_reader.h"
#include "vprinter/page.h"
#include "vprinter/page_builder.h"
#include "vprinter/pcl_reader.h"

namespace vprinter {

class StreamReader {
 public:
  // Called with each finished page; returns false when the page could not
  // be kept (the reader then reports the failure from Feed or Finish).
  using PageHandler = PageBuilder::PageHandler;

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

  // The printer the stream is for, by the setup's printer letter: "N"
  // nine-pin, "T" twenty-four-pin, "L" laser; any other (0: not known)
  // leaves it to the stream. A dot-matrix page is then placed as that
  // printer prints it, from the page being read on; without it a page's
  // paper movement tells the two dot-matrix kinds apart, which a page
  // stopped early cannot. A laser stream says itself what it is. The
  // printer stays told over the jobs that follow.
  void SetPrinterKind(char printer_letter);

  static constexpr size_t kMaxItemsPerPage = PageBuilder::kMaxItemsPerPage;

 private:
  enum class Mode { kDotMatrix, kLaser };
  enum class State {
    kNormal,
    kEsc,     // after ESC
    kCommand  // within a command of the current language
  };

  void Byte(uint8_t b);
  void NormalByte(uint8_t b);
  void EscByte(uint8_t b);
  void After(Step step, uint8_t b);
  LanguageReader& Current();
  void EndPage();
  void SwitchMode(Mode mode);

  PageBuilder page_;
  PclReader pcl_;
  EscpReader escp_;
  Mode mode_ = Mode::kDotMatrix;
  State state_ = State::kNormal;
};

// Feeds a whole buffer to a reader whose pages are only counted: an entry
// point for fuzzing the reader. Returns the number of pages.
int ReadStreamForFuzzing(const uint8_t* data, size_t size);

}  // namespace vprinter
