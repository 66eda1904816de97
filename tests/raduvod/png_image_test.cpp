// Pictures from PNG files: every colour type and depth to luminance, pictures larger than a memory
// reduced by area averaging with their aspect kept, and the message for each kind of bad file.
#include "raduvod/png_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raduvod/core/area_scale.h"
#include "tests/raduvod/png_fixtures.h"

namespace raduvod {
namespace {

using png_fixture::channels_of;
using png_fixture::Picture;
using png_fixture::Rgba;

// The luminance of pixel i on 0..255 as a real number, from the samples as written.
double reference_level(const Picture& s, std::size_t i) {
  // The largest sample at this depth, so dividing by it maps samples to 0..1: depth 1 gives 1,
  // depth 4 gives 15, depth 16 gives 65535.
  const double max = static_cast<double>((1u << s.depth) - 1);
  const int n = channels_of(s.color_type);
  const std::uint16_t* p = &s.samples[i * n];
  double r, g, b, a = 1.0;
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
    // The sample is an index here, and palette entries are 8 bits whatever the index depth, hence
    // 255 below instead of max. This branch has to come before the channel count test, because a
    // palette picture also has one channel and its index would be read as a gray level.
    const Rgba& c = s.palette[p[0]];
    r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0, a = c.a / 255.0;
  } else if (n <= 2) {
    r = g = b = p[0] / max;
    if (n == 2) a = p[1] / max;
  } else {
    r = p[0] / max, g = p[1] / max, b = p[2] / max;
    if (n == 4) a = p[3] / max;
  }
  // Multiplying by alpha composites the pixel over black. The weights add up to 1, so opaque white
  // gives 255 and a gray pixel gives its own level.
  return 255.0 * a * (0.299 * r + 0.587 * g + 0.114 * b);
}

// A picture of every kind of sample: levels from the ends of the range and in between, colours that
// are gray and colours that are not, alpha from none to full.
Picture make_picture(int color_type, int depth, bool interlaced) {
  // 5 x 3 fits in 512 x 480, so nothing is scaled and each output pixel can be held against one
  // source pixel. When interlaced, so small a picture also leaves an Adam7 pass empty: the third
  // pass starts at row 4.
  Picture s{color_type, depth, interlaced, 5, 3, {}, {}};
  const std::uint16_t max = static_cast<std::uint16_t>((1u << depth) - 1);
  // The seed depends on type and depth but not on interlacing, so both forms of a kind carry the
  // same samples, and a failure repeats on the next run.
  std::mt19937 random(static_cast<unsigned>(color_type * 100 + depth));
  const int n = channels_of(color_type);
  const std::size_t pixels = std::size_t{s.width} * s.height;
  if (color_type == PNG_COLOR_TYPE_PALETTE) {
    // Indices must fit the depth: depth 1 allows 2 entries, depth 2 allows 4, and depths 4 and 8
    // use all 6.
    const int entries = 1 << depth < 6 ? 1 << depth : 6;
    // Black has to stay first, since pixel 0 takes index 0 and the test expects it to come out as
    // 0. The half-transparent entry expects about 62: its luminance of 123.81 times 128/255.
    const Rgba colours[] = {{0, 0, 0, 255},     {255, 255, 255, 255}, {255, 0, 0, 255},
                            {10, 200, 30, 128}, {90, 90, 90, 0},      {17, 34, 51, 255}};
    s.palette.assign(colours, colours + entries);
    for (std::size_t i = 0; i < pixels; ++i) s.samples.push_back(static_cast<std::uint16_t>(i % entries));
    return s;
  }
  for (std::size_t i = 0; i < pixels; ++i) {
    // Four slots whatever n is, so the fixed writes to v[0] to v[2] below stay in bounds for gray
    // pictures too. Only the first n are kept.
    std::uint16_t v[4];
    for (int c = 0; c < n; ++c) v[c] = static_cast<std::uint16_t>(random() % (max + 1u));
    if (i == 0) v[0] = v[1] = v[2] = 0;
    if (i == 1) v[0] = v[1] = v[2] = max;
    if (i == 2 && n >= 3) v[1] = v[2] = v[0];  // a gray pixel of an RGB picture
    if (n == 2 || n == 4) {
      // This must follow the writes above: with gray and alpha, v[1] is the alpha sample, which
      // the black pixel has just set to 0.
      if (i < 3) v[n - 1] = max;  // the pixels above are opaque
      // Pixel 3 keeps random colour samples under zero alpha, so it expects 0 although its colour
      // need not be black.
      if (i == 3) v[n - 1] = 0;
    }
    s.samples.insert(s.samples.end(), v, v + n);
  }
  return s;
}

// ---- colour types and depths ----

struct Kind {
  const char* name;
  int color_type;
  int depth;
};
// These are the pairs of colour type and depth that PNG permits: depths below 8 exist for gray and
// palette pictures, and 16 for all but palette.
constexpr Kind kKinds[] = {
    {"gray 1", PNG_COLOR_TYPE_GRAY, 1},
    {"gray 2", PNG_COLOR_TYPE_GRAY, 2},
    {"gray 4", PNG_COLOR_TYPE_GRAY, 4},
    {"gray 8", PNG_COLOR_TYPE_GRAY, 8},
    {"gray 16", PNG_COLOR_TYPE_GRAY, 16},
    {"gray+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
    {"gray+alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
    {"RGB 8", PNG_COLOR_TYPE_RGB, 8},
    {"RGB 16", PNG_COLOR_TYPE_RGB, 16},
    {"RGBA 8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
    {"RGBA 16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
    {"palette 1", PNG_COLOR_TYPE_PALETTE, 1},
    {"palette 2", PNG_COLOR_TYPE_PALETTE, 2},
    {"palette 4", PNG_COLOR_TYPE_PALETTE, 4},
    {"palette 8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8},
};

TEST(PictureDecoding, EveryColourTypeAndDepthGivesItsLuminance) {
  for (const Kind& kind : kKinds) {
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (interlaced ? " interlaced" : ""));
      const Picture source = make_picture(kind.color_type, kind.depth, interlaced);
      std::string error;
      auto picture = decode_fitted_picture(png_fixture::encode(source), 512, 480, &error);
      ASSERT_TRUE(picture) << error;
      EXPECT_EQ(picture->source_width, source.width);
      EXPECT_EQ(picture->source_height, source.height);
      EXPECT_EQ(picture->width, 5);
      EXPECT_EQ(picture->height, 3);
      EXPECT_EQ(picture->scale, 1.0);
      // An ASSERT, because the loop below indexes 15 pixels and must not run on a shorter result.
      ASSERT_EQ(picture->pixels.size(), 15u);
      const bool plain_gray = kind.color_type == PNG_COLOR_TYPE_GRAY;
      for (std::size_t i = 0; i < 15; ++i) {
        const double want = reference_level(source, i);
        const int got = picture->pixels[i];
        if (plain_gray) {
          // A gray level is exact: v of 2^d - 1 becomes the nearest of 0..255.
          EXPECT_EQ(got, static_cast<int>(std::lround(want))) << "pixel " << i;
        } else {
          // Weighing colours or applying alpha may round either way, so both whole neighbours of
          // the real value pass: 62.15 accepts 62 and 63.
          EXPECT_LT(std::abs(got - want), 1.0) << "pixel " << i << " wants " << want;
        }
      }
      // Black stays black, full white stays white, whatever the kind.
      EXPECT_EQ(picture->pixels[0], 0);
      if (kind.color_type != PNG_COLOR_TYPE_PALETTE) {
        EXPECT_EQ(picture->pixels[1], 255);
      }
      // With equal red, green and blue the weights add up to 1, so the luminance is the level
      // itself and the nearest whole number is required, not merely a neighbour.
      if (kind.color_type == PNG_COLOR_TYPE_RGB || kind.color_type == PNG_COLOR_TYPE_RGB_ALPHA) {
        EXPECT_EQ(picture->pixels[2], std::lround(reference_level(source, 2))) << "a gray pixel stays exact";
      }
    }
  }
}

// The table that 8-bit colour rows take gives what the weighed sum of the widened samples gives, for
// every colour.
TEST(PictureDecoding, EightBitColoursTakeTheLuminanceOfTheirWidenedSamples) {
  // Mismatches are counted and checked once, which avoids running an assertion for each of the
  // 16,777,216 colours.
  std::uint32_t differing = 0;
  for (std::uint32_t r = 0; r < 256; ++r) {
    for (std::uint32_t g = 0; g < 256; ++g) {
      for (std::uint32_t b = 0; b < 256; ++b) {
        const auto r8 = static_cast<std::uint8_t>(r), g8 = static_cast<std::uint8_t>(g),
                   b8 = static_cast<std::uint8_t>(b);
        // Multiplying by 257 repeats the byte in both halves of a 16-bit sample: 0x12 becomes
        // 0x1212, and 255 becomes 65535, so both ends of the range are kept.
        if (luminance8(r8, g8, b8) != luminance16(257 * r, 257 * g, 257 * b)) ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0u);
}

TEST(PictureDecoding, PrimaryColoursAndAlphaOverBlack) {
  Picture s{PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 5, 1, {}, {}};
  // Red, green, blue, half-transparent white and fully transparent white. The primaries weigh
  // 76.245, 149.685 and 29.07, which round to 76, 150 and 29; white at alpha 128 over black gives
  // 128.
  s.samples = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 255, 255, 255, 0};
  std::string error;
  auto picture = decode_fitted_picture(png_fixture::encode(s), 512, 480, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixels, (std::vector<std::uint8_t>{76, 150, 29, 128, 0}));
}

// ---- pictures larger than the memory ----

// The area-weighted mean of the source over output pixel (i, j) for f source pixels an output pixel,
// computed in reals, on 0..255.
double reference_mean(const std::vector<std::uint8_t>& src, int w, int h, double f, int i, int j) {
  double sum = 0, weight = 0;
  // The block is clipped at the source's edge. For 700 x 480, f is 1.3671875, so output row 351
  // starts at 479.88 and would end at 481.25; it is cut to 480 and covers only 0.12 of the last
  // source row.
  const double x0 = i * f, x1 = std::min((i + 1) * f, static_cast<double>(w));
  const double y0 = j * f, y1 = std::min((j + 1) * f, static_cast<double>(h));
  for (int y = static_cast<int>(y0); y < std::ceil(y1); ++y) {
    // The length of source row y that lies inside the block: 1 for an inner row, a fraction for
    // one cut by an edge. The columns are weighed the same way, and the product is the covered
    // area.
    const double wy = std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y));
    for (int x = static_cast<int>(x0); x < std::ceil(x1); ++x) {
      const double wx = std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x));
      sum += wx * wy * src[static_cast<std::size_t>(y) * w + x];
      weight += wx * wy;
    }
  }
  // Dividing by the area actually covered, not by f * f, keeps clipped blocks at the right and
  // bottom from turning darker.
  return sum / weight;
}

Picture gray8(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& levels,
              bool interlaced = false) {
  Picture s{PNG_COLOR_TYPE_GRAY, 8, interlaced, w, h, {}, {}};
  // Picture holds samples of every depth as 16-bit numbers, so each byte is widened without
  // changing its value. The caller must pass w * h levels.
  s.samples.assign(levels.begin(), levels.end());
  return s;
}

std::vector<std::uint8_t> noise(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(random());
  return v;
}

TEST(PictureReduction, ACheckerboardAveragesToMidGrayWhereNearestPixelWouldNot) {
  std::vector<std::uint8_t> board(1024 * 960);
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1024; ++x) board[static_cast<std::size_t>(y) * 1024 + x] = (x + y) % 2 ? 255 : 0;
  std::string error;
  auto picture = decode_fitted_picture(png_fixture::encode(gray8(1024, 960, board)), 512, 480, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, 512);
  EXPECT_EQ(picture->height, 480);
  EXPECT_EQ(picture->scale, 0.5);
  EXPECT_EQ(scale_text(picture->scale), "0.5");
  // Each 2 x 2 block holds two black and two white pixels, a mean of 127.5 that rounds up to 128.
  // Taking one pixel per block at a step of 2 would hit the same parity each time and give a
  // single flat colour.
  for (std::uint8_t level : picture->pixels) ASSERT_EQ(level, 128);
}

