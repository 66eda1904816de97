// PNG decoding into luminance. libpng reports errors by longjmp, so each call into it that can fail is
// made from a small function that holds nothing with a destructor and sets its own jump point; the
// buffers live in the caller. Rows go straight into the area scaler, so a large picture never needs a
// buffer of its own size: an interlaced one is read pass by pass, each pass's pixels at their places.
#include "raduvod/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "raduvod/core/area_scale.h"

namespace raduvod {
namespace {

struct Source {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
  bool ran_out;
  char message[256];
};

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->size - source->at) {
    source->ran_out = true;
    png_error(png, "cut short");
  }
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

void on_error(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width, height;
  int interlace;
  int channels;
  png_size_t row_bytes;
};

// Reads the header and sets the transforms: every picture arrives as 16-bit gray, gray and alpha, RGB
// or RGB and alpha, big-endian.
bool read_header(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->interlace = png_get_interlace_type(png, info);
  png_set_expand_16(png);  // palette to RGB, low depths to 16 bits, tRNS to alpha
  png_read_update_info(png, info);
  header->channels = png_get_channels(png, info);
  header->row_bytes = png_get_rowbytes(png, info);
  return true;
}

bool read_row(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

bool read_end(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_end(png, nullptr);
  return true;
}

// One decoded row of 16-bit samples to luminance.
void luminance(const png_byte* row, int channels, std::uint32_t count, std::uint16_t* out) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const png_byte* p = row + static_cast<std::size_t>(i) * channels * 2;
    auto sample = [p](int c) -> std::uint32_t {
      return static_cast<std::uint32_t>(p[2 * c] << 8 | p[2 * c + 1]);
    };
    std::uint32_t y, alpha = 65535;
    if (channels <= 2) {
      y = sample(0);
      if (channels == 2) alpha = sample(1);
    } else {
      // 0.299, 0.587 and 0.114 in units of 1/65536, summing to 65536 so that gray stays gray.
      y = (19595 * sample(0) + 38470 * sample(1) + 7471 * sample(2) + 32768) >> 16;
      if (channels == 4) alpha = sample(3);
    }
    if (alpha != 65535) y = (y * alpha + 32767) / 65535;
    out[i] = static_cast<std::uint16_t>(y);
  }
}

}  // namespace

std::optional<GrayPicture> decode_png_picture(std::string_view bytes, int max_width, int max_height,
                                              std::string* error) {
  constexpr std::size_t kSignature = 8;
  if (bytes.size() < kSignature ||
      png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignature) != 0) {
    *error = "is not a PNG file";
    return std::nullopt;
  }
  Source source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, false, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, on_error, on_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "cannot be read: libpng could not start";
    return std::nullopt;
  }
  png_set_read_fn(png, &source, read_bytes);
  // A corrupt chunk checksum is a damaged file, not a warning.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);

  std::optional<GrayPicture> picture;
  auto failed = [&]() {
    if (source.ran_out) {
      *error = "is cut short";
    } else {
      *error = std::string("is damaged: ") + source.message;
    }
  };
  Header header{};
  if (!read_header(png, info, &header)) {
    failed();
  } else if (std::uint64_t{header.width} * header.height > kMaxPicturePixels) {
    *error = "is too large: " + std::to_string(header.width) + "x" + std::to_string(header.height) +
             " pixels, more than " + std::to_string(kMaxPicturePixels);
  } else {
    AreaScaler scaler(header.width, header.height, max_width, max_height);
    std::vector<png_byte> row(header.row_bytes);
    std::vector<std::uint16_t> levels(header.width);
    bool ok = true;
    if (header.interlace == PNG_INTERLACE_NONE) {
      for (png_uint_32 y = 0; ok && y < header.height; ++y) {
        ok = read_row(png, row.data());
        if (!ok) break;
        luminance(row.data(), header.channels, header.width, levels.data());
        scaler.add_row(y, levels.data(), 0, 1, header.width);
      }
    } else {
      // Without interlace handling libpng hands out each pass as a picture of its own; its pixels go to
      // their places in the whole.
      for (int pass = 0; ok && pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(header.width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(header.height, pass);
        if (columns == 0 || rows == 0) continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
          ok = read_row(png, row.data());
          if (!ok) break;
          luminance(row.data(), header.channels, columns, levels.data());
          scaler.add_row(PNG_ROW_FROM_PASS_ROW(r, pass), levels.data(), PNG_COL_FROM_PASS_COL(0, pass),
                         1u << PNG_PASS_COL_SHIFT(pass), columns);
        }
      }
    }
    if (ok) ok = read_end(png);
    if (!ok) {
      failed();
    } else {
      picture.emplace();
      picture->source_width = header.width;
      picture->source_height = header.height;
      picture->width = scaler.out_width();
      picture->height = scaler.out_height();
      picture->scale = scaler.scale();
      picture->pixels = scaler.result();
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

}  // namespace raduvod
