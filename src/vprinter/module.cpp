// The virtual printer module's entry point.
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

KosmoraVirtualPrinter* Open(const char* options, char* error, size_t error_size) {
  vprinter::PrinterOptions parsed;
  std::string why;
  if (!vprinter::ParsePrinterOptions(options ? options : "", &parsed, &why)) {
    if (error && error_size > 0) {
      why.resize(std::min(why.size(), error_size - 1));
      why.copy(error, why.size());
      error[why.size()] = '\0';
    }
    return nullptr;
  }
  return new KosmoraVirtualPrinter(std::move(parsed));
}

int Write(KosmoraVirtualPrinter* printer, const void* data, size_t size) {
  return printer->reader.Feed(static_cast<const uint8_t*>(data), size) ? 0 : -1;
}

int EndJob(KosmoraVirtualPrinter* printer) {
  return printer->reader.Finish() ? 0 : -1;
}

const char* LastPage(const KosmoraVirtualPrinter* printer) {
  return printer->last_page.c_str();
}

const char* LastError(const KosmoraVirtualPrinter* printer) {
  return printer->error.c_str();
}

void Close(KosmoraVirtualPrinter* printer) {
  if (!printer) return;
  printer->reader.Finish();
  delete printer;
}

constexpr KosmoraVirtualPrinterApi kApi = {
    KOSMORA_VPRINTER_API_VERSION, Open, Write, EndJob, LastPage, LastError, Close};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KosmoraVirtualPrinterApi*
kosmora_vprinter_api(void) {
  return &kApi;
}