TEST(PictureReduction, AWholeFactorGivesTheRoundedMeanOfEachBlock) {
  // The larger of the two ratios decides: 1536/512 is 3 and 1200/480 is 2.5, so both sides shrink
  // by 3 and the height ends below 480.
  const int w = 1536, h = 1200;  // factor 3: 512 x 400
  const auto src = noise(static_cast<std::size_t>(w) * h, 7);
  std::string error;
  auto picture = decode_fitted_picture(png_fixture::encode(gray8(w, h, src)), 512, 480, &error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 512);
  ASSERT_EQ(picture->height, 400);
  EXPECT_EQ(scale_text(picture->scale), "0.333333");
  for (int j = 0; j < 400; ++j) {
    for (int i = 0; i < 512; ++i) {
      int sum = 0;
      for (int y = 3 * j; y < 3 * j + 3; ++y)
        for (int x = 3 * i; x < 3 * i + 3; ++x) sum += src[static_cast<std::size_t>(y) * w + x];
      // Whole-number rounding of sum / 9: a sum of 13 gives 35 / 18 = 1, and 14 gives 37 / 18 = 2.
      // Nine is odd, so a mean never falls halfway between two levels.
      ASSERT_EQ(picture->pixels[static_cast<std::size_t>(j) * 512 + i], (2 * sum + 9) / 18) << i << "," << j;
    }
  }
}

