// png_pixels FILE.png OUT.ppm: the pixels a PNG decodes to, as a binary PPM (8-bit RGB), so that two
// captures can be compared by what they show rather than by how they were encoded (tools/compare-builds).
#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_pixels FILE.png OUT.ppm\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "png_pixels: %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "png_pixels: %s: %s\n", argv[1], image.message);
    png_image_free(&image);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  const bool written = out != nullptr && std::fprintf(out, "P6\n%u %u\n255\n", image.width, image.height) > 0 &&
                       std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  if (out == nullptr || std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "png_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
