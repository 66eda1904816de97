// The kept picture: its contrast levels, reads at full depth, and views checked against a plain
// computation of the mapping (nearest pixel at Z >= 1, the mean of the covered pixel centres below).
#include "raduvod/core/picture_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

namespace {

using raduvod::PictureStore;

constexpr int kW = 512, kH = 480;

PictureStore Store8(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& s) {
  PictureStore store;
  store.keep(w, h, 8, s, {});
  return store;
}

// A picture of random levels in which 0 and 255 each fill more than 0.5 %, so the stretch is the identity.
std::vector<std::uint8_t> Noise8(std::uint32_t w, std::uint32_t h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> s(std::size_t{w} * h);
  for (auto& v : s) v = static_cast<std::uint8_t>(rng() % 256);
  for (std::size_t i = 0; i < s.size(); i += 50) s[i] = (i / 50) % 2 ? 255 : 0;
  return s;
}

// The level shown for a picture level or mean under the store's contrast levels.
double Stretched(const PictureStore& store, double level) {
  return std::clamp((level - store.black()) * 255.0 / (store.white() - store.black()), 0.0, 255.0);
}

TEST(PictureStore, ContrastLevelsAreTheHalfPercentPoints) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> levels;
    int bits;
    std::int32_t black, white;
  };
  std::vector<std::uint16_t> ramp(1000), flat(64, 300), two(1000, 10);
  for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<std::uint16_t>(40000 + i);
  for (int i = 0; i < 3; ++i) two[i] = 0;          // 0.3 %: below the black point
  for (int i = 3; i < 10; ++i) two[i] = 60000;     // 0.7 %: the white point
  const Case cases[] = {
      {"ramp", ramp, 16, 40004, 40994},
      {"one level", flat, 16, 300, 300},
      {"a few dark and bright samples", two, 16, 10, 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureStore store;
    store.keep(static_cast<std::uint32_t>(c.levels.size()), 1, c.bits, {}, c.levels);
    EXPECT_EQ(store.bits(), 16);
    EXPECT_EQ(store.black(), c.black);
    EXPECT_EQ(store.white(), c.white);
  }
}

TEST(PictureStore, OneLevelIsShownAsItIs) {
  PictureStore store;
  store.keep(3, 2, 16, {}, std::vector<std::uint16_t>(6, 257 * 200));
  std::vector<std::uint8_t> out(16 * 16);
  ASSERT_TRUE(store.view(4, 0, 0, out.data(), 16, 16));
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[16 * 7 + 11], 200);
  EXPECT_EQ(out[16 * 8], 0);  // below the picture's last row
}

TEST(PictureStore, ReadsKeepTheDepthAndTakeTheNearestPixelOutside) {
  PictureStore store;
  std::vector<std::uint16_t> s(4 * 3);
  for (int i = 0; i < 12; ++i) s[i] = static_cast<std::uint16_t>(1000 * i + 65000 - 11000);
  store.keep(4, 3, 16, {}, s);
  std::vector<std::uint16_t> out(3 * 2, 7);
  ASSERT_TRUE(store.read(-1, 2, 3, 2, out.data()));
  // Row 2 twice (row 3 lies outside), columns 0, 0, 1.
  const std::vector<std::uint16_t> expected = {s[8], s[8], s[9], s[8], s[8], s[9]};
  EXPECT_EQ(out, expected);
  for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {257, 1}, {1, 257}, {-1, 4}})
    EXPECT_FALSE(store.read(0, 0, w, h, out.data())) << w << " x " << h;
  EXPECT_FALSE(PictureStore().read(0, 0, 1, 1, out.data()));
}

