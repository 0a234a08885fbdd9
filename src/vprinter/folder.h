// The folder a virtual printer prints into: each page becomes
// page-NNNN.pdf and page-NNNN.png, numbered on from the highest number the
// folder already holds. A page is written under a temporary name and then
// renamed, so the folder never holds half a page.
#pragma once

#include <string>

#include "vprinter/options.h"
#include "vprinter/page.h"
#include "vprinter/render.h"

namespace vprinter {

// The number the next page in the folder takes (1 in an empty or missing one).
int NextPageNumber(const std::string& folder);

// "page-0001" for 1.
std::string PageName(int number);

class PageFolder {
 public:
  explicit PageFolder(PrinterOptions options) : options_(std::move(options)) {}
  // Writes the page; on success *file_name is the PDF's name in the folder.
  bool Write(const Page& page, std::string* file_name, std::string* error);

 private:
  PrinterOptions options_;
  int last_number_ = 0;
};

}  // namespace vprinter
