// Pictures read at their own resolution: the file's depth kept, the luminance the demo shows, and the
// message for each kind of file that cannot be read.
#include "raduvod/picture_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include <tiffio.h>

// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

#include "raduvod/core/area_scale.h"
#include "raduvod/picture_rows.h"
#include "raduvod/png_image.h"
#include "tests/raduvod/picture_fixtures.h"
#include "tests/raduvod/png_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace raduvod {
namespace {

// A file refused from its header alone, and the start of what the refusal says.
struct Refusal {
  const char* name;
  std::string bytes;
  std::string message;
};

class PictureFile : public ::testing::Test {
 protected:
  // Refused by the full-size and the fitted read alike.
  void expect_refused_from_its_header(const std::string& file, const Refusal& c) {
    std::string error;
    EXPECT_FALSE(read_full_picture(write(file, c.bytes), &error)) << c.name;
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
    EXPECT_FALSE(decode_fitted_picture(c.bytes, 512, 480, &error)) << c.name;
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.path + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const scratch_folder::Folder folder_ = scratch_folder::Make("picture-file");
};

png_fixture::Picture random_picture(int color_type, int depth, std::uint32_t w, std::uint32_t h, unsigned seed) {
  png_fixture::Picture s{color_type, depth, false, w, h, {}, {}};
  std::mt19937 random(seed);
  const std::size_t n = std::size_t{w} * h * png_fixture::channels_of(color_type);
  for (std::size_t i = 0; i < n; ++i) s.samples.push_back(static_cast<std::uint16_t>(random() % (1u << depth)));
  return s;
}

TEST_F(PictureFile, An8BitPictureKeepsTheLevelsTheDemoShowsAtItsOwnSize) {
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
    SCOPED_TRACE(type);
    const std::string png = png_fixture::encode(random_picture(type, 8, 97, 61, type + 1u));
    std::string error;
    auto full = read_full_picture(write("eight.png", png), &error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->width, 97u);
    EXPECT_EQ(full->height, 61u);
    EXPECT_EQ(full->bits, 8);
    EXPECT_TRUE(full->samples16.empty());
    auto shown = decode_fitted_picture(png, 512, 480, &error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(full->samples8, shown->pixels);
  }
}

TEST_F(PictureFile, A16BitPictureKeepsItsSixteenBits) {
  png_fixture::Picture gray = random_picture(PNG_COLOR_TYPE_GRAY, 16, 33, 20, 5);
  std::string error;
  auto full = read_full_picture(write("gray16.png", png_fixture::encode(gray)), &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->bits, 16);
  EXPECT_TRUE(full->samples8.empty());
  EXPECT_EQ(full->samples16, gray.samples);

  // Colour and alpha at 16 bits: the luminance of the stored values over black, to within a level.
  png_fixture::Picture rgba{PNG_COLOR_TYPE_RGB_ALPHA, 16, true, 3, 1, {}, {}};
  rgba.samples = {65535, 0, 0, 65535, 1000, 60000, 30000, 65535, 40000, 40000, 40000, 32768};
  full = read_full_picture(write("rgba16.png", png_fixture::encode(rgba)), &error);
  ASSERT_TRUE(full) << error;
  ASSERT_EQ(full->samples16.size(), 3u);
  const double want[] = {0.299 * 65535, 0.299 * 1000 + 0.587 * 60000 + 0.114 * 30000, 40000 * 32768 / 65535.0};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(full->samples16[i], want[i], 1.0) << i;
}

TEST_F(PictureFile, AFileThatCannotBeReadSaysWhy) {
  const std::string good = png_fixture::encode(random_picture(PNG_COLOR_TYPE_GRAY, 8, 64, 64, 9));
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"text", "P5 1 1 255\n", "is not a PNG, JPEG or TIFF file"},
      {"empty", "", "is not a PNG, JPEG or TIFF file"},
      {"cut", good.substr(0, good.size() / 2), "is cut short"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(read_full_picture(write("bad", c.bytes), &error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
  std::string error;
  EXPECT_FALSE(read_full_picture(folder_.path + "/no-such-picture.png", &error));
  EXPECT_EQ(error, "cannot be opened: No such file or directory");
}

TEST_F(PictureFile, TheDemosPictureIsReadOnlyUpToItsBound) {
  const std::string png = png_fixture::encode(random_picture(PNG_COLOR_TYPE_GRAY, 8, 64, 64, 9));
  const std::string path = write("bound.png", png);
  std::string error;
  LoadFailure failure{};
  // A regular file is refused from its size.
  EXPECT_FALSE(load_picture(path, 512, 480, png.size() - 1, &error, &failure));
  EXPECT_EQ(failure, LoadFailure::kTooLarge);
  EXPECT_TRUE(load_picture(path, 512, 480, png.size(), &error, &failure)) << error;
  EXPECT_FALSE(load_picture(path + ".missing", 512, 480, png.size(), &error, &failure));
  EXPECT_EQ(failure, LoadFailure::kOpen);

  // A stream is read up to the bound and one byte more, to see that it goes on.
  for (std::size_t bound : {png.size() - 1, png.size()}) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
      std::size_t done = 0;
      while (done < png.size()) {
        const ssize_t n = ::write(ends[1], png.data() + done, png.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(ends[1]);
    });
    ByteSource source(::fdopen(ends[0], "rb"), bound);
    std::string got(png.size() + 10, '\0');
    got.resize(source.read(got.data(), got.size()));
    writer.join();
    EXPECT_EQ(got, png.substr(0, bound));
    EXPECT_EQ(source.over_bound(), bound < png.size()) << bound;
  }
}

// ---- TIFF ----

using picture_fixture::Tiff;

// The luminance of a page's pixel on 0..1, from its samples as written.
double tiff_reference(const Tiff& t, std::size_t i) {
  const double max = static_cast<double>((1u << t.bits) - 1);
  const std::uint16_t* p = &t.values[i * t.samples];
  if (t.photometric == PHOTOMETRIC_PALETTE) {
    const std::size_t n = t.palette.size() / 3;
    return (0.299 * t.palette[p[0]] + 0.587 * t.palette[n + p[0]] + 0.114 * t.palette[2 * n + p[0]]) / 65535.0;
  }
  const int colours = t.photometric == PHOTOMETRIC_RGB ? 3 : 1;
  double y = colours == 1 ? p[0] / max : (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / max;
  if (t.photometric == PHOTOMETRIC_MINISWHITE) y = 1 - y;
  if (t.samples > colours && !t.premultiplied) y *= p[colours] / max;
  return y;
}

Tiff tiff_page(int bits, int samples, int photometric, unsigned seed) {
  Tiff t;
  t.width = 37, t.height = 21, t.bits = bits, t.samples = samples, t.photometric = photometric;
  std::mt19937 random(seed);
  const std::uint32_t top = (1u << bits) - 1;
  for (std::size_t i = 0; i < std::size_t{t.width} * t.height * samples; ++i) {
    t.values.push_back(static_cast<std::uint16_t>(i < std::size_t(samples) ? top : random() % (top + 1)));
  }
  if (photometric == PHOTOMETRIC_PALETTE) {
    for (std::size_t i = 0; i < 3 * (std::size_t{1} << bits); ++i) t.palette.push_back(static_cast<std::uint16_t>(random()));
  }
  return t;
}

TEST_F(PictureFile, TiffPagesOfEveryKindGiveTheirLuminanceAtTheirDepth) {
  struct Case {
    const char* name;
    Tiff page;
  };
  std::vector<Case> cases = {
      {"gray 8", tiff_page(8, 1, PHOTOMETRIC_MINISBLACK, 1)},
      {"gray 16, deflate", tiff_page(16, 1, PHOTOMETRIC_MINISBLACK, 2)},
      {"gray 1, white is zero", tiff_page(1, 1, PHOTOMETRIC_MINISWHITE, 3)},
      {"gray 4", tiff_page(4, 1, PHOTOMETRIC_MINISBLACK, 4)},
      {"gray and alpha 8", tiff_page(8, 2, PHOTOMETRIC_MINISBLACK, 5)},
      {"RGB 8, LZW", tiff_page(8, 3, PHOTOMETRIC_RGB, 6)},
      {"RGB 16 in planes", tiff_page(16, 3, PHOTOMETRIC_RGB, 7)},
      {"RGBA 8 in tiles", tiff_page(8, 4, PHOTOMETRIC_RGB, 8)},
      {"RGBA 16 premultiplied, tiles in planes", tiff_page(16, 4, PHOTOMETRIC_RGB, 9)},
      {"palette 4", tiff_page(4, 1, PHOTOMETRIC_PALETTE, 10)},
      {"gray 8 in tiles, one strip of all rows", tiff_page(8, 1, PHOTOMETRIC_MINISBLACK, 11)},
  };
  cases[1].page.compression = COMPRESSION_ADOBE_DEFLATE;
  cases[5].page.compression = COMPRESSION_LZW;
  cases[6].page.planar = true;
  cases[7].page.tile = 16;
  cases[8].page.premultiplied = true, cases[8].page.planar = true, cases[8].page.tile = 16;
  cases[10].page.tile = 32, cases[10].page.rows_per_strip = 21;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto full = read_full_picture(write("page.tif", picture_fixture::encode_tiff({c.page})), &error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->width, c.page.width);
    EXPECT_EQ(full->height, c.page.height);
    const int bits = c.page.bits == 16 ? 16 : 8;
    ASSERT_EQ(full->bits, bits);
    const double top = bits == 16 ? 65535.0 : 255.0;
    for (std::size_t i = 0; i < std::size_t{full->width} * full->height; ++i) {
      const double got = bits == 16 ? full->samples16[i] : full->samples8[i];
      ASSERT_NEAR(got, tiff_reference(c.page, i) * top, 1.0) << "pixel " << i;
    }
  }
}

TEST_F(PictureFile, ATiffIsReadFromItsFirstPageAndFittedLikeAnyPicture) {
  Tiff first = tiff_page(8, 3, PHOTOMETRIC_RGB, 20), second = tiff_page(16, 1, PHOTOMETRIC_MINISBLACK, 21);
  second.width = 5, second.height = 4;
  second.values.resize(20);
  const std::string bytes = picture_fixture::encode_tiff({first, second});
  std::string error;
  auto full = read_full_picture(write("pages.tif", bytes), &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->width, 37u);
  EXPECT_EQ(full->bits, 8);
  auto shown = decode_fitted_picture(bytes, 512, 480, &error);
  ASSERT_TRUE(shown) << error;
  EXPECT_EQ(shown->pixels, full->samples8);
}

TEST_F(PictureFile, ATiffThatCannotBeReadSaysWhy) {
  const std::string good = picture_fixture::encode_tiff({tiff_page(8, 1, PHOTOMETRIC_MINISBLACK, 30)});
  Tiff floats = tiff_page(16, 1, PHOTOMETRIC_MINISBLACK, 31);
  floats.sample_format = SAMPLEFORMAT_IEEEFP;
  Tiff packed = tiff_page(8, 1, PHOTOMETRIC_MINISBLACK, 32);
  packed.compression = COMPRESSION_ADOBE_DEFLATE;
  packed.rows_per_strip = 21;
  std::string damaged = picture_fixture::encode_tiff({packed});
  damaged[8 + 40] ^= 0x5A;  // inside the one strip's compressed data, which follows the header
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"without its directory", good.substr(0, good.size() - 40), "is cut short"},
      {"only its header", good.substr(0, 8), "is cut short"},
      {"half floating point", picture_fixture::encode_tiff({floats}), "cannot be read: its samples are not whole"},
      {"damaged compressed data", damaged, "is damaged: "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(read_full_picture(write("bad.tif", c.bytes), &error)) << c.name;
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
  }
}

// A little-endian TIFF of one page's directory and nothing else: each entry a tag and its values (SHORT
// when they all fit 16 bits, else LONG), in tag order. Its strips or tiles all point at one byte of the
// directory itself, so that the page lies within the file until the buffers that read it are counted.
std::string header_only_tiff(
    const std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>>& entries) {
  std::string out("II*\0\x08\0\0\0", 8), values;
  const auto put = [](std::string* to, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) to->push_back(static_cast<char>(v >> (8 * k)));
  };
  put(&out, static_cast<std::uint32_t>(entries.size()), 2);
  const std::uint32_t values_at = 8 + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
  for (const auto& [tag, v] : entries) {
    const bool shorts = std::all_of(v.begin(), v.end(), [](std::uint32_t x) { return x <= 0xFFFF; });
    const int size = shorts ? 2 : 4;
    put(&out, tag, 2);
    put(&out, shorts ? 3 : 4, 2);
    put(&out, static_cast<std::uint32_t>(v.size()), 4);
    std::string field;
    for (std::uint32_t x : v) put(&field, x, size);
    if (field.size() <= 4) {
      out += field + std::string(4 - field.size(), '\0');
    } else {
      put(&out, values_at + static_cast<std::uint32_t>(values.size()), 4);
      values += field;
    }
  }
  put(&out, 0, 4);
  return out + values;
}

TEST_F(PictureFile, ATiffWhoseBuffersWouldPassTheirBoundIsRefusedFromItsDirectory) {
  // Each of these would take gigabytes of rows, strips or tiles before the first row was read.
  const std::vector<std::uint32_t> here{8}, one{1};
  const Refusal cases[] = {
      {"65528 samples a pixel",
       header_only_tiff({{256, {65535}}, {257, {4}}, {258, {8}}, {259, {1}}, {262, {1}}, {273, here},
                         {277, {65528}}, {278, {4}}, {279, one}, {284, {1}}}),
       "is too large: a page of 65535x4 pixels of 65528 samples of 8 bits, which needs 4096 MiB of buffers "
       "to be read, more than 256 MiB"},
      {"a single strip of planes",
       header_only_tiff({{256, {16384}}, {257, {16384}}, {258, {16, 16, 16}}, {259, {1}}, {262, {2}},
                         {273, {8, 8, 8}}, {277, {3}}, {278, {16384}}, {279, {1, 1, 1}}, {284, {2}}}),
       "is too large: a page of 16384x16384 pixels of 3 samples of 16 bits, which needs 1537 MiB"},
      {"a tile as large as the page",
       header_only_tiff({{256, {16384}}, {257, {16384}}, {258, {16}}, {259, {1}}, {262, {1}}, {277, {1}},
                         {284, {1}}, {322, {16384}}, {323, {16384}}, {324, here}, {325, one}}),
       "is too large: a page of 16384x16384 pixels of 1 samples of 16 bits, which needs 1025 MiB"},
  };
  for (const Refusal& c : cases) expect_refused_from_its_header("buffers.tif", c);
}

// ---- JPEG ----

std::vector<std::uint8_t> smooth(std::uint32_t w, std::uint32_t h, int channels, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> v;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        const double shade = 128 + 90 * std::sin((x + 7.0 * c) / 23.0) * std::cos(y / 17.0);
        v.push_back(static_cast<std::uint8_t>(std::clamp(shade + static_cast<int>(random() % 5) - 2, 0.0, 255.0)));
      }
  return v;
}

