// The setup file and the setup screen, end to end: the first start, later
// starts, broken files, "Modify Setup" and the colour schemes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "settings/setup.h"
#include "support/golden.h"

namespace kos {
namespace {

using testing::ReadFile;
using testing::RunHeadless;

// Full runs of the program check how the 77-byte setup record is created, read, edited and saved.
// The tests put a file, link or other object at SetupFile(), run a key script in the work folder,
// then compare the bytes on disk, the exit status and the snapshots. DefaultBytes builds the
// record a first start writes, which differs only in its last byte between colour and monochrome.
// The later tests depend on the record's layout: the interval at offset 71 and the delay at 73,
// both 16 bits with the low byte first, and the colour letter at 76. SetUp gives each test a fresh
// folder and TearDown deletes it.
std::string DefaultBytes(char colour) {
  std::string b(70, '\0');
  // The length is needed because the literal holds zero bytes; without it the string would stop
  // after two characters and the record would be too short.
  b += std::string("\x77\x01\x00\x00\x00", 5);
  b += 'L';
  b += colour;
  return b;
}

class SetupRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::MakeWorkDir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string SetupFile() const { return dir_ + "/kosetup4.1"; }
  std::string Snap(const std::string& name) const { return dir_ + "/snap/" + name; }
  std::string Row(const std::string& snap, int row) const {
    std::string txt = ReadFile(Snap(snap + ".txt"));
    size_t pos = 0;
    // Steps over one line end for each row above the wanted one, so row 3 begins just after the
    // second line end.
    for (int r = 1; r < row; ++r) pos = txt.find('\n', pos) + 1;
    return txt.substr(pos, txt.find('\n', pos) - pos);
  }
  // The attribute of a cell (1-based) in a snapshot.
  std::string Attr(const std::string& snap, int col, int row) const {
    // A line is 161 characters, two hex digits for each of 80 cells plus a line end. Column 30 of
    // row 10 is at 9 * 161 + 58 = 1507.
    return ReadFile(Snap(snap + ".attr")).substr((row - 1) * 161 + (col - 1) * 2, 2);
  }
  std::string dir_;
};

TEST_F(SetupRun, FirstStartAsksForColourAndWritesTheFile) {
  testing::RunResult r = RunHeadless("{snap:ask}{Enter}{snap:title}", dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(Row("ask", 10).substr(26, 29), "Color or Monochrome? (C/M): C");
  // No scheme has been chosen yet, so the question itself cannot use the colour one. Column 55 is
  // the answer cell holding the proposed C.
  EXPECT_EQ(Attr("ask", 30, 10), "70") << "asked in monochrome colours";
  EXPECT_EQ(Attr("ask", 55, 10), "0F");
  EXPECT_GOLDEN("setup/first_start.txt", Snap("ask.txt"));
  EXPECT_EQ(ReadFile(SetupFile()), DefaultBytes('C'));
  EXPECT_EQ(Attr("title", 10, 10), "71") << "the title screen in colour";
}

TEST_F(SetupRun, FirstStartInMonochrome) {
  testing::RunResult r = RunHeadless("M{snap:title}", dir_);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(ReadFile(SetupFile()), DefaultBytes('M'));
  EXPECT_EQ(Attr("title", 1, 1), "00") << "the screen behind the frame is black";
  EXPECT_EQ(Attr("title", 10, 10), "70") << "black on light grey";
  EXPECT_EQ(Attr("title", 30, 8), "0F") << "the name box white on black";
}

TEST_F(SetupRun, AnExistingFileIsReadWithoutAQuestionAndNotRewritten) {
  std::string bytes = DefaultBytes('M');
  bytes[3] = '\x5A';  // reserved bytes are carried along
  bytes[68] = '\x01';
  testing::WriteFile(SetupFile(), bytes);
  // Comparing bytes alone would miss a rewrite with the same contents. Writing in place would
  // change the modification time, and replacing the file would change the inode.
  struct stat before {};
  stat(SetupFile().c_str(), &before);
  testing::RunResult r = RunHeadless("{snap:first}x", dir_);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(Row("first", 8).find("K O S M O R A"), std::string::npos);
  EXPECT_EQ(Attr("first", 10, 10), "70");
  EXPECT_EQ(ReadFile(SetupFile()), bytes);
  struct stat after {};
  stat(SetupFile().c_str(), &after);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(SetupRun, ALongerFileIsReadToItsFirst77BytesAndShortenedOnSave) {
  // 14 bytes follow the 77 of the record. The changed byte at offset 10 must survive the save
  // while the tail goes.
  std::string bytes = DefaultBytes('C') + "trailing bytes";
  bytes[10] = '\x33';
  testing::WriteFile(SetupFile(), bytes);
  // End and Enter open the setup screen from the main menu, PgDn jumps to its O.K. field and Y
  // saves without any edit.
  testing::RunResult r = RunHeadless("x{End}{Enter}{PgDn}Y", dir_);
  EXPECT_EQ(r.status, 3);
  std::string want = DefaultBytes('C');
  want[10] = '\x33';
  EXPECT_EQ(ReadFile(SetupFile()), want);
}

TEST_F(SetupRun, AShortFileIsARunTimeError) {
  // Ten bytes cannot fill the record. The program stops with status 1 and does not put the
  // defaults in the file's place, as the last check shows.
  testing::WriteFile(SetupFile(), std::string(10, '\0'));
  testing::RunResult r = RunHeadless("x", dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.std_err.find("Runtime error 100 at reading kosetup4.1"), std::string::npos)
      << r.std_err;
  EXPECT_EQ(ReadFile(SetupFile()), std::string(10, '\0'));
}

// Anything but a regular file in the setup file's place counts as missing:
// the first-start question comes (a FIFO used to hold the start up for ever,
// waiting for a writer). A FIFO or a link to a device is then replaced by
// the new setup file; a folder cannot be, which is a run-time error.
TEST_F(SetupRun, ASetupFileThatIsNotARegularFileIsMissing) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    // Tells whether the new setup file can take the object's place; it selects the set of checks
    // made after the run.
    bool saved;
  } cases[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, true},
      {"a link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, true},
  };
  for (const auto& c : cases) {
    // Removes whatever the last case left, file or folder. For a symbolic link only the link goes,
    // not what it points at.
    std::filesystem::remove_all(SetupFile());
    c.make(SetupFile());
    testing::RunResult r = RunHeadless("{snap:ask}C", dir_);
    EXPECT_NE(ReadFile(Snap("ask.txt")).find("Color or Monochrome? (C/M): "), std::string::npos)
        << c.what;
    if (c.saved) {
      EXPECT_EQ(r.status, 3) << c.what << ": " << r.std_err;
      EXPECT_EQ(ReadFile(SetupFile()), DefaultBytes('C')) << c.what;
      // symlink_status does not follow links, so a link still standing here would fail even if it
      // led to a regular file.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(SetupFile())))
          << c.what;
    } else {
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_NE(r.std_err.find("Runtime error"), std::string::npos) << r.std_err;
      EXPECT_NE(r.std_err.find("at writing kosetup4.1"), std::string::npos) << r.std_err;
    }
  }
  struct stat zero {};
  ASSERT_EQ(stat("/dev/zero", &zero), 0);
  EXPECT_TRUE(S_ISCHR(zero.st_mode)) << "the device itself is never touched";
}

TEST_F(SetupRun, AFailedReadIsReportedAsAReadError) {
  // The process's own memory at address 0 opens but cannot be read (EIO).
  std::filesystem::create_symlink("/proc/self/mem", SetupFile());
  // The program opens the link itself, so "self" means its own process and not the test's. The
  // target counts as a regular file, so the run gets past the first-start question and fails at
  // the read.
  testing::RunResult r = RunHeadless("x", dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.std_err.find("Runtime error 100 at reading kosetup4.1"), std::string::npos)
      << r.std_err;
}

TEST_F(SetupRun, AWriteProtectedSetupFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "every file is writable for the superuser";
  testing::PutSetupFile(dir_, 'C');
  const std::string before = ReadFile(SetupFile());
  // The folder stays writable, so renaming a new file over this one would succeed. The program has
  // to respect the file's own mode and stop with error 5.
  chmod(SetupFile().c_str(), 0444);
  // Down passes the first field, 5 goes into the interval, the three Enters leave the interval,
  // delay and colour fields, and Y confirms at O.K.
  testing::RunResult r = RunHeadless("x{End}{Enter}{Down}5{Enter}{Enter}{Enter}Y", dir_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.std_err.find("Runtime error 5 at writing kosetup4.1"), std::string::npos)
      << r.std_err;
  EXPECT_EQ(ReadFile(SetupFile()), before);
  // rfind with start 0 only matches at the beginning of a name, so npos means the name lacks this
  // prefix. The dot at its end keeps the setup file itself from matching.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind("kosetup4.1.", 0), std::string::npos)
        << "temporary file left: " << entry.path();
}

// A save keeps what the folder's owner set up: the file's mode (a classroom
// folder's setup shared by every pupil, 0666), and a symbolic link, which
// keeps pointing at the file it names, now holding the new record.
TEST_F(SetupRun, ASaveKeepsTheModeAndSavesThroughALink) {
  const std::string change = "x{End}{Enter}{Down}5{Enter}{Enter}{Enter}Y";
  testing::PutSetupFile(dir_, 'C');
  chmod(SetupFile().c_str(), 0666);
  EXPECT_EQ(RunHeadless(change, dir_).status, 3);
  struct stat st {};
  ASSERT_EQ(stat(SetupFile().c_str(), &st), 0);
  // The mask strips the file type and leaves the permission bits. A newly created file would
  // usually lose some of 0666 to the umask, so the mode has to be carried over on purpose.
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadFile(SetupFile()).substr(71, 2), std::string("\x05\x00", 2));

