// PNG encoding of pictures, taken from their source a band of rows at a time (twice: the colours first,
// then the rows). The rows go to libpng one at a time from a buffer of one row, already in the file's form
// (indices packed at the file's depth, or RGB bytes), so that libpng transforms nothing and no copy of the
// whole picture is made. A display without a picture beneath is taken from its planes instead: its
// indices come from a table of the plane bytes, and only the cursor's rows are composed. libpng reports
// errors by longjmp, so nothing with a destructor is created between setjmp and the end of the encoding.
#include "raduvod/png_capture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <iterator>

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

// True when a row of pixels is the same as the row above it (most rows of a flat picture): a comparison
// of memory, cheaper than looking at its pixels.
bool same_row(const std::uint32_t* row, const std::uint32_t* above) {
  return std::memcmp(row, above, kDisplayWidth * sizeof *row) == 0;
}

// The picture's rows in order, a band at a time from the source, each with the row above it (the last row
// of the band before is kept, since the source may reuse its memory).
class Rows {
 public:
  explicit Rows(RowSource& source) : source_(source) {}
  // Row y, taken in order from 0 on.
  const std::uint32_t* row(int y) {
    const int k = y % kCaptureBand;
    if (k == 0) {
      if (y > 0) std::memcpy(above_band_, band_ + (kCaptureBand - 1) * kDisplayWidth, sizeof above_band_);
      band_ = source_.rows(y, std::min(kCaptureBand, kDisplayHeight - y));
    }
    return band_ + k * kDisplayWidth;
  }
  // The row above row y (y > 0), the last one row() answered.
  const std::uint32_t* above(int y) const {
    const int k = y % kCaptureBand;
    return k == 0 ? above_band_ : band_ + (k - 1) * kDisplayWidth;
  }

 private:
  RowSource& source_;
  const std::uint32_t* band_ = nullptr;
  std::uint32_t above_band_[kDisplayWidth];
};

class Palette {
 public:
  Palette() { std::fill(std::begin(values_), std::end(values_), std::int16_t{-1}); }

  // Takes every colour of the picture; false as soon as there are more than 256.
  bool take(RowSource& source) {
    Rows rows(source);
    std::uint32_t last = 0;
    for (int y = 0; y < kDisplayHeight; ++y) {
      const std::uint32_t* row = rows.row(y);
      if (y == 0 && !add(last = row[0])) return false;
      repeats_[y] = y > 0 && same_row(row, rows.above(y));
      if (repeats_[y]) continue;
      for (int x = 0; x < kDisplayWidth; ++x) {
        if (row[x] == last) continue;
        last = row[x];
        if (!add(last)) return false;
      }
    }
    return true;
  }

  // The index of a colour that take() has seen.
  png_byte index(std::uint32_t c) const { return static_cast<png_byte>(values_[find(c)]); }

  // Whether row y (of a picture that take() took whole) has the same pixels as the row above it.
  bool repeats(int y) const { return repeats_[y]; }

  int size() const { return colours_; }
  const png_color* colours() const { return colours_of_; }
  // The fewest bits a pixel that hold every index.
  int depth() const { return colours_ <= 2 ? 1 : colours_ <= 4 ? 2 : colours_ <= 16 ? 4 : 8; }

  // Takes one colour, the next index when it is new; false when it is new and 256 are taken already.
  bool add(std::uint32_t c) {
    const std::size_t slot = find(c);
    if (values_[slot] >= 0) return true;
    if (colours_ == 256) return false;
    keys_[slot] = c;
    values_[slot] = static_cast<std::int16_t>(colours_);
    colours_of_[colours_] = png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                                      static_cast<png_byte>(c)};
    ++colours_;
    return true;
  }

 private:
  static constexpr std::size_t kSlots = 1024;  // a power of two, at least four times 256

  std::size_t find(std::uint32_t c) const {
    std::size_t slot = (c * 0x9E3779B1u) >> 22;
    while (values_[slot] >= 0 && keys_[slot] != c) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }

  std::uint32_t keys_[kSlots];
  std::int16_t values_[kSlots];
  png_color colours_of_[256];
  int colours_ = 0;
  bool repeats_[kDisplayHeight] = {};
};