TEST(PictureReduction, AspectIsKeptAndPartlyCoveredPixelsAreWeighed) {
  // A partly covered last row or column still counts as an output pixel, so sizes round up: the
  // strip has a factor of 5000/512 = 9.765625, and its 10 rows make 1.024 output rows, hence 2.
  struct Case {
    std::uint32_t w, h;
    int out_w, out_h;
    const char* scale;
  } cases[] = {
      {2000, 500, 512, 128, "0.256"},    // wide: the width decides
      {300, 960, 150, 480, "0.5"},       // tall: the height decides
      {700, 480, 512, 352, "0.731429"},  // 351.09 rows: the last covered in part
      {513, 480, 512, 480, "0.998051"},  // one pixel too wide
      {5000, 10, 512, 2, "0.1024"},      // a strip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto src = noise(std::size_t{c.w} * c.h, c.w);
    std::string error;
    auto picture = decode_fitted_picture(png_fixture::encode(gray8(c.w, c.h, src)), 512, 480, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, c.out_w);
    EXPECT_EQ(picture->height, c.out_h);
    EXPECT_EQ(scale_text(picture->scale), c.scale);
    // One factor for both sides, the larger ratio, is what keeps the aspect and makes the picture
    // fit in both directions.
    const double f = std::max(c.w / 512.0, c.h / 480.0);
    // Rounding to a whole level may move a pixel by up to 0.5 from the real mean; the extra 1e-9
    // allows for floating-point error in the reference itself.
    for (int j = 0; j < c.out_h; ++j)
      for (int i = 0; i < c.out_w; ++i)
        ASSERT_LE(std::abs(picture->pixels[static_cast<std::size_t>(j) * c.out_w + i] -
                           reference_mean(src, static_cast<int>(c.w), static_cast<int>(c.h), f, i, j)),
                  0.5 + 1e-9)
            << i << "," << j;
  }
}

