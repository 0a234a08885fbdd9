// End-to-end runs of the headless program and their comparison with the
// expected dumps under tests/golden/.
//
// Set KOSMORA_UPDATE_GOLDEN=1 to rewrite the expected files from the
// current output on purpose (then review the change with git diff).
#pragma once

#include <string>
#include <vector>

namespace kos::testing {

// The source tree (for data/ and tests/golden/).
std::string SourceDir();

// A fresh working folder holding copies of the files of data/.
std::string MakeWorkDir(bool with_data = true);

struct RunResult {
  int status = -1;
  std::string std_out;
  std::string std_err;
};

// Runs the kosmora binary with args in workdir (stdin empty). A run still
// going after a minute is killed and given status 124.
RunResult RunKosmora(const std::vector<std::string>& args, const std::string& workdir);

// Runs "kosmora --headless --date 1992-01-05 --snap-dir WORKDIR/snap
// --keys KEYS" plus extra args in workdir.
RunResult RunHeadless(const std::string& keys, const std::string& workdir,
                      const std::vector<std::string>& extra = {});

// Writes a setup file "kosetup4.1" with the defaults, colour_mode ('C' or
// 'M') and printer_type ('L', 'N' or 'T') into dir, so that a run starts
// without the colour question.
void PutSetupFile(const std::string& dir, char colour_mode = 'C', char printer_type = 'L');

std::string ReadFile(const std::string& path);
// Reads a PNG picture as 8-bit RGB; false when it cannot be read.
bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb);
void WriteFile(const std::string& path, const std::string& data);

// Compares the file actual with tests/golden/NAME: text files line by line
// (a readable diff on failure), PNG pictures pixel by pixel, printer
// streams (".prn") byte by byte. Returns an
// empty string when they match, else a description of the difference.
std::string CompareWithGolden(const std::string& name, const std::string& actual);

}  // namespace kos::testing

// Asserts that a file matches its golden copy.
#define EXPECT_GOLDEN(name, actual) \
  EXPECT_EQ(::kos::testing::CompareWithGolden(name, actual), "") << "golden " << (name)
