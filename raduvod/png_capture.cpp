// PNG encoding of pictures, taken from their source a band of rows at a time (twice: the colours first,
// then the rows). The rows go to libpng one at a time from a buffer of one row, already in the file's form
// (indices packed at the file's depth, or RGB bytes), so that libpng transforms nothing and no copy of the
// whole picture is made. libpng reports errors by longjmp, so nothing with a destructor is
// created between setjmp and the end of the encoding.
#include "raduvod/png_capture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Pixels compared at a time against the colour before them: most of a frame is long runs of one colour.
constexpr int kBlock = 16;
static_assert(kDisplayWidth % kBlock == 0);

// True when the kBlock pixels from p on all have colour c.
bool block_is(const std::uint32_t* p, std::uint32_t c) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(c));
  const __m128i* q = reinterpret_cast<const __m128i*>(p);
  const __m128i same = _mm_and_si128(
      _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(q + 0), v), _mm_cmpeq_epi32(_mm_loadu_si128(q + 1), v)),
      _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(q + 2), v), _mm_cmpeq_epi32(_mm_loadu_si128(q + 3), v)));
  return _mm_movemask_epi8(same) == 0xFFFF;
#else
  std::uint32_t differ = 0;
  for (int k = 0; k < kBlock; ++k) differ |= p[k] ^ c;
  return differ == 0;
#endif
}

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
      for (int x = 0; x < kDisplayWidth; x += kBlock) {
        const std::uint32_t* p = row + x;
        if (block_is(p, last)) continue;
        for (int k = 0; k < kBlock; ++k) {
          if (p[k] == last) continue;
          last = p[k];
          if (!add(last)) return false;
        }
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

 private:
  static constexpr std::size_t kSlots = 1024;  // a power of two, at least four times 256

  std::size_t find(std::uint32_t c) const {
    std::size_t slot = (c * 0x9E3779B1u) >> 22;
    while (values_[slot] >= 0 && keys_[slot] != c) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }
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

  std::uint32_t keys_[kSlots];
  std::int16_t values_[kSlots];
  png_color colours_of_[256];
  int colours_ = 0;
  bool repeats_[kDisplayHeight] = {};
};

// One row of the frame as palette indices packed at `Depth` bits a pixel, the first pixel in the high bits
// of a byte. A block of one colour is the index repeated over the block's bytes.
template <int Depth>
void index_row(const std::uint32_t* p, const Palette& palette, png_byte* out) {
  constexpr int kPerByte = 8 / Depth;
  constexpr int kBlockBytes = kBlock / kPerByte;
  std::uint32_t last = p[0];
  png_byte last_index = palette.index(last);
  for (int x = 0; x < kDisplayWidth; x += kBlock, out += kBlockBytes) {
    if (block_is(p + x, last)) {
      std::memset(out, last_index * (0xFF / ((1 << Depth) - 1)), kBlockBytes);
      continue;
    }
    for (int j = 0; j < kBlockBytes; ++j) {
      unsigned b = 0;
      for (int k = 0; k < kPerByte; ++k) {
        const std::uint32_t c = p[x + j * kPerByte + k];
        if (c != last) {
          last = c;
          last_index = palette.index(c);
        }
        b = b << Depth | last_index;
      }
      out[j] = static_cast<png_byte>(b);
    }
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

// Only plain data lives across the setjmp here: libpng's errors come back by longjmp.
bool write_png(RowSource& source, const Palette* palette, std::string* png_bytes, std::string* error) {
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
  write_rows(png, info, source, palette);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encode_png(RowSource& source, std::string* png_bytes, std::string* error) {
  // A picture of at most 256 colours is written as an indexed picture, any other as RGB.
  Palette palette;
  const bool indexed = palette.take(source);
  return write_png(source, indexed ? &palette : nullptr, png_bytes, error);
}

}  // namespace raduvod
