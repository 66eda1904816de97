// PNG decoding into rows of luminance, with libpng's progressive reader: the file's bytes are pushed in as
// they are read, and each decoded row (each pass's row, for an interlaced picture) is handed to the sink
// as it is made. Pushing keeps the stream in our hands: image data that goes on past the last row is seen
// by libpng as extra data (it inflates no more of it), and the file is refused there instead of being
// inflated to its end.
//
// libpng reports errors by longjmp, so each call into it that can fail is made from a small function that
// holds nothing with a destructor and sets its own jump point; the callbacks hold none either, and they
// leave libpng by png_error only.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "raduvod/picture_rows.h"

namespace raduvod {
namespace {

struct Reader {
  RowSink* sink;
  std::string* error;          // set by a callback that stops the decoder itself
  bool stopped;                // a callback stopped it (error says why)
  bool extra_data;             // image data went on past the last row
  bool finished;               // the end of the file's chunks was reached
  std::uint32_t width, height;
  int channels, depth;         // of the rows as they arrive, after expansion
  bool interlaced;
  std::uint16_t* levels;       // one row of luminance, width long
  char message[256];
};

Reader* reader_of(png_structp png) { return static_cast<Reader*>(png_get_progressive_ptr(png)); }

void on_error(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp png, png_const_charp message) {
  // The one warning that matters: the image data goes on after the last row. libpng stops inflating it
  // but would read the rest of the data to its end; the decoder refuses the file after this push.
  if (std::strstr(message, "xtra compressed data") != nullptr) {
    static_cast<Reader*>(png_get_error_ptr(png))->extra_data = true;
  }
}

void on_info(png_structp png, png_infop info) {
  Reader* reader = reader_of(png);
  reader->width = png_get_image_width(png, info);
  reader->height = png_get_image_height(png, info);
  reader->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const int file_depth = png_get_bit_depth(png, info);
  if (std::uint64_t{reader->width} * reader->height > kMaxPicturePixels) {
    *reader->error = too_large_message(reader->width, reader->height);
    reader->stopped = true;
    png_error(png, "too large");
  }
  // Palette to RGB, gray below 8 bits to 8, tRNS to an alpha channel: every row then arrives as 8- or
  // 16-bit gray, gray and alpha, RGB, or RGB and alpha, 16-bit samples big-endian.
  png_set_expand(png);
  png_read_update_info(png, info);
  reader->channels = png_get_channels(png, info);
  reader->depth = png_get_bit_depth(png, info);
  // The row of levels is made here, before the first row, which may come in the same push; it is the C
  // library's so that a longjmp past this frame leaves nothing to destroy.
  reader->levels = static_cast<std::uint16_t*>(std::malloc(std::size_t{reader->width} * sizeof(std::uint16_t)));
  if (reader->levels == nullptr) png_error(png, "out of memory");
  if (!reader->sink->begin(reader->width, reader->height, file_depth == 16 ? 16 : 8, !reader->interlaced, reader->error)) {
    reader->stopped = true;
    png_error(png, "refused");
  }
}

// One decoded row of `channels` samples a pixel to luminance, for each channel count on its own so that
// each loop is plain. 8-bit samples give the levels that their 16-bit widening (v to 257 v) would give.
template <int channels, typename Sample>
void luminance_of(std::uint32_t count, std::uint16_t* out, Sample sample) {
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t y;
    if constexpr (channels <= 2) {
      y = sample(i * channels);
      if constexpr (channels == 2) y = over_black16(y, sample(i * channels + 1));
    } else {
      y = luminance16(sample(i * channels), sample(i * channels + 1), sample(i * channels + 2));
      if constexpr (channels == 4) y = over_black16(y, sample(i * channels + 3));
    }
    out[i] = static_cast<std::uint16_t>(y);
  }
}

// 8-bit RGB, with alpha or without: the levels of luminance_of, from the table of terms.
template <int channels>
void rgb8_luminance(const png_byte* row, std::uint32_t count, std::uint16_t* out) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const png_byte* p = row + std::size_t{i} * channels;
    std::uint32_t y = luminance8(p[0], p[1], p[2]);
    if constexpr (channels == 4) y = over_black16(y, p[3] * 257u);
    out[i] = static_cast<std::uint16_t>(y);
  }
}

