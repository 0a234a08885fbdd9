#include "platform/frontend/sdl/sdl_presenter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

namespace kos {

namespace {

// Whether the renderer's graphics library draws with the processor (a
// software OpenGL, as on a virtual display).
bool DrawnByProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get_string(kGlRenderer);
  if (name == nullptr) return false;
  std::string renderer_name(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (renderer_name.find(software) != std::string::npos) return true;
  }
  return false;
}

// The part of a picture of size `size` put at size `shown` in the window
// that covers [from, to) of the picture, widened so that both ends fall on
// whole pixels of the picture and of the window alike: first and last are
// the picture's, shown_first and shown_last the window's.
struct AlignedSpan {
  int first, last, shown_first, shown_last;
};
AlignedSpan Align(int from, int to, int size, int shown) {
  int g = std::gcd(size, shown);
  int unit = size / g;         // picture pixels in one aligned step
  int shown_unit = shown / g;  // window pixels in the same step
  int first = from / unit;
  int last = (to + unit - 1) / unit;
  return {first * unit, std::min(size, last * unit), first * shown_unit,
          std::min(shown, last * shown_unit)};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColour(const Rgb& a, const Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

bool SdlPresenter::Open(SDL_Window* window) {
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ != nullptr && DrawnByProcessor(renderer_)) {
    // A graphics library that draws with the processor repaints the whole
    // window for every picture; SDL's own drawing on the window's pixels
    // can repaint just what changed.
    // The window's pixels are then the display's own (shared memory), not
    // a texture of that same library.
    SDL_DestroyRenderer(renderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = vsync_on_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    targets_supported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    keeps_window_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  return true;
}

void SdlPresenter::Clear() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  last_present_ = Clock::now();
}

void SdlPresenter::Close() {
  for (SDL_Texture** t : {&scaled_texture_, &text_texture_, &graph_texture_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void SdlPresenter::DeviceReset() {
  // The textures are gone with the device; they are made again.
  for (SDL_Texture** t : {&text_texture_, &graph_texture_, &scaled_texture_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  scaled_from_ = nullptr;
}

void SdlPresenter::SetVsync(bool on) {
  if (on == vsync_on_) return;
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) {
    vsync_on_ = on;
  } else if (on) {
    vsync_ = false;
  }
}

SDL_Texture* SdlPresenter::UpdatePicture(const Machine& m, bool blink_on, bool cursor_on,
                                         PictureRect* changed) {
  if (FitPictureToMode(m, picture_)) tracker_.Forget();
  SDL_Texture*& texture = m.mode == DisplayMode::kGraphics ? graph_texture_ : text_texture_;
  if (texture == nullptr) {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                picture_.width, picture_.height);
    tracker_.Forget();
  }
  // Only what changed is drawn again and sent to the texture: a blink of the
  // cursor is one cell, a step of a worksheet a few dots.
  *changed = tracker_.Update(m, blink_on, cursor_on);
  if (!changed->Empty()) {
    RenderDisplayRect(m, blink_on, cursor_on, *changed, picture_);
    if (texture != nullptr) {
      SDL_Rect rect{changed->x, changed->y, changed->w, changed->h};
      const uint8_t* pixels =
          picture_.rgb.data() + (static_cast<size_t>(changed->y) * picture_.width + changed->x) * 3;
      SDL_UpdateTexture(texture, &rect, pixels, picture_.width * 3);
    }
  }
  return texture;
}

SDL_Rect SdlPresenter::PictureInWindow() const {
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_Rect dst{0, 0, out_w, out_w * 3 / 4};
  if (dst.h > out_h) {
    dst.h = out_h;
    dst.w = out_h * 4 / 3;
  }
  dst.x = (out_w - dst.w) / 2;
  dst.y = (out_h - dst.h) / 2;
  return dst;
}

bool SdlPresenter::Present(const Machine& m, bool blink_on, bool cursor_on, bool repaint,
                           bool at_refresh) {
  const auto started = Clock::now();
  PictureRect changed;
  SDL_Texture* texture = UpdatePicture(m, blink_on, cursor_on, &changed);
  const SDL_Rect dst = PictureInWindow();
  Rgb margin{0, 0, 0};
  if (m.mode == DisplayMode::kText) margin = kPalette[m.border & 0x0F];
  // Where the window keeps its pixels and only the picture's inside
  // changed, only that part is painted again.
  const bool whole = repaint || !keeps_window_ || !targets_supported_ || scaled_from_ != texture ||
                     !SameRect(dst, last_dst_) || !SameColour(margin, last_margin_);
  if (!whole && changed.Empty()) return false;  // nothing that shows has changed
  last_dst_ = dst;
  last_margin_ = margin;
  // The whole window, whatever size changes the renderer has not been told of
  // (a switch to full screen need not report one).
  SDL_RenderSetViewport(renderer_, nullptr);
  if (whole) {
    SDL_SetRenderDrawColor(renderer_, margin.r, margin.g, margin.b, 255);
    SDL_RenderClear(renderer_);
  }
  if (texture != nullptr && dst.w > 0 && dst.h > 0) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_Texture* shown = targets_supported_ ? Enlarge(texture, changed, dst) : texture;
    if (whole || shown != scaled_texture_) {
      SDL_RenderCopy(renderer_, shown, nullptr, &dst);
    } else {
      CopyChangedPart(changed, dst);
    }
  }
  // Only a frame of an animation waits for the refresh: a picture shown
  // during a delay, a clock read or a key wait must not hold the program up.
  SetVsync(at_refresh && vsync_);
  SDL_RenderPresent(renderer_);
  ++redraws_;
  last_present_ = Clock::now();
  present_cost_ = last_present_ - started;
  return true;
}

SDL_Texture* SdlPresenter::Enlarge(SDL_Texture* texture, const PictureRect& changed,
                                   const SDL_Rect& dst) {
  // Pixels are first enlarged whole-number times without smoothing, then
  // scaled to the window smoothly: sharp glyphs without uneven rows.
  int kx = std::max(1, (dst.w + picture_.width - 1) / picture_.width);
  int ky = std::max(1, (dst.h + picture_.height - 1) / picture_.height);
  int w = picture_.width * kx;
  int h = picture_.height * ky;
  if (scaled_texture_ == nullptr || w != scaled_w_ || h != scaled_h_) {
    if (scaled_texture_ != nullptr) SDL_DestroyTexture(scaled_texture_);
    scaled_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    scaled_w_ = w;
    scaled_h_ = h;
    scaled_from_ = nullptr;
  }
  // The enlargement keeps what it holds: only the changed part, or all
  // of it after a change of mode or size, is enlarged again.
  SDL_Rect from{0, 0, picture_.width, picture_.height};
  if (scaled_from_ == texture) from = {changed.x, changed.y, changed.w, changed.h};
  if (scaled_texture_ == nullptr || SDL_SetRenderTarget(renderer_, scaled_texture_) != 0) {
    scaled_from_ = nullptr;
    return texture;
  }
  if (from.w > 0 && from.h > 0) {
    SDL_Rect to{from.x * kx, from.y * ky, from.w * kx, from.h * ky};
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, texture, &from, &to);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetTextureScaleMode(scaled_texture_, SDL_ScaleModeLinear);
  scaled_from_ = texture;
  return scaled_texture_;
}

void SdlPresenter::CopyChangedPart(const PictureRect& changed, const SDL_Rect& dst) {
  // The changed part, widened to whole pixels of both sizes and by one
  // step more on each side so that the smoothing at its edges sees the
  // same neighbours as a whole copy, is copied clipped to that part.
  const int kx = scaled_w_ / picture_.width;
  const int ky = scaled_h_ / picture_.height;
  AlignedSpan x = Align(changed.x * kx, (changed.x + changed.w) * kx, scaled_w_, dst.w);
  AlignedSpan y = Align(changed.y * ky, (changed.y + changed.h) * ky, scaled_h_, dst.h);
  SDL_Rect clip{dst.x + x.shown_first, dst.y + y.shown_first, x.shown_last - x.shown_first,
                y.shown_last - y.shown_first};
  AlignedSpan wx =
      Align(std::max(0, x.first - 1), std::min(scaled_w_, x.last + 1), scaled_w_, dst.w);
  AlignedSpan wy =
      Align(std::max(0, y.first - 1), std::min(scaled_h_, y.last + 1), scaled_h_, dst.h);
  SDL_Rect from{wx.first, wy.first, wx.last - wx.first, wy.last - wy.first};
  SDL_Rect to{dst.x + wx.shown_first, dst.y + wy.shown_first, wx.shown_last - wx.shown_first,
              wy.shown_last - wy.shown_first};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_RenderCopy(renderer_, scaled_texture_, &from, &to);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace kos
