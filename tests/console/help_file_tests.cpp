// Checks of the shipped help file data/help.txt against the layout the help
// viewer expects: the topic headers at their fixed lines, the control column,
// lines that fit a screen row and pages that fit the screen.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "support/help_topics.h"

namespace kos {
namespace {

// Topics 2..28: each has its own header line.
using testing::HelpTopicPlace;
const std::span<const HelpTopicPlace> kHelpTopicPlaces(testing::kHelpTopicPlaces.begin() + 2,
                                                       testing::kHelpTopicPlaces.end());

// The viewer writes each line from screen column 1 (the control column shown
// as a space). A line that reaches column 80 moves the cursor on to the next
// row by itself, and the line end then leaves a blank row, so a line must stop
// at column 79 to show as one row.
constexpr std::size_t kMaxLineChars = 79;
// Rows 2 to 24 are free for text under the title; row 25 holds the pause.
constexpr int kMaxPageLines = 23;
constexpr std::size_t kMaxTitleChars = 42;

// CP437 box-drawing characters, allowed in diagrams.
bool IsLineDrawingByte(unsigned char c) {
  return c >= 0xB3 && c <= 0xDA;
}

class HelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(KOSMORA_SOURCE_DIR) + "/data/help.txt", std::ios::binary);
    ASSERT_TRUE(in) << "data/help.txt cannot be opened";
    contents_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string line;
    for (char c : contents_) {
      if (c == '\n') {
        lines_.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines_.push_back(line);
  }

  // 0-based index of the header line of topic t of kHelpTopicPlaces.
  static std::size_t HeaderIndex(const HelpTopicPlace& t) {
    return static_cast<std::size_t>(t.lines_before);
  }

  std::string contents_;
  std::vector<std::string> lines_;
};

TEST_F(HelpFileTest, EveryTopicHeaderStandsAtItsLine) {
  for (const HelpTopicPlace& t : kHelpTopicPlaces) {
    EXPECT_LE(std::string(t.title).size(), kMaxTitleChars) << t.title;
    ASSERT_LT(HeaderIndex(t), lines_.size()) << t.title << ": the file is too short";
    EXPECT_EQ(lines_[HeaderIndex(t)], std::string(">") + t.title)
        << "line " << HeaderIndex(t) + 1 << " should be the header of " << t.title;
  }
  // The last topic must have text of its own before the end of the file.
  EXPECT_GT(lines_.size(), HeaderIndex(std::end(kHelpTopicPlaces)[-1]) + 1);
}

TEST_F(HelpFileTest, HeaderLinesAreTheOnlyLinesMarkedAsHeaders) {
  std::vector<bool> is_header(lines_.size(), false);
  for (const HelpTopicPlace& t : kHelpTopicPlaces) {
    if (HeaderIndex(t) < lines_.size()) is_header[HeaderIndex(t)] = true;
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!is_header[i]) {
      EXPECT_FALSE(!lines_[i].empty() && lines_[i][0] == '>')
          << "line " << i + 1 << " would end its topic early: " << lines_[i];
    }
  }
}

TEST_F(HelpFileTest, TextNeverStandsInTheControlColumn) {
  // The control column is shown as a space: a letter there would be lost.
  for (std::size_t i = 1; i < lines_.size(); ++i) {
    const std::string& l = lines_[i];
    if (l.empty()) continue;
    EXPECT_TRUE(l[0] == ' ' || l[0] == '-' || l[0] == '>')
        << "line " << i + 1 << " starts with '" << l[0] << "': " << l;
  }
}

TEST_F(HelpFileTest, LinesFitOneScreenRowWithoutTrailingSpaces) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& l = lines_[i];
    EXPECT_LE(l.size(), kMaxLineChars) << "line " << i + 1 << " is " << l.size() << " long";
    EXPECT_FALSE(!l.empty() && l.back() == ' ') << "line " << i + 1 << " ends in a space";
  }
}

TEST_F(HelpFileTest, OnlyPrintableAsciiAndLineDrawingBytes) {
  int line_number = 1;
  for (char ch : contents_) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      ++line_number;
      continue;
    }
    EXPECT_TRUE((c >= 32 && c <= 126) || IsLineDrawingByte(c))
        << "line " << line_number << " holds byte " << static_cast<int>(c)
        << (c == '\t'   ? " (a tab)"
            : c == '\r' ? " (a carriage return)"
                        : "");
  }
}

// The words of a line after the control column.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 1; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += line[i];
    }
  }
  return words;
}

bool HasLetter(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    for (char c : w) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
  }
  return false;
}

TEST_F(HelpFileTest, NoLineRepeatsTheWordsThatEndTheLineBefore) {
  // A line (or the end of one) shown twice on the screen, as an edit that
  // wrapped a paragraph anew can leave it: the reader sees the words twice.
  constexpr std::size_t kLeastRepeat = 3;  // "of the Sun" may end and begin lines
  for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
    const std::vector<std::string> a = Words(lines_[i]);
    const std::vector<std::string> b = Words(lines_[i + 1]);
    if (!HasLetter(a)) continue;  // the rows of a diagram
    for (std::size_t k = kLeastRepeat; k <= a.size() && k <= b.size(); ++k) {
      const std::vector<std::string> end(a.end() - static_cast<std::ptrdiff_t>(k), a.end());
      const std::vector<std::string> start(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(k));
      EXPECT_NE(end, start) << "line " << i + 2 << " begins with the " << k
                            << " words that end line " << i + 1 << ": " << lines_[i + 1];
    }
  }
}

TEST_F(HelpFileTest, EveryScreenPageFitsUnderTheTitle) {
  for (std::size_t k = 0; k < std::size(kHelpTopicPlaces); ++k) {
    const HelpTopicPlace& t = kHelpTopicPlaces[k];
    const std::size_t begin = HeaderIndex(t) + 1;
    const std::size_t end =
        k + 1 < std::size(kHelpTopicPlaces) ? HeaderIndex(kHelpTopicPlaces[k + 1]) : lines_.size();
    ASSERT_LE(begin, end) << t.title;
    ASSERT_LE(end, lines_.size()) << t.title;
    EXPECT_LT(begin, end) << t.title << " has no text";
    int page_lines = 0;
    for (std::size_t i = begin; i < end; ++i) {
      ++page_lines;
      if (!lines_[i].empty() && lines_[i][0] == '-') {
        EXPECT_LE(page_lines, kMaxPageLines)
            << t.title << ": the page ending at line " << i + 1 << " has " << page_lines;
        page_lines = 0;
      }
    }
    EXPECT_LE(page_lines, kMaxPageLines)
        << t.title << ": its last page has " << page_lines << " lines";
    // A page end on the topic's last line would be followed by the topic's own
    // pause over an empty page.
    if (end > begin) {
      EXPECT_FALSE(!lines_[end - 1].empty() && lines_[end - 1][0] == '-')
          << t.title << ": its last line " << end << " is a page end";
    }
  }
}

}  // namespace
}  // namespace kos
