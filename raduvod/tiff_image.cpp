// TIFF decoding into rows of luminance with libtiff: the first page, gray (1, 2, 4, 8 or 16 bits), RGB
// (8 or 16 bits), a palette, with or without alpha, in strips or tiles, samples together or in planes.
// Rows go to the sink as they are decoded: a strip of samples together is read a row at a time; planes
// and tiles are read a strip or a row of tiles at a time.
//
// libtiff reports errors through a handler and a failed call; it does not jump.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "raduvod/codec_libraries.h"
#include "raduvod/picture_rows.h"

namespace raduvod {
namespace {

struct Reader {
  ByteSource* bytes;
  bool ran_out;  // a read asked for bytes beyond the file's end
  std::string message;
};

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t size) {
  auto* r = static_cast<Reader*>(handle);
  const std::size_t got = r->bytes->read(out, static_cast<std::size_t>(size));
  if (got < static_cast<std::size_t>(size)) r->ran_out = true;
  return static_cast<tmsize_t>(got);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
  auto* r = static_cast<Reader*>(handle);
  std::uint64_t to = offset;
  if (whence == SEEK_CUR) to = r->bytes->position() + offset;
  if (whence == SEEK_END) to = r->bytes->size().value_or(0) + offset;
  // A place beyond the end is where libtiff would read what is not there.
  if (!r->bytes->seek(to)) {
    r->ran_out = true;
    return static_cast<toff_t>(-1);
  }
  return to;
}

int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<Reader*>(handle)->bytes->size().value_or(0); }
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* r = static_cast<Reader*>(user);
  if (r->message.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    r->message = (module != nullptr && *module != '\0' ? std::string(module) + ": " : std::string()) + text;
  }
  return 1;
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// What the first page holds, and how its samples become luminance.
struct Layout {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  int colour_samples = 1;       // 1 (gray or palette) or 3 (RGB)
  int alpha = -1;               // the sample that holds alpha, or -1
  bool premultiplied = false;   // alpha already applied to the colour
  std::vector<std::uint16_t> palette;  // 3 x 2^bits entries: red, green, blue, 16 bits each
};

// Reads the page's description; false with the reason in *error for a page this reader does not take.
bool read_layout(const TiffLibrary& lib, TIFF* tif, Layout* layout, std::string* error) {
  lib.TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout->width);
  lib.TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout->height);
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &layout->bits);
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &layout->samples);
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &layout->planar);
  std::uint16_t format = SAMPLEFORMAT_UINT;
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  if (!lib.TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &layout->photometric)) {
    layout->photometric = layout->samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  }
  if (layout->width == 0 || layout->height == 0) {
    *error = "is damaged: a page of no pixels";
    return false;
  }
  if (std::uint64_t{layout->width} * layout->height > kMaxPicturePixels) {
    *error = too_large_message(layout->width, layout->height);
    return false;
  }
  if (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_VOID) {
    *error = "cannot be read: its samples are not whole numbers without sign (only those are read)";
    return false;
  }
  std::uint16_t compression = COMPRESSION_NONE;
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  if (layout->photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
    // libtiff's JPEG codec gives such a page as RGB.
    lib.TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    layout->photometric = PHOTOMETRIC_RGB;
  }
  switch (layout->photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      layout->colour_samples = 1;
      break;
    case PHOTOMETRIC_PALETTE: {
      layout->colour_samples = 1;
      std::uint16_t *red, *green, *blue;
      if (layout->bits > 8 || !lib.TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        *error = "is damaged: a palette page without its palette";
        return false;
      }
      const std::size_t n = std::size_t{1} << layout->bits;
      // Some writers store the palette's colours in 8 bits: when no entry exceeds 255 they are widened.
      bool eight = true;
      for (std::size_t i = 0; i < n; ++i) eight = eight && red[i] < 256 && green[i] < 256 && blue[i] < 256;
      const std::uint16_t widen = eight ? 257 : 1;
      for (const std::uint16_t* channel : {red, green, blue})
        for (std::size_t i = 0; i < n; ++i) layout->palette.push_back(static_cast<std::uint16_t>(channel[i] * widen));
      break;
    }
    case PHOTOMETRIC_RGB:
      layout->colour_samples = 3;
      break;
    default:
      *error = "cannot be read: its colours are of kind " + std::to_string(layout->photometric) +
               " (gray, palette and RGB are read)";
      return false;
  }
  const int b = layout->bits;
  const bool depth_ok = layout->photometric == PHOTOMETRIC_PALETTE ? (b == 1 || b == 2 || b == 4 || b == 8)
                        : layout->colour_samples == 3           ? (b == 8 || b == 16)
                                                                : (b == 1 || b == 2 || b == 4 || b == 8 || b == 16);
  if (!depth_ok || layout->samples < layout->colour_samples) {
    *error = "cannot be read: " + std::to_string(layout->samples) + " samples of " + std::to_string(layout->bits) +
             " bits a pixel";
    return false;
  }
  if (layout->samples > layout->colour_samples) {
    std::uint16_t extras = 0;
    std::uint16_t* kinds = nullptr;
    if (lib.TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extras, &kinds) && extras > 0 &&
        (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA)) {
      layout->alpha = layout->colour_samples;
      layout->premultiplied = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
  }
  return true;
}