TEST(PictureStore, ZoomOneAndAboveShowsTheNearestPixel) {
  const std::uint32_t w = 700, h = 300;
  const auto s = Noise8(w, h, 1);
  const PictureStore store = Store8(w, h, s);
  ASSERT_EQ(store.black(), 0);
  ASSERT_EQ(store.white(), 255);
  std::vector<std::uint8_t> out(kW * kH);
  for (auto [z, ox, oy] : {std::tuple{1.0, 0.0, 0.0}, {1.0, 100.25, -7.5}, {3.7, 310.4, 120.9}, {16.0, -3.0, 290.0},
                           {2.0, 699.4, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "Z " << z << " origin " << ox << ", " << oy);
    ASSERT_TRUE(store.view(z, ox, oy, out.data(), kW, kH));
    for (int y = 0; y < kH; y += 7) {
      for (int x = 0; x < kW; x += 5) {
        // The picture point at the centre of display pixel (x, y), and the pixel whose centre is nearest.
        const double px = ox + (x + 0.5) / z - 0.5, py = oy + (y + 0.5) / z - 0.5;
        const long c = std::lround(std::floor(px + 0.5)), r = std::lround(std::floor(py + 0.5));
        const bool inside = c >= 0 && c < long(w) && r >= 0 && r < long(h);
        ASSERT_EQ(out[y * kW + x], inside ? s[r * w + c] : 0) << x << ", " << y;
      }
    }
  }
}

TEST(PictureStore, BelowZoomOneEachDisplayPixelIsTheMeanOfTheCentresItCovers) {
  const std::uint32_t w = 1500, h = 1100;
  const auto s = Noise8(w, h, 2);
  const PictureStore store = Store8(w, h, s);
  std::vector<std::uint8_t> out(kW * kH);
  for (auto [z, ox, oy] : {std::tuple{0.5, 0.0, 0.0}, {0.3, 20.2, 13.7}, {0.26, -40.0, 3.3}, {0.9, 1000.6, 800.1}}) {
    SCOPED_TRACE(testing::Message() << "Z " << z << " origin " << ox << ", " << oy);
    ASSERT_TRUE(store.view(z, ox, oy, out.data(), kW, kH));
    for (int y = 0; y < kH; y += 11) {
      for (int x = 0; x < kW; x += 13) {
        const double u0 = ox + x / z - 0.5, u1 = ox + (x + 1) / z - 0.5;
        const double v0 = oy + y / z - 0.5, v1 = oy + (y + 1) / z - 0.5;
        double sum = 0;
        int n = 0;
        for (long r = std::max(0L, long(std::ceil(v0))); r < long(h) && r < v1; ++r)
          for (long c = std::max(0L, long(std::ceil(u0))); c < long(w) && c < u1; ++c, ++n) sum += s[r * w + c];
        const double expected = n == 0 ? 0 : Stretched(store, sum / n);
        ASSERT_NEAR(out[y * kW + x], expected, 0.51) << x << ", " << y << " over " << n << " pixels";
      }
    }
  }
}

TEST(PictureStore, FarBelowZoomOneTheReductionsKeepBlocksAndTheMean) {
  // Blocks of 16 x 16 levels: at Z = 1/8 and 1/16 with an origin on the blocks' grid each display pixel
  // lies in one block and shows its level exactly.
  const std::uint32_t w = 4096, h = 2048;
  std::vector<std::uint8_t> s(std::size_t{w} * h);
  std::mt19937 rng(3);
  std::vector<std::uint8_t> block(std::size_t{w / 16} * (h / 16));
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = i % 40 == 0 ? 0 : i % 40 == 1 ? 255 : rng() % 256;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) s[std::size_t{y} * w + x] = block[(y / 16) * (w / 16) + x / 16];
  const PictureStore store = Store8(w, h, s);
  ASSERT_EQ(store.black(), 0);
  ASSERT_EQ(store.white(), 255);
  EXPECT_LE(store.bytes(), s.size() + s.size() / 12 + 65536);
  std::vector<std::uint8_t> out(kW * kH);
  for (auto [z, ox, oy] : {std::tuple{1.0 / 8, 0.0, 0.0}, {1.0 / 8, 1024.0, 256.0}, {1.0 / 16, 512.0, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "Z " << z << " origin " << ox << ", " << oy);
    // The view's origin is the picture point at the display's top left corner plus half a picture pixel.
    ASSERT_TRUE(store.view(z, ox + 0.5 / z - 0.5, oy + 0.5 / z - 0.5, out.data(), kW, kH));
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const double px = ox + x / z, py = oy + y / z;
        const bool inside = px < w && py < h;
        const std::uint8_t expected = inside ? block[std::size_t(py / 16) * (w / 16) + std::size_t(px / 16)] : 0;
        ASSERT_EQ(out[y * kW + x], expected) << x << ", " << y;
      }
    }
  }
  // An odd-sized picture seen whole in one display pixel shows its mean: the reductions weigh their
  // partial blocks by what they cover.
  const std::uint32_t ow = 37, oh = 23;
  std::vector<std::uint16_t> odd(ow * oh);
  double sum = 0;
  for (std::size_t i = 0; i < odd.size(); ++i) sum += odd[i] = static_cast<std::uint16_t>(i % 37 == 36 ? 60000 : i % 5 * 100);
  PictureStore small;
  small.keep(ow, oh, 16, {}, odd);
  const double z = 1.0 / 64;
  ASSERT_TRUE(small.view(z, 0.5 / z - 0.5, 0.5 / z - 0.5, out.data(), 4, 4));
  EXPECT_NEAR(out[0], Stretched(small, sum / odd.size()), 0.51);
  EXPECT_EQ(out[1], 0);
}

