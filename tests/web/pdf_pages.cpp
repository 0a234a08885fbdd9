// Reads printer streams, each one print job, and writes every page the
// virtual printer's reader makes of them as the page's PDF (plain_pdf.h),
// page-0001.pdf and on, into FOLDER: built natively and for WebAssembly,
// so that the two can be compared.
// Usage: pdf_pages [--letter] FOLDER STREAM...
#include <cstdio>
#include <cstring>
#include <string>

#include "vprinter/plain_pdf.h"
#include "vprinter/reader.h"

namespace {

bool ReadAll(const char* path, std::string* bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes->append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  vprinter::Paper paper = vprinter::Paper::kA4;
  if (arg < argc && std::strcmp(argv[arg], "--letter") == 0) {
    paper = vprinter::Paper::kLetter;
    ++arg;
  }
  if (argc - arg < 2) {
    std::fprintf(stderr, "usage: pdf_pages [--letter] FOLDER STREAM...\n");
    return 64;
  }
  const std::string folder = argv[arg++];
  int pages = 0;
  vprinter::StreamReader reader([&](vprinter::Page&& page) {
    const std::string pdf = vprinter::PlainPdf(page, paper);
    char name[32];
    std::snprintf(name, sizeof name, "/page-%04d.pdf", ++pages);
    return !pdf.empty() && WriteAll(folder + name, pdf);
  });
  for (; arg < argc; ++arg) {
    std::string stream;
    if (!ReadAll(argv[arg], &stream)) {
      std::fprintf(stderr, "pdf_pages: cannot read %s\n", argv[arg]);
      return 66;
    }
    if (!reader.Feed(stream) || !reader.Finish()) {
      std::fprintf(stderr, "pdf_pages: a page of %s could not be written\n", argv[arg]);
      return 74;
    }
  }
  return 0;
}
