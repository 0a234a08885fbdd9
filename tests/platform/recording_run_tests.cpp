// Recording headless runs with --record: the frames of a recording are the
// pictures the snapshots of the same run show, a menu and an animation
// become two files, a monochrome setup records its own colours, and a
// recording that cannot be written leaves the run as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gif_frames.h"
#include "support/golden.h"

namespace kos {
namespace {

namespace fs = std::filesystem;

// "Motion Along the Ecliptic" from the main menu, its options confirmed:
// the first frame waits for a key.
constexpr const char* kEclipticMotion = "x{Down}{Enter}{Enter}{Enter}{Enter}{Enter}Y";
// Esc back to the options, the main menu, its exit question.
constexpr const char* kLeave = "{Esc}{Esc}{Esc}Y";

// Steps the animation with a snapshot before each step, each picture held
// long enough to be a frame of its own.
std::string Stepping(int steps) {
  std::string keys = kEclipticMotion;
  for (int i = 0; i < steps; ++i) keys += "{idle:200}{snap:step" + std::to_string(i) + "} ";
  return keys + "{idle:200}{snap:last}" + kLeave;
}

std::vector<uint8_t> Png(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  EXPECT_TRUE(testing::ReadPng(path, w, h, rgb)) << path;
  return rgb;
}

std::vector<std::string> Recordings(const std::string& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Each snapshot's picture is a frame of the movie, in the order taken.
void ExpectSnapshotsAmongFrames(const testing::GifMovie& movie, const std::string& snap_dir,
                                const std::vector<std::string>& snaps) {
  size_t frame = 0;
  for (const std::string& snap : snaps) {
    const std::vector<uint8_t> want = Png(snap_dir + "/" + snap + ".png");
    while (frame < movie.frames.size() && movie.frames[frame].rgb != want) ++frame;
    EXPECT_LT(frame, movie.frames.size()) << "no frame shows snapshot " << snap;
  }
}

TEST(RecordingRun, FramesAreTheSnapshotsOfTheSameRunAndEachModeIsAFile) {
  for (char colour : {'C', 'M'}) {
    const std::string dir = testing::MakeWorkDir();
    testing::PutSetupFile(dir, colour);
    testing::RunResult r = testing::RunHeadless(Stepping(4), dir, {"--record", "rec"});
    EXPECT_EQ(r.status, 0) << r.std_err;
    EXPECT_EQ(r.std_err, "");
    // The menus, the animation, the menus again.
    const std::vector<std::string> files = Recordings(dir + "/rec");
    ASSERT_EQ(files, (std::vector<std::string>{"kosmora-0001.gif", "kosmora-0002.gif",
                                               "kosmora-0003.gif"}))
        << colour;
    testing::GifMovie menus, animation, back;
    std::string why;
    ASSERT_TRUE(testing::ReadGif(dir + "/rec/kosmora-0001.gif", menus, why)) << why;
    ASSERT_TRUE(testing::ReadGif(dir + "/rec/kosmora-0002.gif", animation, why)) << why;
    ASSERT_TRUE(testing::ReadGif(dir + "/rec/kosmora-0003.gif", back, why)) << why;
    EXPECT_EQ(menus.width, 640);
    EXPECT_EQ(menus.height, 400);
    EXPECT_EQ(animation.width, 640);
    EXPECT_EQ(animation.height, 480);
    EXPECT_EQ(back.height, 400);
    ExpectSnapshotsAmongFrames(animation, dir + "/snap",
                               {"step0", "step1", "step2", "step3", "last"});
    // Each step is 200 ms of the virtual clock and more: the animation's
    // file lasts at least that long.
    int total_cs = 0;
    for (const auto& f : animation.frames) total_cs += f.delay_cs;
    EXPECT_GE(total_cs, 100) << colour;
    fs::remove_all(dir);
  }
}

TEST(RecordingRun, ARecordingCutByTheEndOfTheProgramIsCompleted) {
  const std::string dir = testing::MakeWorkDir();
  testing::PutSetupFile(dir);
  testing::RunResult r =
      testing::RunHeadless(std::string(kEclipticMotion) + "{Enter}{idle:500}{snap:running}{Alt-X}",
                           dir, {"--record", "rec"});
  EXPECT_EQ(r.status, 0) << r.std_err;
  const std::vector<std::string> files = Recordings(dir + "/rec");
  ASSERT_EQ(files.size(), 2u);
  testing::GifMovie animation;
  std::string why;
  ASSERT_TRUE(testing::ReadGif(dir + "/rec/" + files[1], animation, why)) << why;
  EXPECT_GT(animation.frames.size(), 5u);  // it ran on, frame after frame
  fs::remove_all(dir);
}

TEST(RecordingRun, AFolderThatCannotBeWrittenLeavesTheRunAsItWas) {
  const std::string dir = testing::MakeWorkDir();
  testing::PutSetupFile(dir);
  testing::WriteFile(dir + "/plain-file", "");
  const std::string keys = std::string(kEclipticMotion) + " {snap:after}" + kLeave;
  testing::RunResult plain = testing::RunHeadless(keys, dir);
  const std::string plain_snap = testing::ReadFile(dir + "/snap/after.txt");
  testing::RunResult r = testing::RunHeadless(keys, dir, {"--record", "plain-file/rec"});
  EXPECT_EQ(r.status, plain.status);
  EXPECT_EQ(testing::ReadFile(dir + "/snap/after.txt"), plain_snap);
  EXPECT_NE(r.std_err.find("kosmora: recording stopped: cannot record into"), std::string::npos)
      << r.std_err;
  // Said once, not at every picture.
  EXPECT_EQ(r.std_err.find("recording stopped", r.std_err.find("recording stopped") + 1),
            std::string::npos)
      << r.std_err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kos