// The view computed the plain way, one display pixel at a time, to the byte: the reductions made as the
// store describes them, each display pixel's samples found from their centres, and the level taken through
// the store's single-precision arithmetic, (level - black) x gain + 0.5 for a nearest pixel and
// sum x (1 / columns) x (gain / rows) + (0.5 - black x gain) for a mean, truncated after clipping to 0..255.
template <typename T>
struct PlainView {
  struct Plane {
    std::uint32_t width, height, scale;
    std::vector<T> samples;
  };
  std::vector<Plane> planes;  // the picture, then reductions 2, 3, ...
  float offset, gain;

  PlainView(std::uint32_t w, std::uint32_t h, const std::vector<T>& s, const PictureStore& store) {
    const float levels = sizeof(T) == 2 ? 65535.0f : 255.0f;
    const bool flat = store.white() == store.black();
    offset = flat ? 0.0f : static_cast<float>(store.black());
    gain = 255.0f / (flat ? levels : static_cast<float>(store.white() - store.black()));
    planes.push_back({w, h, 1, s});
    const auto covered = [](std::uint32_t j, std::uint32_t scale, std::uint32_t size) {
      return std::min<std::uint64_t>(scale, size - std::uint64_t{j} * scale);
    };
    // Each reduction from the plane before (the first from the picture's 4 x 4 blocks), its samples
    // weighed by the picture pixels they cover, rounded to nearest.
    while (planes.size() == 1 || planes.back().width > 1 || planes.back().height > 1) {
      const Plane& from = planes.back();
      const std::uint32_t f = planes.size() == 1 ? 4 : 2;
      Plane next{(from.width + f - 1) / f, (from.height + f - 1) / f, from.scale * f, {}};
      for (std::uint32_t r = 0; r < next.height; ++r) {
        for (std::uint32_t c = 0; c < next.width; ++c) {
          std::uint64_t sum = 0, n = 0;
          for (std::uint32_t i = r * f; i < std::min(from.height, r * f + f); ++i)
            for (std::uint32_t j = c * f; j < std::min(from.width, c * f + f); ++j) {
              const std::uint64_t weight = covered(j, from.scale, w) * covered(i, from.scale, h);
              sum += weight * from.samples[std::size_t{i} * from.width + j];
              n += weight;
            }
          next.samples.push_back(static_cast<T>((sum + n / 2) / n));
        }
      }
      planes.push_back(std::move(next));
    }
  }

  std::uint8_t Clipped(float v) const {
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(std::clamp(v, 0.0f, 255.0f)));
  }

  std::uint8_t Pixel(double z, double ox, double oy, int x, int y) const {
    const Plane& picture = planes[0];
    if (z >= 1) {
      const double c = std::floor(ox + (x + 0.5) / z), r = std::floor(oy + (y + 0.5) / z);
      if (!(c >= 0 && c < picture.width && r >= 0 && r < picture.height)) return 0;
      const T level =
          picture.samples[static_cast<std::size_t>(r) * picture.width + static_cast<std::size_t>(c)];
      const float v = (static_cast<float>(level) - offset) * gain + 0.5f;
      return !(v > 0) ? 0 : v >= 255 ? 255 : static_cast<std::uint8_t>(v);
    }
    const Plane* plane = &planes[0];
    for (const Plane& p : planes)
      if (p.scale <= 1 / z) plane = &p;
    // The samples whose centres, at picture coordinate j x scale + (scale - 1) / 2, lie in the pixel's box.
    const auto samples = [&](double o, int i, std::uint32_t size, std::uint32_t* first) {
      const double u0 = o + static_cast<double>(i) / z - 0.5, u1 = o + static_cast<double>(i + 1) / z - 0.5;
      const auto centre = [&](std::int64_t j) {
        return static_cast<double>(j) * plane->scale + (plane->scale - 1) / 2.0;
      };
      std::int64_t j = std::clamp<double>(std::floor(u0 / plane->scale) - 1, 0, size);
      while (j < size && centre(j) < u0) ++j;
      *first = static_cast<std::uint32_t>(j);
      std::uint32_t n = 0;
      for (; j < size && centre(j) < u1; ++j) ++n;
      return n;
    };
    std::uint32_t c0, r0;
    const std::uint32_t columns = samples(ox, x, plane->width, &c0),
                        rows = samples(oy, y, plane->height, &r0);
    if (columns == 0 || rows == 0) return 0;
    std::int32_t sum = 0;
    for (std::uint32_t r = r0; r < r0 + rows; ++r)
      for (std::uint32_t c = c0; c < c0 + columns; ++c)
        sum += plane->samples[std::size_t{r} * plane->width + c];
    const float per_row = gain / static_cast<float>(rows);
    return Clipped(static_cast<float>(sum) * (1.0f / static_cast<float>(columns)) * per_row +
                   (-offset * gain + 0.5f));
  }
};