// libjpeg's own decode of a file to gray, for comparison.
std::vector<std::uint8_t> libjpeg_gray(const std::string& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  std::vector<std::uint8_t> out(std::size_t{info.output_width} * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + std::size_t{info.output_scanline} * info.output_width;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

TEST_F(PictureFile, AJpegGivesTheLuminanceItStores) {
  const std::uint32_t w = 45, h = 29;
  for (int channels : {1, 3, 4}) {
    for (bool progressive : {false, true}) {
      SCOPED_TRACE(std::to_string(channels) + (progressive ? " progressive" : ""));
      const auto samples = smooth(w, h, channels, static_cast<unsigned>(channels));
      const std::string bytes = picture_fixture::encode_jpeg(samples, w, h, channels, 95, progressive);
      std::string error;
      auto full = read_full_picture(write("picture.jpg", bytes), &error);
      ASSERT_TRUE(full) << error;
      ASSERT_EQ(full->bits, 8);
      ASSERT_EQ(full->width, w);
      ASSERT_EQ(full->height, h);
      if (channels != 4) {
        EXPECT_EQ(full->samples8, libjpeg_gray(bytes));
      }
      // Near the luminance of what was written (a JPEG keeps it to within its loss).
      double worst = 0;
      for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
        const std::uint8_t* p = &samples[i * channels];
        double want = p[0];
        if (channels == 3) want = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        if (channels == 4) {
          const double k = (255 - p[3]) / 255.0;  // the fixture's inks: 255 - sample, written inverted
          want = k * (0.299 * (255 - p[0]) + 0.587 * (255 - p[1]) + 0.114 * (255 - p[2]));
        }
        worst = std::max(worst, std::abs(full->samples8[i] - want));
      }
      EXPECT_LT(worst, 12.0);
    }
  }
}

TEST_F(PictureFile, AJpegThatCannotBeReadSaysWhy) {
  const std::string good = picture_fixture::encode_jpeg(smooth(64, 48, 3, 7), 64, 48, 3, 90);
  std::string damaged = good;
  const std::size_t scan = good.find("\xFF\xDA");  // start of scan: entropy-coded data follows
  ASSERT_NE(scan, std::string::npos);
  for (std::size_t i = scan + 40; i < scan + 60; ++i) damaged[i] = '\xFF';
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"cut inside the scan", good.substr(0, good.size() / 2), "is cut short"},
      {"cut inside the header", good.substr(0, 30), "is cut short"},
      {"markers in the coded data", damaged, "is damaged: "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(read_full_picture(write("bad.jpg", c.bytes), &error)) << c.name;
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
  }
}

