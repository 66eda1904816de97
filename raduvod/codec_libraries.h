// The JPEG and TIFF libraries under the picture decoders. Where the platform can load libraries at run
// time (RADUVOD_CODECS_DLOPEN, with the libraries' names in RADUVOD_JPEG_LIBRARY and RADUVOD_TIFF_LIBRARY),
// each is loaded the first time a file of its format is read, so that a run without such a picture loads
// neither of them nor the many libraries that libtiff brings; any other build calls the functions it was
// linked with.
#ifndef RADUVOD_CODEC_LIBRARIES_H
#define RADUVOD_CODEC_LIBRARIES_H

#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>
#include <tiffio.h>

namespace raduvod {

// The functions the decoders call, each under its own name.
#define RADUVOD_JPEG_FUNCTIONS(X) \
  X(jpeg_CreateDecompress)        \
  X(jpeg_destroy_decompress)      \
  X(jpeg_has_multiple_scans)      \
  X(jpeg_read_header)             \
  X(jpeg_read_scanlines)          \
  X(jpeg_resync_to_restart)       \
  X(jpeg_start_decompress)        \
  X(jpeg_std_error)

#define RADUVOD_TIFF_FUNCTIONS(X)         \
  X(TIFFClientOpenExt)                    \
  X(TIFFClose)                            \
  X(TIFFGetField)                         \
  X(TIFFGetFieldDefaulted)                \
  X(TIFFGetStrileByteCount)               \
  X(TIFFGetStrileOffset)                  \
  X(TIFFIsTiled)                          \
  X(TIFFNumberOfStrips)                   \
  X(TIFFNumberOfTiles)                    \
  X(TIFFOpenOptionsAlloc)                 \
  X(TIFFOpenOptionsFree)                  \
  X(TIFFOpenOptionsSetErrorHandlerExtR)   \
  X(TIFFOpenOptionsSetWarningHandlerExtR) \
  X(TIFFReadEncodedStrip)                 \
  X(TIFFReadScanline)                     \
  X(TIFFReadTile)                         \
  X(TIFFScanlineSize64)                   \
  X(TIFFSetField)                         \
  X(TIFFTileSize64)

#define RADUVOD_CODEC_POINTER(name) decltype(&::name) name = nullptr;
struct JpegLibrary {
  RADUVOD_JPEG_FUNCTIONS(RADUVOD_CODEC_POINTER)
};
struct TiffLibrary {
  RADUVOD_TIFF_FUNCTIONS(RADUVOD_CODEC_POINTER)
};
#undef RADUVOD_CODEC_POINTER

// The library's functions, loaded on the first call and kept for the rest of the process; nullptr when
// it cannot be loaded, with the reason in *error as the end of a sentence about the file ("cannot be
// read: the JPEG library ... could not be loaded ...").
const JpegLibrary* jpeg_library(std::string* error);
const TiffLibrary* tiff_library(std::string* error);

}  // namespace raduvod

#endif