  std::filesystem::create_directory(dir_ + "/shared");
  std::filesystem::rename(SetupFile(), dir_ + "/shared/setup.bin");
  // A relative link target is resolved from the folder that holds the link, here dir_.
  std::filesystem::create_symlink("shared/setup.bin", SetupFile());
  // 7 differs from the 5 saved above, so the later check cannot be met by the first save.
  EXPECT_EQ(RunHeadless("x{End}{Enter}{Down}7{Enter}{Enter}{Enter}Y", dir_).status, 3);
  EXPECT_TRUE(std::filesystem::is_symlink(SetupFile()));
  const std::string saved = ReadFile(dir_ + "/shared/setup.bin");
  // Stops the test before substr, which throws when the string is shorter than its start offset.
  ASSERT_EQ(saved.size(), 77u);
  EXPECT_EQ(saved.substr(71, 2), std::string("\x07\x00", 2));
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/shared"))
    EXPECT_EQ(entry.path().filename(), "setup.bin") << "temporary file left";
}

// A folder that may not be written, holding a setup file that may: the
// file is rewritten in place.
TEST_F(SetupRun, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for the superuser";
  const std::string room = dir_ + "/room";
  std::filesystem::create_directory(room);
  testing::PutSetupFile(room, 'C');
  // Mode 0555 forbids creating or renaming files in the folder, yet the setup file inside keeps
  // its own write permission. Snapshots go to dir_/snap because nothing new can be made in room.
  chmod(room.c_str(), 0555);
  testing::RunResult r = testing::RunKosmora({"--headless", "--snap-dir", dir_ + "/snap", "--keys",
                                              "x{End}{Enter}{Down}5{Enter}{Enter}{Enter}Y"},
                                             room);
  // Write permission must come back before TearDown, which could not delete the folder's contents
  // otherwise. Doing it ahead of the checks keeps it independent of their result.
  chmod(room.c_str(), 0755);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(ReadFile(room + "/kosetup4.1").substr(71, 2), std::string("\x05\x00", 2));
}

