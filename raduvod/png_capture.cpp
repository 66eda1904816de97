// PNG encoding of frames. libpng reports errors by longjmp, so nothing with a destructor is created
// between setjmp and the end of the encoding.
#include "raduvod/png_capture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <iterator>
#include <vector>

namespace raduvod {
namespace {

struct Sink {
  std::string* out;
};

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->out->append(reinterpret_cast<const char*>(data), length);
}

void flush_nothing(png_structp) {}

void on_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

}  // namespace

namespace {

// The frame's colours as palette indices, when there are at most 256 of them; false otherwise. A small
// open-addressing table maps a colour to its index; runs of one colour skip it.
bool index_colours(const Frame& frame, png_byte* indices, png_color* palette, int* count) {
  constexpr std::size_t kSlots = 1024;  // a power of two, at least four times 256
  std::uint32_t keys[kSlots];
  std::int16_t values[kSlots];
  std::fill(std::begin(values), std::end(values), std::int16_t{-1});
  int colours = 0;
  std::uint32_t last = 0;
  png_byte last_index = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const std::uint32_t c = frame[i];
    if (have_last && c == last) {
      indices[i] = last_index;
      continue;
    }
    std::size_t slot = (c * 0x9E3779B1u) >> 22;
    while (values[slot] >= 0 && keys[slot] != c) slot = (slot + 1) & (kSlots - 1);
    if (values[slot] < 0) {
      if (colours == 256) return false;
      keys[slot] = c;
      values[slot] = static_cast<std::int16_t>(colours);
      palette[colours] = png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                   static_cast<png_byte>(c)};
      ++colours;
    }
    last = c;
    last_index = static_cast<png_byte>(values[slot]);
    have_last = true;
    indices[i] = last_index;
  }
  *count = colours;
  return true;
}

// What the libpng part writes: rows of pixels as index_colours or the RGB loop left them.
struct Picture {
  std::vector<png_byte> pixels;
  png_color palette[256];
  int colours = 0;  // 0: RGB
  int depth = 8;
};

// Only plain data lives across the setjmp here: libpng's errors come back by longjmp.
bool write_picture(const Picture& picture, std::string* png_bytes, std::string* error) {
  const bool indexed = picture.colours > 0;
  const int channels = indexed ? 1 : 3;
  std::vector<png_bytep> rows(kDisplayHeight);
  for (int y = 0; y < kDisplayHeight; ++y)
    rows[y] = const_cast<png_bytep>(picture.pixels.data()) + static_cast<std::size_t>(y) * kDisplayWidth * channels;
  png_bytepp row_pointers = rows.data();

  png_bytes->clear();
  Sink sink{png_bytes};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, on_error, on_warning);
  if (png == nullptr) {
    *error = "libpng could not start";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (error->empty()) *error = "libpng could not start";
    return false;
  }
  png_set_write_fn(png, &sink, write_bytes, flush_nothing);
  // Captures are mostly flat areas: one cheap filter (none for indices, left neighbour for RGB) and a fast
  // zlib level cost a fraction of libpng's adaptive filtering at the default level, for a few more bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_SUB);
  png_set_compression_level(png, indexed ? 6 : 3);
  png_set_IHDR(png, info, kDisplayWidth, kDisplayHeight, picture.depth,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, picture.palette, picture.colours);
  png_set_rows(png, info, row_pointers);
  // Indices below 8 bits a pixel are packed from one byte each as the rows are written.
  png_write_png(png, info, picture.depth < 8 ? PNG_TRANSFORM_PACKING : PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encode_png(const Frame& frame, std::string* png_bytes, std::string* error) {
  Picture picture;
  picture.pixels.resize(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight * 3);
  if (index_colours(frame, picture.pixels.data(), picture.palette, &picture.colours)) {
    const int n = picture.colours;
    picture.depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
  } else {
    picture.colours = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      picture.pixels[3 * i + 0] = static_cast<png_byte>(frame[i] >> 16);
      picture.pixels[3 * i + 1] = static_cast<png_byte>(frame[i] >> 8);
      picture.pixels[3 * i + 2] = static_cast<png_byte>(frame[i]);
    }
  }
  return write_picture(picture, png_bytes, error);
}

}  // namespace raduvod