// The header of a JPEG and a few bytes of its first scan: all that decides the size of the buffer of
// coefficients libjpeg makes for a file of several scans. Colour has its chroma at half resolution each
// way. A sequential file's first scan holds only the first component, the first of three.
std::string header_only_jpeg(std::uint32_t w, std::uint32_t h, int components, bool progressive) {
  std::string out = "\xFF\xD8";
  auto segment = [&out](char marker, const std::string& body) {
    const std::size_t n = body.size() + 2;
    out += '\xFF';
    out += marker;
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n & 0xFF);
    out += body;
  };
  auto u16 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  };
  segment('\xDB', std::string(1, '\0') + std::string(64, '\1'));
  std::string frame = "\x08" + u16(h) + u16(w) + static_cast<char>(components);
  for (int c = 0; c < components; ++c)
    frame += std::string{static_cast<char>(c + 1), c == 0 && components > 1 ? '\x22' : '\x11', '\0'};
  segment(progressive ? '\xC2' : '\xC0', frame);
  // One code of one bit in each table: a difference of 0 (DC), the end of the block (AC).
  const std::string one_code = '\x01' + std::string(15, '\0') + '\0';
  segment('\xC4', '\x00' + one_code + '\x10' + one_code);
  const int in_scan = progressive ? components : 1;
  std::string scan(1, static_cast<char>(in_scan));
  for (int c = 0; c < in_scan; ++c) scan += std::string{static_cast<char>(c + 1), '\0'};
  scan += progressive ? std::string("\0\0\0", 3) : std::string("\0\x3F\0", 3);
  segment('\xDA', scan);
  return out + std::string(16, '\0') + "\xFF\xD9";
}

