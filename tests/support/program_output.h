// What a whole program left behind, for the tests that run the demo or the tour as a process: files read
// and written as bytes, and captures decoded to pixels.
#ifndef TESTS_SUPPORT_PROGRAM_OUTPUT_H
#define TESTS_SUPPORT_PROGRAM_OUTPUT_H

#include <png.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace program_output {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A decoded PNG in the format asked for (PNG_FORMAT_RGB or PNG_FORMAT_GRAY).
struct Picture {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> bytes;
  // 0xRRGGBB of an RGB picture, the level of a gray one.
  uint32_t at(int x, int y) const {
    const uint8_t* p = &bytes[channels * (static_cast<size_t>(y) * width + x)];
    return channels == 1 ? p[0] : uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
};

inline bool ReadPng(const std::string& path, Picture* out, png_uint_32 format = PNG_FORMAT_RGB) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = format;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->channels = static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(format));
  out->bytes.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, out->bytes.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace program_output

#endif
