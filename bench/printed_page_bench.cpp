// A printed worksheet put on paper by the virtual printer ("pdf:FOLDER"),
// one page on each printer kind: the printer stream read, then the page
// written as a PDF and a 300 dpi PNG into a folder, as the program's
// printer module does for each page. The counter extra_MB (Linux) is how
// far the first page of the process raised its peak memory: what a page
// takes, with the pictures kept from page to page (a page of text printed
// before it has loaded the fonts). Run one benchmark a process
// (--benchmark_filter=^BM_LaserPage$) for that figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vprinter/folder.h"
#include "vprinter/reader.h"

namespace {

namespace fs = std::filesystem;

std::string ReadStream(const std::string& name) {
  std::ifstream in(std::string(KOSMORA_SOURCE_DIR "/tests/golden/printer/") + name + ".prn",
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The process's resident memory now and at its peak since the peak was
// last reset, in MB (0 where /proc does not tell).
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string want = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(want, 0) == 0) return std::stod(line.substr(want.size())) / 1024.0;
  return 0;
}
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Prints the stream's page into a fresh folder, as the printer it is for.
class PagePrinter {
 public:
  PagePrinter()
      : folder_(fs::temp_directory_path() / ("kosmora-bench-pages-" + std::to_string(getpid()))),
        pages_(vprinter::PrinterOptions{folder_.string(), vprinter::Paper::kA4}),
        reader_([this](vprinter::Page&& page) {
          std::string name, why;
          written_ += pages_.Write(page, &name, &why);
          return true;
        }) {
    fs::remove_all(folder_);
  }
  ~PagePrinter() { fs::remove_all(folder_); }
  void Print(const std::string& bytes, char printer) {
    reader_.SetPrinterKind(printer);
    reader_.Feed(bytes);
    reader_.Finish();
  }
  void Clear() { fs::remove_all(folder_); }
  int written() const { return written_; }

 private:
  fs::path folder_;
  vprinter::PageFolder pages_;
  vprinter::StreamReader reader_;
  int written_ = 0;
};

void PrintPage(benchmark::State& state, const char* stream, char printer) {
  const std::string bytes = ReadStream(stream);
  static double first_page_mb = -1;
  if (first_page_mb < 0) {
    {
      PagePrinter fonts;
      fonts.Print(
          "\x1b@FONTS\r\n\x1b"
          "E"
          "BOLD\x1b"
          "F\r\n\f",
          'N');
    }
    const double before = StatusMb("VmRSS");
    ResetPeak();
    PagePrinter first;
    first.Print(bytes, printer);
    first_page_mb = StatusMb("VmHWM") - before;
  }
  PagePrinter pages;
  for (auto _ : state) {
    pages.Print(bytes, printer);
    state.PauseTiming();
    pages.Clear();
    state.ResumeTiming();
  }
  if (pages.written() != static_cast<int>(state.iterations()))
    state.SkipWithError("no page written");
  if (first_page_mb > 0) state.counters["extra_MB"] = first_page_mb;
}

void BM_LaserPage(benchmark::State& state) {
  PrintPage(state, "helio_inner.L", 'L');
}
void BM_NinePinPage(benchmark::State& state) {
  PrintPage(state, "helio_inner.N", 'N');
}
void BM_TwentyFourPinPage(benchmark::State& state) {
  PrintPage(state, "helio_inner.T", 'T');
}
// The largest pages of the worksheets: the zodiac time line's.
void BM_LaserTimeLinePage(benchmark::State& state) {
  PrintPage(state, "zodiac_time_line.L", 'L');
}
void BM_NinePinTimeLinePage(benchmark::State& state) {
  PrintPage(state, "zodiac_time_line.N", 'N');
}
void BM_TwentyFourPinTimeLinePage(benchmark::State& state) {
  PrintPage(state, "zodiac_time_line.T", 'T');
}

BENCHMARK(BM_LaserPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NinePinPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyFourPinPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaserTimeLinePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NinePinTimeLinePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyFourPinTimeLinePage)->Unit(benchmark::kMillisecond);

}  // namespace