// One row of the frame as palette indices packed at `Depth` bits a pixel, the first pixel in the high bits
// of a byte. A pixel of the colour before it takes the index before it, unlooked-up.
template <int Depth>
void index_row(const std::uint32_t* p, const Palette& palette, png_byte* out) {
  constexpr int kPerByte = 8 / Depth;
  std::uint32_t last = p[0];
  png_byte last_index = palette.index(last);
  for (int j = 0; j < kDisplayWidth / kPerByte; ++j) {
    unsigned b = 0;
    for (int k = 0; k < kPerByte; ++k) {
      const std::uint32_t c = p[j * kPerByte + k];
      if (c != last) {
        last = c;
        last_index = palette.index(c);
      }
      b = b << Depth | last_index;
    }
    out[j] = static_cast<png_byte>(b);
  }
}

void rgb_row(const std::uint32_t* p, png_byte* out) {
  for (int x = 0; x < kDisplayWidth; ++x) {
    out[3 * x + 0] = static_cast<png_byte>(p[x] >> 16);
    out[3 * x + 1] = static_cast<png_byte>(p[x] >> 8);
    out[3 * x + 2] = static_cast<png_byte>(p[x]);
  }
}

// The header, the rows and the end, from a libpng that is set up; errors leave by longjmp. Not inlined
// into write_png, so that none of its values live in the frame that setjmp saved.
[[gnu::noinline]] void write_rows(png_structp png, png_infop info, RowSource& source, const Palette* palette) {
  const bool indexed = palette != nullptr;
  const int depth = indexed ? palette->depth() : 8;
  if (indexed) {
    // Flat areas of a few colours: rows as they are, at a fast zlib level, which finds both the runs of a
    // colour and the rows repeated from above (zlib's run-length strategy, as fast, finds only the runs
    // and writes flat captures up to twice the size). A smaller hash and symbol buffer than zlib's default
    // mean fewer pages to clear and touch, for files no larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    png_set_compression_mem_level(png, 5);
  } else {
    // A picture beneath: its left neighbour predicts a pixel, at a fast zlib level.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 3);
  }
  png_set_IHDR(png, info, kDisplayWidth, kDisplayHeight, depth,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, palette->colours(), palette->size());
  png_write_info(png, info);
  png_byte row[kDisplayWidth * 3];
  Rows rows(source);
  for (int y = 0; y < kDisplayHeight; ++y) {
    const std::uint32_t* pixels = rows.row(y);
    // The same pixels as the row above: row still holds their bytes (libpng does not write into it).
    if (indexed ? palette->repeats(y) : y > 0 && same_row(pixels, rows.above(y))) {
      png_write_row(png, row);
      continue;
    }
    switch (depth) {
      case 1: index_row<1>(pixels, *palette, row); break;
      case 2: index_row<2>(pixels, *palette, row); break;
      case 4: index_row<4>(pixels, *palette, row); break;
      default: indexed ? index_row<8>(pixels, *palette, row) : rgb_row(pixels, row); break;
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
}


// ---- a display without a ground, taken from its planes ----

// Without a ground every pixel is the palette's colour of its plane byte, but under the cursor sprite: so
// the colours are those of the bytes that occur and of the sprite's rows as composed, and a row's indices
// are a table lookup of its bytes. Only the sprite's rows are composed, one at a time. The colours always
// fit an indexed picture: the sprite's rows add only its outline and fill to the palette's colours, and a
// palette holds at most 36 (the three drawing values, the interface and the 32 colours of planes 0..4).
class PlanePicture {
 public:
  // Takes the display's colours.
  void take(const Display& display) {
    planes_ = display.planes();
    if (display.cursor_shown()) {
      const std::int64_t x = display.cursor_x(), y = display.cursor_y();
      sprite_ = clip_rect(x, y, x + kCursorSpriteWidth - 1, y + kCursorSpriteHeight - 1);
    }
    bool seen[256] = {};
    std::uint32_t composed[kDisplayWidth];
    for (int y = 0; y < kDisplayHeight; ++y) {
      const std::uint8_t* row = planes_ + static_cast<std::size_t>(y) * kDisplayWidth;
      // A row that holds no plane is all zero and is not read (its pages may never have been touched).
      empty_[y] = display.row_bits(y) == 0;
      // The row below the sprite has other pixels than the row above it even where their bytes agree.
      repeats_[y] = y > 0 && !in_sprite(y) && !in_sprite(y - 1) &&
                    (empty_[y] ? empty_[y - 1]
                               : !empty_[y - 1] && std::memcmp(row, row - kDisplayWidth, kDisplayWidth) == 0);
      if (repeats_[y]) continue;
      if (empty_[y]) {
        seen[0] = true;
      } else if (!all_seen(display.row_bits(y), seen)) {
        mark(row, seen);
      }
      if (!in_sprite(y)) continue;
      display.compose_rows(composed, y, 1);
      std::copy(composed + sprite_.x0, composed + sprite_.x1 + 1, sprite_colours_[y - sprite_.y0]);
    }
    const std::array<std::uint32_t, 256>& palette = display.palette();
    for (int b = 0; b < 256; ++b)
      if (seen[b]) index_of_byte_[b] = add(palette[b]);
    for (int y = 0; y < sprite_.height(); ++y)
      for (int x = 0; x < sprite_.width(); ++x) sprite_indices_[y][x] = add(sprite_colours_[y][x]);
  }

  int size() const { return palette_.size(); }
  const png_color* colours() const { return palette_.colours(); }
  int depth() const { return palette_.depth(); }
  // Whether row y shows the same pixels as the row above it.
  bool repeats(int y) const { return repeats_[y]; }

  // Row y as indices packed at Depth bits a pixel, the first pixel in the high bits of a byte.
  template <int Depth>
  void index_row(int y, png_byte* out) const {
    constexpr int kPerByte = 8 / Depth;
    constexpr unsigned kSpread = 0xFF / ((1u << Depth) - 1);  // an index repeated over a byte
    if (empty_[y]) {
      std::memset(out, index_of_byte_[0] * kSpread, kDisplayWidth / kPerByte);
    } else {
      // Eight bytes at a time, most of them one byte eight times over: its index spread over their bytes.
      const std::uint8_t* p = planes_ + static_cast<std::size_t>(y) * kDisplayWidth;
      constexpr int kOutBytes = 8 / kPerByte;
      for (int x = 0; x < kDisplayWidth; x += 8, p += 8, out += kOutBytes) {
        if (uniform8(p)) {
          std::memset(out, index_of_byte_[p[0]] * kSpread, kOutBytes);
          continue;
        }
        for (int j = 0; j < kOutBytes; ++j) {
          unsigned b = 0;
          for (int k = 0; k < kPerByte; ++k) b = b << Depth | index_of_byte_[p[j * kPerByte + k]];
          out[j] = static_cast<png_byte>(b);
        }
      }
      out -= kDisplayWidth / kPerByte;
    }
    if (!in_sprite(y)) return;
    for (int x = sprite_.x0; x <= sprite_.x1; ++x) {
      const int shift = 8 - Depth - x % kPerByte * Depth;
      png_byte& b = out[x / kPerByte];
      b = static_cast<png_byte>((b & ~(((1u << Depth) - 1) << shift)) |
                                unsigned{sprite_indices_[y - sprite_.y0][x - sprite_.x0]} << shift);
    }
  }

 private:
  bool in_sprite(int y) const { return y >= sprite_.y0 && y <= sprite_.y1; }
  // Whether every byte made of the given bits alone has been seen (then a row of those bits has nothing
  // new); bits of more than a few planes are not tried.
  static bool all_seen(std::uint8_t bits, const bool* seen) {
    if (__builtin_popcount(bits) > 4) return false;
    for (unsigned b = bits;; b = (b - 1) & bits) {
      if (!seen[b]) return false;
      if (b == 0) return true;
    }
  }
  // Sets seen[b] for each byte b of the row.
  static void mark(const std::uint8_t* row, bool* seen) {
    for (int x = 0; x < kDisplayWidth; x += 8) {
      if (uniform8(row + x)) {
        seen[row[x]] = true;
        continue;
      }
      for (int k = 0; k < 8; ++k) seen[row[x + k]] = true;
    }
  }
  // Whether the eight bytes from p on are one byte.
  static bool uniform8(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v == p[0] * 0x0101010101010101u;
  }
  // The index of colour c, taken into the palette when it is new.
  png_byte add(std::uint32_t c) {
    palette_.add(c);
    return palette_.index(c);
  }

  const std::uint8_t* planes_ = nullptr;
  Rect sprite_{0, 0, -1, -1};  // on the display; empty when the cursor is not shown
  std::uint32_t sprite_colours_[kCursorSpriteHeight][kCursorSpriteWidth];
  png_byte sprite_indices_[kCursorSpriteHeight][kCursorSpriteWidth];
  png_byte index_of_byte_[256] = {};
  Palette palette_;
  bool repeats_[kDisplayHeight];
  bool empty_[kDisplayHeight];
};

// The header, the palette, the rows and the end, from a libpng that is set up; errors leave by longjmp.
// Flat areas of a few colours in rows of a few bytes: zlib's run-length strategy writes them no larger than
// its matching levels (the example sessions' captures a little smaller) for about half the work, and never
// reads or writes its hash chains; its level does not matter, and a memory level of 5 wrote the smallest
// files in the same time as 8 or 9 (a window smaller than the largest costs more). A repeated row is given
// again from the bytes of the row above.
[[gnu::noinline]] void write_plane_file(png_structp png, png_infop info, const PlanePicture& picture) {
  png_set_IHDR(png, info, kDisplayWidth, kDisplayHeight, picture.depth(), PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, picture.colours(), picture.size());
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 1);
  png_set_compression_mem_level(png, 5);
  png_write_info(png, info);
  png_byte row[kDisplayWidth];
  for (int y = 0; y < kDisplayHeight; ++y) {
    if (!picture.repeats(y)) {
      switch (picture.depth()) {
        case 1: picture.index_row<1>(y, row); break;
        case 2: picture.index_row<2>(y, row); break;
        case 4: picture.index_row<4>(y, row); break;
        default: picture.index_row<8>(y, row); break;
      }
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
}

// Only plain data lives across the setjmp here: libpng's errors come back by longjmp. body writes the
// header, the rows and the end from a libpng that is set up.
template <typename Body>
bool write_png(const Body& body, std::string* png_bytes, std::string* error) {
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
  body(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encode_png(RowSource& source, std::string* png_bytes, std::string* error) {
  // A picture of at most 256 colours is written as an indexed picture, any other as RGB.
  Palette palette;
  const Palette* indexed = palette.take(source) ? &palette : nullptr;
  return write_png([&](png_structp png, png_infop info) { write_rows(png, info, source, indexed); }, png_bytes,
                   error);
}

bool encode_png(const Display& display, const std::uint8_t* ground, std::string* png_bytes, std::string* error) {
  if (ground == nullptr) {
    PlanePicture picture;
    picture.take(display);
    return write_png([&](png_structp png, png_infop info) { write_plane_file(png, info, picture); }, png_bytes,
                     error);
  }
  ComposedRows rows(display, ground);
  return encode_png(rows, png_bytes, error);
}

}  // namespace raduvod