TEST(PictureReduction, AnInterlacedPictureReducesLikeThePlainOne) {
  // The ratios are about 2.014 and 2.035, so the height decides and blocks cut through source
  // pixels. Interlaced data brings the pixels of a row in several passes, yet the sums must come
  // out identical.
  const auto src = noise(1031 * 977, 3);
  std::string error;
  auto plain = decode_fitted_picture(png_fixture::encode(gray8(1031, 977, src)), 512, 480, &error);
  auto interlaced = decode_fitted_picture(png_fixture::encode(gray8(1031, 977, src, true)), 512, 480, &error);
  ASSERT_TRUE(plain && interlaced) << error;
  EXPECT_EQ(interlaced->width, plain->width);
  EXPECT_EQ(interlaced->height, plain->height);
  EXPECT_EQ(interlaced->pixels, plain->pixels);
}

TEST(PictureReduction, AStripMillionsOfPixelsLongKeepsItsMeans) {
  // 2^23 + 1 columns into 512: a factor whose sums outgrow 64 bits. Full white stays white, and each
  // half of a half-black strip keeps its level, whether the rows are said to come in order or not.
  const std::uint32_t w = (1u << 23) + 1;
  std::vector<std::uint8_t> row(w, 255);
  for (bool in_order : {false, true}) {
    AreaScaler white(w, 1, 512, 480, in_order);
    white.add_row8(0, row.data(), 0, 1, w);
    const auto out = white.result();
    ASSERT_EQ(out.size(), 512u);
    for (std::uint8_t level : out) ASSERT_EQ(level, 255);
  }
  // The black part is 4194304 columns, and each output pixel covers slightly over 16384. Output
  // 255 ends at 4194304.5, so it includes half a white column, worth about 0.008 of a level, and
  // still rounds to 0; output 256 starts after that and is all white.
  std::fill(row.begin(), row.begin() + w / 2, std::uint8_t{0});
  AreaScaler half(w, 1, 512, 480);
  half.add_row8(0, row.data(), 0, 1, w);
  const auto out = half.result();
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[255], 0);
  EXPECT_EQ(out[256], 255);
  EXPECT_EQ(out[511], 255);
}

