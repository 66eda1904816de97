// PNG encoding of frames in the page's build, through stb_image_write (the page has no libpng). The
// bytes are the same 8-bit RGB picture that the native build writes.
#include <algorithm>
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

bool encode_png(RowSource& source, std::string* png_bytes, std::string* error) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight * 3);
  unsigned char* to = rgb.data();
  for (int first = 0; first < kDisplayHeight; first += kCaptureBand) {
    const int count = std::min(kCaptureBand, kDisplayHeight - first);
    const uint32_t* band = source.rows(first, count);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) * kDisplayWidth; ++i) {
      *to++ = static_cast<unsigned char>(band[i] >> 16);
      *to++ = static_cast<unsigned char>(band[i] >> 8);
      *to++ = static_cast<unsigned char>(band[i]);
    }
  }
  png_bytes->clear();
  if (!stbi_write_png_to_func(append, png_bytes, kDisplayWidth, kDisplayHeight, 3, rgb.data(),
                              kDisplayWidth * 3)) {
    *error = "the picture could not be encoded as PNG";
    return false;
  }
  return true;
}

bool encode_png(const Display& display, const uint8_t* ground, std::string* png_bytes, std::string* error) {
  ComposedRows rows(display, ground);
  return encode_png(rows, png_bytes, error);
}

}  // namespace raduvod
