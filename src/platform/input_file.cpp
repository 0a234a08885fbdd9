#include "platform/input_file.h"

#include <cerrno>

#include "platform/runtime.h"

namespace kos {

InputFile::InputFile(const std::string& name)
    : place_("reading " + name), file_(std::fopen(name.c_str(), "rb")) {
  if (!file_) RunError(ErrorCodeFromErrno(errno, kErrFileNotFound), place_);
}

InputFile::~InputFile() {
  std::fclose(file_);
}

int InputFile::GetChar() {
  const int c = std::getc(file_);
  if (c == EOF) CheckRead();
  return c;
}

bool InputFile::ReadLine(std::string& line, size_t keep) {
  line.clear();
  int c = 0;
  while ((c = std::getc(file_)) != EOF && c != '\n') {
    if (line.size() < keep) line += static_cast<char>(c);
  }
  if (c != EOF) return true;
  CheckRead();
  return false;
}

void InputFile::UngetChar(int c) {
  std::ungetc(c, file_);
}

size_t InputFile::Read(void* data, size_t size) {
  const size_t got = std::fread(data, 1, size, file_);
  if (got < size) CheckRead();
  return got;
}

void InputFile::Rewind() {
  std::rewind(file_);
}

void InputFile::CheckRead() {
  // A device error while reading (EIO) is a disk read error, not a write
  // error: the fallback.
  if (std::ferror(file_)) RunError(ErrorCodeFromErrno(errno, kErrReadPastEnd), place_);
}

}  // namespace kos
