#include "console/help_viewer.h"

#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/forms.h"
#include "console/list_selector.h"
#include "platform/crt.h"
#include "platform/input_file.h"
#include "platform/printer.h"
#include "platform/runtime.h"
#include "settings/run_settings.h"
#include "settings/setup.h"
#include "state/program_state.h"

namespace kos {

const std::array<std::string_view, kHelpTopicCount + 1> HelpTopics = {
    "",
    "LIST ENTIRE FILE",
    "ABOUT KOSMORA",
    "PROGRAM OVERVIEW",
    "ACTIVITY/LAB MANUAL",
    "HOW TO GET THE MOST OUT OF KOSMORA",
    "CONFIGURATION",
    "MENUS & DATA ENTRY",
    "DATES / JULIAN DAYS",
    "NAMES, TRAILS, STEPS, & RAYS",
    "ACCURACY",
    "TERMINOLOGY ILLUSTRATED",
    "ECLIPTIC MOTION",
    "SPLIT-SCREEN ANIMATIONS",
    "THE APPARENT DOME OF THE SKY",
    "SKY DOME VS. ZODIAC",
    "SKY DOME VS. HELIOCENTRIC VIEW",
    "HELIOCENTRIC VS. GEOCENTRIC VIEWS",
    "HELIOCENTRIC VS. EARTH & SUN FIXED",
    "SKY DOME VS. EARTH & SUN FIXED",
    "USING KOSMORA AS A PLANET FINDER",
    "ZODIAC TIME LINE",
    "SOLAR TIME LINE",
    "ORBIT DIAGRAMS--HELIOCENTRIC",
    "ORBIT DIAGRAMS--GEOCENTRIC",
    "THE MOTION OF MERCURY",
    "THE MOTION OF VENUS",
    "THE MOTION OF MARS",
    "THE MOTIONS OF JUPITER AND SATURN",
};

const std::array<int16_t, kHelpTopicCount + 1> TopicFirstLine = {
    0,   1,   1,   17,  38,  51,  68,  88,  109, 124, 156, 170, 257, 305, 327,
    351, 371, 388, 405, 420, 438, 459, 482, 512, 533, 585, 618, 642, 657,
};

int16_t PrintedLineCount = 0;

namespace {

constexpr char kCtrlZ = 26;  // the end-of-file mark of a DOS text file
constexpr char kEsc = 27;
constexpr char kFormFeed = 12;

// Where the screens of the viewer stand.
constexpr int16_t kListColumn = 19;
constexpr int16_t kListRow = 4;
constexpr int16_t kListWidth = 42;
constexpr int kPromptRow = 8;

// The help file, open for reading from construction to destruction, so that
// every way out of the viewer closes it.
class HelpFile {
 public:
  explicit HelpFile(const char* name) : file_(name) {}

  void Rewind() { file_.Rewind(); }

  // True when no line is left: the end of the file or a Ctrl-Z.
  bool AtEnd() {
    const int c = file_.GetChar();
    if (c == EOF) return true;
    file_.UngetChar(c);
    return c == kCtrlZ;
  }

  // The next line: its first 81 characters without trailing spaces, the
  // rest of the line skipped; an empty line (and a read at the end of the
  // file) gives one space.
  std::string ReadLine() {
    std::string line;
    for (;;) {
      const int c = file_.GetChar();
      if (c == EOF) break;
      if (c == kCtrlZ) {
        file_.UngetChar(c);
        break;
      }
      if (c == '\n') break;
      // Only what is kept is held: the rest of a long line is skipped.
      if (line.size() <= kHelpLineMaxLength) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kHelpLineMaxLength) line.resize(kHelpLineMaxLength);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) line = " ";
    return line;
  }

  void SkipLines(int count) {
    for (int i = 0; i < count; ++i) ReadLine();
  }

