#include "platform/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

extern char** environ;

#include "platform/virtual_printer_sink.h"

namespace kos {

namespace {

// Holds SIGPIPE back while it lives, so that writing to a FIFO whose reader
// has gone fails with EPIPE (the printer's write error) instead of ending
// the program without a word; a SIGPIPE raised meanwhile is taken away.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
  }
  ~SigpipeHeld() {
    if (!held_) return;
    if (!was_pending_) {
      const timespec no_wait{};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_, old_;
  bool was_pending_ = false, held_ = false;
};

// The bytes a sink holds back at most before it hands them on unasked:
// more than a band of dot-matrix graphics, so that a band is one write.
constexpr size_t kHeldBytes = 64 * 1024;

// A file path: each job is appended to the file, created at its first byte.
// The bytes wait in the file's buffer for Flush.
class FileSink final : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override {
    const SigpipeHeld held;
    if (file_) std::fclose(file_);
  }

  const std::string& destination() const override { return path_; }

  bool Write(const void* data, size_t size) override {
    if (size == 0) return true;
    if (!file_) file_ = Open();
    const SigpipeHeld held;
    return file_ && std::fwrite(data, 1, size, file_) == size;
  }

  bool Flush() override {
    const SigpipeHeld held;
    return !file_ || std::fflush(file_) == 0;
  }

  bool EndJob() override {
    if (!file_) return true;
    const SigpipeHeld held;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }

 private:
  // Opens the path for appending, as fopen's "ab" does, but without waiting
  // for a reader: a FIFO that no program reads fails at once (ENXIO) instead
  // of holding the program in open(2) where no key reaches it. With a
  // reader the FIFO is then written like any file, blocking as it takes the
  // bytes.
  std::FILE* Open() const {
    const int fd =
        open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) file = fdopen(fd, "ab");
    if (!file) {
      close(fd);
      return nullptr;
    }
    std::setvbuf(file, nullptr, _IOFBF, kHeldBytes);
    return file;
  }

  std::string path_;
  std::FILE* file_ = nullptr;
};

// "|command": each job is one run of the command (by the shell), the job's
// bytes its input. The job fails -- error 160, as a printer that cannot take
// the bytes -- when the command ends before it has read them all, fails
// (a status other than 0), is killed, or takes no byte for kCommandWait. At
// the end of a job the command is given kCommandWait to finish; one that
// runs on is left running, and the program goes on if it has read the whole
// job by then (else the job fails). The bytes wait in the sink for Flush
// (or until kHeldBytes of them wait).
class CommandSink final : public PrinterSink {
 public:
  explicit CommandSink(std::string destination) : destination_(std::move(destination)) {}
  ~CommandSink() override {
    EndJob();
    ReapFinished();
  }

  const std::string& destination() const override { return destination_; }

  bool Write(const void* data, size_t size) override {
    if (size == 0) return true;
    if (pid_ < 0 && !Start()) return false;
    if (failed_) return false;
    held_.append(static_cast<const char*>(data), size);
    return held_.size() < kHeldBytes || Send();
  }

  bool Flush() override { return !failed_ && Send(); }

  bool EndJob() override {
    if (pid_ < 0) return true;
    bool ok = !failed_ && Send();
    close(write_fd_);
    write_fd_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + kCommandWait;
    int status = 0;
    pid_t got = 0;
    while ((got = waitpid(pid_, &status, WNOHANG)) == 0 && !ended_) {
      if (std::chrono::steady_clock::now() > deadline) break;
      usleep(5000);
    }
    if (ended_) {
      status = ended_status_;
      got = pid_;
    }
    if (got == pid_) {
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    } else if (got == 0) {
      running_.push_back(pid_);  // still printing: left to finish on its own
    }
    // Bytes still in the pipe were never read, whether the command has
    // ended or runs on without reading: the job did not get through.
    int unread = 0;
    if (ioctl(read_fd_, FIONREAD, &unread) == 0 && unread > 0) ok = false;
    close(read_fd_);
    read_fd_ = -1;
    pid_ = -1;
    failed_ = false;
    ended_ = false;
    ReapFinished();
    return ok;
  }

 private:
  static constexpr std::chrono::seconds kCommandWait{10};

  // Starts the command with a pipe as its input. The program keeps the
  // pipe's reading end too, so that the bytes a command leaves unread can be
  // counted and an early end is never a SIGPIPE.
  bool Start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    const char* argv[] = {"sh", "-c", destination_.c_str() + 1, nullptr};
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    return true;
  }

  // True when the command has ended; its status is kept for EndJob.
  bool ChildEnded() {
    if (ended_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      ended_status_ = status;
    }
    return ended_;
  }

  // Writes the bytes held into the pipe.
  bool Send() {
    size_t done = 0;
    auto idle_since = std::chrono::steady_clock::now();
    while (done < held_.size()) {
      ssize_t n = write(write_fd_, held_.data() + done, held_.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        idle_since = std::chrono::steady_clock::now();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) return Fail();
      // The pipe is full: the command is reading slowly, has stopped
      // reading, or has ended.
      if (ChildEnded() || std::chrono::steady_clock::now() - idle_since > kCommandWait) {
        return Fail();
      }
      pollfd pfd{write_fd_, POLLOUT, 0};
      poll(&pfd, 1, 20);
    }
    held_.clear();
    return true;
  }

  bool Fail() {
    failed_ = true;
    held_.clear();
    return false;
  }

  // Collects the commands of earlier jobs that have finished since.
  void ReapFinished() {
    std::erase_if(running_, [](pid_t pid) {
      int status = 0;
      return waitpid(pid, &status, WNOHANG) != 0;
    });
  }

  std::string destination_;
  pid_t pid_ = -1;
  int read_fd_ = -1;
  int write_fd_ = -1;
  std::string held_;  // bytes of the job not yet written into the pipe
  bool failed_ = false;
  bool ended_ = false;
  int ended_status_ = 0;
  std::vector<pid_t> running_;
};

bool IsCommand(const std::string& destination) {
  return !destination.empty() && destination[0] == '|';
}

}  // namespace

std::string PrinterDestinationProblem(const std::string& destination) {
  if (destination.empty() || destination == "|") return "empty printer destination";
  if (IsVirtualPrinter(destination)) return VirtualPrinterProblem(destination);
  return "";
}

std::unique_ptr<PrinterSink> MakePrinterSink(const std::string& destination) {
  if (IsCommand(destination)) return std::make_unique<CommandSink>(destination);
  if (IsVirtualPrinter(destination)) return MakeVirtualPrinterSink(destination);
  return std::make_unique<FileSink>(destination);
}

}  // namespace kos
