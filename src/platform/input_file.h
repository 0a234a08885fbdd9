// The program's own files read from disk (the setup file, the help file,
// the star catalogs), with the run-time library's error reporting: a file
// that cannot be opened, and a read that fails, end the program with the
// run-time error of the failure at "reading NAME" -- the number its errno
// stands for, else 2 (file not found) for the opening and 100 (disk read
// error) for a read.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kos {

// Open for reading from construction to destruction, so that every way out
// closes it, a run-time error included.
class InputFile {
 public:
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The next byte, or EOF at the end of the file.
  int GetChar();
  // Reads the rest of the line up to its '\n' (not kept) or the end of
  // the file: at most its first keep bytes go into line, the rest of a
  // longer line is skipped. False when the end of the file ended it.
  // The same as GetChar byte by byte, in one call.
  bool ReadLine(std::string& line, size_t keep);
  // Gives back the byte just read (one at the most).
  void UngetChar(int c);
  // Reads up to size bytes; fewer only at the end of the file.
  size_t Read(void* data, size_t size);
  void Rewind();
  // "reading NAME": where the run-time errors about the file stand.
  const std::string& place() const { return place_; }

 private:
  void CheckRead();
  std::string place_;
  std::FILE* file_;
};

}  // namespace kos
