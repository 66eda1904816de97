// The program that writes the picture of examples/photo.txt as an 8-bit gray PNG.
// Usage: photo_fixture OUT.png
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "examples/photo_fixture.h"

namespace {

// The jump point of libpng's errors, in a frame that holds nothing with a destructor.
bool write_png(std::FILE* file, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, photo_fixture::kWidth, photo_fixture::kHeight, 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  std::vector<std::uint8_t> pixels = photo_fixture::draw();
  std::vector<png_bytep> rows;
  for (int y = 0; y < photo_fixture::kHeight; ++y)
    rows.push_back(pixels.data() + static_cast<std::size_t>(y) * photo_fixture::kWidth);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = write_png(file, rows.data());
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "%s: cannot write the picture\n", argv[1]);
    return 1;
  }
  return 0;
}
