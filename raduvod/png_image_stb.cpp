// PNG and JPEG decoding into luminance in the page's build, through stb_image (the page has no libpng,
// libjpeg or libtiff). Samples are taken at 16 bits, as the native decoder takes them, so that a PNG gives
// the same levels in the page as on the desktop; a JPEG's luminance is taken from the RGB that stb_image
// makes of it, within a level of the native build's. The page reads no TIFF.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "raduvod/picture_rows.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace raduvod {

namespace {

bool decode_whole(ByteSource& source, RowSink& sink, std::string* error) {
  // stb_image decodes from memory: the file is read whole first.
  std::string bytes;
  char block[64 * 1024];
  for (std::size_t got; (got = source.read(block, sizeof block)) > 0;) bytes.append(block, got);
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *error = "is too large: more than 2 GiB";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
    *error = std::string("is damaged: ") + stbi_failure_reason();
    return false;
  }
  if (std::uint64_t(width) * std::uint64_t(height) > kMaxPicturePixels) {
    *error = too_large_message(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    return false;
  }
  const bool sixteen = stbi_is_16_bit_from_memory(data, size) != 0;
  std::unique_ptr<stbi_us, void (*)(void*)> samples(
      stbi_load_16_from_memory(data, size, &width, &height, &channels, 0), stbi_image_free);
  if (!samples) {
    *error = std::string("is damaged: ") + stbi_failure_reason();
    return false;
  }
  if (!sink.begin(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), sixteen ? 16 : 8, true,
                  error)) {
    return false;
  }
  std::vector<std::uint16_t> levels(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    const stbi_us* row = samples.get() + static_cast<std::size_t>(y) * width * channels;
    for (int x = 0; x < width; ++x) {
      const stbi_us* p = row + static_cast<std::size_t>(x) * channels;
      std::uint32_t level, alpha = 65535;
      if (channels <= 2) {
        level = p[0];
        if (channels == 2) alpha = p[1];
      } else {
        level = luminance16(p[0], p[1], p[2]);
        if (channels == 4) alpha = p[3];
      }
      levels[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(over_black16(level, alpha));
    }
    sink.row(static_cast<std::uint32_t>(y), levels.data(), 0, 1, static_cast<std::uint32_t>(width));
  }
  return true;
}

}  // namespace

bool decode_png(ByteSource& source, RowSink& sink, std::string* error) { return decode_whole(source, sink, error); }
bool decode_jpeg(ByteSource& source, RowSink& sink, std::string* error) { return decode_whole(source, sink, error); }
bool decode_tiff(ByteSource&, RowSink&, std::string* error) {
  *error = "is a TIFF file, which the page cannot read (it reads PNG and JPEG)";
  return false;
}

}  // namespace raduvod