// A damaged file's interval and delay that do not fit their one- and
// two-cell fields are shown held to them, and editing stays in the field.
TEST_F(SetupRun, ValuesThatDoNotFitTheirFieldsAreShownHeld) {
  std::string bytes = DefaultBytes('C');
  // With the low byte first, 00 80 is 0x8000, or -32768, and FF 7F is 32767. The explicit length
  // keeps the leading zero byte from ending the string.
  bytes.replace(71, 4, std::string("\x00\x80\xFF\x7F", 4));  // -32768 days, delay 32767
  testing::WriteFile(SetupFile(), bytes);
  // End moves behind the 9 of -9 and Bksp deletes it, so the minus sign and one empty cell remain.
  testing::RunResult r = RunHeadless("x{End}{Enter}{snap:setup}{Down}{End}{Bksp}{snap:edit}", dir_);
  EXPECT_EQ(r.status, 3) << r.std_err;
  EXPECT_EQ(Row("setup", 8), " Calculation Interval: -9 Days" + std::string(50, ' '));
  EXPECT_EQ(Row("setup", 11).substr(0, 39), " Time Delay for Screen Display (0-9): 9");
  EXPECT_EQ(Row("edit", 8).substr(0, 30), " Calculation Interval: -_ Days");
}

TEST_F(SetupRun, SetupScreenLayout) {
  testing::PutSetupFile(dir_, 'C');
  testing::RunResult r = RunHeadless("x{End}{Enter}{snap:setup}", dir_);
  EXPECT_EQ(r.status, 3);
  EXPECT_GOLDEN("setup/setup_screen.txt", Snap("setup.txt"));
  EXPECT_GOLDEN("setup/setup_screen.attr", Snap("setup.attr"));
}

