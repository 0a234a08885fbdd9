// The printer port: raw bytes to a file (appended to, created at the first
// byte) or piped to a command; a write failure is run-time error 160.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/bios.h"
#include "platform/crt.h"
#include "platform/printer.h"
#include "platform/printer_destination.h"
#include "platform/runtime.h"
#include "support/golden.h"
#include "support/test_machine.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and removes it afterwards, so that output from one test
// cannot be appended to by another.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::MakeWorkDir(false); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

TEST_F(PrinterTest, AFileIsCreatedAtTheFirstByteAndAppendedTo) {
  testing::TestMachine tm;
  std::string path = dir_ + "/out.prn";
  testing::WriteFile(path, "old\n");
  SetPrinterDestination(path);
  EXPECT_EQ(testing::ReadFile(path), "old\n") << "nothing is written before the first byte";
  PrinterWrite(
      std::string("\x1B"
                  "E",
                  2));
  PrinterWriteLine("line");
  Registers r;
  r.ah = 0x00;
  r.al = 12;  // the BIOS printer service prints one character
  Intr(0x17, r);
  EXPECT_EQ(r.ah, kPrinterReady);
  EXPECT_EQ(testing::ReadFile(path), std::string("old\n\x1B"
                                                 "Eline\r\n"))
      << "the BIOS's byte waits for the end of its band";
  PrinterFlush();
  EXPECT_EQ(testing::ReadFile(path), std::string("old\n\x1B"
                                                 "Eline\r\n\f"));

  std::string fresh = dir_ + "/fresh.prn";
  SetPrinterDestination(fresh);
  EXPECT_FALSE(fs::exists(fresh));
  PrinterWrite(std::string(1, '\0'));
  EXPECT_EQ(testing::ReadFile(fresh), std::string(1, '\0'));
}

