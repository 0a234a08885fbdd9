// The help viewer: the topic list, topics on the screen page by page and on
// the printer line by line, the printer-not-ready prompts and every way out.
// Each test writes a small help file into a fresh working folder; the end-to-
// end runs use the shipped help file and check its structure only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/forms.h"
#include "console/help_viewer.h"
#include "console/list_selector.h"
#include "platform/crt.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "settings/setup.h"
#include "state/program_state.h"
#include "support/golden.h"
#include "support/help_topics.h"
#include "support/test_machine.h"

namespace kos {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TestMachine;
using testing::WriteFile;

const auto& kTopics = testing::kHelpTopicPlaces;
constexpr int kAccuracy = 10;
constexpr int kLastTopic = 28;

const std::string kPause = "(Type Any Key to Continue)";
const std::string kCrLf = "\r\n";
const std::string kFormFeed = "\f";
const std::string kLaserReset =
    "\x1b"
    "E";

using Bodies = std::map<int, std::vector<std::string>>;

// A help file with the headers of topics 2..last_topic at their lines. A
// topic's body is given by bodies (lines as they stand in the file, control
// column included) or is the one line " Text of TITLE."; empty lines fill
// up to the next header, with page_breaks every 22nd line of a topic a "-"
// line instead, so that a page fits the screen. tail follows the last
// topic's body.
std::string HelpFileText(const Bodies& bodies, int last_topic = kLastTopic,
                         const std::vector<std::string>& tail = {}, bool page_breaks = true) {
  std::vector<std::string> lines = {" Help file of the viewer tests"};
  for (int topic = 2; topic <= last_topic; ++topic) {
    if (static_cast<int>(lines.size()) > kTopics[topic].lines_before)
      ADD_FAILURE() << "the body of topic " << topic - 1 << " runs into topic " << topic;
    const int header = static_cast<int>(lines.size());
    while (static_cast<int>(lines.size()) < kTopics[topic].lines_before) {
      const bool page_end = page_breaks && (static_cast<int>(lines.size()) - header) % 22 == 21;
      lines.push_back(page_end ? "-" : "");
    }
    lines.push_back(std::string(">") + kTopics[topic].title);
    auto body = bodies.find(topic);
    if (body != bodies.end()) {
      lines.insert(lines.end(), body->second.begin(), body->second.end());
    } else {
      lines.push_back(std::string(" Text of ") + kTopics[topic].title + ".");
    }
  }
  lines.insert(lines.end(), tail.begin(), tail.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The number of lines between topic's header and the next one.
int BodyLines(int topic) {
  return kTopics[topic + 1].lines_before - kTopics[topic].lines_before - 1;
}

// Numbered body lines " Line 001" ... for long topics.
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " Line %03d", i);
    lines.push_back(buf);
  }
  return lines;
}

std::string Padded(const std::string& s, size_t width = 80) {
  return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

// Keys that pick topic n in the list from the top.
std::string Pick(int topic) {
  return Repeat("{Down}", topic - 1) + "{Enter}";
}

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeWorkDir(false);
    ASSERT_FALSE(dir_.empty());
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    ResetProgramState();
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    ResetProgramState();
  }

  void PutHelpFile(const std::string& text) { WriteFile(dir_ + "/help.txt", text); }
  std::string PrinterFile() const { return dir_ + "/printer.out"; }
  std::string Printed() const {
    return fs::exists(PrinterFile()) ? ReadFile(PrinterFile()) : std::string();
  }

  // Starts a machine with the key script, the printer stream going to
  // PrinterFile().
  std::unique_ptr<TestMachine> Machine(const std::string& keys) {
    auto tm = std::make_unique<TestMachine>(keys);
    SetPrinterDestination(PrinterFile());
    return tm;
  }

  // How a run of the viewer ended: it returned, it was still waiting for a
  // key when the script ran out, or it left the program (Alt-X).
  enum class End { kReturned, kWaiting, kLeftProgram };
  static End RunViewer() {
    try {
      HelpViewer();
      return End::kReturned;
    } catch (const HaltExit& halt) {
      EXPECT_TRUE(halt.code == 3 || halt.code == 0) << halt.code;
      return halt.code == 0 ? End::kLeftProgram : End::kWaiting;
    }
  }
  // True when the viewer returned, false when it was still waiting.
  static bool ViewerReturned() {
    const End end = RunViewer();
    EXPECT_NE(end, End::kLeftProgram);
    return end == End::kReturned;
  }

  std::string dir_;
  fs::path old_cwd_;
};

