// The kept picture: its contrast levels, reads at full depth, and views checked against a plain
// computation of the mapping (nearest pixel at Z >= 1, the mean of the covered pixel centres below).
#include "raduvod/core/picture_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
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
