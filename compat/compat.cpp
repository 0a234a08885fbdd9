// The gzip reading, zlib compressing and PNG writing of the web build, on
// the stb codecs.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kosmora_web_png.h"
#include "kosmora_web_zlib.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

// Reads gzip files and writes zlib streams and PNG images in memory, with the stb codecs doing the
// coding. A file opened for reading is loaded and unpacked whole at once, and later reads copy
// from that buffer and move its position on. PNG output is the reverse: the header sets the size,
// the rows pile up in a buffer, and the image is encoded and written only at the end. The PNG
// calls must therefore come in order: file and header, then rows, then the end.
struct KosGzFile {
  std::vector<unsigned char> data;
  size_t at = 0;
};

namespace {

// The deflate stream of a gzip member (RFC 1952), or false.
bool GzipPayload(const std::vector<unsigned char>& d, size_t& begin, size_t& end) {
  // 18 bytes is the least a member can take: 10 of fixed header and 8 of trailer. The third byte,
  // 8, is the deflate method.
  if (d.size() < 18 || d[0] != 0x1f || d[1] != 0x8b || d[2] != 8) return false;
  unsigned flags = d[3];
  size_t at = 10;
  if (flags & 4) {  // FEXTRA
    if (at + 2 > d.size()) return false;
    // The length is two bytes, low byte first: 5, 0 at offset 10 moves on to 10 + 2 + 5 = 17.
    at += 2 + (d[at] | d[at + 1] << 8);
  }
  for (unsigned bit : {8u, 16u}) {  // FNAME, FCOMMENT
    if (!(flags & bit)) continue;
    while (at < d.size() && d[at] != 0) ++at;
    // Steps over the closing zero. Without one, this leaves the offset past the end, which the
    // size check below turns down.
    ++at;
  }
  if (flags & 2) at += 2;  // FHCRC
  if (at + 8 > d.size()) return false;
  begin = at;
  end = d.size();  // the trailer too: the decoder may read ahead
  return true;
}

}  // namespace

extern "C" gzFile gzopen(const char* path, const char* mode) {
  if (mode == nullptr || mode[0] != 'r') return nullptr;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return nullptr;
  std::vector<unsigned char> raw;
  unsigned char chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) raw.insert(raw.end(), chunk, chunk + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return nullptr;
  auto* file = new KosGzFile;
  size_t begin, end;
  // begin and end are set only on success, so this path must not use them.
  if (!GzipPayload(raw, begin, end)) {
    file->data = std::move(raw);
    return file;
  }
  int out_len = 0;
  // A gzip member holds bare deflate data, without the zlib header, hence the noheader decoder.
  // Its buffer comes from malloc and is released with free.
  char* out = stbi_zlib_decode_noheader_malloc(reinterpret_cast<const char*>(raw.data() + begin),
                                               static_cast<int>(end - begin), &out_len);
  if (out == nullptr) {
    delete file;
    return nullptr;
  }
  file->data.assign(out, out + out_len);
  std::free(out);
  return file;
}

extern "C" int gzread(gzFile file, void* buf, unsigned len) {
  if (file == nullptr) return -1;
  // With 10 bytes held and 8 read, a request for 4 gives 2, and the next gives 0, the sign of the
  // end.
  size_t n = std::min<size_t>(len, file->data.size() - file->at);
  std::memcpy(buf, file->data.data() + file->at, n);
  file->at += n;
  return static_cast<int>(n);
}

extern "C" int gzclose(gzFile file) {
  delete file;
  return 0;
}

// stb's compressor writes fixed Huffman codes and falls back to stored
// blocks (5 bytes of header per 32767 bytes) when that would be larger;
// then come the zlib header and checksum.
extern "C" uLong compressBound(uLong source_len) {
  // For 40000 bytes: two stored blocks, so 40000 + 10 + 6 = 40016.
  return source_len + (source_len + 32766) / 32767 * 5 + 2 + 4;
}