TEST_F(HelpViewerTest, TopicListLayout) {
  PutHelpFile(HelpFileText({}));
  auto tm = Machine("");
  ASSERT_FALSE(ViewerReturned());
  EXPECT_EQ(tm->Text(1, 2, 43), std::string(37, ' ') + "Topics");
  EXPECT_EQ(tm->Text(44, 2, 37), std::string(37, ' '));
  EXPECT_EQ(tm->Row(3), std::string(80, ' '));
  for (int i = 1; i <= 19; ++i) {
    std::string title = kTopics[i].title;
    EXPECT_EQ(tm->Text(19, 3 + i, 43), Padded(title, 43)) << "line " << i;
    EXPECT_EQ(tm->Text(1, 3 + i, 18), std::string(18, ' ')) << "line " << i;
  }
  // "(More)" right-aligned in a field of 42 div 2 + 3 columns from column 19.
  EXPECT_EQ(tm->Text(19, 23, 24), std::string(18, ' ') + "(More)");
}

TEST_F(HelpViewerTest, EveryTopicIsFoundAtItsLine) {
  PutHelpFile(HelpFileText({}));
  for (int topic = 2; topic <= kLastTopic; ++topic) {
    SCOPED_TRACE(kTopics[topic].title);
    auto tm = Machine(Pick(topic) + "S");
    ASSERT_FALSE(ViewerReturned());
    EXPECT_EQ(tm->Row(1), Padded(std::string(" ") + kTopics[topic].title));
    EXPECT_EQ(tm->Row(2), Padded(std::string(" Text of ") + kTopics[topic].title + "."));
    EXPECT_EQ(tm->Text(2, 25, 26), kPause);
  }
}

TEST_F(HelpViewerTest, MissingHelpFileReturnsAtOnceWithoutDrawing) {
  auto tm = Machine("x");
  GotoXY(5, 5);
  Write("mark");
  EXPECT_TRUE(ViewerReturned());
  EXPECT_EQ(tm->Text(5, 5, 4), "mark");
  EXPECT_EQ(tm->Row(2), std::string(80, ' '));
  EXPECT_EQ(ReadKey(), 'x');  // no key was read
}

// The screen at the moment the script runs out, in the viewer's screen mode.
struct ScreenCase {
  const char* what;
  std::string keys;
  std::map<int, std::string> rows;  // row -> its 80 characters (padded here)
};

