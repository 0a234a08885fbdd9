// The virtual printer module's entry point. No exception leaves its C
// functions: the program that opens the module may have a C++ run-time
// library of its own, so running out of memory is a failure like any other.
#include <algorithm>
#include <new>
#include <string>

#include "vprinter/folder.h"
#include "vprinter/reader.h"
#include "vprinter/vprinter_api.h"

struct KosmoraVirtualPrinter {
  explicit KosmoraVirtualPrinter(vprinter::PrinterOptions options)
      : folder(std::move(options)), reader([this](vprinter::Page&& page) {
          std::string name, why;
          if (!folder.Write(page, &name, &why)) {
            error = why;
            return false;
          }
          last_page = name;
          return true;
        }) {}
  vprinter::PageFolder folder;
  vprinter::StreamReader reader;
  std::string last_page, error;
};

namespace {

constexpr char kOutOfMemory[] = "out of memory";

void CopyError(const std::string& why, char* error, size_t error_size) {
  if (error && error_size > 0) {
    const size_t n = std::min(why.size(), error_size - 1);
    why.copy(error, n);
    error[n] = '\0';
  }
}

KosmoraVirtualPrinter* OpenPrinter(const char* options, char* error, size_t error_size) {
  vprinter::PrinterOptions parsed;
  std::string why;
  if (!vprinter::ParsePrinterOptions(options ? options : "", &parsed, &why)) {
    CopyError(why, error, error_size);
    return nullptr;
  }
  return new KosmoraVirtualPrinter(std::move(parsed));
}

KosmoraVirtualPrinter* Open(const char* options, char* error, size_t error_size) {
  try {
    return OpenPrinter(options, error, error_size);
  } catch (const std::bad_alloc&) {
    CopyError(kOutOfMemory, error, error_size);
    return nullptr;
  }
}

int Write(KosmoraVirtualPrinter* printer, const void* data, size_t size) {
  try {
    return printer->reader.Feed(static_cast<const uint8_t*>(data), size) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    printer->error = kOutOfMemory;
    return -1;
  }
}

int EndJob(KosmoraVirtualPrinter* printer) {
  try {
    return printer->reader.Finish() ? 0 : -1;
  } catch (const std::bad_alloc&) {
    printer->error = kOutOfMemory;
    return -1;
  }
}

const char* LastPage(const KosmoraVirtualPrinter* printer) {
  return printer->last_page.c_str();
}

const char* LastError(const KosmoraVirtualPrinter* printer) {
  return printer->error.c_str();
}

void Close(KosmoraVirtualPrinter* printer) {
  if (!printer) return;
  try {
    printer->reader.Finish();
  } catch (const std::bad_alloc&) {
    // the last page is lost with the memory it needed
  }
  delete printer;
}

void SetPrinterKind(KosmoraVirtualPrinter* printer, char printer_letter) {
  printer->reader.SetPrinterKind(printer_letter);
}

constexpr KosmoraVirtualPrinterApi kApi = {
    KOSMORA_VPRINTER_API_VERSION, Open, Write, EndJob, LastPage, LastError, Close, SetPrinterKind};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KosmoraVirtualPrinterApi*
kosmora_vprinter_api(void) {
  return &kApi;
}
