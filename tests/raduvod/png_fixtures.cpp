// PNG files for the tests, written through libpng.
#include "tests/raduvod/png_fixtures.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace png_fixture {
namespace {

// The io pointer is the string that write_png hands to png_set_write_fn, so the file grows in
// memory, one libpng write after another.
void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// Nothing is buffered outside the string. The empty function is still needed: given a null flush,
// libpng falls back to its default, which treats the io pointer as a FILE*.
void flush(png_structp) {}

// Packs samples of `depth` bits (1, 2, 4, 8 or 16) into PNG row bytes, most significant first.
std::vector<png_byte> pack(const std::uint16_t* samples, std::size_t count, int depth) {
  std::vector<png_byte> row;
  if (depth == 16) {
    for (std::size_t i = 0; i < count; ++i) {
      row.push_back(static_cast<png_byte>(samples[i] >> 8));
      row.push_back(static_cast<png_byte>(samples[i]));
    }
    return row;
  }
  // Rounded up to whole bytes, so 5 samples of 4 bits take 3 bytes. The zero fill matters because
  // the loop below only ORs bits in.
  row.assign((count * depth + 7) / 8, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bit = i * depth;
    // At depth 2, sample 1 starts at bit 2 and is shifted left by 8 - 2 - 2 = 4. These depths
    // divide 8, so no sample straddles two bytes, but one above 2^depth - 1 would spill into its
    // neighbour.
    row[bit / 8] |= static_cast<png_byte>(samples[i] << (8 - depth - bit % 8));
  }
  return row;
}

// The jump point of libpng's errors, in a frame that holds nothing with a destructor.
bool write_png(const Picture& picture, png_bytep* rows, png_color* colours, png_byte* alphas, int entries,
               bool any_alpha, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in any libpng call below comes back here. The row and palette vectors belong to
  // encode, so the jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, picture.width, picture.height, picture.depth, picture.color_type,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (picture.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, colours, entries);
    if (any_alpha) png_set_tRNS(png, info, alphas, entries, nullptr);
  }
  // The rows are already packed in file order, so png_write_png gets no transform.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int channels_of(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

std::string encode(const Picture& picture) {
  std::string out;
  const int channels = channels_of(picture.color_type);
  std::vector<std::vector<png_byte>> rows;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    const std::size_t count = static_cast<std::size_t>(picture.width) * channels;
    rows.push_back(pack(picture.samples.data() + y * count, count, picture.depth));
  }
  std::vector<png_bytep> pointers;
  // libpng reads through these pointers, so rows must stay alive and unchanged until write_png
  // returns.
  for (auto& r : rows) pointers.push_back(r.data());
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  for (const Rgba& c : picture.palette) {
    colours.push_back({c.r, c.g, c.b});
    alphas.push_back(c.a);
  }
  const bool any_alpha = [&] {
    for (png_byte a : alphas)
      if (a != 255) return true;
    return false;
  }();

  // The exception is thrown only after libpng's frame has returned, so the vectors here unwind
  // normally.
  if (!write_png(picture, pointers.data(), colours.data(), alphas.data(), static_cast<int>(colours.size()),
                 any_alpha, &out)) {
    throw std::runtime_error("libpng could not write the fixture");
  }
  return out;
}

}  // namespace png_fixture
