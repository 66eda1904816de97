// The program that writes the picture of examples/measure.txt three times: STEM.png (8-bit gray),
// STEM.jpg (gray, quality 95) and STEM.tif (16-bit gray).
// Usage: measure_fixture STEM
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <string>
#include <utility>
#include <vector>

#include "examples/measure_fixture.h"

namespace {

using measure_fixture::kHeight;
using measure_fixture::kWidth;

// Undoes the spread of 8-bit levels over 16 bits (level x 257), rounding to the nearest: 128 gives
// 256 / 257 = 0, 129 gives 257 / 257 = 1, and 65535 gives 65663 / 257 = 255, so the result stays
// within a byte. The sum is taken in int and cannot wrap at 65535.
std::vector<std::uint8_t> eight_bits(const std::vector<std::uint16_t>& levels) {
  std::vector<std::uint8_t> out(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) out[i] = static_cast<std::uint8_t>((levels[i] + 128) / 257);
  return out;
}

bool write_png(const std::string& path, const std::uint8_t* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_GRAY;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels, kWidth, nullptr) != 0;
  png_image_free(&image);
  return written;
}

// The manager has to stay the first member: libjpeg hands back only a pointer to it, which
// jpeg_fail casts to the whole struct to reach the jump point.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would exit the process. It must not return; the jump
// skips destructors, so write_jpeg keeps only plain structs in its frame and leaves the file to
// its caller.
void jpeg_fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

bool write_jpeg(std::FILE* file, std::uint8_t* pixels) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpeg_fail;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = pixels + static_cast<std::size_t>(info.next_scanline) * kWidth;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

bool write_tiff(const std::string& path, std::vector<std::uint16_t>& levels) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_DEFLATE);
  // 1000 rows make 62 strips of 16 and a last one of 8.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
  bool ok = true;
  for (int y = 0; y < kHeight && ok; ++y)
    ok = TIFFWriteScanline(tiff, levels.data() + static_cast<std::size_t>(y) * kWidth, y, 0) == 1;
  TIFFClose(tiff);
  return ok;
}

bool write_jpeg_file(const std::string& path, std::uint8_t* pixels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = write_jpeg(file, pixels);
  // fclose stands first so that the file is closed even after a failed write; an error in flushing
  // the last bytes counts as a failure too.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STEM\n", argv[0]);
    return 2;
  }
  const std::string stem = argv[1];
  std::vector<std::uint16_t> levels = measure_fixture::draw();
  std::vector<std::uint8_t> pixels = eight_bits(levels);
  bool all = true;
  // The list is built before the loop body runs, so all three files are attempted, in this order,
  // even when an earlier one fails.
  for (const auto& [extension, written] :
       {std::pair{".png", write_png(stem + ".png", pixels.data())},
        std::pair{".jpg", write_jpeg_file(stem + ".jpg", pixels.data())},
        std::pair{".tif", write_tiff(stem + ".tif", levels)}}) {
    if (!written) std::fprintf(stderr, "%s%s: cannot write the picture\n", stem.c_str(), extension);
    all = all && written;
  }
  return all ? 0 : 1;
}
