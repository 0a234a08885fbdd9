// The waits of the front-ends that run in real time (the window, the page):
// which steps a keyboard poll, a clock read and a delay take, on a clock of
// the test's own.
#include <gtest/gtest.h>

#include <string>

#include "platform/frontend/real_time.h"

namespace kos {
namespace {

constexpr double kLookMs = 10;
constexpr double kRefreshMs = 16;

// Writes each step it is asked for into a log: T take input, S show if
// due, R show at the refresh, G give a turn, W<ms> wait.
class LoggingFrontend : public RealTimeFrontend {
 public:
  LoggingFrontend() : RealTimeFrontend(kLookMs) {}
  void WaitForKey(Machine& m) override { (void)m; }

  std::string log;
  double now_ms = 1000;
  int next_picture_ms = -1;
  uint64_t shown_generation = 0;

 private:
  double SteadyMs() const override { return now_ms; }
  void TakeInput(Machine& m) override {
    (void)m;
    log += "T";
  }
  void ShowIfDue(Machine& m) override {
    (void)m;
    log += "S";
  }
  void ShowAtRefresh(Machine& m) override {
    log += "R";
    now_ms += kRefreshMs;
    shown_generation = m.generation;
  }
  void GiveTurn(Machine& m) override {
    (void)m;
    log += "G";
  }
  void WaitForInput(Machine& m, double wait_ms) override {
    (void)m;
    log += "W" + std::to_string(static_cast<int>(wait_ms));
    now_ms += wait_ms;
  }
  int MillisecondsToNextPicture(Machine& m) override {
    (void)m;
    return next_picture_ms;
  }
  uint64_t ShownGeneration() const override { return shown_generation; }
};

TEST(RealTimeFrontend, AnAnimationFrameWaitsForTheRefreshOnlyAfterNewDrawing) {
  Machine m;
  LoggingFrontend f;
  m.retrace_paced = true;
  m.Touch();
  f.PollKeys(m);
  EXPECT_EQ(f.log, "TRT");
  EXPECT_EQ(f.now_ms, 1000 + kRefreshMs);
  // Nothing new drawn: a poll is a look, and only once an interval.
  f.log.clear();
  f.PollKeys(m);
  EXPECT_EQ(f.log, "");
  f.now_ms += kLookMs;
  f.PollKeys(m);
  EXPECT_EQ(f.log, "TSG");
}

TEST(RealTimeFrontend, DrawingAtFullSpeedLooksOnceAnInterval) {
  Machine m;
  LoggingFrontend f;
  m.Touch();  // drawn, but no animation runs: no waiting for the refresh
  for (int ms = 0; ms < 35; ++ms, f.now_ms += 1) {
    f.PollKeys(m);
    f.Now(m);
  }
  EXPECT_EQ(f.log, "TSGTSGTSGTSG");  // at 0, 10, 20 and 30 ms
}

TEST(RealTimeFrontend, ADelayWakesForTheDisplayAndEndsOnTime) {
  const struct {
    int delay_ms;
    int next_picture_ms;
    const char* log;
  } cases[] = {
      {0, 5, "TST"},          {20, -1, "TSW20ST"},
      {20, 30, "TSW20ST"},    {20, 8, "TSW8SW8SW4ST"},  // the picture keeps coming due 8 ms on
      {3, 0, "TSW1SW1SW1ST"},  // a picture due now still waits a millisecond
  };
  for (const auto& c : cases) {
    Machine m;
    LoggingFrontend f;
    f.next_picture_ms = c.next_picture_ms;
    const double start_ms = f.now_ms;
    f.Delay(m, c.delay_ms);
    EXPECT_EQ(f.log, c.log) << c.delay_ms << " " << c.next_picture_ms;
    EXPECT_EQ(f.now_ms, start_ms + c.delay_ms) << c.delay_ms << " " << c.next_picture_ms;
    // The delay was a look: a poll right after it looks no more.
    f.log.clear();
    f.PollKeys(m);
    EXPECT_EQ(f.log, c.delay_ms > 0 ? "" : "TSG") << c.delay_ms;
  }
}

}  // namespace
}  // namespace kos
