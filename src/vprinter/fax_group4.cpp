#include "vprinter/fax_group4.h"

#include <array>
#include <cstring>
#include <vector>

namespace vprinter {

namespace {

// ITU-T T.4, table 2: the terminating codes of white and of black runs of
// 0 to 63.
constexpr const char* kWhiteTerminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
constexpr const char* kBlackTerminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",
    "0010",         "00011",        "000101",       "000100",       "0000100",      "0000101",
    "0000111",      "00000100",     "00000111",     "000011000",    "0000010111",   "0000011000",
    "0000001000",   "00001100111",  "00001101000",  "00001101100",  "00000110111",  "00000101000",
    "00000010111",  "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111"};
// T.4, table 3: the make-up codes of runs of 64 to 1728, a multiple of 64,
// then those of 1792 to 2560, the same for both colours.
constexpr const char* kWhiteMakeUp[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011"};
constexpr const char* kBlackMakeUp[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",
    "000000110100",  "000000110101",  "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101"};
constexpr const char* kLongMakeUp[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111"};

struct Code {
  uint16_t bits = 0;  // the code's bits, the first the highest of its length
  uint8_t length = 0;
};

constexpr Code FromText(const char* text) {
  Code code;
  for (; *text; ++text) {
    code.bits = static_cast<uint16_t>(code.bits << 1 | (*text == '1'));
    ++code.length;
  }
  return code;
}

// The codes of a colour's runs: terminating, then make-up by run / 64 - 1
// (1 to 40 for 64 to 2560).
struct RunCodes {
  std::array<Code, 64> terminating;
  std::array<Code, 40> make_up;
};
RunCodes CodesOf(const char* const* terminating, const char* const* make_up) {
  RunCodes codes;
  for (int i = 0; i < 64; ++i) codes.terminating[i] = FromText(terminating[i]);
  for (int i = 0; i < 27; ++i) codes.make_up[i] = FromText(make_up[i]);
  for (int i = 0; i < 13; ++i) codes.make_up[27 + i] = FromText(kLongMakeUp[i]);
  return codes;
}
const RunCodes& WhiteCodes() {
  static const RunCodes codes = CodesOf(kWhiteTerminating, kWhiteMakeUp);
  return codes;
}
const RunCodes& BlackCodes() {
  static const RunCodes codes = CodesOf(kBlackTerminating, kBlackMakeUp);
  return codes;
}

// T.4, table 4: the two-dimensional modes.
constexpr Code kPass = FromText("0001");
constexpr Code kHorizontal = FromText("001");
// Vertical, a1 from -3 to 3 pixels of b1.
constexpr Code kVertical[7] = {FromText("0000010"), FromText("000010"), FromText("010"),
                               FromText("1"),       FromText("011"),    FromText("000011"),
                               FromText("0000011")};
constexpr Code kEndOfLine = FromText("000000000001");

// Bits into bytes, the first bit the highest of its byte.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(Code code) {
    held_ = held_ << code.length | code.bits;
    count_ += code.length;
    while (count_ >= 8) {
      count_ -= 8;
      out_.push_back(static_cast<char>(held_ >> count_));
    }
  }
  // A run of one colour: make-up codes of at most 2560, then the
  // terminating code.
  void PutRun(const RunCodes& codes, int run) {
    for (; run >= 2560 + 64; run -= 2560) Put(codes.make_up[39]);
    if (run >= 64) Put(codes.make_up[run / 64 - 1]);
    Put(codes.terminating[run % 64]);
  }
  void Flush() {
    if (count_ > 0) out_.push_back(static_cast<char>(held_ << (8 - count_)));
    count_ = 0;
  }

 private:
  std::string& out_;
  uint32_t held_ = 0;  // the last count_ bits not yet written
  int count_ = 0;
};

// Where a row's colour changes: each pixel that differs from the one
// before it (white before the first pixel); then the width, three times,
// so that a search past the last change finds the row's end.
void ChangesOf(const uint8_t* row, int width, std::vector<int>& changes) {
  changes.clear();
  bool black = false;
  int x = 0;
  while (x < width) {
    // Eight pixels at a time while none changes the colour.
    const uint64_t same = black ? 0x0101010101010101u : 0;
    for (uint64_t word; x + 8 <= width; x += 8) {
      std::memcpy(&word, row + x, 8);
      if (word != same) break;
    }
    for (; x < width && (row[x] != 0) == black; ++x) {
    }
    if (x == width) break;
    changes.push_back(x);
    black = !black;
  }
  changes.insert(changes.end(), 3, width);
}

}  // namespace

std::string FaxGroup4(const uint8_t* dots, int width, int height) {
  std::string out;
  BitWriter bits(out);
  const RunCodes& white = WhiteCodes();
  const RunCodes& black = BlackCodes();
  // The row above (white above the first) and this row, as their changes;
  // a change's index is even where it turns black.
  std::vector<int> above(3, width), here;
  for (int y = 0; y < height; ++y) {
    ChangesOf(dots + static_cast<size_t>(y) * width, width, here);
    int a0 = -1;
    bool is_black = false;  // the colour at a0
    size_t a = 0, p = 0;    // the first changes of each row past a0
    while (a0 < width) {
      while (here[a] <= a0) ++a;
      while (above[p] <= a0) ++p;
      // b1: the first change above past a0 to the other colour.
      const size_t b = p + ((p % 2 == 1) != is_black);
      const int a1 = here[a], b1 = above[b], b2 = above[b + 1];
      if (b2 < a1) {
        bits.Put(kPass);
        a0 = b2;
      } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
        bits.Put(kVertical[a1 - b1 + 3]);
        a0 = a1;
        is_black = !is_black;
      } else {
        const int a2 = here[a + 1];
        bits.Put(kHorizontal);
        bits.PutRun(is_black ? black : white, a1 - (a0 < 0 ? 0 : a0));
        bits.PutRun(is_black ? white : black, a2 - a1);
        a0 = a2;
      }
    }
    above.swap(here);
  }
  bits.Put(kEndOfLine);
  bits.Put(kEndOfLine);
  bits.Flush();
  return out;
}

}  // namespace vprinter