template <int channels>
void luminance_at(const png_byte* row, int depth, std::uint32_t count, std::uint16_t* out) {
  if (depth == 8) {
    if constexpr (channels >= 3) {
      rgb8_luminance<channels>(row, count, out);
    } else {
      luminance_of<channels>(count, out, [row](std::size_t k) -> std::uint32_t { return row[k] * 257u; });
    }
  } else {
    luminance_of<channels>(count, out, [row](std::size_t k) -> std::uint32_t {
      return static_cast<std::uint32_t>(row[2 * k] << 8 | row[2 * k + 1]);
    });
  }
}

void luminance(const png_byte* row, int channels, int depth, std::uint32_t count, std::uint16_t* out) {
  switch (channels) {
    case 1: return luminance_at<1>(row, depth, count, out);
    case 2: return luminance_at<2>(row, depth, count, out);
    case 3: return luminance_at<3>(row, depth, count, out);
    default: return luminance_at<4>(row, depth, count, out);
  }
}

void on_row(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  if (row == nullptr) return;
  Reader* reader = reader_of(png);
  if (!reader->interlaced) {
    if (reader->depth == 8 && reader->channels == 1) {
      reader->sink->row8(number, row, 0, 1, reader->width);
      return;
    }
    luminance(row, reader->channels, reader->depth, reader->width, reader->levels);
    reader->sink->row(number, reader->levels, 0, 1, reader->width);
    return;
  }
  // Without interlace handling libpng hands out each pass as a picture of its own; its pixels go to their
  // places in the whole.
  const png_uint_32 columns = PNG_PASS_COLS(reader->width, pass);
  luminance(row, reader->channels, reader->depth, columns, reader->levels);
  reader->sink->row(PNG_ROW_FROM_PASS_ROW(number, pass), reader->levels, PNG_COL_FROM_PASS_COL(0, pass),
                    1u << PNG_PASS_COL_SHIFT(pass), columns);
}

void on_end(png_structp png, png_infop) { reader_of(png)->finished = true; }

bool push(png_structp png, png_infop info, png_bytep data, std::size_t size) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_process_data(png, info, data, size);
  return true;
}

}  // namespace

bool decode_png(ByteSource& source, RowSink& sink, std::string* error) {
  Reader reader{};
  reader.sink = &sink;
  reader.error = error;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "cannot be read: libpng could not start";
    return false;
  }
  // A corrupt chunk checksum is a damaged file, not a warning.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  // Ancillary chunks (text, colour profiles, times) are passed over unread: only the samples and the
  // transparency matter here, and a compressed text or profile is not inflated for nothing.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_progressive_read_fn(png, &reader, on_info, on_row, on_end);

  // The source's bytes are pushed where they lie (libpng only reads them, and keeps what it has not used),
  // a slice at a time, so that the file is looked at between pushes as often as through a buffer of its
  // own.
  constexpr std::size_t kSlice = 64 * 1024;
  std::string_view pending;
  bool ok = true;
  while (ok && !reader.finished) {
    if (pending.empty()) pending = source.take();
    const std::string_view slice = pending.substr(0, kSlice);
    pending.remove_prefix(slice.size());
    if (slice.empty()) {
      *error = "is cut short";
      ok = false;
    } else if (!push(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(slice.data())), slice.size())) {
      if (!reader.stopped) *error = std::string("is damaged: ") + reader.message;
      ok = false;
    } else if (reader.extra_data) {
      *error = "is damaged: its image data goes on past the last row";
      ok = false;
    }
  }
  std::free(reader.levels);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace raduvod
