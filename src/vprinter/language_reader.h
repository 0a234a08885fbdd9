// What the stream reader (vprinter/reader.h) asks of the reader of one
// printer language: the laser printer's PCL (vprinter/pcl_reader.h) or the
// dot-matrix printers' ESC/P (vprinter/escp_reader.h). The stream reader
// reads ESC and the form feed itself and hands each reader the rest, on
// the page builder both write on.
#pragma once

#include <cstdint>
#include <functional>

namespace vprinter {

// What a reader made of a byte of a command.
enum class Step {
  kDone,  // the command ended with it
  kMore,  // the command goes on: the next byte is the reader's too
  kPlain  // not a command after all: the byte is to be read as plain text
};

class LanguageReader {
 public:
  // end_page ends the page for both readers (the stream reader's EndPage).
  explicit LanguageReader(std::function<void()> end_page) : end_page_(std::move(end_page)) {}
  virtual ~LanguageReader() = default;
  LanguageReader(const LanguageReader&) = delete;
  LanguageReader& operator=(const LanguageReader&) = delete;

  // The printer as just switched on (its reset command, a new print job).
  virtual void Reset() = 0;
  // The head to the top of the form, at its left edge.
  virtual void TopOfForm() = 0;
  // A plain byte: text or a control code, neither ESC nor a form feed.
  virtual void Plain(uint8_t b) = 0;
  // The byte after ESC.
  virtual Step Escape(uint8_t b) = 0;
  // The next byte of the command that Escape or Command answered kMore to.
  virtual Step Command(uint8_t b) = 0;
  // The stream ends: a command in progress is done with what it has.
  virtual void EndOfStream() = 0;

 protected:
  void EndPage() { end_page_(); }

 private:
  std::function<void()> end_page_;
};

}  // namespace vprinter
