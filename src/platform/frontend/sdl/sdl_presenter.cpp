#include "platform/frontend/sdl/sdl_presenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Last: its macros (None, Status, ...) would clash with the names above.
#include <X11/Xlib.h>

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

// Whether OpenGL on the window's display would be drawn by the processor,
// as far as can be told without loading it: Mesa is told to draw in
// software, or an X display offers no direct rendering (a virtual display,
// one reached over the network). Loading a software OpenGL only to learn
// that would leave its libraries and threads in the program.
bool GlWouldBeDrawnByProcessor(SDL_Window* window) {
  const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (software != nullptr && *software != '\0' && std::strcmp(software, "0") != 0) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(info.info.x11.display, direct, &opcode, &event, &error)) return false;
  }
  return true;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColour(const Rgb& a, const Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The first of `shown` pixels that shows pixel i or a later one of
// `size`, the picture's pixel of shown pixel j being j * size / shown.
int FirstShown(int i, int size, int shown) {
  return static_cast<int>((static_cast<int64_t>(i) * shown + size - 1) / size);
}

}  // namespace

bool SdlPresenter::Open(SDL_Window* window) {
  window_ = window;
  // A renderer named in SDL_RENDER_DRIVER is taken as it is.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = named != nullptr && *named != '\0';
  if (chosen || !GlWouldBeDrawnByProcessor(window)) {
    renderer_ =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr && !chosen && DrawnByProcessor(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (renderer_ == nullptr && !chosen) {
    // Drawn by the processor: into the window's own pixels, which are the
    // display's (shared memory), not a texture of a graphics library.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window) != nullptr) return true;
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = vsync_on_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    targets_supported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  return true;
}

void SdlPresenter::Clear() {
  if (renderer_ == nullptr) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(window_);
    }
    last_surface_ = nullptr;
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  last_present_ = Clock::now();
}

void SdlPresenter::Close() {
  for (SDL_Texture** t : {&scaled_texture_, &text_texture_, &graph_texture_}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  window_ = nullptr;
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
  SDL_Texture* texture = nullptr;
  if (renderer_ != nullptr) {
    SDL_Texture*& mode_texture = m.mode == DisplayMode::kGraphics ? graph_texture_ : text_texture_;
    if (mode_texture == nullptr) {
      mode_texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                            picture_.width, picture_.height);
      tracker_.Forget();
    }
    texture = mode_texture;
  }
  // Only what changed is drawn again and sent to the texture: a blink of the
  // cursor is one cell, a frame of an animation its moving parts.
  *changed = tracker_.Update(m, blink_on, cursor_on);
  for (const PictureRect& part : tracker_.parts()) {
    RenderDisplayRect(m, blink_on, cursor_on, part, picture_);
    if (texture != nullptr) {
      SDL_Rect rect{part.x, part.y, part.w, part.h};
      const uint8_t* pixels =
          picture_.rgb.data() + (static_cast<size_t>(part.y) * picture_.width + part.x) * 3;
      SDL_UpdateTexture(texture, &rect, pixels, picture_.width * 3);
    }
  }
  return texture;
}

SDL_Rect SdlPresenter::PictureIn(int out_w, int out_h) {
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
  Rgb margin{0, 0, 0};
  if (m.mode == DisplayMode::kText) margin = kPalette[m.border & 0x0F];
  if (renderer_ == nullptr) {
    if (!PresentToSurface(repaint, changed, margin)) return false;
  } else {
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const SDL_Rect dst = PictureIn(out_w, out_h);
    // A graphics card's renderer paints all of the window for a picture.
    const bool same = !repaint && scaled_from_ == texture && SameRect(dst, last_dst_) &&
                      SameColour(margin, last_margin_);
    if (same && changed.Empty()) return false;  // nothing that shows has changed
    last_dst_ = dst;
    last_margin_ = margin;
    // The whole window, whatever size changes the renderer has not been
    // told of (a switch to full screen need not report one).
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, margin.r, margin.g, margin.b, 255);
    SDL_RenderClear(renderer_);
    if (texture != nullptr && dst.w > 0 && dst.h > 0) {
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      SDL_Texture* shown = targets_supported_ ? Enlarge(texture, dst) : texture;
      SDL_RenderCopy(renderer_, shown, nullptr, &dst);
    }
    // Only a frame of an animation waits for the refresh: a picture shown
    // during a delay, a clock read or a key wait must not hold the program
    // up.
    SetVsync(at_refresh && vsync_);
    SDL_RenderPresent(renderer_);
  }
  ++redraws_;
  last_present_ = Clock::now();
  present_cost_ = last_present_ - started;
  return true;
}

bool SdlPresenter::PresentToSurface(bool repaint, PictureRect changed, Rgb margin) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel < 2) return false;
  const SDL_Rect dst = PictureIn(surface->w, surface->h);
  // The window keeps its pixels: unless the picture moved, changed size or
  // its margin changed colour, only what changed is painted again.
  const bool whole = repaint || surface != last_surface_ || !SameRect(dst, last_dst_) ||
                     !SameColour(margin, last_margin_) || picture_.height != last_picture_h_;
  if (!whole && changed.Empty()) return false;  // nothing that shows has changed
  last_surface_ = surface;
  last_dst_ = dst;
  last_margin_ = margin;
  last_picture_h_ = picture_.height;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, margin.r, margin.g, margin.b));
    source_x_.resize(static_cast<size_t>(std::max(0, dst.w)));
    for (int x = 0; x < dst.w; ++x)
      source_x_[x] = static_cast<int>(static_cast<int64_t>(x) * picture_.width / dst.w);
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  shown_parts_.clear();
  if (whole) {
    SDL_Rect shown;
    ScalePart(surface, dst, {0, 0, picture_.width, picture_.height}, &shown);
  } else {
    for (const PictureRect& part : tracker_.parts()) {
      SDL_Rect shown;
      ScalePart(surface, dst, part, &shown);
      if (shown.w > 0 && shown.h > 0) shown_parts_.push_back(shown);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!shown_parts_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, shown_parts_.data(),
                                 static_cast<int>(shown_parts_.size()));
  }
  return true;
}

