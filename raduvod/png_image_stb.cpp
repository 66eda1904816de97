// PNG decoding into luminance in the page's build, through stb_image (the page has no libpng). Samples
// are taken at 16 bits, as the native decoder takes them, so that a picture gives the same levels in the
// page as on the desktop.
#include <limits>
#include <memory>
#include <vector>

#include "raduvod/core/area_scale.h"
#include "raduvod/png_image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace raduvod {

std::optional<GrayPicture> decode_png_picture(std::string_view bytes, int max_width, int max_height,
                                              std::string* error) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof kSignature ||
      bytes.compare(0, 8, std::string_view(reinterpret_cast<const char*>(kSignature), 8)) != 0) {
    *error = "is not a PNG file";
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *error = "is too large: more than 2 GiB";
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
    *error = std::string("is damaged: ") + stbi_failure_reason();
    return std::nullopt;
  }
  if (std::uint64_t(width) * std::uint64_t(height) > kMaxPicturePixels) {
    *error = "is too large: " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
             std::to_string(kMaxPicturePixels);
    return std::nullopt;
  }
  std::unique_ptr<stbi_us, void (*)(void*)> samples(
      stbi_load_16_from_memory(data, size, &width, &height, &channels, 0), stbi_image_free);
  if (!samples) {
    *error = std::string("is damaged: ") + stbi_failure_reason();
    return std::nullopt;
  }
  AreaScaler scaler(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), max_width,
                    max_height);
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
        // 0.299, 0.587 and 0.114 in units of 1/65536, summing to 65536 so that gray stays gray.
        level = (19595 * std::uint32_t{p[0]} + 38470 * std::uint32_t{p[1]} + 7471 * std::uint32_t{p[2]} +
                 32768) >>
                16;
        if (channels == 4) alpha = p[3];
      }
      if (alpha != 65535) level = (level * alpha + 32767) / 65535;
      levels[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(level);
    }
    scaler.add_row(static_cast<std::uint32_t>(y), levels.data(), 0, 1, static_cast<std::uint32_t>(width));
  }
  GrayPicture picture;
  picture.source_width = static_cast<std::uint32_t>(width);
  picture.source_height = static_cast<std::uint32_t>(height);
  picture.width = scaler.out_width();
  picture.height = scaler.out_height();
  picture.scale = scaler.scale();
  picture.pixels = scaler.result();
  return picture;
}

}  // namespace raduvod
