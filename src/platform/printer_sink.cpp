#include "platform/printer_sink.h"

#include <csignal>
#include <cstdio>
#include <utility>

namespace kos {

namespace {

// A file path: each job is appended to the file, created at its first byte.
class FileSink final : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override {
    if (file_) std::fclose(file_);
  }

  const std::string& destination() const override { return path_; }

  bool Write(const void* data, size_t size) override {
    if (size == 0) return true;
    if (!file_) file_ = std::fopen(path_.c_str(), "ab");
    return file_ && std::fwrite(data, 1, size, file_) == size;
  }

  bool Flush() override { return !file_ || std::fflush(file_) == 0; }

  bool EndJob() override {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// "|command": each job is one run of the command, the job's bytes its input.
class CommandSink final : public PrinterSink {
 public:
  explicit CommandSink(std::string destination) : destination_(std::move(destination)) {}
  ~CommandSink() override {
    if (pipe_) pclose(pipe_);
  }

  const std::string& destination() const override { return destination_; }

  bool Write(const void* data, size_t size) override {
    if (size == 0) return true;
    if (!pipe_) {
      // A command that ends early must not kill the program with SIGPIPE:
      // the failed write is reported as a device write fault instead.
      std::signal(SIGPIPE, SIG_IGN);
      pipe_ = popen(destination_.c_str() + 1, "w");
    }
    return pipe_ && std::fwrite(data, 1, size, pipe_) == size;
  }

  bool Flush() override { return !pipe_ || std::fflush(pipe_) == 0; }

  // The command's own exit status is not looked at: only a job that could
  // not be handed over fails.
  bool EndJob() override {
    if (!pipe_) return true;
    const bool closed = pclose(pipe_) != -1;
    pipe_ = nullptr;
    return closed;
  }

 private:
  std::string destination_;
  std::FILE* pipe_ = nullptr;
};

bool IsCommand(const std::string& destination) {
  return !destination.empty() && destination[0] == '|';
}

}  // namespace

std::string PrinterDestinationProblem(const std::string& destination) {
  if (destination.empty() || destination == "|") return "empty printer destination";
  return "";
}

std::unique_ptr<PrinterSink> MakePrinterSink(const std::string& destination) {
  if (IsCommand(destination)) return std::make_unique<CommandSink>(destination);
  return std::make_unique<FileSink>(destination);
}

}  // namespace kos