// Level -1 gives quality 8, the same as level 6; level 1 is raised to 5 and level 9 gives 11.
extern "C" int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len,
                         int level) {
  // stb takes its lengths as int.
  if (source_len > INT_MAX) return Z_MEM_ERROR;
  if (source_len == 0) {
    // stb would make no block at all of nothing: an empty fixed block, and
    // the checksum of nothing.
    static const Bytef kEmpty[] = {0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    if (*dest_len < sizeof kEmpty) return Z_BUF_ERROR;
    std::memcpy(dest, kEmpty, sizeof kEmpty);
    *dest_len = sizeof kEmpty;
    return Z_OK;
  }
  // stb's quality: how many earlier places a match is looked for at.
  const int quality = level < 0 ? 8 : std::clamp(level + 2, 5, 16);
  int out_len = 0;
  unsigned char* out = stbi_zlib_compress(const_cast<unsigned char*>(source),
                                          static_cast<int>(source_len), &out_len, quality);
  if (out == nullptr) return Z_MEM_ERROR;
  int status = Z_OK;
  // When the result does not fit, dest and *dest_len stay as they were.
  if (static_cast<uLongf>(out_len) > *dest_len) {
    status = Z_BUF_ERROR;
  } else {
    std::memcpy(dest, out, static_cast<size_t>(out_len));
    *dest_len = static_cast<uLongf>(out_len);
  }
  std::free(out);
  return status;
}

// stb encodes a whole image at a time, so the rows wait in rgb. A width of -1 marks a failed
// write.
struct KosPngWrite {
  std::jmp_buf jump;
  std::FILE* file = nullptr;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};
struct KosPngInfo {};

png_structp png_create_write_struct(const char*, void*, void*, void*) {
  return new KosPngWrite;
}
png_infop png_create_info_struct(png_structp png) {
  return png ? new KosPngInfo : nullptr;
}
void png_destroy_write_struct(png_structp* png, png_infop* info) {
  if (png) {
    delete *png;
    *png = nullptr;
  }
  if (info) {
    delete *info;
    *info = nullptr;
  }
}
// Returns a reference because the caller's setjmp must fill the very buffer that png_write_end
// jumps through.
std::jmp_buf& KosPngJmpbuf(png_structp png) {
  return png->jump;
}
void png_init_io(png_structp png, std::FILE* file) {
  png->file = file;
}
// Depth and colour type are ignored: the rows are taken as 3 bytes a pixel.
void png_set_IHDR(png_structp png, png_infop, png_uint_32 width, png_uint_32 height, int, int, int,
                  int, int) {
  png->width = static_cast<int>(width);
  png->height = static_cast<int>(height);
  png->rgb.clear();
}
void png_write_info(png_structp, png_infop) {}
// Copies width * 3 bytes, so the caller may reuse its row buffer.
void png_write_row(png_structp png, png_bytep row) {
  png->rgb.insert(png->rgb.end(), row, row + static_cast<size_t>(png->width) * 3);
}

namespace {
// stb's callback returns nothing, so a short write is reported through width.
void WriteToFile(void* context, void* data, int size) {
  auto* png = static_cast<KosPngWrite*>(context);
  if (std::fwrite(data, 1, static_cast<size_t>(size), png->file) != static_cast<size_t>(size))
    png->width = -1;
}
}  // namespace

// The width test must come last, since the encoding itself may set it to -1. A 2 by 3 image needs
// exactly 18 bytes of rows; any other amount jumps back to the caller's setjmp, whose function
// must still be running.
void png_write_end(png_structp png, png_infop) {
  if (png->rgb.size() != static_cast<size_t>(png->width) * png->height * 3 ||
      !stbi_write_png_to_func(WriteToFile, png, png->width, png->height, 3, png->rgb.data(),
                              png->width * 3) ||
      png->width < 0)
    std::longjmp(png->jump, 1);
}