// The bytes of the BIOS print call wait in the sink, and are handed on
// whole at the end of the band, at the next string the program prints, when
// a status read finds the printer not ready (the program is about to wait
// for it) or at the end of the job; a status read that finds it ready
// hands on nothing.
TEST_F(PrinterTest, TheBiosBytesWaitForTheBandTheStatusOrTheJobsEnd) {
  const struct Case {
    const char* what;
    const char* status;  // the scripted status before the status read
    void (*hand_on)();
  } cases[] = {
      {"the end of the band", "ready", [] { PrinterFlush(); }},
      {"a string printed", "ready", [] { PrinterWrite("!"); }},
      {"the end of the job", "ready", [] { PrinterEndJob(); }},
      {"a busy printer", "busy", nullptr},
      {"no paper", "nopaper", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_ + "/held.prn";
    fs::remove(path);
    testing::TestMachine tm(std::string("{printer:") + c.status + "}x");
    SetPrinterDestination(path);
    for (char byte : std::string("band")) {
      Registers r;
      r.ah = 0x00;
      r.al = static_cast<uint8_t>(byte);
      Intr(0x17, r);
    }
    EXPECT_EQ(testing::ReadFile(path), "");
    ReadKey();  // the scripted status takes effect
    Registers r;
    r.ah = 0x02;
    Intr(0x17, r);
    if (c.hand_on) {
      EXPECT_EQ(testing::ReadFile(path), "") << "the printer is ready: no wait, nothing handed on";
      c.hand_on();
    }
    EXPECT_EQ(testing::ReadFile(path).substr(0, 4), "band");
  }
}

TEST_F(PrinterTest, APipeDestinationFeedsACommand) {
  std::string path = dir_ + "/piped.prn";
  {
    testing::TestMachine tm;
    SetPrinterDestination("|cat > '" + path + "'");
    PrinterWrite(std::string("raw\r\n\x00\xFF", 7));
    // Closing the pipe gives cat its end of input. The file is read only after this, when cat has
    // written everything.
    SetPrinterDestination(kDefaultPrinterDestination);  // closes the pipe
  }
  EXPECT_EQ(testing::ReadFile(path), std::string("raw\r\n\x00\xFF", 7));
}

TEST_F(PrinterTest, EndingAJobHandsThePipedBytesToTheCommand) {
  testing::TestMachine tm;
  std::string path = dir_ + "/jobs.prn";
  // Appends, because each job ends the command and the next one starts it again. With a single >
  // the second job would wipe out the first.
  SetPrinterDestination("|cat >> '" + path + "'");
  PrinterWrite("first\f");
  PrinterEndJob();
  EXPECT_EQ(testing::ReadFile(path), "first\f") << "the command has finished its job";
  PrinterWrite("second\f");
  PrinterEndJob();
  EXPECT_EQ(testing::ReadFile(path), "first\fsecond\f");
}

// A command that fails, is killed or ends without reading its whole job
// fails the job every time, whatever the timing; one that reads it all and
// ends with status 0 completes it.
TEST_F(PrinterTest, APipedJobSucceedsOnlyWhenTheCommandTakesItAll) {
  // A small job fits into the pipe even if nobody reads it, so its failure may show only at the
  // end. This one can fail in the middle of the write.
  const std::string big(200000, 'x');  // more than a pipe holds
  const struct Case {
    std::string command;
    std::string job;
    bool ok;
  } cases[] = {
      {"cat > /dev/null", big, true},
      {"exit 7", "small", false},
      {"false", "small", false},
      {"no-such-command-here 2>/dev/null", "small", false},
      {"head -c 10 > /dev/null", "a job of more than ten bytes", false},
      {"head -c 10 > /dev/null", big, false},
      {"kill -9 $$", "small", false},
      {"exit 7", big, false},
  };
  for (const Case& c : cases) {
    // Repeated because the command may end before, during or after the write, and the outcome must
    // be the same each time.
    for (int run = 0; run < 3; ++run) {
      testing::TestMachine tm;
      SetPrinterDestination("|" + c.command);
      bool ok = true;
      try {
        // Both calls stand in the try block, as a failing command may be noticed by either of
        // them.
        PrinterWrite(c.job);
        PrinterEndJob();
      } catch (const RunErrorExit& e) {
        EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
        ok = false;
      }
      EXPECT_EQ(ok, c.ok) << c.command << ", run " << run;
    }
  }
}

// A command that never ends holds the program up about ten seconds at the
// end of the job, then is left running. The program goes on when the
// command has read the whole job by then; bytes it has left unread in the
// pipe fail the job (a 15 KB job fits in the pipe, so every write went in).
TEST_F(PrinterTest, ACommandThatNeverEndsIsLeftRunning) {
  const struct Case {
    const char* what;
    const char* reads;
    std::string job;
    bool ok;
  } cases[] = {
      {"reads the job, then runs on", "cat > /dev/null; ", "small", true},
      {"never reads", "", std::string(15000, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestMachine tm;
    const std::string pid_file = dir_ + "/sleeper.pid";
    fs::remove(pid_file);
    SetPrinterDestination("|echo $$ > '" + pid_file + "'; " + c.reads +
                          "exec sleep 60 > /dev/null 2>&1");
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    try {
      PrinterWrite(c.job);
      PrinterEndJob();
    } catch (const RunErrorExit& e) {
      EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
      ok = false;
    }
    EXPECT_EQ(ok, c.ok);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(30));
    const std::string pid = testing::ReadFile(pid_file);
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(kill(std::stoi(pid), 0), 0) << "the command is still running";
    kill(std::stoi(pid), SIGKILL);
  }
}

// A FIFO as the printer: with no program reading it the first byte is
// error 160 at once (open never waits for a reader); with a reader the
// bytes reach it.
TEST_F(PrinterTest, AFifoWithoutAReaderFailsAtOnce) {
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    testing::TestMachine tm;
    SetPrinterDestination(fifo);
    try {
      PrinterWrite("x");
      FAIL() << "no run-time error";
    } catch (const RunErrorExit& e) {
      EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
    }
  }
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    testing::TestMachine tm;
    SetPrinterDestination(fifo);
    PrinterWrite("to the reader\f");
    PrinterEndJob();
  }
  char got[64] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 14);
  EXPECT_STREQ(got, "to the reader\f");
  // A reader that goes away while the program prints: error 160, not the
  // end of the program by SIGPIPE.
  {
    testing::TestMachine tm;
    SetPrinterDestination(fifo);
    PrinterWrite("a");
    close(reader);
    try {
      PrinterWrite("b");
      FAIL() << "no run-time error";
    } catch (const RunErrorExit& e) {
      EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
    }
  }
  // Bytes held for the end of a band, the reader gone meanwhile: error 160
  // when they are handed on.
  {
    const int band_reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(band_reader, 0);
    testing::TestMachine tm;
    SetPrinterDestination(fifo);
    PrinterPut("a", 1);
    close(band_reader);
    PrinterPut("b", 1);
    try {
      PrinterFlush();
      FAIL() << "no run-time error";
    } catch (const RunErrorExit& e) {
      EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
    }
  }
}