TEST(PictureReduction, ASmallPictureGoesToTheTopLeftOfABlackMemory) {
  GrayPicture picture{3, 2, 3, 2, 1.0, {1, 2, 3, 4, 5, 6}};
  // The memory starts with a nonzero fill, so any cell that put_picture leaves unwritten would
  // differ from the zeros expected around the picture.
  std::vector<std::uint8_t> memory(8 * 4, 0xEE);
  put_picture(picture, memory.data(), 8, 4);
  std::vector<std::uint8_t> want(8 * 4, 0);
  // The memory is 8 wide, so the picture's second row begins at index 8, not at 3.
  want[0] = 1, want[1] = 2, want[2] = 3, want[8] = 4, want[9] = 5, want[10] = 6;
  EXPECT_EQ(memory, want);
}

// ---- bad files ----

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // The subtraction makes a mask from the low bit, all ones when it is set and zero otherwise,
    // so the polynomial is applied only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// PNG stores its numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20. The
// braced list keeps zero bytes, which a C string would end at.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers type and data. A chunk without data
// is therefore 12 bytes, which is the size of IEND cut off in the tests below.
std::string chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

TEST(PictureDecoding, EachBadFileSaysWhatIsWrong) {
  const std::string good = png_fixture::encode(gray8(64, 64, noise(64 * 64, 1)));
  const std::size_t idat = good.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::string bad_pixels = good;
  bad_pixels[idat + 400] ^= 0x55;  // a pixel byte of the stored data
  std::string bad_crc = good;
  // The signature takes 8 bytes, the length and type 8 more and the header data 13, so the
  // checksum occupies bytes 29 to 32.
  bad_crc[30] ^= 0x55;  // the header chunk's checksum
  const std::string signature = good.substr(0, 8);
  // The header is well formed with a right checksum, and the bytes stop at the IDAT type, so the
  // size must be refused from the header before the missing data is noticed. 20000 x 20000 is
  // 400,000,000 pixels, over the limit of 2^28.
  const std::string huge = signature +
                           chunk("IHDR", be32(20000) + be32(20000) + std::string("\x08\0\0\0\0", 5)) +
                           be32(100) + "IDAT";
  const std::string zero_width =
      signature + chunk("IHDR", be32(0) + be32(10) + std::string("\x08\0\0\0\0", 5)) + chunk("IEND", "");
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty", "", "is not a PNG, JPEG or TIFF file"},
      {"text", "P2\n2 2\n255\n0 0 0 0\n", "is not a PNG, JPEG or TIFF file"},
      {"a signature cut short", signature.substr(0, 5), "is not a PNG, JPEG or TIFF file"},
      {"only the signature", signature, "is cut short"},
      {"inside the header", good.substr(0, 20), "is cut short"},
      {"inside the pixels", good.substr(0, idat + 40), "is cut short"},
      {"without its end chunk", good.substr(0, good.size() - 12), "is cut short"},
      {"a wrong checksum", bad_crc, "is damaged: IHDR: CRC error"},
      {"a changed pixel", bad_pixels, "is damaged: IDAT: "},
      {"a width of 0", zero_width, "is damaged: "},
      {"20000 x 20000", huge, "is too large: 20000x20000 pixels, more than 268435456"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decode_fitted_picture(c.bytes, 512, 480, &error)) << c.name;
    // Only the start is compared, so a case can leave open the detail that follows, as with the
    // damaged image data.
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.name << ": " << error;
  }
}