// A page's description alone decides how large the buffers that read it are, so they are held to
// kMostBufferBytes. That takes those of a 24-megapixel page of 16-bit RGB with alpha, even one stored as a
// single strip of planes (183 MiB).

// The rows of a strip: the page's height when the file gives none or more.
std::uint32_t strip_rows(const TiffLibrary& lib, TIFF* tif, const Layout& layout) {
  std::uint32_t rows = layout.height;
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
  return rows == 0 || rows > layout.height ? layout.height : rows;
}

// The bytes of the buffers that PageReader takes for a page: its row of levels, and its scanline, its strip
// of every plane, or its tile and band of tiles. Counted in doubles, which no declared size overflows.
double buffer_bytes(const TiffLibrary& lib, TIFF* tif, const Layout& layout) {
  const double levels = 2.0 * layout.width;
  if (lib.TIFFIsTiled(tif)) {
    std::uint32_t tile_height = 0;
    lib.TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_height);
    const bool contig = layout.planar == PLANARCONFIG_CONTIG || layout.samples == 1;
    const double band_row =
        std::ceil(static_cast<double>(layout.width) * (contig ? layout.samples : 1) * layout.bits / 8);
    return levels + static_cast<double>(lib.TIFFTileSize64(tif)) +
           band_row * tile_height * (contig ? 1 : layout.samples) + (contig ? 0 : band_row * layout.samples);
  }
  if (layout.planar == PLANARCONFIG_CONTIG) return levels + static_cast<double>(lib.TIFFScanlineSize64(tif));
  const double plane_row = std::ceil(static_cast<double>(layout.width) * layout.bits / 8);
  return levels + plane_row * layout.samples * (strip_rows(lib, tif, layout) + 1.0);
}

std::string too_many_buffer_bytes_message(const Layout& layout, double bytes) {
  return "is too large: a page of " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
         " pixels of " + std::to_string(layout.samples) + " samples of " + std::to_string(layout.bits) +
         " bits, which needs " + mebibytes(bytes) + " MiB of buffers to be read, more than " +
         mebibytes(kMostBufferBytes) + " MiB";
}

// Luminance of `count` pixels from one plane's or all samples' row. `sample` gives the value of sample
// s of pixel i, at the page's depth.
class Converter {
 public:
  explicit Converter(const Layout& layout) : layout_(layout) {
    max_ = (1u << layout.bits) - 1;
  }

  template <typename Sample>
  void convert(Sample sample, std::uint32_t count, std::uint16_t* out) const {
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t y;
      if (layout_.photometric == PHOTOMETRIC_PALETTE) {
        const std::size_t index = sample(i, 0);
        const std::size_t n = layout_.palette.size() / 3;
        y = luminance16(layout_.palette[index], layout_.palette[n + index], layout_.palette[2 * n + index]);
      } else if (layout_.colour_samples == 1) {
        y = widen(sample(i, 0));
        if (layout_.photometric == PHOTOMETRIC_MINISWHITE) y = 65535 - y;
      } else if (layout_.bits == 8) {
        y = luminance8(static_cast<std::uint8_t>(sample(i, 0)), static_cast<std::uint8_t>(sample(i, 1)),
                       static_cast<std::uint8_t>(sample(i, 2)));
      } else {
        y = luminance16(widen(sample(i, 0)), widen(sample(i, 1)), widen(sample(i, 2)));
      }
      if (layout_.alpha >= 0 && !layout_.premultiplied) y = over_black16(y, widen(sample(i, layout_.alpha)));
      out[i] = static_cast<std::uint16_t>(y);
    }
  }

 private:
  // A sample of the page's depth as a 16-bit level: 8 bits and fewer as their 8-bit level widened.
  std::uint32_t widen(std::uint32_t v) const {
    if (layout_.bits == 16) return v;
    if (layout_.bits == 8) return v * 257;
    return v * 255 / max_ * 257;
  }
  const Layout& layout_;
  std::uint32_t max_;
};

// The value of sample s of pixel i in a row whose pixels hold `stride` samples of `bits` bits each
// (stride 1 for a row of one plane).
struct RowSamples {
  const unsigned char* row;
  int bits, stride;
  std::uint32_t operator()(std::uint32_t i, int s) const {
    const std::size_t index = std::size_t{i} * stride + s;
    if (bits == 8) return row[index];
    if (bits == 16) {
      std::uint16_t v;
      std::memcpy(&v, row + index * 2, 2);
      return v;
    }
    const std::size_t bit = index * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
  }
};

