// The folder a virtual printer prints into: each page becomes
// page-NNNN.pdf and page-NNNN.png, numbered on from the highest number the
// folder already holds (of any length). A page is written whole into new
// files of the folder under temporary names of their own, then given the
// first free number, so that the folder never holds half a page, several
// runs may print into one folder at once, and no file there (a link
// planted under a name the program uses, a page of another run) is ever
// written through or replaced.
#pragma once

#include <string>

#include "vprinter/options.h"
#include "vprinter/page.h"
#include "vprinter/render.h"

namespace vprinter {

// The number the next page in the folder takes, in decimal digits ("1" in
// an empty or missing folder).
std::string NextPageNumber(const std::string& folder);

// "page-0001" for "1", "page-1000000000" for "1000000000".
std::string PageName(const std::string& number);

class PageFolder {
 public:
  explicit PageFolder(PrinterOptions options) : options_(std::move(options)) {}
  // Writes the page; on success *file_name is the PDF's name in the folder.
  bool Write(const Page& page, std::string* file_name, std::string* error);

 private:
  PrinterOptions options_;
  std::string last_number_ = "0";  // of the last page this printer wrote
  PagePainter painter_;            // its pictures kept from page to page
};

}  // namespace vprinter
