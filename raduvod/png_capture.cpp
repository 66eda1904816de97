// PNG encoding of frames. libpng reports errors by longjmp, so nothing with a destructor is created
// between setjmp and the end of the encoding.
#include "raduvod/png_capture.h"

#include <png.h>

#include <csetjmp>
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

bool encode_png(const Frame& frame, std::string* png_bytes, std::string* error) {
  std::vector<png_byte> rgb(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight * 3);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    rgb[3 * i + 0] = static_cast<png_byte>(frame[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(frame[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(frame[i]);
  }
  std::vector<png_bytep> rows(kDisplayHeight);
  for (int y = 0; y < kDisplayHeight; ++y)
    rows[y] = rgb.data() + static_cast<std::size_t>(y) * kDisplayWidth * 3;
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
  png_set_IHDR(png, info, kDisplayWidth, kDisplayHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, row_pointers);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace raduvod
