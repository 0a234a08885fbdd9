// Records what the display shows as animated GIF files.
//
// A front-end hands the recorder the machine each time its display shows
// it (Show), with the time on its own clock: the real one in the window
// and the page, the virtual one headless. The recorder keeps a frame for
// each picture that stays on the screen, with the time it stayed there:
//
// - the palette is the screen's 16 colours as they are (in graphics the
//   background colour in entry 0), the border left out;
// - a frame holds only the rectangle that changed since the one before
//   (disposal "leave in place");
// - frames are at least kMinFrameMs apart: a picture that lasts less is
//   merged into the next one, and unchanged time is one long frame;
// - a change of display mode ends the file (640 x 400 text, 640 x 480
//   graphics, as the snapshots size them); the next picture starts a new
//   one.
//
// Each file is written under a hidden name in the folder and, once it is
// complete, given the next free name kosmora-NNNN.gif (numbered on from
// what the folder holds; a name that exists is never replaced). A fault
// (the folder cannot be written, the disk is full) stops the recording,
// removes the unfinished file and is reported; the program goes on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"

namespace kos {

// Writes one animated GIF: a screen of one size, then frames.
class GifWriter {
 public:
  // The index of a frame's pixels that shows what was there before.
  static constexpr uint8_t kKeep = 16;

  virtual ~GifWriter() = default;
  // The palette is 16 colours; rect a part of the screen; indices its
  // pixels, row by row (kKeep where the frame leaves the pixel as it is,
  // when keep is set). Returns false on a write error.
  virtual bool Frame(const std::array<Rgb, 16>& palette, PictureRect rect,
                     const std::vector<uint8_t>& indices, bool keep, int delay_cs) = 0;
  // Ends the file; false on a write error.
  virtual bool Finish() = 0;
};

// A GIF of width x height written to out (which stays the caller's), null
// when the encoder cannot start.
std::unique_ptr<GifWriter> MakeGifWriter(std::FILE* out, int width, int height,
                                         const std::array<Rgb, 16>& palette);

class GifRecorder {
 public:
  // Frames are never closer than this (GIF players slow down shorter
  // delays).
  static constexpr int64_t kMinFrameMs = 20;
  // A frame's delay is 16 bits of hundredths of a second; a longer picture
  // becomes several frames.
  static constexpr int kMaxDelayCs = 65535;

  // Files go into dir, which must exist, numbered on from what it holds
  // and from numbered_after (the last number of an earlier recording kept
  // elsewhere).
  explicit GifRecorder(std::string dir, uint64_t numbered_after = 0);
  ~GifRecorder();  // completes the file being written
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // The display shows the machine, in the given blink phase, from now_ms
  // on (a clock that never goes back).
  void Show(const Machine& m, BlinkPhase phase, int64_t now_ms);
  // Ends the recording at now_ms: the file being written is completed.
  void Stop(int64_t now_ms);

  // What happened since the last call, one line each: the name of each
  // file written (its path), or what went wrong.
  struct Report {
    bool error = false;
    std::string text;     // the file's path, or the problem
    uint64_t number = 0;  // the file's number (kosmora-NNNN.gif)
  };
  std::vector<Report> TakeReports();

  // Whether the recording ended on a fault (nothing more is recorded).
  bool failed() const { return failed_; }

 private:
  // Writes the held frame with its delay up to end_ms.
  void EmitHeld(int64_t end_ms);
  void StartFile(const Machine& m);
  void FinishFile(int64_t end_ms);
  void Fail(const std::string& what);

  std::string dir_;
  uint64_t numbered_after_;
  bool failed_ = false;
  std::vector<Report> reports_;

  // A picture as palette indices, a byte a pixel.
  struct Indices {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;
  };
  // Brings current_ up to date with what the machine shows; the part that
  // changed (empty when nothing did).
  PictureRect UpdateCurrent(const Machine& m, BlinkPhase phase);

  // The picture as the display shows it now, kept up to date by a tracker
  // that names the part that changed. Text is drawn with its glyphs first
  // (rgb_); graphics are the framebuffer's own indices.
  DisplayTracker tracker_;
  Picture rgb_;
  Indices current_;
  uint64_t seen_generation_ = ~uint64_t{0};
  BlinkPhase seen_phase_;
  bool seen_any_ = false;
  int64_t last_ms_ = 0;  // the latest time shown

  // The file under way.
  std::FILE* out_ = nullptr;
  std::string part_path_;
  std::unique_ptr<GifWriter> writer_;
  int64_t file_start_ms_ = 0;
  int frames_in_file_ = 0;
  int files_started_ = 0;
  // What the file shows so far (the decoder's canvas), and its palette.
  Indices canvas_;
  std::array<Rgb, 16> canvas_palette_{};
  // The frame waiting for its delay: the picture since held_start_ms_;
  // where it may differ from the canvas.
  bool have_held_ = false;
  Indices held_;
  PictureRect held_changes_;
  std::array<Rgb, 16> held_palette_{};
  int64_t held_start_ms_ = 0;
};

// The screen's palette as the machine shows it now.
std::array<Rgb, 16> ScreenPalette(const Machine& m);

}  // namespace kos
