// Pictures for the image memories: a PNG file of any colour type and depth that libpng reads (palette,
// gray, RGB, with or without alpha, 1 to 16 bits, interlaced or not) decoded to luminance and fitted
// into a memory, scaled down by area averaging when it is larger.
#ifndef RADUVOD_PNG_IMAGE_H
#define RADUVOD_PNG_IMAGE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/picture_rows.h"

namespace raduvod {

struct GrayPicture {
  std::uint32_t source_width = 0, source_height = 0;  // the file's own size
  int width = 0, height = 0;                          // as fitted: at most the bounds given
  double scale = 1.0;                                 // width / source_width (1 when not reduced)
  std::vector<std::uint8_t> pixels;                   // width x height levels, row by row
};

// Decodes the bytes of a PNG file and fits the picture into max_width x max_height. Luminance is
// 0.299 R + 0.587 G + 0.114 B of the stored values; a pixel with alpha is laid over black. On failure
// answers nullopt with what is wrong in *error: "is not a PNG file", "is cut short", "is damaged: ...",
// "is too large: ...".
std::optional<GrayPicture> decode_png_picture(std::string_view bytes, int max_width, int max_height,
                                              std::string* error);

// The picture's pixels into an image memory of width x height bytes: at the top left, the rest black.
void put_picture(const GrayPicture& picture, std::uint8_t* memory, int width, int height);

// The factor as the device reports it: up to six significant digits, "1" when the picture was not reduced.
std::string scale_text(double scale);

}  // namespace raduvod

#endif