class PageReader {
 public:
  PageReader(const TiffLibrary& lib, TIFF* tif, const Layout& layout, RowSink& sink, Reader& reader)
      : lib_(lib), tif_(tif), layout_(layout), sink_(sink), reader_(reader), converter_(layout),
        levels_(layout.width) {}

  bool run(std::string* error) {
    if (!within_file()) {
      *error = "is cut short";
      return false;
    }
    const bool gray8 = layout_.bits == 8 && layout_.colour_samples == 1 && layout_.alpha < 0 &&
                       layout_.photometric == PHOTOMETRIC_MINISBLACK && layout_.samples == 1;
    gray8_ = gray8;
    const bool ok = lib_.TIFFIsTiled(tif_) ? tiles() : layout_.planar == PLANARCONFIG_CONTIG ? scanlines() : planes();
    if (!ok) {
      *error = reader_.ran_out ? "is cut short" : "is damaged: " + reader_.message;
      return false;
    }
    return true;
  }

 private:
  // Every strip or tile lies within the file: one that does not is where the file was cut.
  bool within_file() {
    const std::uint64_t size = reader_.bytes->size().value_or(0);
    const std::uint32_t n = lib_.TIFFIsTiled(tif_) ? lib_.TIFFNumberOfTiles(tif_) : lib_.TIFFNumberOfStrips(tif_);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint64_t offset = lib_.TIFFGetStrileOffset(tif_, i), count = lib_.TIFFGetStrileByteCount(tif_, i);
      if (offset > size || count > size - offset) return false;
    }
    return true;
  }

  // One row, all of its samples together, to the sink.
  void emit(std::uint32_t y, const unsigned char* row, int stride) {
    if (gray8_) {
      sink_.row8(y, row, 0, 1, layout_.width);
      return;
    }
    converter_.convert(RowSamples{row, layout_.bits, stride}, layout_.width, levels_.data());
    sink_.row(y, levels_.data(), 0, 1, layout_.width);
  }

  bool scanlines() {
    std::vector<unsigned char> row(static_cast<std::size_t>(lib_.TIFFScanlineSize64(tif_)));
    for (std::uint32_t y = 0; y < layout_.height; ++y) {
      if (lib_.TIFFReadScanline(tif_, row.data(), y, 0) < 0) return false;
      emit(y, row.data(), layout_.samples);
    }
    return true;
  }

  // Samples in planes: each strip of rows read from every plane, then its rows put together.
  bool planes() {
    const std::uint32_t rows_per_strip = strip_rows(lib_, tif_, layout_);
    const std::size_t plane_row = (std::size_t{layout_.width} * layout_.bits + 7) / 8;
    const std::uint32_t strips = lib_.TIFFNumberOfStrips(tif_) / layout_.samples;
    std::vector<unsigned char> strip(plane_row * rows_per_strip * layout_.samples);
    std::vector<unsigned char> row(plane_row * layout_.samples);
    for (std::uint32_t s = 0; s < strips; ++s) {
      const std::uint32_t y0 = s * rows_per_strip;
      const std::uint32_t rows = std::min(rows_per_strip, layout_.height - y0);
      for (std::uint16_t p = 0; p < layout_.samples; ++p) {
        if (lib_.TIFFReadEncodedStrip(tif_, p * strips + s, strip.data() + p * plane_row * rows_per_strip,
                                 static_cast<tmsize_t>(plane_row * rows)) < 0) {
          return false;
        }
      }
      for (std::uint32_t r = 0; r < rows; ++r) {
        if (layout_.samples == 1) {
          emit(y0 + r, strip.data() + r * plane_row, 1);
          continue;
        }
        // Interleave the planes' rows, sample by sample.
        interleave(strip.data() + r * plane_row, plane_row * rows_per_strip, row.data());
        emit(y0 + r, row.data(), layout_.samples);
      }
    }
    return true;
  }

  // The same row of each plane (planes `plane_bytes` apart) as one row of pixels of all their samples.
  void interleave(const unsigned char* first, std::size_t plane_bytes, unsigned char* out) const {
    const std::size_t bytes = layout_.bits / 8;  // planes are 8 or 16 bits here
    for (std::uint32_t i = 0; i < layout_.width; ++i)
      for (std::uint16_t p = 0; p < layout_.samples; ++p)
        std::memcpy(out + (std::size_t{i} * layout_.samples + p) * bytes, first + p * plane_bytes + i * bytes, bytes);
  }

  // Tiles: a row of tiles read at a time into a band as tall as a tile, then its rows put out.
  bool tiles() {
    std::uint32_t tile_width = 0, tile_height = 0;
    lib_.TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tile_width);
    lib_.TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tile_height);
    // A tile larger than the page (rounded up to 16) and than 1024 is not one a writer makes.
    auto too_long = [](std::uint32_t tile, std::uint32_t page) { return tile > std::max((page + 15) / 16 * 16, 1024u); };
    if (tile_width == 0 || tile_height == 0 || too_long(tile_width, layout_.width) ||
        too_long(tile_height, layout_.height)) {
      reader_.message = "tiles of " + std::to_string(tile_width) + "x" + std::to_string(tile_height) + " pixels";
      return false;
    }
    const bool contig = layout_.planar == PLANARCONFIG_CONTIG || layout_.samples == 1;
    const int planes = contig ? 1 : layout_.samples;
    const int per_pixel = contig ? layout_.samples : 1;  // samples a pixel in one tile
    const std::size_t tile_row = (std::size_t{tile_width} * per_pixel * layout_.bits + 7) / 8;
    const std::size_t band_row = (std::size_t{layout_.width} * per_pixel * layout_.bits + 7) / 8;
    if (layout_.bits < 8 && tile_width % (8 / layout_.bits) != 0) {
      reader_.message = "tiles that do not start on a whole byte";
      return false;
    }
    std::vector<unsigned char> tile(static_cast<std::size_t>(lib_.TIFFTileSize64(tif_)));
    std::vector<unsigned char> band(band_row * tile_height * planes);
    std::vector<unsigned char> row(contig ? 0 : band_row * layout_.samples);
    for (std::uint32_t y0 = 0; y0 < layout_.height; y0 += tile_height) {
      const std::uint32_t rows = std::min(tile_height, layout_.height - y0);
      for (int p = 0; p < planes; ++p) {
        for (std::uint32_t x0 = 0; x0 < layout_.width; x0 += tile_width) {
          if (lib_.TIFFReadTile(tif_, tile.data(), x0, y0, 0, static_cast<std::uint16_t>(p)) < 0) return false;
          const std::size_t at = (std::size_t{x0} * per_pixel * layout_.bits) / 8;
          const std::size_t take = std::min(tile_row, band_row - at);
          for (std::uint32_t r = 0; r < rows; ++r) {
            std::memcpy(band.data() + (static_cast<std::size_t>(p) * tile_height + r) * band_row + at, tile.data() + r * tile_row, take);
          }
        }
      }
      for (std::uint32_t r = 0; r < rows; ++r) {
        if (contig) {
          emit(y0 + r, band.data() + r * band_row, layout_.samples);
        } else {
          interleave(band.data() + r * band_row, band_row * tile_height, row.data());
          emit(y0 + r, row.data(), layout_.samples);
        }
      }
    }
    return true;
  }

  const TiffLibrary& lib_;
  TIFF* tif_;
  const Layout& layout_;
  RowSink& sink_;
  Reader& reader_;
  Converter converter_;
  std::vector<std::uint16_t> levels_;
  bool gray8_ = false;
};

}  // namespace