TEST(PictureStore, ViewsAreThePlainComputationToTheByte) {
  // Pictures of odd sizes whose levels are stretched (and some clipped), at zooms around every change of
  // plane and random ones, panned partly off the picture, into displays of a few shapes.
  const std::uint32_t w = 1237, h = 913;
  std::mt19937 rng(7);
  std::vector<std::uint8_t> s8(std::size_t{w} * h);
  std::vector<std::uint16_t> s16(s8.size());
  for (std::size_t i = 0; i < s8.size(); ++i) {
    const std::uint32_t ramp = static_cast<std::uint32_t>((i % w) * 40 / w + (i / w) * 30 / h);
    s8[i] = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, 90 + ramp + rng() % 60 + (i % 997 == 0 ? 120 : 0)));
    s16[i] = static_cast<std::uint16_t>(
        std::min<std::uint32_t>(65535, 20000 + ramp * 300 + rng() % 21000 + (i % 1009 == 0 ? 40000 : 0)));
  }
  std::vector<std::tuple<double, double, double, int, int>> views;
  for (double z : {1.0 / 4096, 0.004, 1.0 / 64, 0.07, 0.124, 0.125, 0.13, 0.2499, 0.25, 0.2501,
                   0.26,       0.3,   1.0 / 3,  0.5,  0.75,  0.999, 1.0,  1.5,    3.7,  16.0})
    views.emplace_back(z, w / 2.0 - 100 / z + 0.37, h / 2.0 - 75 / z + 0.21, 200, 150);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 60; ++i) {
    const double z = std::exp(std::log(1.0 / 300) + unit(rng) * std::log(16 * 300.0));
    const int ow = i % 3 == 0 ? 1 + static_cast<int>(rng() % 8) : 190 + static_cast<int>(rng() % 17);
    const int oh = 1 + static_cast<int>(rng() % 150);
    views.emplace_back(z, (unit(rng) * 1.4 - 0.3) * w - ow / 2.0 / z,
                       (unit(rng) * 1.4 - 0.3) * h - oh / 2.0 / z, ow, oh);
  }
  const auto check = [&](const PictureStore& store, const auto& plain, const char* depth) {
    for (const auto& [z, ox, oy, ow, oh] : views) {
      SCOPED_TRACE(testing::Message() << depth << " Z " << z << " origin " << ox << ", " << oy << " display "
                                      << ow << " x " << oh);
      std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * oh), expected(out.size());
      ASSERT_TRUE(store.view(z, ox, oy, out.data(), ow, oh));
      for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) expected[std::size_t(y) * ow + x] = plain.Pixel(z, ox, oy, x, y);
      const std::size_t at = static_cast<std::size_t>(
          std::mismatch(out.begin(), out.end(), expected.begin()).first - out.begin());
      ASSERT_EQ(at, out.size()) << "display pixel " << at % ow << ", " << at / ow << " shows " << int(out[at])
                                << ", not " << int(expected[at]);
    }
  };
  PictureStore store8, store16, flat;
  store8.keep(w, h, 8, s8, {});
  store16.keep(w, h, 16, {}, s16);
  ASSERT_GT(store8.black(), 90);
  ASSERT_LT(store16.white(), 65535);
  check(store8, PlainView<std::uint8_t>(w, h, s8, store8), "8-bit");
  check(store16, PlainView<std::uint16_t>(w, h, s16, store16), "16-bit");
  const std::vector<std::uint16_t> one(std::size_t{w} * h, 40000);
  flat.keep(w, h, 16, {}, one);
  check(flat, PlainView<std::uint16_t>(w, h, one, flat), "one level");
  // Unstretched levels put many means exactly half-way between two levels, where the single-precision
  // rounding decides which one shows.
  const auto noise = Noise8(w, h, 9);
  const PictureStore unstretched = Store8(w, h, noise);
  ASSERT_EQ(unstretched.white() - unstretched.black(), 255);
  check(unstretched, PlainView<std::uint8_t>(w, h, noise, unstretched), "unstretched");
}

TEST(PictureStore, RefusesViewsItCannotShow) {
  const PictureStore store = Store8(4, 4, std::vector<std::uint8_t>(16, 9));
  std::vector<std::uint8_t> out(64, 77);
  for (double z : {0.0, -1.0, 1.0 / 5000, 16.5, std::nan("")}) EXPECT_FALSE(store.view(z, 0, 0, out.data(), 8, 8)) << z;
  EXPECT_FALSE(store.view(1, INFINITY, 0, out.data(), 8, 8));
  EXPECT_FALSE(PictureStore().view(1, 0, 0, out.data(), 8, 8));
  EXPECT_EQ(out, std::vector<std::uint8_t>(64, 77));
  // Far away but finite: all black, at once.
  ASSERT_TRUE(store.view(1.0 / 4096, -1e300, 1e300, out.data(), 8, 8));
  EXPECT_EQ(out, std::vector<std::uint8_t>(64, 0));
}

}  // namespace
