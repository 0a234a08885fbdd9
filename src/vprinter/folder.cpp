#include "vprinter/folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The page number in "page-NNNN.pdf" or "page-NNNN.png", else 0.
int NumberOf(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 5 + 4 + 4 || std::strncmp(name, "page-", 5) != 0) return 0;
  const char* ext = name + length - 4;
  if (std::strcmp(ext, ".pdf") != 0 && std::strcmp(ext, ".png") != 0) return 0;
  long number = 0;
  for (const char* p = name + 5; p < ext; ++p) {
    if (*p < '0' || *p > '9' || number > 99999999) return 0;
    number = number * 10 + (*p - '0');
  }
  return static_cast<int>(number);
}

}  // namespace

int NextPageNumber(const std::string& folder) {
  int highest = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) highest = std::max(highest, NumberOf(entry->d_name));
    closedir(dir);
  }
  return highest + 1;
}

std::string PageName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%04d", number);
  return name;
}

bool PageFolder::Write(const Page& page, std::string* file_name, std::string* error) {
  if (!MakeFolder(options_.folder, error)) return false;
  const int number = std::max(NextPageNumber(options_.folder), last_number_ + 1);
  const std::string base = options_.folder + "/" + PageName(number);
  const std::string hidden = options_.folder + "/." + PageName(number);
  const std::string pdf_part = hidden + ".pdf.part", png_part = hidden + ".png.part";
  auto fail = [&](const std::string& why) {
    std::remove(pdf_part.c_str());
    std::remove(png_part.c_str());
    *error = why;
    return false;
  };
  std::string why;
  if (!WritePdf(page, options_.paper, pdf_part, &why)) return fail(pdf_part + ": " + why);
  if (!WritePng(RenderBitmap(page, options_.paper), png_part, &why))
    return fail(png_part + ": " + why);
  if (std::rename(png_part.c_str(), (base + ".png").c_str()) != 0 ||
      std::rename(pdf_part.c_str(), (base + ".pdf").c_str()) != 0)
    return fail(base + ": " + std::strerror(errno));
  last_number_ = number;
  *file_name = PageName(number) + ".pdf";
  return true;
}

}  // namespace vprinter