void SdlPresenter::ScalePart(SDL_Surface* surface, const SDL_Rect& dst, const PictureRect& part,
                             SDL_Rect* shown) {
  // Each pixel of the window's picture shows the picture's pixel it falls
  // on: the part's pixels are the window's columns x0 to x1 and rows y0 to
  // y1 (not included) of dst.
  const int x0 = FirstShown(part.x, picture_.width, dst.w);
  const int x1 = FirstShown(part.x + part.w, picture_.width, dst.w);
  const int y0 = FirstShown(part.y, picture_.height, dst.h);
  const int y1 = FirstShown(part.y + part.h, picture_.height, dst.h);
  *shown = {dst.x + x0, dst.y + y0, x1 - x0, y1 - y0};
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_PixelFormat* f = surface->format;
  const int bytes = f->BytesPerPixel;
  const bool packed = bytes == 4 && f->palette == nullptr;
  row_.resize(static_cast<size_t>(x1 - x0));
  int row_of = -1;  // the picture's row that row_ holds
  for (int y = y0; y < y1; ++y) {
    const int from_y = static_cast<int>(static_cast<int64_t>(y) * picture_.height / dst.h);
    if (from_y != row_of) {
      const uint8_t* from = picture_.rgb.data() + static_cast<size_t>(from_y) * picture_.width * 3;
      for (int x = x0; x < x1; ++x) {
        const uint8_t* c = from + static_cast<size_t>(source_x_[x]) * 3;
        row_[x - x0] = packed ? (uint32_t{c[0]} >> f->Rloss << f->Rshift) |
                                    (uint32_t{c[1]} >> f->Gloss << f->Gshift) |
                                    (uint32_t{c[2]} >> f->Bloss << f->Bshift) | f->Amask
                              : SDL_MapRGB(f, c[0], c[1], c[2]);
      }
      row_of = from_y;
    }
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) +
                  static_cast<size_t>(dst.y + y) * surface->pitch +
                  static_cast<size_t>(dst.x + x0) * bytes;
    if (bytes == 4) {
      std::memcpy(to, row_.data(), row_.size() * 4);
    } else {
      // The low bytes of each value, as the processor keeps them.
      for (size_t i = 0; i < row_.size(); ++i)
        std::memcpy(to + i * bytes, &row_[i], static_cast<size_t>(bytes));
    }
  }
}

SDL_Texture* SdlPresenter::Enlarge(SDL_Texture* texture, const SDL_Rect& dst) {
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
  if (scaled_texture_ == nullptr || SDL_SetRenderTarget(renderer_, scaled_texture_) != 0) {
    scaled_from_ = nullptr;
    return texture;
  }
  // The enlargement keeps what it holds: only the changed parts, or all
  // of it after a change of mode or size, are enlarged again.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  auto enlarge = [&](const SDL_Rect& from) {
    SDL_Rect to{from.x * kx, from.y * ky, from.w * kx, from.h * ky};
    SDL_RenderCopy(renderer_, texture, &from, &to);
  };
  if (scaled_from_ == texture) {
    for (const PictureRect& part : tracker_.parts()) enlarge({part.x, part.y, part.w, part.h});
  } else {
    enlarge({0, 0, picture_.width, picture_.height});
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetTextureScaleMode(scaled_texture_, SDL_ScaleModeLinear);
  scaled_from_ = texture;
  return scaled_texture_;
}

}  // namespace kos
