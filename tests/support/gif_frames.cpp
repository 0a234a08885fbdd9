#include "support/gif_frames.h"

#include <gif_lib.h>

#include <cstring>

namespace kos::testing {

bool ReadGif(const std::string& path, GifMovie& movie, std::string& why) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) {
    why = std::string("cannot open ") + path + ": " + GifErrorString(error);
    return false;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    why = std::string("cannot read ") + path + ": " + GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return false;
  }
  movie = GifMovie{};
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  std::vector<uint8_t> canvas(static_cast<size_t>(movie.width) * movie.height * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
        movie.loops = true;
    }
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    GifFrame frame;
    frame.x = d.Left;
    frame.y = d.Top;
    frame.w = d.Width;
    frame.h = d.Height;
    frame.delay_cs = gcb.DelayTime;
    frame.disposal = gcb.DisposalMode;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == gcb.TransparentColor) continue;  // what was there stays
        const GifColorType c = map->Colors[index];
        const size_t at = (static_cast<size_t>(d.Top + y) * movie.width + d.Left + x) * 3;
        canvas[at] = c.Red;
        canvas[at + 1] = c.Green;
        canvas[at + 2] = c.Blue;
      }
    frame.rgb = canvas;
    movie.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return true;
}

}  // namespace kos::testing