TEST_F(PrinterTest, AWriteFailureIsDeviceWriteFault) {
  testing::TestMachine tm;
  // Outside the try block, because choosing a bad destination raises nothing. The error comes with
  // the first byte.
  SetPrinterDestination(dir_);  // a folder cannot be printed to
  try {
    PrinterWrite("x");
    FAIL() << "no run-time error";
  } catch (const RunErrorExit& e) {
    EXPECT_EQ(e.code, kErrDeviceWriteFault);
    EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1");
  }
}

TEST_F(PrinterTest, ScriptedPrinterStatusReachesTheBios) {
  testing::TestMachine tm("{printer:busy}a{printer:nopaper}b{printer:ready}c");
  const uint8_t want[] = {kPrinterBusy, kPrinterNoPaper, kPrinterReady};
  for (uint8_t status : want) {
    // The status change is attached to the key, so it takes effect when the key is read. Service 2
    // then reports the status without printing anything.
    ReadKey();
    Registers r;
    r.ah = 0x02;
    Intr(0x17, r);
    EXPECT_EQ(r.ah, status);
  }
}

// A bar counts only as the first character, where it needs a command after it; a|b is a file name.
TEST(PrinterDestination, OnlyAnEmptyDestinationIsRefused) {
  const struct Case {
    const char* destination;
    bool refused;
  } cases[] = {
      {"", true},           {"|", true},           {"LPT1.PRN", false},
      {"/dev/null", false}, {"|lp -o raw", false}, {"a|b", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!PrinterDestinationProblem(c.destination).empty(), c.refused) << c.destination;
    if (!c.refused) {
      EXPECT_EQ(MakePrinterSink(c.destination)->destination(), c.destination);
    }
  }
}

// A sink that takes every byte and fails where it is told to.
class FailingSink final : public PrinterSink {
 public:
  FailingSink(bool write_fails, bool flush_fails, bool end_fails)
      : write_fails_(write_fails), flush_fails_(flush_fails), end_fails_(end_fails) {}
  const std::string& destination() const override { return name_; }
  // Discards the bytes and reports just the outcome that the test chose.
  bool Write(const void*, size_t) override { return !write_fails_; }
  bool Flush() override { return !flush_fails_; }
  bool EndJob() override { return !end_fails_; }

 private:
  bool write_fails_, flush_fails_, end_fails_;
  std::string name_ = "failing";
};

TEST(PrinterDestination, ASinkFailureIsDeviceWriteFault) {
  const struct Case {
    const char* what;
    // The first three flags say which sink call fails, the last two where the program must see it.
    // A failed flush shows at the write, since PrinterWrite flushes as well.
    bool write_fails, flush_fails, end_fails;
    bool at_write, at_end;
  } cases[] = {
      {"nothing fails", false, false, false, false, false},
      {"the write", true, false, false, true, false},
      {"the flush", false, true, false, true, false},
      {"the end of the job", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    testing::TestMachine tm;
    tm.machine().printer = std::make_unique<FailingSink>(c.write_fails, c.flush_fails, c.end_fails);
    // The write comes first and the end of the job second, on the same machine. So the first two
    // failures also check that ending the job after a failed write raises no second error.
    for (bool at_end : {false, true}) {
      const bool want = at_end ? c.at_end : c.at_write;
      try {
        if (at_end) {
          PrinterEndJob();
        } else {
          PrinterWrite("x");
        }
        // Reached only if nothing was thrown, so a missing error is caught here and an unwanted
        // one in the handler.
        EXPECT_FALSE(want) << c.what;
      } catch (const RunErrorExit& e) {
        EXPECT_TRUE(want) << c.what;
        EXPECT_EQ(e.Message(), "Runtime error 160 at writing LPT1") << c.what;
      }
    }
  }
}

}  // namespace
}  // namespace kos
