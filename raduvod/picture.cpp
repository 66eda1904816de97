// Decoded pictures into image memories, and the reduction factor as the device reports it. Apart from
// the decoder, so that a build with another PNG reader (the page's) shares them.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "raduvod/png_image.h"

namespace raduvod {

void put_picture(const GrayPicture& picture, std::uint8_t* memory, int width, int height) {
  std::fill(memory, memory + static_cast<std::size_t>(width) * height, std::uint8_t{0});
  const int w = std::min(picture.width, width), h = std::min(picture.height, height);
  for (int y = 0; y < h; ++y) {
    std::memcpy(memory + static_cast<std::size_t>(y) * width,
                picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                static_cast<std::size_t>(w));
  }
}

std::string scale_text(double scale) {
  if (scale == 1.0) return "1";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", scale);
  return text;
}

}  // namespace raduvod
