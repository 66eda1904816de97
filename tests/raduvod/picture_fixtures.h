// Small JPEG and TIFF files made in the tests, from samples given as plain numbers.
#ifndef TESTS_RADUVOD_PICTURE_FIXTURES_H
#define TESTS_RADUVOD_PICTURE_FIXTURES_H

#include <cstdint>
#include <string>
#include <vector>

namespace picture_fixture {

// A JPEG of 1 (gray), 3 (RGB, stored as YCbCr) or 4 (CMYK, stored inverted as Adobe's files are) samples a
// pixel, width x height pixels row by row; its colour at half resolution each way (as cameras store it)
// unless full_colour.
std::string encode_jpeg(const std::vector<std::uint8_t>& samples, std::uint32_t width, std::uint32_t height,
                        int channels, int quality, bool progressive = false, bool full_colour = false);

struct Tiff {
  std::uint32_t width = 0, height = 0;
  int bits = 8;                 // 1, 2, 4, 8 or 16 bits a sample
  int samples = 1;              // a pixel's samples: 1 gray or palette, 2 gray and alpha, 3 RGB, 4 RGB and alpha
  int photometric = 1;          // PHOTOMETRIC_*
  bool premultiplied = false;   // the alpha sample is associated alpha
  bool planar = false;          // samples in planes
  std::uint32_t tile = 0;       // tiles of this size (a multiple of 16), or strips
  std::uint32_t rows_per_strip = 3;
  int compression = 1;          // COMPRESSION_*
  int sample_format = 1;        // SAMPLEFORMAT_*
  std::vector<std::uint16_t> values;    // width x height x samples, row by row, pixel by pixel
  std::vector<std::uint16_t> palette;   // 3 x 2^bits: red, green, blue, for a palette page
};

// The bytes of a TIFF file of one page for each picture given.
std::string encode_tiff(const std::vector<Tiff>& pages);

}  // namespace picture_fixture

#endif
