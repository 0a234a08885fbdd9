// The part of libpng's writing interface the program uses (8-bit RGB
// snapshots, row by row), for the web build, which has no libpng of its own;
// named apart from libpng's header, so that it can never stand in its place.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#define PNG_LIBPNG_VER_STRING "kosmora-web"
#define PNG_COLOR_TYPE_RGB 2
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0

typedef uint32_t png_uint_32;
typedef unsigned char* png_bytep;
typedef struct KosPngWrite* png_structp;
typedef struct KosPngInfo* png_infop;

png_structp png_create_write_struct(const char* version, void* error_ptr, void* error_fn,
                                    void* warn_fn);
png_infop png_create_info_struct(png_structp png);
void png_destroy_write_struct(png_structp* png, png_infop* info);
std::jmp_buf& KosPngJmpbuf(png_structp png);
#define png_jmpbuf(png) KosPngJmpbuf(png)
void png_init_io(png_structp png, std::FILE* file);
void png_set_IHDR(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                  int bit_depth, int colour_type, int interlace, int compression, int filter);
void png_write_info(png_structp png, png_infop info);
void png_write_row(png_structp png, png_bytep row);
void png_write_end(png_structp png, png_infop info);
