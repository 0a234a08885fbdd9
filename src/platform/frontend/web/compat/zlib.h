// The part of zlib's gzip file interface the program uses (reading the
// console fonts), for the web build, which has no zlib of its own. A file
// that is not gzip-compressed is read as it stands, as zlib does.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KosGzFile* gzFile;

gzFile gzopen(const char* path, const char* mode);
int gzread(gzFile file, void* buf, unsigned len);
int gzclose(gzFile file);

#ifdef __cplusplus
}
#endif
