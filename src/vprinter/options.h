// What follows "pdf:" in a virtual printer's destination: FOLDER, optionally
// ",paper=a4" (the default) or ",paper=letter". Header-only, so that the
// program can check a destination without loading the virtual printer.
#pragma once

#include <string>

namespace vprinter {

enum class Paper { kA4, kLetter };

struct PrinterOptions {
  std::string folder;
  Paper paper = Paper::kA4;
};

// False, with the reason, for an empty folder or an unknown paper.
inline bool ParsePrinterOptions(const std::string& text, PrinterOptions* options,
                                std::string* error) {
  *options = PrinterOptions{};
  options->folder = text;
  const size_t comma = text.rfind(',');
  if (comma != std::string::npos && text.compare(comma + 1, 6, "paper=") == 0) {
    const std::string paper = text.substr(comma + 7);
    if (paper == "a4" || paper == "A4") {
      options->paper = Paper::kA4;
    } else if (paper == "letter") {
      options->paper = Paper::kLetter;
    } else {
      *error = "unknown paper \"" + paper + "\" (a4 or letter)";
      return false;
    }
    options->folder = text.substr(0, comma);
  }
  if (options->folder.empty()) {
    *error = "no folder for the pages";
    return false;
  }
  return true;
}

}  // namespace vprinter