bool decode_tiff(ByteSource& source, RowSink& sink, std::string* error) {
  const TiffLibrary* lib = tiff_library(error);
  if (lib == nullptr) return false;
  if (!source.size()) {
    // libtiff reads out of order: a stream that cannot seek (a pipe) is read whole first.
    std::string bytes;
    char block[64 * 1024];
    for (std::size_t got; (got = source.read(block, sizeof block)) > 0;) bytes.append(block, got);
    ByteSource whole(bytes);
    return decode_tiff(whole, sink, error);
  }
  Reader reader{&source, false, {}};
  TIFFOpenOptions* options = lib->TIFFOpenOptionsAlloc();
  lib->TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &reader);
  lib->TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &reader);
  // "m": no mapping (the source maps nothing).
  TIFF* tif = lib->TIFFClientOpenExt("picture", "rm", &reader, read_proc, write_proc, seek_proc, close_proc,
                                     size_proc, map_proc, unmap_proc, options);
  lib->TIFFOpenOptionsFree(options);
  if (tif == nullptr) {
    *error = reader.ran_out ? "is cut short" : "is damaged: " + reader.message;
    return false;
  }
  Layout layout;
  bool ok = read_layout(*lib, tif, &layout, error);
  if (ok) {
    const double bytes = buffer_bytes(*lib, tif, layout);
    if (bytes > static_cast<double>(kMostBufferBytes)) {
      *error = too_many_buffer_bytes_message(layout, bytes);
      ok = false;
    }
  }
  if (ok) ok = sink.begin(layout.width, layout.height, layout.bits == 16 ? 16 : 8, true, error);
  if (ok) ok = PageReader(*lib, tif, layout, sink, reader).run(error);
  lib->TIFFClose(tif);
  return ok;
}

}  // namespace raduvod
