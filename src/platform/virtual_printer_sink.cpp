#include "platform/virtual_printer_sink.h"

#include <cstdio>
#include <cstring>

#include "platform/module.h"
#include "vprinter/options.h"
#include "vprinter/vprinter_api.h"

namespace kos {

namespace {

class VirtualPrinterSink final : public PrinterSink {
 public:
  explicit VirtualPrinterSink(std::string destination) : destination_(std::move(destination)) {}
  ~VirtualPrinterSink() override {
    if (printer_) api_->close(printer_);  // a last page without a form feed too
  }

  const std::string& destination() const override { return destination_; }

  bool Write(const void* data, size_t size) override {
    if (size == 0) return true;
    if (!Open()) return false;
    return Done(api_->write(printer_, data, size) == 0);
  }

  bool Flush() override { return true; }  // pages are written as they end

  bool EndJob() override {
    if (!printer_) return true;
    return Done(api_->end_job(printer_) == 0);
  }

  std::string last_page() const override { return last_page_; }
  // Kept until the printer is opened at the first byte.
  void SetPrinterKind(char printer_letter) override {
    printer_letter_ = printer_letter;
    if (printer_) api_->set_printer_kind(printer_, printer_letter_);
  }

 private:
  bool Open() {
    if (printer_) return true;
    std::string error;
    if (!api_) {
      RuntimeModule module = RuntimeModule::Open(KOSMORA_VPRINTER_MODULE, error);
      KosmoraVirtualPrinterEntry entry = nullptr;
      if (module.IsOpen())
        entry = reinterpret_cast<KosmoraVirtualPrinterEntry>(
            module.Symbol(KOSMORA_VPRINTER_ENTRY, error));
      const KosmoraVirtualPrinterApi* api = entry ? entry() : nullptr;
      if (api && api->version == KOSMORA_VPRINTER_API_VERSION)
        api_ = api;
      else if (api)
        error = module.Path() + " is of another version";
    }
    if (api_) {
      char why[512] = "";
      printer_ =
          api_->open(destination_.c_str() + std::strlen(kVirtualPrinterPrefix), why, sizeof why);
      error = why;
      if (printer_) api_->set_printer_kind(printer_, printer_letter_);
    }
    if (!printer_) Report(error);
    return printer_ != nullptr;
  }

  // After a write or the end of a job: the page written, or why not.
  bool Done(bool ok) {
    if (!ok) {
      Report(api_->last_error(printer_));
    } else {
      last_page_ = api_->last_page(printer_);
    }
    return ok;
  }

  // The run-time error says only that the printer failed; this says why.
  void Report(const std::string& why) const {
    std::fprintf(stderr, "kosmora: printer %s: %s\n", destination_.c_str(), why.c_str());
  }

  std::string destination_;
  const KosmoraVirtualPrinterApi* api_ = nullptr;
  KosmoraVirtualPrinter* printer_ = nullptr;
  std::string last_page_;
  char printer_letter_ = 0;  // not told yet
};

}  // namespace

bool IsVirtualPrinter(const std::string& destination) {
  return destination.rfind(kVirtualPrinterPrefix, 0) == 0;
}

std::string VirtualPrinterProblem(const std::string& destination) {
  vprinter::PrinterOptions options;
  std::string error;
  if (!vprinter::ParsePrinterOptions(destination.substr(std::strlen(kVirtualPrinterPrefix)),
                                     &options, &error))
    return "printer " + destination + ": " + error;
  return "";
}

std::unique_ptr<PrinterSink> MakeVirtualPrinterSink(const std::string& destination) {
  return std::make_unique<VirtualPrinterSink>(destination);
}

}  // namespace kos
