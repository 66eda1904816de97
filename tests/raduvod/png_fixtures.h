// Small PNG files made in the tests: any colour type, depth and interlace that libpng writes, from
// samples given as plain numbers.
#ifndef TESTS_RADUVOD_PNG_FIXTURES_H
#define TESTS_RADUVOD_PNG_FIXTURES_H

#include <cstdint>
#include <string>
#include <vector>

namespace png_fixture {

struct Rgba {
  std::uint8_t r, g, b, a;
};

struct Picture {
  int color_type;  // PNG_COLOR_TYPE_*
  int depth;       // bits a sample (palette: bits an index)
  bool interlaced = false;
  std::uint32_t width = 0, height = 0;
  // width x height pixels, row by row, each with the samples of its colour type (one index for a
  // palette picture), at most 2^depth - 1.
  std::vector<std::uint16_t> samples;
  std::vector<Rgba> palette;  // palette pictures; alpha below 255 goes into a tRNS chunk
};

// The samples a pixel of a libpng colour type holds (one index for a palette picture).
int channels_of(int color_type);

// The bytes of the PNG file.
std::string encode(const Picture& picture);

}  // namespace png_fixture

#endif
