// The part of zlib the program uses, for the web build, which has no zlib
// of its own: the gzip file interface for reading the console fonts (a
// file that is not gzip-compressed is read as it stands, as zlib does) and
// compressing a buffer into a zlib stream for the page's PDF pages. Named
// apart from zlib's header, so that it can never stand in its place.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KosGzFile* gzFile;

gzFile gzopen(const char* path, const char* mode);
int gzread(gzFile file, void* buf, unsigned len);
int gzclose(gzFile file);

typedef unsigned char Bytef;
typedef unsigned long uLong;
typedef unsigned long uLongf;

#define Z_OK 0
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_DEFAULT_COMPRESSION (-1)

// The most bytes compress2 makes of source_len bytes.
uLong compressBound(uLong source_len);
// Compresses source into dest, which holds *dest_len bytes; *dest_len is
// then the compressed size. Z_BUF_ERROR when dest is too small, Z_MEM_ERROR
// when memory runs out. The level is taken as a hint.
int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int level);

#ifdef __cplusplus
}
#endif
