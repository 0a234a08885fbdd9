#include "vprinter/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace vprinter {

namespace {

// Creates the folder and its parents as needed.
bool MakeFolder(const std::string& folder, std::string* error) {
  std::string path;
  size_t pos = 0;
  while (pos <= folder.size()) {
    const size_t next = folder.find('/', pos);
    const size_t end = next == std::string::npos ? folder.size() : next;
    path = folder.substr(0, end);
    pos = end + 1;
    if (path.empty()) continue;  // the root
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      *error = path + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = folder + ": not a folder";
    return false;
  }
  return true;
}

// Page numbers are decimal digits of any length, without leading zeros
// ("0" for zero), so that no name in the folder is too long to count.
bool Below(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string Increment(std::string number) {
  for (size_t i = number.size(); i-- > 0;) {
    if (number[i] != '9') {
      ++number[i];
      return number;
    }
    number[i] = '0';
  }
  return "1" + number;
}

// The page number in "page-NNNN.pdf" or "page-NNNN.png", else "".
std::string NumberOf(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 5 + 1 + 4 || std::strncmp(name, "page-", 5) != 0) return "";
  const char* ext = name + length - 4;
  if (std::strcmp(ext, ".pdf") != 0 && std::strcmp(ext, ".png") != 0) return "";
  const char* digits = name + 5;
  for (const char* p = digits; p < ext; ++p)
    if (*p < '0' || *p > '9') return "";
  while (digits + 1 < ext && *digits == '0') ++digits;
  return std::string(digits, ext);
}

// A file of the folder under a name of its own that no other file had: made
// by this run (O_EXCL), never through a link planted under that name
// (O_NOFOLLOW), readable as the umask allows like any file the program
// writes. Its temporary name is removed when the object goes, unless the
// file was moved to its page name.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    if (file_) std::fclose(file_);
    if (!path_.empty() && !moved_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // ".page-<16 random hex digits><suffix>.part" in folder; a name that is
  // taken (by a file, a link, a folder) is passed over for another.
  bool Create(const std::string& folder, const char* suffix, std::string* error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string path = folder + "/.page-" + RandomHex() + suffix + ".part";
      const int fd =
          open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        *error = path + ": " + std::strerror(errno);
        return false;
      }
      file_ = fdopen(fd, "wb");
      if (!file_) {
        *error = path + ": " + std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return false;
      }
      path_ = std::move(path);
      return true;
    }
    *error = folder + ": no free name for a temporary file";
    return false;
  }

  std::FILE* file() const { return file_; }
  const std::string& path() const { return path_; }

  // Closes the file; false (with the reason) when its bytes did not all
  // reach it.
  bool Close(std::string* error) {
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok) *error = path_ + ": " + std::strerror(errno);
    return ok;
  }

  // Whether the file was moved (renamed) to its page name, so that its
  // temporary name is gone.
  bool moved() const { return moved_; }
  void set_moved(bool moved) { moved_ = moved; }

 private:
  static std::string RandomHex() {
    uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
      static uint64_t counter = 0;
      bits = static_cast<uint64_t>(
                 std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<uint64_t>(getpid()) << 32) ^ ++counter * 0x9E3779B97F4A7C15u;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    return hex;
  }

  std::FILE* file_ = nullptr;
  std::string path_;
  bool moved_ = false;
};

// Gives the temporary file the name to as well, never replacing a name
// that exists (a page of another run, a link, a folder): false with errno
// EEXIST then. Where the file system makes no hard links the file is
// moved instead, as atomically and as refusing.
bool Claim(TemporaryFile& temporary, const std::string& to) {
  if (link(temporary.path().c_str(), to.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  if (renameat2(AT_FDCWD, temporary.path().c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    return false;
  temporary.set_moved(true);
  return true;
}

// Takes back the name Claim gave, when it still names the same file.
void Unclaim(TemporaryFile& temporary, const std::string& name, const struct stat& file) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0 || st.st_dev != file.st_dev || st.st_ino != file.st_ino)
    return;
  if (!temporary.moved()) {
    unlink(name.c_str());
  } else if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, temporary.path().c_str(),
                       RENAME_NOREPLACE) == 0) {
    temporary.set_moved(false);
  }
}

}  // namespace

std::string NextPageNumber(const std::string& folder) {
  std::string highest = "0";
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string number = NumberOf(entry->d_name);
      if (!number.empty() && Below(highest, number)) highest = number;
    }
    closedir(dir);
  }
  return Increment(highest);
}

std::string PageName(const std::string& number) {
  return "page-" + std::string(number.size() < 4 ? 4 - number.size() : 0, '0') + number;
}

// The page is written whole into two temporary files of the folder, then
// numbered: the next number the folder has not used is claimed for both
// files at once, by names that no other run or file has taken; a number
// taken meanwhile (another run printing into the folder) is passed over.
bool PageFolder::Write(const Page& page, std::string* file_name, std::string* error) {
  if (!MakeFolder(options_.folder, error)) return false;
  TemporaryFile pdf, png;
  std::string why;
  if (!pdf.Create(options_.folder, ".pdf", error) || !png.Create(options_.folder, ".png", error))
    return false;
  if (!painter_.WritePdf(page, options_.paper, pdf.file(), &why)) {
    *error = pdf.path() + ": " + why;
    return false;
  }
  painter_.Paint(page, options_.paper);
  if (!painter_.WritePng(png.file(), &why)) {
    *error = png.path() + ": " + why;
    return false;
  }
  struct stat pdf_file;
  if (fstat(fileno(pdf.file()), &pdf_file) != 0) {
    *error = pdf.path() + ": " + std::strerror(errno);
    return false;
  }
  if (!pdf.Close(error) || !png.Close(error)) return false;

  std::string number = NextPageNumber(options_.folder);
  if (Below(number, Increment(last_number_))) number = Increment(last_number_);
  for (;; number = Increment(number)) {
    const std::string base = options_.folder + "/" + PageName(number);
    if (!Claim(pdf, base + ".pdf")) {
      if (errno == EEXIST) continue;
      *error = base + ".pdf: " + std::strerror(errno);
      return false;
    }
    if (Claim(png, base + ".png")) break;
    const int why_not = errno;
    Unclaim(pdf, base + ".pdf", pdf_file);
    if (why_not == EEXIST) continue;
    *error = base + ".png: " + std::strerror(why_not);
    return false;
  }
  last_number_ = number;
  *file_name = PageName(number) + ".pdf";
  return true;
}

}  // namespace vprinter