TEST_F(SetupRun, ChangingTheIntervalRewritesTheFile) {
  testing::PutSetupFile(dir_, 'C');
  testing::RunResult r = RunHeadless("x{End}{Enter}{Down}5{Enter}{Enter}{Enter}Y{snap:menu}", dir_);
  EXPECT_EQ(r.status, 3);
  std::string bytes = ReadFile(SetupFile());
  ASSERT_EQ(bytes.size(), 77u);
  EXPECT_EQ(bytes.substr(71, 2), std::string("\x05\x00", 2));
  EXPECT_EQ(Row("menu", 8).substr(35, 9), "Main Menu");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/kosetup4.1.tmp"));
}

TEST_F(SetupRun, EscAnywhereOnTheSetupScreenLeavesTheFileAsItWas) {
  // The scripts leave from different fields, most of them after an edit. The third has already
  // picked M, so its check on the menu's colour shows that an abandoned scheme is not kept.
  for (const char* keys :
       {"{Esc}", "N{Esc}", "{Down}7{Esc}", "{Down}{Down}3{Down}M{Esc}", "{PgDn}N{Esc}"}) {
    // Written anew on each pass, so that one script's result cannot affect the next.
    testing::PutSetupFile(dir_, 'C');
    std::string before = ReadFile(SetupFile());
    testing::RunResult r = RunHeadless(std::string("x{End}{Enter}") + keys + "{snap:menu}", dir_);
    EXPECT_EQ(r.status, 3) << keys;
    EXPECT_EQ(ReadFile(SetupFile()), before) << keys;
    EXPECT_EQ(Row("menu", 8).substr(35, 9), "Main Menu") << keys;
    EXPECT_EQ(Attr("menu", 1, 1), "71") << keys << ": colours not re-applied";
  }
}

TEST_F(SetupRun, SwitchingToMonochromeRedrawsInBlackOnGrey) {
  testing::PutSetupFile(dir_, 'C');
  // PgDn and Up reach the colour field, M moves on to O.K. by itself and Y saves.
  testing::RunResult r = RunHeadless("x{End}{Enter}{PgDn}{Up}MY{snap:menu}", dir_);
  EXPECT_EQ(r.status, 3);
  // The colour letter is the record's last byte.
  EXPECT_EQ(ReadFile(SetupFile()).back(), 'M');
  EXPECT_EQ(Attr("menu", 1, 1), "70");
  // Column 25 of row 10 is the start of the first menu entry, where the bar rests when the menu
  // opens.
  EXPECT_EQ(Attr("menu", 25, 10), "0F") << "the highlight bar white on black";
}

}  // namespace
}  // namespace kos