TEST_F(PictureFile, AJpegWhoseScansNeedTooMuchMemoryIsRefusedFromItsHeader) {
  // libjpeg would allocate and clear the whole buffer (a gigabyte here) before the first row.
  const Refusal cases[] = {
      {"progressive colour", header_only_jpeg(16384, 16384, 3, true),
       "is too large: 16384x16384 pixels in several scans, which need 768 MiB of coefficients to be decoded, "
       "more than 256 MiB"},
      {"progressive gray", header_only_jpeg(16384, 12000, 1, true),
       "is too large: 16384x12000 pixels in several scans, which need 375 MiB"},
      {"a scan for each component", header_only_jpeg(12000, 12000, 3, false),
       "is too large: 12000x12000 pixels in several scans, which need 412 MiB"},
  };
  for (const Refusal& c : cases) expect_refused_from_its_header("scans.jpg", c);
}

TEST_F(PictureFile, A24MegapixelProgressiveColourJpegStillLoads) {
  // Its colour at full resolution: the most coefficients such a photograph has (138 MiB).
  const std::uint32_t w = 6000, h = 4000;
  std::vector<std::uint8_t> samples(std::size_t{w} * h * 3);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &samples[(std::size_t{y} * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = static_cast<std::uint8_t>((x / 500 + y / 500) % 2 * 200);
    }
  const std::string bytes = picture_fixture::encode_jpeg(samples, w, h, 3, 75, true, true);
  std::string error;
  auto full = read_full_picture(write("24mp.jpg", bytes), &error);
  ASSERT_TRUE(full) << error;
  ASSERT_EQ(full->width, w);
  ASSERT_EQ(full->height, h);
  // Every row decoded: the luminance written, to within the loss, on a grid across the whole picture.
  for (std::uint32_t y = 250; y < h; y += 500)
    for (std::uint32_t x = 250; x < w; x += 500) {
      const std::uint8_t* p = &samples[(std::size_t{y} * w + x) * 3];
      const double want = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      EXPECT_NEAR(full->samples8[std::size_t{y} * w + x], want, 4.0) << x << "," << y;
    }
  auto shown = decode_fitted_picture(bytes, 512, 480, &error);
  ASSERT_TRUE(shown) << error;
  EXPECT_EQ(shown->source_width, w);
}

TEST_F(PictureFile, ALargeJpegIsFittedThroughItsDctScalingToWithinALevel) {
  // The decoder reduces only where it divides the sides and leaves the area filter a whole factor.
  struct Case {
    std::uint32_t w, h;
    int k;
  } cases[] = {{2048, 1536, 4}, {4096, 3072, 8}, {3072, 2880, 2}, {4000, 3000, 1}, {1600, 1200, 1},
               {1000, 800, 1}, {1024, 480, 2}, {512, 480, 1}, {100, 100, 1}};
  for (const Case& c : cases) EXPECT_EQ(fit_reduction(c.w, c.h, 512, 480), c.k) << c.w << "x" << c.h;
  // 2048 x 1536 into 512 x 480: a factor of 4, all of it the decoder's.
  const std::uint32_t w = 2048, h = 1536;
  const std::string bytes = picture_fixture::encode_jpeg(smooth(w, h, 3, 11), w, h, 3, 90);
  std::string error;
  auto shown = decode_fitted_picture(bytes, 512, 480, &error);
  ASSERT_TRUE(shown) << error;
  EXPECT_EQ(shown->source_width, w);
  EXPECT_EQ(shown->source_height, h);
  EXPECT_EQ(scale_text(shown->scale), "0.25");
  // The same fit from every pixel of the full decode.
  auto full = read_full_picture(write("large.jpg", bytes), &error);
  ASSERT_TRUE(full) << error;
  AreaScaler scaler(w, h, 512, 480);
  for (std::uint32_t y = 0; y < h; ++y) scaler.add_row8(y, full->samples8.data() + std::size_t{y} * w, 0, 1, w);
  const auto want = scaler.result();
  ASSERT_EQ(shown->pixels.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_LE(std::abs(shown->pixels[i] - want[i]), 1) << i;
}

// ---- Fitting ----

// Rows in order are summed a band at a time; in any order, each pixel's weights are taken on its own
// when the row comes in two halves (every other pixel), which is the reference here.
template <typename Level>
std::vector<std::uint8_t> fit_rows(const std::vector<Level>& pixels, std::uint32_t w, std::uint32_t h, int mw,
                                   int mh, bool in_order) {
  AreaScaler scaler(w, h, mw, mh, in_order);
  auto add = [&scaler](std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step,
                       std::uint32_t count) {
    if constexpr (sizeof(Level) == 1) {
      scaler.add_row8(y, levels, first, step, count);
    } else {
      scaler.add_row(y, levels, first, step, count);
    }
  };
  std::vector<Level> half;
  for (std::uint32_t y = 0; y < h; ++y) {
    const Level* row = pixels.data() + std::size_t{y} * w;
    if (in_order) {
      add(y, row, 0, 1, w);
      continue;
    }
    for (std::uint32_t first : {0u, 1u}) {
      half.clear();
      for (std::uint32_t x = first; x < w; x += 2) half.push_back(row[x]);
      if (!half.empty()) add(y, half.data(), first, 2, static_cast<std::uint32_t>(half.size()));
    }
  }
  return scaler.result();
}

// 8-bit rows in order handed over `block` at a time, from rows laid `stride` levels apart.
std::vector<std::uint8_t> fit_blocks(const std::vector<std::uint8_t>& pixels, std::uint32_t w,
                                     std::uint32_t h, int mw, int mh, std::uint32_t block) {
  const std::size_t stride = w + 3;
  std::vector<std::uint8_t> spaced(stride * h, 0xEE);
  for (std::uint32_t y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + std::ptrdiff_t{y} * w, w, spaced.begin() + std::ptrdiff_t(y * stride));
  AreaScaler scaler(w, h, mw, mh, true);
  for (std::uint32_t y = 0; y < h; y += block)
    scaler.add_rows8(y, spaced.data() + y * stride, stride, std::min(block, h - y));
  return scaler.result();
}

TEST(PictureFitting, RowsInOrderGiveTheSameLevelsAsEachPixelWeighedOnItsOwn) {
  struct Case {
    std::uint32_t w, h;
    int mw, mh;
  } cases[] = {
      {4000, 3000, 512, 480},  // the photograph: 7 or 8 columns to each display column
      {1031, 977, 512, 480},   // a factor of about 2, shared rows in most bands
      {700, 480, 512, 480},    // the last row covered in part
      {513, 481, 512, 480},    // just too large: a shared row in every band
      {5000, 10, 512, 480},    // a strip
      {3000, 7, 2, 480},       // bands of more than 256 rows' worth of columns
      {100000, 3, 1, 1},       // a total per column too large for 32 bits
      {300, 200, 512, 480},    // fits: each pixel as it is
  };
  std::mt19937 random(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " into " + std::to_string(c.mw) + "x" +
                 std::to_string(c.mh));
    const std::size_t n = std::size_t{c.w} * c.h;
    std::vector<std::uint8_t> eight(n);
    std::vector<std::uint16_t> sixteen(n);
    for (std::size_t i = 0; i < n; ++i) {
      eight[i] = static_cast<std::uint8_t>(random());
      sixteen[i] = static_cast<std::uint16_t>(random());
    }
    const auto eight_alone = fit_rows(eight, c.w, c.h, c.mw, c.mh, false);
    EXPECT_EQ(fit_rows(eight, c.w, c.h, c.mw, c.mh, true), eight_alone);
    for (std::uint32_t block : {1u, 3u, 8u, 300u})
      EXPECT_EQ(fit_blocks(eight, c.w, c.h, c.mw, c.mh, block), eight_alone) << block;
    EXPECT_EQ(fit_rows(sixteen, c.w, c.h, c.mw, c.mh, true), fit_rows(sixteen, c.w, c.h, c.mw, c.mh, false));
    // White stays white: the largest sums of each path.
    std::fill(eight.begin(), eight.end(), std::uint8_t{255});
    for (const auto& white :
         {fit_rows(eight, c.w, c.h, c.mw, c.mh, true), fit_blocks(eight, c.w, c.h, c.mw, c.mh, 8)})
      EXPECT_TRUE(std::all_of(white.begin(), white.end(), [](std::uint8_t v) { return v == 255; }));
  }
}

}  // namespace
}  // namespace raduvod