 private:
  InputFile file_;
};

// Clears the screen and writes text right-aligned in width columns on the
// prompt row.
void Prompt(const std::string& text, int width) {
  ClrScr();
  GotoXY(1, kPromptRow);
  WriteRight(text, width);
}

// Shows one topic whose header line has just been read: on the screen page
// by page, or line by line on the printer (the screen then shows only the
// title). Returns true when the user chose to leave the viewer while the
// printer was not ready.
bool ShowTopic(HelpFile& file, int16_t topic, bool to_printer) {
  const std::string title(HelpTopics[topic]);
  ClrScr();
  GotoXY(2, 1);
  WriteLn(title);
  if (to_printer) {
    PrinterWriteLine(title);
    CountPrintedLine();
  }
  EscPressed = false;
  bool header = false;
  do {
    std::string line = file.ReadLine();
    const char control = line[0];
    header = control == '>';
    line[0] = ' ';
    if (header) continue;  // it belongs to the next topic
    if (to_printer) {
      // Esc ends the printing; Alt-X, which once paused it with a question,
      // leaves the program from the wait.
      if (WaitPrinterReady()) return true;
      PrinterWriteLine(line);
      CountPrintedLine();
    } else {
      WriteLn(line);
      if (control == '-') PausePage(title);
    }
  } while (!EscPressed && !AltXPressed && !header && !file.AtEnd());
  return false;
}

}  // namespace

void ResetHelpViewer() {
  PrintedLineCount = 0;
}
const StateReset kHelpViewerReset{ResetHelpViewer};

void PausePage(std::string_view title) {
  // Written without a line end: the line end would scroll the screen.
  GotoXY(2, 25);
  Write("(Type Any Key to Continue)");
  WaitPageKey();
  ClrScr();
  GotoXY(2, 1);
  WriteLn(std::string(title));
}

void EjectPage() {
  if (!WaitPrinterReady()) PrinterWrite(std::string(1, kFormFeed));
  PrintedLineCount = 0;
}

void CountPrintedLine() {
  ++PrintedLineCount;
  if (PrintedLineCount >= kPrintedPageLines) EjectPage();
}

void HelpViewer() {
  PrintedLineCount = 0;
  for (int i = 1; i <= kHelpTopicCount; ++i) SetListItem(i, HelpTopics[i]);
  if (!FileExists(kHelpFileName)) return;
  HelpFile file(kHelpFileName);
  for (;;) {
    file.Rewind();
    ClrScr();
    bool list_all = false;
    EscPressed = false;
    GotoXY(1, 2);
    WriteRight("Topics", 43);
    WriteLn();
    int16_t topic = 1;
    SelectFromList(kListColumn, kListRow, kHelpTopicCount, kListWidth, topic);
    if (BackedOut()) return;
    if (topic == 1) {
      list_all = true;
      topic = 2;
    }

    Prompt("Send to Printer or Screen? (P/S): ", 58);
    char answer = 'S';
    AskChoice(answer, "SP");
    if (BackedOut()) {
      EscPressed = false;
      return;
    }
    const bool to_printer = answer == 'P';
    // Whichever way the printing ends, what was printed goes out as one job.
    // When the program is ending instead (a run-time error, Alt-X), the job
    // goes out as the machine closes its printer.
    struct PrintJob {
      bool active;
      ~PrintJob() noexcept(false) {
        if (active && std::uncaught_exceptions() == 0) PrinterEndJob();
      }
    } job{to_printer};
    if (to_printer) {
      Prompt("(Type Any Key When Printer Is Ready)", 58);
      WaitKey();
      if (BackedOut()) return;
      SetPrinterKind(Setup.PrinterType);
      if (Setup.PrinterType == kLaserPrinter)
        PrinterWrite(std::string{kEsc, 'E'});  // printer reset
    }

    file.SkipLines(TopicFirstLine[topic]);
    if (file.ReadLine() != ">" + std::string(HelpTopics[topic])) return;  // another layout
    for (;;) {
      if (ShowTopic(file, topic, to_printer)) return;
      PausePage(HelpTopics[topic]);
      ++topic;
      if (topic > kHelpTopicCount) list_all = false;
      // The next topic's header line has already been read.
      if (!list_all || file.AtEnd() || EscPressed || AltXPressed) break;
    }
    if (AltXPressed) return;
    if (to_printer) EjectPage();
  }
}

}  // namespace kos
