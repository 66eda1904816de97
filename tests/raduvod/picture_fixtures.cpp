// JPEG and TIFF files for the tests, written through libjpeg and libtiff.
#include "tests/raduvod/picture_fixtures.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

namespace picture_fixture {

// Builds whole JPEG and TIFF files in memory from plain sample values, without touching the disk.
// The JPEG path sets up a libjpeg compressor, feeds it one row at a time and copies out the buffer
// that the library allocated. The TIFF path opens libtiff on callbacks that share one MemoryFile,
// then for each page sets the tags, packs the samples into strips or tiles and closes the
// directory. The order matters in both: settings come before pixel data, and the bytes are taken
// only after the library has finished writing.
std::string encode_jpeg(const std::vector<std::uint8_t>& samples, std::uint32_t width, std::uint32_t height,
                        int channels, int quality, bool progressive, bool full_colour) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates its own with malloc and enlarges it as needed; out and
  // size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults depend on in_color_space, and they reset quality, sampling factors and scan
  // layout, so the calls that change those follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (full_colour) {
    for (int c = 0; c < info.num_components; ++c)
      info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(std::size_t{width} * channels);
  while (info.next_scanline < height) {
    // next_scanline advances inside jpeg_write_scanlines, which is what ends the loop; it is read
    // here before the row is written.
    const std::size_t at = std::size_t{info.next_scanline} * width * channels;
    // Adobe's CMYK files hold each ink inverted.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = channels == 4 ? 255 - samples[at + i] : samples[at + i];
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

namespace {

// One page's samples packed as libtiff wants them: rows of all samples together, or rows of one plane.
std::vector<unsigned char> pack(const Tiff& page, std::uint32_t y, int plane, std::uint32_t x0, std::uint32_t count) {
  const int per_pixel = page.planar ? 1 : page.samples;
  // The row is rounded up to whole bytes: 3 samples of 4 bits take (12 + 7) / 8 = 2. The zero fill
  // matters because samples below 8 bits are ORed in.
  std::vector<unsigned char> out((std::size_t{count} * per_pixel * page.bits + 7) / 8, 0);
  std::size_t k = 0;
  for (std::uint32_t x = x0; x < x0 + count; ++x) {
    for (int s = 0; s < page.samples; ++s) {
      if (page.planar && s != plane) continue;
      const std::uint16_t v =
          x < page.width && y < page.height ? page.values[(std::size_t{y} * page.width + x) * page.samples + s] : 0;
      if (page.bits == 16) {
        std::memcpy(out.data() + 2 * k, &v, 2);
      } else if (page.bits == 8) {
        out[k] = static_cast<unsigned char>(v);
      } else {
        const std::size_t bit = k * page.bits;
        // The first sample takes the highest bits. With 2 bits and k = 5, bit is 10, so v is
        // shifted left by 4 into byte 1. A value too large for its bits would spill into its
        // neighbour.
        out[bit / 8] |= static_cast<unsigned char>(v << (8 - page.bits - bit % 8));
      }
      ++k;
    }
  }
  return out;
}

void write_page(TIFF* tif, const Tiff& page) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, page.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, page.sample_format);
  const int colours = page.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  if (page.samples > colours) {
    const std::uint16_t kind = page.premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  if (page.photometric == PHOTOMETRIC_PALETTE) {
    // The palette holds all reds, then greens, then blues, so it needs 3 x n entries: at 4 bits,
    // green starts at 16 and blue at 32.
    const std::size_t n = std::size_t{1} << page.bits;
    std::vector<std::uint16_t> map = page.palette;
    TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
  }
  const int planes = page.planar ? page.samples : 1;
  if (page.tile != 0) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, page.tile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, page.tile);
    // TIFFTileSize works from the tags set so far, so size, depth and layout must precede it. For
    // separate planes it is the size of one plane's tile.
    std::vector<unsigned char> tile(static_cast<std::size_t>(TIFFTileSize(tif)));
    const std::size_t row_bytes = tile.size() / page.tile;
    for (int p = 0; p < planes; ++p)
      for (std::uint32_t y0 = 0; y0 < page.height; y0 += page.tile)
        for (std::uint32_t x0 = 0; x0 < page.width; x0 += page.tile) {
          for (std::uint32_t r = 0; r < page.tile; ++r) {
            // Tiles at the right and bottom edges reach past the page, and pack fills that part
            // with zeros: a 20-pixel width with tiles of 16 leaves 12 columns of padding.
            const auto row = pack(page, y0 + r, p, x0, page.tile);
            std::memcpy(tile.data() + r * row_bytes, row.data(), row.size());
          }
          TIFFWriteTile(tif, tile.data(), x0, y0, 0, static_cast<std::uint16_t>(p));
        }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.rows_per_strip);
    // Each plane is written from top to bottom before the next, so rows reach every strip in
    // order, as compressed strips require.
    for (int p = 0; p < planes; ++p)
      for (std::uint32_t y = 0; y < page.height; ++y) {
        auto row = pack(page, y, p, 0, page.width);
        TIFFWriteScanline(tif, row.data(), y, static_cast<std::uint16_t>(p));
      }
  }
  // Ends this page and starts an empty directory, so the next page has to set all its tags again.
  TIFFWriteDirectory(tif);
}

// The file that libtiff writes, held in memory: what it writes at a place past the end lengthens it, the
// gap with zeros.
struct MemoryFile {
  std::string bytes;
  std::size_t at = 0;
};

MemoryFile& file_of(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t read_memory(thandle_t handle, void* out, tmsize_t size) {
  MemoryFile& f = file_of(handle);
  // At or past the end this gives 0 bytes, which libtiff sees as end of file.
  const std::size_t n =
      f.at < f.bytes.size() ? std::min(static_cast<std::size_t>(size), f.bytes.size() - f.at) : 0;
  std::memcpy(out, f.bytes.data() + f.at, n);
  f.at += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t write_memory(thandle_t handle, void* in, tmsize_t size) {
  MemoryFile& f = file_of(handle);
  const auto n = static_cast<std::size_t>(size);
  if (f.at + n > f.bytes.size()) f.bytes.resize(f.at + n);
  std::memcpy(f.bytes.data() + f.at, in, n);
  f.at += n;
  return size;
}

toff_t seek_memory(thandle_t handle, toff_t offset, int whence) {
  MemoryFile& f = file_of(handle);
  const std::size_t from = whence == SEEK_CUR ? f.at : whence == SEEK_END ? f.bytes.size() : 0;
  // The position may pass the end without changing the size; only a later write lengthens the
  // file.
  f.at = from + static_cast<std::size_t>(offset);
  return f.at;
}

int close_memory(thandle_t) { return 0; }
toff_t size_of_memory(thandle_t handle) { return file_of(handle).bytes.size(); }
int map_memory(thandle_t, void**, toff_t*) { return 0; }  // not mapped: read through read_memory
void unmap_memory(thandle_t, void*, toff_t) {}

}  // namespace

std::string encode_tiff(const std::vector<Tiff>& pages) {
  MemoryFile file;
  TIFF* tif = TIFFClientOpen("fixture.tif", "w", &file, read_memory, write_memory, seek_memory, close_memory,
                             size_of_memory, map_memory, unmap_memory);
  if (tif == nullptr) throw std::runtime_error("libtiff could not write the fixture");
  for (const Tiff& page : pages) write_page(tif, page);
  // Closing flushes what libtiff still holds through the callbacks, so file must still exist here
  // and its bytes are taken afterwards.
  TIFFClose(tif);
  return file.bytes;
}

}  // namespace picture_fixture
