// Recording the display as animated GIFs: frames only where the picture
// changed, delays that add up to the time shown, pictures shorter than a
// fiftieth of a second merged into the next, a file per display mode, the
// screen's palette, safe names and the faults that stop a recording.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/gif_recorder.h"
#include "platform/machine.h"
#include "support/gif_frames.h"
#include "support/golden.h"

namespace kos {
namespace {

namespace fs = std::filesystem;
using testing::GifMovie;

// Both blink phases are on, the same values Shown() passes to RenderDisplay, so a recorded frame
// can be compared byte for byte with a picture taken there.
constexpr BlinkPhase kShown{true, true};

// Each test gets a new machine and an empty folder. It changes the machine, hands it to a recorder
// with a time in milliseconds, stops the recorder and reads the finished file back from the
// folder.
class GifRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_.fonts = LoadConsoleFonts();
    AttachMachine(&m_);
    dir_ = testing::MakeWorkDir(false);
  }
  // The machine is detached while m_ still exists, because members are destroyed only after
  // TearDown() and the attached pointer would otherwise outlive its target.
  void TearDown() override {
    AttachMachine(nullptr);
    fs::remove_all(dir_);
  }

  // Tests write to the machine's fields directly, so the change has to be announced with Touch()
  // by hand; Square() does the same after its pixels.
  void Graphics() {
    m_.mode = DisplayMode::kGraphics;
    m_.Touch();
  }
  // Lights a square of 4 x 4 pixels at (x, y) in colour.
  void Square(int x, int y, uint8_t colour) {
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 4; ++dx) m_.Pixel(x + dx, y + dy) = colour;
    m_.Touch();
  }
  std::vector<uint8_t> Shown() const { return RenderDisplay(m_, true, true).rgb; }

  GifMovie Read(const std::string& name) {
    GifMovie movie;
    std::string why;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. After
    // a failed read the caller still gets a movie, which is why tests assert the frame count
    // before they index frames.
    EXPECT_TRUE(testing::ReadGif(dir_ + "/" + name, movie, why)) << why;
    return movie;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no fixed order, so the names are sorted to make
    // comparison with a list reliable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Sums the delays in hundredths of a second; a recording of 1000 ms has to give 100.
  static int TotalCs(const GifMovie& movie) {
    int total = 0;
    for (const auto& f : movie.frames) total += f.delay_cs;
    return total;
  }

  Machine m_;
  std::string dir_;
};

// Pictures are handed over at 0, 100, 110 and 300 ms and the recording stops at 1000 ms. The one
// of 100 ms lasts 10 ms and gets no frame of its own, so three frames are expected from four
// different pictures.
TEST_F(GifRecorderTest, FramesHoldWhatChangedForAsLongAsItWasShown) {
  Graphics();
  std::vector<std::vector<uint8_t>> pictures;
  {
    GifRecorder recorder(dir_);
    Square(10, 10, 14);
    recorder.Show(m_, kShown, 0);
    // Only pictures that should become frames are kept for comparison; the one shown at 100 ms is
    // left out on purpose.
    pictures.push_back(Shown());
    Square(100, 50, 12);
    recorder.Show(m_, kShown, 100);
    // Shown for 10 ms only: merged into the next picture.
    Square(200, 60, 10);
    recorder.Show(m_, kShown, 110);
    pictures.push_back(Shown());
    recorder.Show(m_, kShown, 200);  // nothing new: the same frame goes on
    Square(300, 300, 9);
    recorder.Show(m_, kShown, 300);
    pictures.push_back(Shown());
    recorder.Stop(1000);
    // Reports are collected after Stop(), since the last picture's delay and the finished file
    // depend on the stop time.
    auto reports = recorder.TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].error);
    EXPECT_EQ(reports[0].text, dir_ + "/kosmora-0001.gif");
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"kosmora-0001.gif"});
  GifMovie movie = Read("kosmora-0001.gif");
  EXPECT_EQ(movie.width, 640);
  EXPECT_EQ(movie.height, 480);
  EXPECT_TRUE(movie.loops);
  ASSERT_EQ(movie.frames.size(), 3u);
  // The frames start at 0, 100 and 300 ms: 100 ms is 10 hundredths, 300 - 100 ms is 20, and 1000 -
  // 300 ms is 70. The merged picture's 10 ms count towards the second frame.
  const int delays[] = {10, 20, 70};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(movie.frames[i].delay_cs, delays[i]) << "frame " << i;
    EXPECT_EQ(movie.frames[i].disposal, 1) << "leave in place, frame " << i;
    EXPECT_TRUE(movie.frames[i].rgb == pictures[i]) << "frame " << i;
  }
  EXPECT_EQ(TotalCs(movie), 100);
  // After the first, a frame is the rectangle that changed.
  EXPECT_EQ(movie.frames[0].w, 640);
  // The second frame must cover both squares drawn since the first. They span x from 100 to 203
  // and y from 50 to 63, hence 104 by 14 pixels.
  const auto& second = movie.frames[1];
  EXPECT_EQ(second.x, 100);
  EXPECT_EQ(second.y, 50);
  EXPECT_EQ(second.w, 104);
  EXPECT_EQ(second.h, 14);
  EXPECT_EQ(movie.frames[2].w, 4);
}