// A zlib stream of the bytes followed by `zeros` zero bytes, made a block at a time.
std::string deflate_with_zeros(const std::string& bytes, std::size_t zeros) {
  z_stream z{};
  deflateInit(&z, 9);
  std::string out;
  // The vector starts as zeros and is fed again and again, so megabytes of zeros are compressed
  // without ever being held at once.
  std::vector<unsigned char> block(1 << 16), buffer(1 << 16);
  auto run = [&](const unsigned char* in, std::size_t size, int flush) {
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = static_cast<uInt>(size);
    // A completely filled buffer may mean more output is waiting, so deflate is called again;
    // space left over shows that it has taken the input and given out what it had for this flush
    // mode.
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  run(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), Z_NO_FLUSH);
  for (std::size_t left = zeros; left > 0;) {
    const std::size_t n = std::min(left, block.size());
    run(block.data(), n, Z_NO_FLUSH);
    left -= n;
  }
  // Only Z_FINISH writes out what deflate still holds back, together with the stream's closing
  // checksum; without it the stream would be incomplete.
  run(nullptr, 0, Z_FINISH);
  deflateEnd(&z);
  return out;
}

TEST(PictureDecoding, ImageDataThatGoesOnPastTheLastRowIsRefused) {
  // A 1 x 1 gray picture whose one row (filter byte and level) is followed by megabytes of zeros in the
  // same stream: refused as soon as the extra data is seen, whether it is in the row's chunk or in later
  // ones.
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  const std::string header = chunk("IHDR", be32(1) + be32(1) + std::string("\x08\0\0\0\0", 5));
  const std::string stream = deflate_with_zeros(std::string("\0\x80", 2), std::size_t{16} << 20);
  const std::string one_chunk = signature + header + chunk("IDAT", stream) + chunk("IEND", "");
  std::string many_chunks = signature + header;
  // Consecutive IDAT chunks form one zlib stream, so it may be cut anywhere; substr shortens the
  // last piece by itself.
  for (std::size_t at = 0; at < stream.size(); at += 1000) many_chunks += chunk("IDAT", stream.substr(at, 1000));
  many_chunks += chunk("IEND", "");
  // The cast gives both pointers the same type, without which the braced list's element type could
  // not be deduced.
  for (const std::string* bytes : {&one_chunk, static_cast<const std::string*>(&many_chunks)}) {
    std::string error;
    EXPECT_FALSE(decode_fitted_picture(*bytes, 512, 480, &error));
    EXPECT_EQ(error, "is damaged: its image data goes on past the last row");
  }
  // The same row without the zeros is a picture.
  const std::string plain = signature + header + chunk("IDAT", deflate_with_zeros(std::string("\0\x80", 2), 0)) +
                            chunk("IEND", "");
  std::string error;
  auto picture = decode_fitted_picture(plain, 512, 480, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixels, std::vector<std::uint8_t>{128});
}

TEST(PictureDecoding, AncillaryChunksThatInflateToMuchAreSkipped) {
  // A compressed text and a colour profile of 16 MiB each before the image data, and a text after it.
  const std::string good = png_fixture::encode(gray8(4, 2, {0, 50, 100, 150, 200, 250, 255, 1}));
  // A zTXt chunk is a keyword, a zero byte, a compression method byte and then the stream. The
  // length of 9 is given because the text contains zero bytes; the profile below is laid out
  // alike.
  const std::string text = std::string("Comment\0\0", 9) + deflate_with_zeros("", std::size_t{16} << 20);
  const std::string profile = std::string("icc\0\0", 5) + deflate_with_zeros("", std::size_t{16} << 20);
  // Steps back over the length field before the type, so that the new chunks go in at a chunk
  // boundary.
  const std::size_t idat = good.find("IDAT") - 4;
  const std::size_t iend = good.size() - 12;
  const std::string bytes = good.substr(0, idat) + chunk("zTXt", text) + chunk("iCCP", profile) +
                            good.substr(idat, iend - idat) + chunk("zTXt", text) + good.substr(iend);
  std::string error;
  auto picture = decode_fitted_picture(bytes, 512, 480, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->pixels, (std::vector<std::uint8_t>{0, 50, 100, 150, 200, 250, 255, 1}));
}

}  // namespace
}  // namespace raduvod