TEST_F(HelpViewerTest, TopicOnTheScreenPageByPage) {
  PutHelpFile(HelpFileText({{kAccuracy,
                             {" First line of page one", "", "-Last line of page one", " Page two",
                              "-", " Page three"}}}));
  const std::string pick = "AAA{Enter}S";  // A: ABOUT..., ACTIVITY..., ACCURACY
  const std::string topics = std::string(37, ' ') + "Topics";
  const std::vector<ScreenCase> cases = {
      {"first page",
       pick,
       {{1, " ACCURACY"},
        {2, " First line of page one"},
        {3, ""},
        {4, " Last line of page one"},
        {5, ""},
        {25, " " + kPause}}},
      {"second page: a lone '-' ends it with a blank line",
       pick + "x",
       {{1, " ACCURACY"}, {2, " Page two"}, {3, ""}, {4, ""}, {25, " " + kPause}}},
      {"last page ends at the next header, then the final pause",
       pick + "xx",
       {{1, " ACCURACY"}, {2, " Page three"}, {3, ""}, {25, " " + kPause}}},
      {"after the final pause the topic list is back", pick + "xxx", {{2, topics}}},
      {"Esc at a pause ends the topic: the final pause follows",
       pick + "{Esc}",
       {{1, " ACCURACY"}, {2, ""}, {25, " " + kPause}}},
      {"then the topic list", pick + "{Esc}x", {{2, topics}}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto tm = Machine(c.keys);
    ASSERT_FALSE(ViewerReturned());
    for (const auto& [row, text] : c.rows) EXPECT_EQ(tm->Row(row), Padded(text)) << "row " << row;
  }
}

TEST_F(HelpViewerTest, ListEntireFileShowsTopicAfterTopic) {
  // Three topics; the last one has no following header and ends with the file.
  PutHelpFile(HelpFileText({{4, {" Manual, line one", " Manual, line two"}}}, 4));
  const std::string topics = std::string(37, ' ') + "Topics";
  const std::vector<ScreenCase> cases = {
      {"topic 2 first", "{Enter}S", {{1, " ABOUT KOSMORA"}, {2, " Text of ABOUT KOSMORA."}}},
      {"then topic 3 on a cleared screen",
       "{Enter}Sx",
       {{1, " PROGRAM OVERVIEW"}, {2, " Text of PROGRAM OVERVIEW."}, {3, ""}}},
      {"the last topic ends at the end of the file",
       "{Enter}Sxx",
       {{1, " ACTIVITY/LAB MANUAL"},
        {2, " Manual, line one"},
        {3, " Manual, line two"},
        {4, ""},
        {25, " " + kPause}}},
      {"then the topic list", "{Enter}Sxxx", {{2, topics}}},
      {"Esc at a pause stops the listing", "{Enter}S{Esc}", {{2, topics}}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto tm = Machine(c.keys);
    ASSERT_FALSE(ViewerReturned());
    for (const auto& [row, text] : c.rows) EXPECT_EQ(tm->Row(row), Padded(text)) << "row " << row;
  }
}

TEST_F(HelpViewerTest, ListEntireFileStopsAfterTheLastTopic) {
  // A header after the last topic is not a topic of the list.
  PutHelpFile(HelpFileText({}, kLastTopic, {">APPENDIX", " Not a topic."}, false));
  {
    auto tm = Machine("{Enter}S" + Repeat("x", kLastTopic - 2));
    ASSERT_FALSE(ViewerReturned());
    EXPECT_EQ(tm->Row(1), Padded(std::string(" ") + kTopics[kLastTopic].title));
  }
  auto tm = Machine("{Enter}S" + Repeat("x", kLastTopic - 1));
  ASSERT_FALSE(ViewerReturned());
  EXPECT_EQ(tm->Text(38, 2, 6), "Topics");
}

TEST_F(HelpViewerTest, LongLinesAreCutAndControlColumnShownAsSpace) {
  const std::string long_line = " " + std::string(100, 'x');
  PutHelpFile(HelpFileText({{kAccuracy, {"*starred   ", long_line, " after"}}}));
  auto tm = Machine("AAA{Enter}S");
  ASSERT_FALSE(ViewerReturned());
  EXPECT_EQ(tm->Row(2), Padded(" starred"));
  // 81 characters: a full row, the 81st on the next one, then the line end.
  EXPECT_EQ(tm->Row(3), " " + std::string(79, 'x'));
  EXPECT_EQ(tm->Row(4), Padded("x"));
  EXPECT_EQ(tm->Row(5), Padded(" after"));
}

TEST_F(HelpViewerTest, HeaderOfAnotherLayoutEndsTheViewerSilently) {
  struct Case {
    const char* what;
    std::string text;
  };
  std::string shifted = "\n" + HelpFileText({});  // every header one line late
  std::string renamed = HelpFileText({});
  renamed.replace(renamed.find(">ACCURACY"), 9, ">ACCURACY NOTES");
  for (const Case& c : {Case{"shifted", shifted}, Case{"renamed", renamed}}) {
    SCOPED_TRACE(c.what);
    PutHelpFile(c.text);
    auto tm = Machine("AAA{Enter}S");
    EXPECT_TRUE(ViewerReturned());
    EXPECT_FALSE(EscPressed);
  }
}

// Anything but a regular file named help.txt is a missing help file: the
// menu entry does nothing (a folder used to end the program with run-time
// error 5, a FIFO to wait for a writer for ever, /dev/zero to read on
// without end).
TEST_F(HelpViewerTest, AHelpFileThatIsNotARegularFileIsMissing) {
  const std::string help = dir_ + "/help.txt";
  const std::function<void()> make_not_a_file[] = {
      [&] { fs::create_directory(help); },
      [&] { ASSERT_EQ(mkfifo(help.c_str(), 0644), 0); },
      [&] { fs::create_symlink("/dev/zero", help); },
  };
  for (const auto& make : make_not_a_file) {
    fs::remove_all(help);
    make();
    auto tm = Machine("{Enter}S");
    EXPECT_TRUE(ViewerReturned());
    EXPECT_EQ(tm->Text(1, 1, 80), std::string(80, ' ')) << "nothing was shown";
  }
}

TEST_F(HelpViewerTest, AFailedReadIsReportedAsAReadError) {
  // The process's own memory at address 0 opens but cannot be read (EIO).
  fs::create_symlink("/proc/self/mem", dir_ + "/help.txt");
  auto tm = Machine("{Down}{Enter}S");
  try {
    HelpViewer();
    ADD_FAILURE() << "the viewer returned";
  } catch (const RunErrorExit& error) {
    EXPECT_EQ(error.code, 100);
    EXPECT_EQ(error.place, "reading help.txt");
  }
}

TEST_F(HelpViewerTest, WaysOutBeforeATopicIsShown) {
  struct Case {
    const char* what;
    std::string keys;
    bool esc_after;
    bool alt_x_after;
  };
  const Case cases[] = {
      {"Esc in the topic list", "{Esc}", true, false},
      {"Alt-X in the topic list", "{Alt-X}", false, true},
      {"Esc at the printer-or-screen question", "{Enter}{Esc}", false, false},
      {"Alt-X at the printer-or-screen question", "{Enter}{Alt-X}", false, true},
      {"Esc at the printer-ready prompt", "{Enter}P{Esc}", true, false},
  };
  PutHelpFile(HelpFileText({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetConsoleState();
    auto tm = Machine(c.keys);
    EXPECT_TRUE(ViewerReturned());
    EXPECT_EQ(EscPressed, c.esc_after);
    EXPECT_EQ(AltXPressed, c.alt_x_after);
    EXPECT_EQ(Printed(), "");
  }
}

// Alt-X at a key wait of the viewer (the printer-ready prompt, a page's
// pause, a printer that is not ready) leaves the program at once: nothing
// more is shown or printed.
TEST_F(HelpViewerTest, AltXAtAWaitLeavesTheProgram) {
  PutHelpFile(HelpFileText({{kAccuracy, {" One", "-Two", " Three"}}}));
  const struct {
    const char* what;
    std::string keys;
    std::string printed;
  } cases[] = {
      {"at the printer-ready prompt", "{Enter}P{Alt-X}", ""},
      {"at a page's pause", "AAA{Enter}S{Alt-X}", ""},
      {"while the printer is not ready", "AAA{Enter}P{printer:busy}x{Alt-X}",
       kLaserReset + "ACCURACY\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetConsoleState();
    fs::remove(PrinterFile());
    auto tm = Machine(c.keys + "{printer:ready}zzzz");
    EXPECT_EQ(RunViewer(), End::kLeftProgram);
    EXPECT_EQ(Printed(), c.printed);
    EXPECT_EQ(ReadKey(), 'z');
  }
}

TEST_F(HelpViewerTest, PrinterOrScreenQuestion) {
  PutHelpFile(HelpFileText({}));
  {
    auto tm = Machine("{Enter}");
    ASSERT_FALSE(ViewerReturned());
    const std::string prompt = "Send to Printer or Screen? (P/S): ";
    EXPECT_EQ(tm->Text(1, 8, 59), std::string(58 - prompt.size(), ' ') + prompt + "S");
  }
  auto tm = Machine("{Enter}P");
  ASSERT_FALSE(ViewerReturned());
  const std::string ready = "(Type Any Key When Printer Is Ready)";
  EXPECT_EQ(tm->Row(8), Padded(std::string(58 - ready.size(), ' ') + ready));
}

// The bytes a printed topic sends: the title and body lines with CR LF, a
// form feed after every 56 printed lines (the title is one of them) and one
// after the topic.
std::string PrintedTopic(const std::string& title, const std::vector<std::string>& body) {
  std::string bytes = title + kCrLf;
  int count = 1;
  for (const std::string& line : body) {
    bytes += line + kCrLf;
    if (++count == 56) {
      bytes += kFormFeed;
      count = 0;
    }
  }
  return bytes + kFormFeed;
}

TEST_F(HelpViewerTest, PrintedTopicOfOneHundredTwentyLines) {
  const std::vector<std::string> body = NumberedLines(120);
  PutHelpFile(HelpFileText({{kLastTopic, body}}));
  const std::string title = kTopics[kLastTopic].title;
  const std::string pages = PrintedTopic(title, body);
  // Form feeds after the 56th and 112th printed line, and after the topic.
  ASSERT_EQ(pages.find(kFormFeed), pages.find(" Line 055\r\n") + 11);
  ASSERT_EQ(pages.find(kFormFeed, pages.find(" Line 056")), pages.find(" Line 111\r\n") + 11);
  struct Case {
    char printer_type;
    std::string reset;
  };
  for (const Case& c : {Case{'L', kLaserReset}, Case{'N', ""}, Case{'T', ""}}) {
    SCOPED_TRACE(c.printer_type);
    fs::remove(PrinterFile());
    kos::Setup.PrinterType = c.printer_type;
    // The key at the final pause comes after the printing is done.
    auto tm = Machine("{End}{Enter}Px{idle:500}x");
    ASSERT_FALSE(ViewerReturned());
    EXPECT_EQ(Printed(), c.reset + pages);
    EXPECT_EQ(tm->Text(38, 2, 6), "Topics");  // back at the list
    EXPECT_EQ(PrintedLineCount, 0);
  }
}

TEST_F(HelpViewerTest, PrintedLinesAreCutTrimmedAndStartWithASpace) {
  PutHelpFile(HelpFileText(
      {{kAccuracy, {" trailing   ", "", "-page end", "*star", " " + std::string(100, 'x')}}}));
  auto tm = Machine("AAA{Enter}Px{idle:500}x");
  ASSERT_FALSE(ViewerReturned());
  std::vector<std::string> printed = {" trailing", " ", " page end", " star",
                                      " " + std::string(80, 'x')};
  printed.resize(BodyLines(kAccuracy), " ");  // the empty lines up to the next header
  EXPECT_EQ(Printed(), kLaserReset + PrintedTopic("ACCURACY", printed));
  // Printing shows only the title, and "-" does not pause it.
  EXPECT_EQ(tm->Text(38, 2, 6), "Topics");
}

TEST_F(HelpViewerTest, ListEntireFileOnThePrinterFormFeedsOnlyByCount) {
  PutHelpFile(HelpFileText({}, 4));
  auto tm = Machine("{Enter}Px" + Repeat("{idle:500}x", 3));
  ASSERT_FALSE(ViewerReturned());
  EXPECT_EQ(Printed(), kLaserReset + "ABOUT KOSMORA\r\n Text of ABOUT KOSMORA.\r\n" +
                           Repeat(" \r\n", 14) + "PROGRAM OVERVIEW\r\n" +
                           " Text of PROGRAM OVERVIEW.\r\n" + Repeat(" \r\n", 19) +
                           "ACTIVITY/LAB MANUAL\r\n Text of ACTIVITY/LAB MANUAL.\r\n" + kFormFeed);
}

TEST_F(HelpViewerTest, PrinterNotReady) {
  const std::string busy = "AAA{Enter}P{printer:busy}x";
  const std::string rest = Repeat(" \r\n", BodyLines(kAccuracy) - 2) + kFormFeed;
  const std::string title = "ACCURACY\r\n";
  PutHelpFile(HelpFileText({{kAccuracy, {" One", " Two"}}}));
  struct Case {
    const char* what;
    std::string keys;
    bool returned;
    std::string printed;
    int prompt_row_width;  // the right end of the text on row 8, 0: none checked
    std::string prompt;
  };
  const Case cases[] = {
      {"Esc while waiting leaves the viewer", busy + "{Esc}", true, kLaserReset + title, 0, ""},
      {"a printer that becomes ready goes on printing",
       busy + "{idle:50}{printer:ready}a{idle:500}b", false,
       kLaserReset + title + " One\r\n Two\r\n" + rest, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetConsoleState();
    fs::remove(PrinterFile());
    auto tm = Machine(c.keys);
    EXPECT_EQ(ViewerReturned(), c.returned);
    EXPECT_EQ(Printed(), c.printed);
    if (c.prompt_row_width > 0) {
      EXPECT_EQ(tm->Text(1, 8, c.prompt_row_width),
                std::string(c.prompt_row_width - c.prompt.size(), ' ') + c.prompt);
    }
  }
}

TEST_F(HelpViewerTest, EjectPageAndLineCount) {
  {
    auto tm = Machine("");
    PrintedLineCount = 54;
    CountPrintedLine();
    EXPECT_EQ(PrintedLineCount, 55);
    EXPECT_EQ(Printed(), "");
    CountPrintedLine();
    EXPECT_EQ(PrintedLineCount, 0);
    EXPECT_EQ(Printed(), kFormFeed);
  }
  fs::remove(PrinterFile());
  auto tm = Machine("{printer:busy}a{Esc}");
  ReadKey();
  PrintedLineCount = 30;
  EjectPage();
  EXPECT_EQ(PrintedLineCount, 0);
  EXPECT_EQ(Printed(), "");  // Esc while waiting: no form feed
  EXPECT_TRUE(EscPressed);
}

// End-to-end runs of the program with the shipped help file.
class HelpViewerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeWorkDir();
    testing::PutSetupFile(dir_, 'C');
    std::istringstream in(ReadFile(dir_ + "/help.txt"));
    std::string line;
    while (std::getline(in, line)) lines_.push_back(line);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Line index (0-based) of the file as the viewer uses it: the first 81
  // characters, no trailing spaces, at least one space, the control column
  // a space.
  std::string Shown(size_t index) const {
    std::string line = lines_.at(index);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(0, 81);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) line = " ";
    line[0] = ' ';
    return line;
  }
  std::vector<std::string> SnapRows(const std::string& name) const {
    std::vector<std::string> rows;
    std::istringstream in(ReadFile(dir_ + "/snap/" + name + ".txt"));
    std::string row;
    while (std::getline(in, row)) rows.push_back(row);
    return rows;
  }

  std::string dir_;
  std::vector<std::string> lines_;
};

TEST_F(HelpViewerRun, AccuracyOnTheScreen) {
  ASSERT_GT(lines_.size(), static_cast<size_t>(kTopics[kAccuracy + 1].lines_before));
  ASSERT_EQ(lines_[kTopics[kAccuracy].lines_before], ">ACCURACY");
  // Title screen, "Help Topics / Notes", ACCURACY (the third title with A).
  testing::RunResult r = testing::RunHeadless("x{Enter}AAA{Enter}S{snap:page}", dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  std::vector<std::string> rows = SnapRows("page");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], Padded(" ACCURACY"));
  EXPECT_EQ(rows[24], Padded(" " + kPause));
  // The first page: the lines after the header up to the first "-" line.
  size_t index = kTopics[kAccuracy].lines_before + 1;
  size_t row = 1;
  for (; index < static_cast<size_t>(kTopics[kAccuracy + 1].lines_before); ++index, ++row) {
    ASSERT_LT(row, 24u) << "the first page does not fit the screen";
    EXPECT_EQ(rows[row], Padded(Shown(index))) << "file line " << index + 1;
    if (lines_[index].rfind("-", 0) == 0) break;
  }
  for (++row; row < 24; ++row) EXPECT_EQ(rows[row], std::string(80, ' ')) << "row " << row + 1;
}

TEST_F(HelpViewerRun, TopicOnThePrinter) {
  const int topic = 11;  // TERMINOLOGY ILLUSTRATED, the first title with T
  const size_t header = kTopics[topic].lines_before;
  const size_t next_header = kTopics[topic + 1].lines_before;
  ASSERT_GT(lines_.size(), next_header);
  ASSERT_EQ(lines_[header], std::string(">") + kTopics[topic].title);
  const std::string printer = dir_ + "/printed.prn";
  testing::RunResult r = testing::RunHeadless("x{Enter}T{Enter}Px{idle:2000}x{snap:list}", dir_,
                                              {"--printer", printer});
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(SnapRows("list").at(1).substr(37, 6), "Topics");

  std::string bytes = ReadFile(printer);
  ASSERT_EQ(bytes.substr(0, 2), kLaserReset);  // the setup's laser printer
  bytes.erase(0, 2);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\f');
  // Pages of plain text lines ending in CR LF, each but the last 56 lines.
  std::vector<std::vector<std::string>> pages(1);
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] == '\f') {
      pages.emplace_back();
      ++pos;
      continue;
    }
    size_t end = bytes.find(kCrLf, pos);
    ASSERT_NE(end, std::string::npos) << "a line without CR LF at byte " << pos;
    std::string line = bytes.substr(pos, end - pos);
    for (unsigned char ch : line) ASSERT_GE(ch, 32) << "control byte in a printed line";
    pages.back().push_back(line);
    pos = end + 2;
  }
  pages.pop_back();  // after the final form feed
  ASSERT_FALSE(pages.empty());
  std::vector<std::string> printed;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p + 1 < pages.size()) {
      EXPECT_EQ(pages[p].size(), 56u) << "page " << p + 1;
    }
    EXPECT_LE(pages[p].size(), 56u) << "page " << p + 1;
    EXPECT_FALSE(pages[p].empty()) << "page " << p + 1;
    printed.insert(printed.end(), pages[p].begin(), pages[p].end());
  }
  // The title, then every line of the topic.
  ASSERT_EQ(printed.size(), 1 + (next_header - header - 1));
  EXPECT_EQ(printed[0], kTopics[topic].title);
  for (size_t i = 1; i < printed.size(); ++i)
    EXPECT_EQ(printed[i], Shown(header + i)) << "file line " << header + i + 1;
}

}  // namespace
}  // namespace kos