// A 23 ms picture is 2.3 hundredths. Rounding each one alone to 2 would total 80 instead of 92, so
// the remainder has to carry over from frame to frame.
TEST_F(GifRecorderTest, DelaysAddUpToTheTimeShownWhateverTheirRounding) {
  Graphics();
  {
    GifRecorder recorder(dir_);
    int64_t t = 0;
    for (int i = 0; i < 40; ++i, t += 23) {  // 23 ms a frame: 2 or 3 hundredths each
      // The squares stand side by side and their colours run from 1 to 15, never 0, so every
      // picture differs from the one before and none can be dropped as unchanged.
      Square(4 * i, 0, static_cast<uint8_t>(1 + i % 15));
      recorder.Show(m_, kShown, t);
    }
    // After the loop t is 40 * 23 = 920, the moment the last picture's 23 ms are over.
    recorder.Stop(t);
  }
  GifMovie movie = Read("kosmora-0001.gif");
  EXPECT_EQ(movie.frames.size(), 40u);
  EXPECT_EQ(TotalCs(movie), 92);  // 40 * 23 ms
  for (const auto& f : movie.frames) EXPECT_GE(f.delay_cs, 2);
}

// The same picture is shown for 700000 ms, or 70000 hundredths, which is more than one frame may
// hold. The first frame takes kMaxDelayCs and the second takes the rest.
TEST_F(GifRecorderTest, AnUnchangedScreenIsOneFrameSplitOnlyPastTheLongestDelay) {
  Graphics();
  Square(0, 0, 15);
  {
    GifRecorder recorder(dir_);
    for (int64_t t = 0; t <= 700000; t += 1000) recorder.Show(m_, kShown, t);
    recorder.Stop(700000);
  }
  GifMovie movie = Read("kosmora-0001.gif");
  ASSERT_EQ(movie.frames.size(), 2u);
  EXPECT_EQ(movie.frames[0].delay_cs, GifRecorder::kMaxDelayCs);
  EXPECT_EQ(movie.frames[1].delay_cs, 70000 - GifRecorder::kMaxDelayCs);
  // Nothing changed, yet the second frame needs some rectangle to carry its delay; one pixel wide
  // is enough, and the composed picture stays equal to the first.
  EXPECT_EQ(movie.frames[1].w, 1);
  EXPECT_TRUE(movie.frames[1].rgb == movie.frames[0].rgb);
}

// The text file runs from 0 to 500 ms, when the first graphics picture arrives. The second file
// runs from there to 1200 ms, so their totals are 50 and 70 hundredths.
TEST_F(GifRecorderTest, AModeChangeEndsTheFileAndTheNextPictureStartsAnother) {
  {
    GifRecorder recorder(dir_);
    m_.Cell(1, 1).ch = 'K';
    m_.Touch();
    recorder.Show(m_, kShown, 0);
    Graphics();
    Square(20, 20, 4);
    recorder.Show(m_, kShown, 500);
    // The picture is unchanged at 900 ms, so this call must neither start a file nor alter the
    // total.
    recorder.Show(m_, kShown, 900);
    recorder.Stop(1200);
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"kosmora-0001.gif", "kosmora-0002.gif"}));
  GifMovie text = Read("kosmora-0001.gif");
  GifMovie graphics = Read("kosmora-0002.gif");
  EXPECT_EQ(text.width, 640);
  EXPECT_EQ(text.height, 400);
  EXPECT_EQ(TotalCs(text), 50);
  EXPECT_EQ(graphics.width, 640);
  EXPECT_EQ(graphics.height, 480);
  EXPECT_EQ(TotalCs(graphics), 70);
}

TEST_F(GifRecorderTest, ThePaletteIsTheScreensOwnWithItsBackgroundColour) {
  Graphics();
  m_.graph_bk_colour = 1;  // blue
  {
    GifRecorder recorder(dir_);
    recorder.Show(m_, kShown, 0);
    m_.graph_bk_colour = 4;  // red
    // Only the background colour changed and no pixel did; the recorder must still see a new
    // picture.
    m_.Touch();
    recorder.Show(m_, kShown, 100);
    recorder.Stop(200);
  }
  GifMovie movie = Read("kosmora-0001.gif");
  ASSERT_EQ(movie.frames.size(), 2u);
  auto pixel = [](const testing::GifFrame& f, int x, int y) {
    // Three bytes a pixel, row by row. For (639, 479) this is 307199 * 3 = 921597, the start of
    // the last pixel, which no test drawing has touched and which therefore shows the background.
    const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
    return Rgb{f.rgb[at], f.rgb[at + 1], f.rgb[at + 2]};
  };
  const Rgb blue = pixel(movie.frames[0], 639, 479);
  const Rgb red = pixel(movie.frames[1], 639, 479);
  EXPECT_EQ(blue.b, 0xAA);
  EXPECT_EQ(blue.r, 0);
  EXPECT_EQ(red.r, 0xAA);
  EXPECT_EQ(red.b, 0);
}

