// The window's picture: scaled to the window (the largest 4:3 picture it
// holds, centred on the margin's colour), with only what changed since the
// last picture drawn and sent again. Where pictures would be drawn by the
// processor anyway (no graphics card, a virtual display) they go straight
// into the window's own pixels, each changed part scaled once, without
// smoothing; otherwise a renderer of the graphics card holds the picture
// and its enlargement in textures and scales it smoothly.
// When to show a picture is the front-end's business (sdl_frontend.cpp).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"

namespace kos {

class SdlPresenter {
 public:
  using Clock = std::chrono::steady_clock;

  SdlPresenter() = default;
  ~SdlPresenter() { Close(); }
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Makes the renderer of the window, or takes its own pixels; false when
  // neither can be had.
  bool Open(SDL_Window* window);
  // Shows the window black, as it is before the first picture.
  void Clear();
  // Frees the textures and the renderer (before the window goes).
  void Close();

  // Draws the machine's display, with the blink and cursor phases given,
  // into the window and shows it; repaint paints all of the window again.
  // at_refresh: the picture waits for the display's refresh (a frame of an
  // animation). False when nothing that shows had changed: nothing is
  // shown then.
  bool Present(const Machine& m, bool blink_on, bool cursor_on, bool repaint, bool at_refresh);

  // The renderer's target textures lost what they held; the device and
  // every texture were lost.
  void TargetsReset() { scaled_from_ = nullptr; }
  void DeviceReset();

  // Whether a present can wait for the display's refresh; a display that
  // does not really wait is given up on.
  bool WaitsForRefresh() const { return vsync_; }
  void GiveUpWaitingForRefresh() { vsync_ = false; }

  unsigned long long redraws() const { return redraws_; }  // pictures shown so far
  Clock::time_point last_present() const { return last_present_; }
  // The time the last present took.
  Clock::duration present_cost() const { return present_cost_; }

 private:
  // Draws what changed into the picture and its texture; the texture of
  // the mode, or null when it cannot be made (or is not used).
  SDL_Texture* UpdatePicture(const Machine& m, bool blink_on, bool cursor_on, PictureRect* changed);
  // The largest 4:3 picture an output of out_w x out_h holds, centred.
  static SDL_Rect PictureIn(int out_w, int out_h);
  // Shows the picture in the window's own pixels; false when nothing that
  // shows had changed.
  bool PresentToSurface(bool repaint, PictureRect changed, Rgb margin);
  // Scales the part of the picture into the surface's dst; the window
  // pixels it covers go into *shown.
  void ScalePart(SDL_Surface* surface, const SDL_Rect& dst, const PictureRect& part,
                 SDL_Rect* shown);
  // The texture enlarged whole-number times into the enlargement; the
  // enlargement, or the texture itself when there is none.
  SDL_Texture* Enlarge(SDL_Texture* texture, const SDL_Rect& dst);
  void SetVsync(bool on);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;       // none: the window's own pixels
  SDL_Texture* text_texture_ = nullptr;    // 640 x 400
  SDL_Texture* graph_texture_ = nullptr;   // 640 x 480
  SDL_Texture* scaled_texture_ = nullptr;  // whole-number enlargement, then smoothed
  int scaled_w_ = 0;
  int scaled_h_ = 0;
  SDL_Texture* scaled_from_ = nullptr;  // the picture the enlargement now holds
  Picture picture_;                     // what the picture texture holds
  DisplayTracker tracker_;              // what changed since it was drawn
  bool targets_supported_ = false;
  // The window's pixels as last shown: where the picture was put in them,
  // of which picture size, on which margin.
  SDL_Surface* last_surface_ = nullptr;
  SDL_Rect last_dst_{};
  int last_picture_h_ = 0;
  Rgb last_margin_{};
  // The picture's column of each column of the window's picture, for its
  // width (last_dst_.w).
  std::vector<int> source_x_;
  std::vector<uint32_t> row_;  // a row of window pixels being made
  std::vector<SDL_Rect> shown_parts_;
  bool vsync_ = false;     // the present can wait for the display's refresh
  bool vsync_on_ = false;  // it does now
  unsigned long long redraws_ = 0;
  Clock::time_point last_present_ = Clock::now();
  Clock::duration present_cost_{};
};

}  // namespace kos
