// The peer of the picture benchmarks (bench/bare_decode.c).
#ifndef BENCH_BARE_DECODE_H
#define BENCH_BARE_DECODE_H

#ifdef __cplusplus
extern "C" {
#endif

// Decodes the PNG or JPEG file (by its first bytes) with its library, the rows thrown away; 0 when it
// decoded.
int bare_decode(const char* path);

#ifdef __cplusplus
}
#endif

#endif