TEST_F(GifRecorderTest, NamesAreNumberedOnAndNeverReplaced) {
  testing::WriteFile(dir_ + "/kosmora-0007.gif", "a pupil's file");
  testing::WriteFile(dir_ + "/outside.txt", "not to be touched");
  // The link occupies number 8. Writing through it would change outside.txt, so the recorder has
  // to pass on to 9.
  fs::create_symlink(dir_ + "/outside.txt", dir_ + "/kosmora-0008.gif");
  // This number is far higher but the ending is not .gif, so it must not raise the next number.
  testing::WriteFile(dir_ + "/kosmora-12345678901.txt", "another kind of file");
  Graphics();
  {
    GifRecorder recorder(dir_);
    recorder.Show(m_, kShown, 0);
    recorder.Stop(100);
  }
  EXPECT_EQ(testing::ReadFile(dir_ + "/kosmora-0007.gif"), "a pupil's file");
  EXPECT_EQ(testing::ReadFile(dir_ + "/outside.txt"), "not to be touched");
  EXPECT_TRUE(fs::exists(dir_ + "/kosmora-0009.gif"));
  // Numbers of any length count.
  testing::WriteFile(dir_ + "/kosmora-1000000000.gif", "x");
  {
    GifRecorder recorder(dir_);
    recorder.Show(m_, kShown, 0);
    recorder.Stop(100);
  }
  // Four digits are a minimum width for the number, not a limit.
  EXPECT_TRUE(fs::exists(dir_ + "/kosmora-1000000001.gif"));
  // No hidden file is left behind.
  for (const std::string& name : Files()) EXPECT_NE(name[0], '.') << name;
}

TEST_F(GifRecorderTest, ANumberKeptElsewhereIsNumberedOnToo) {
  // The page offers each file and removes it, keeping only the last number.
  Graphics();
  for (uint64_t kept : {uint64_t{0}, uint64_t{41}}) {
    GifRecorder recorder(dir_, kept);
    recorder.Show(m_, kShown, 0);
    recorder.Stop(100);
    std::vector<GifRecorder::Report> reports = recorder.TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, kept + 1);
    EXPECT_EQ(reports[0].text, dir_ + (kept ? "/kosmora-0042.gif" : "/kosmora-0001.gif"));
    // The folder is empty again for the next pass, so 42 can come only from the kept number 41.
    fs::remove(reports[0].text);
  }
  // The folder's own numbers count as well as the kept one.
  testing::WriteFile(dir_ + "/kosmora-0050.gif", "x");
  // The higher number wins: with 42 kept and 50 in the folder, the next file is 51.
  GifRecorder recorder(dir_, 42);
  recorder.Show(m_, kShown, 0);
  recorder.Stop(100);
  EXPECT_TRUE(fs::exists(dir_ + "/kosmora-0051.gif"));
  for (const std::string& name : Files()) EXPECT_NE(name[0], '.') << name;
}

TEST_F(GifRecorderTest, AFaultStopsTheRecordingAndLeavesNoFileUnderAFinalName) {
  Graphics();
  Square(0, 0, 15);
  {
    // A folder that does not exist.
    GifRecorder recorder(dir_ + "/missing");
    // The constructor accepts the missing folder; the fault shows at the first picture and is told
    // through failed() and a report, not an exception.
    recorder.Show(m_, kShown, 0);
    EXPECT_TRUE(recorder.failed());
    auto reports = recorder.TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].error);
    EXPECT_NE(reports[0].text.find("missing"), std::string::npos) << reports[0].text;
    recorder.Show(m_, kShown, 100);
    recorder.Stop(200);
    EXPECT_TRUE(recorder.TakeReports().empty());  // said once
  }
  {
    // A disk that fills up: writes past a few kilobytes fail.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it leaves
    // the write to fail with an error the recorder can handle.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    std::vector<GifRecorder::Report> reports;
    {
      GifRecorder recorder(dir_);
      for (int i = 0; i < 200; ++i) {
        // Each pass fills alternate pixels of one more row with changing colours, so every picture
        // is new and the file soon passes 4096 bytes.
        for (int x = 0; x < 640; x += 2) m_.Pixel(x, i) = static_cast<uint8_t>((x * 7 + i) % 16);
        m_.Touch();
        recorder.Show(m_, kShown, 100 * i);
      }
      recorder.Stop(20000);
      // Results are copied out and checked only after the limit is restored: a failing ASSERT
      // returns at once and would leave the limit in force for later tests.
      failed = recorder.failed();
      reports = recorder.TakeReports();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(failed);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].error);
    // Files() lists hidden names too, so no partly written file may remain either. The message is
    // evaluated only on failure, so indexing the empty list does no harm.
    EXPECT_TRUE(Files().empty()) << Files()[0];
  }
}

}  // namespace
}  // namespace kos
