// PNG encoding of frames in the page's build, through stb_image_write (the page has no libpng). The
// bytes are the same 8-bit RGB picture that the native build writes.
#include <vector>

#include "raduvod/png_capture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace raduvod {
namespace {

void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool encode_png(const Frame& frame, std::string* png_bytes, std::string* error) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight * 3);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    rgb[3 * i + 0] = static_cast<unsigned char>(frame[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(frame[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(frame[i]);
  }
  png_bytes->clear();
  if (!stbi_write_png_to_func(append, png_bytes, kDisplayWidth, kDisplayHeight, 3, rgb.data(),
                              kDisplayWidth * 3)) {
    *error = "the picture could not be encoded as PNG";
    return false;
  }
  return true;
}

}  // namespace raduvod
