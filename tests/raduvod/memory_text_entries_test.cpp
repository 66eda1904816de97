// Through the entries, headless, with the real glyphs: text written into gray memories by 402 and by the
// ilvo family's 201, read back from the memories' pixels (function 302) cell by cell and compared with
// the glyphs of the font file.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

namespace {

using namespace device_test;

constexpr const char* kFont = "/usr/share/unifont/unifont_jp.hex";
constexpr int kW = 512, kH = 480;
constexpr std::uint8_t kBefore = 77;

const std::string& hex_text() {
  static const std::string text = [] {
    std::ifstream in(kFont, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return std::string("\n").append(ss.str());  // not "\n" + ...: GCC 12's false -Wrestrict
  }();
  return text;
}

// The glyph of a code point as the font file spells it: 16 rows, bit 15 the leftmost pixel.
std::vector<std::uint16_t> glyph(std::uint32_t cp) {
  char key[16];
  std::snprintf(key, sizeof key, "\n%04X:", cp);
  const std::size_t at = hex_text().find(key);
  std::vector<std::uint16_t> rows(16, 0);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no glyph " << key + 1;
    return rows;
  }
  const std::size_t start = at + std::strlen(key);
  const std::size_t per_row = (hex_text().find('\n', start) - start) / 16;
  for (int r = 0; r < 16; ++r) {
    const unsigned v = std::stoul(hex_text().substr(start + r * per_row, per_row), nullptr, 16);
    rows[r] = static_cast<std::uint16_t>(per_row == 2 ? v << 8 : v);
  }
  return rows;
}

class MemoryText : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless("", {{"RADUVOD_FONT", kFont}});
    for (int n = 0; n < 4; ++n) {
      memory_[n] = reinterpret_cast<std::uint8_t*>(user(302, {n}));
      ASSERT_NE(memory_[n], nullptr) << n;
      std::memset(memory_[n], kBefore, static_cast<std::size_t>(kW) * kH);
    }
  }
  void TearDown() override { finish(); }

  std::uint8_t at(int n, int x, int y) const { return memory_[n][y * kW + x]; }

  // The cell of a character (code point cp, width 8 or 16 at scale 1) with its top left corner at
  // (x, y) in memory n: every pixel 255 where the glyph has one and `between` elsewhere.
  void expect_cell(int n, int x, int y, std::uint32_t cp, int width, int scale, int between) const {
    const auto rows = glyph(cp);
    for (int py = 0; py < 16 * scale; ++py)
      for (int px = 0; px < width * scale; ++px) {
        const bool ink = (rows[py / scale] & (0x8000u >> (px / scale))) != 0;
        ASSERT_EQ(at(n, x + px, y + py), ink ? 255 : between)
            << "U+" << std::hex << cp << std::dec << " pixel " << px << "," << py;
      }
  }
  // Nothing in the rectangle changed.
  void expect_untouched(int n, int x0, int y0, int x1, int y1) const {
    for (int y = std::max(y0, 0); y <= std::min(y1, kH - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, kW - 1); ++x)
        ASSERT_EQ(at(n, x, y), kBefore) << n << " " << x << "," << y;
  }

  std::uint8_t* memory_[4] = {};
};

// ---- 402: a row of opaque cells from the top left corner ----

TEST_F(MemoryText, TextWrittenAsARowOfOpaqueCells) {
  struct Case {
    const char* name;
    int32_t target, size, x, y;
    const char* text;
    std::vector<std::uint32_t> code_points;  // one per cell, in order
  };
  const Case cases[] = {
      {"size 0, digits", 1, 0, 3, 4, "-042", {'-', '0', '4', '2'}},
      {"size 0, a blank clears its cell", 2, 0, 100, 200, "7 9", {'7', ' ', '9'}},
      {"size 0, two-byte character", 3, 0, 40, 60, "a\x8A\x6D", {'a', 0x78BA}},
      {"size 1 doubles", 1, 1, 200, 300, "5\x94\x46", {'5', 0x8A8D}},
      {"size 7 doubles too", 0, 7, 0, 0, "8", {'8'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(user(402, {c.target, c.size, 0, c.x, c.y, addr(c.text)}), 0);
    const int scale = c.size == 0 ? 1 : 2;
    int x = c.x;
    for (std::uint32_t cp : c.code_points) {
      const int width = cp > 0xFF ? 16 : 8;
      expect_cell(c.target, x, c.y, cp, width, scale, 0);
      x += width * scale;
    }
    // Left, right, above and below the row nothing changed.
    expect_untouched(c.target, c.x - 4, c.y, c.x - 1, c.y + 16 * scale - 1);
    expect_untouched(c.target, x, c.y, x + 4, c.y + 16 * scale - 1);
    expect_untouched(c.target, c.x, c.y - 3, x - 1, c.y - 1);
    expect_untouched(c.target, c.x, c.y + 16 * scale, x - 1, c.y + 16 * scale + 3);
  }
}

TEST_F(MemoryText, AShorterNumberOverALongerOneShowsOnlyItsOwnCells) {
  ASSERT_EQ(user(402, {1, 0, 0, 50, 50, addr("98765")}), 0);
  ASSERT_EQ(user(402, {1, 0, 0, 50, 50, addr("   42")}), 0);
  const std::uint32_t expected[] = {' ', ' ', ' ', '4', '2'};
  for (int k = 0; k < 5; ++k) expect_cell(1, 50 + 8 * k, 50, expected[k], 8, 1, 0);
}

TEST_F(MemoryText, MissingMemoryOrTextAnswersMinusOneAndWritesNothing) {
  for (int32_t target : {4, 15, 16, -1, INT32_MIN}) {
    EXPECT_EQ(user(402, {target, 0, 0, 10, 10, addr("1")}), -1) << target;
    EXPECT_EQ(ilvo(201, {1, 16, 1, target, 0, 10, 30, addr("1")}), -1) << target;
  }
  EXPECT_EQ(user(402, {0, 0, 0, 10, 10, 0}), -1);
  EXPECT_EQ(ilvo(201, {1, 16, 1, 0, 0, 10, 30, 0}), -1);
  EXPECT_EQ(ilvo(201, {1, 16, 2, 0, 0, 10, 30, addr("1")}), -1);  // a rendering other than 1 and 4
  for (int n = 0; n < 4; ++n) expect_untouched(n, 0, 0, 40, 40);
}

TEST_F(MemoryText, CellsPartlyOutsideTheMemoryAreCutAndTheNextMemoryIsNotReached) {
  // Gray memories lie one after the other: a write past the end of memory 1 would show in memory 2.
  ASSERT_EQ(user(402, {1, 1, 0, kW - 20, kH - 10, addr("88\x8A\x6D")}), 0);
  ASSERT_EQ(user(402, {2, 0, 0, -5, -7, addr("88")}), 0);
  const auto eight = glyph('8');
  // Memory 1: the first doubled 8 shows its upper left 16 x 10 pixels at the corner.
  for (int py = 0; py < 10; ++py)
    for (int px = 0; px < 16; ++px) {
      const bool ink = (eight[py / 2] & (0x8000u >> (px / 2))) != 0;
      ASSERT_EQ(at(1, kW - 20 + px, kH - 10 + py), ink ? 255 : 0) << px << "," << py;
    }
  // Memory 2: the first 8 cut on the left and at the top, then the whole second column.
  for (int py = 0; py < 9; ++py)
    for (int px = 0; px < 11; ++px) {
      const int gx = px + 5, gy = py + 7;
      const bool ink = (eight[gy] & (0x8000u >> (gx % 8))) != 0;
      ASSERT_EQ(at(2, px, py), ink ? 255 : 0) << px << "," << py;
    }
  expect_untouched(2, 11, 0, kW - 1, 20);
  expect_untouched(2, 0, 9, 20, kH - 1);
  expect_untouched(3, 0, 0, kW - 1, 3);
  // Positions far outside are safe and write nothing.
  for (auto [x, y] :
       {std::pair{INT32_MIN, 0}, std::pair{INT32_MAX, 0}, std::pair{0, INT32_MAX}, std::pair{0, INT32_MIN}}) {
    EXPECT_EQ(user(402, {3, 1, 0, x, y, addr("8888")}), 0);
    EXPECT_EQ(ilvo(201, {1, 32, 1, 3, 0, x, y, addr("8888")}), 0);
  }
  expect_untouched(3, 0, 0, kW - 1, kH - 1);
}

// ---- 201: opaque and transparent, from the lower left corner ----

TEST_F(MemoryText, SecondFamilyTextStandsOnItsLowerLeftCornerOpaqueOrTransparent) {
  // The words as Lib_drawtext has them arrive: 1, 16, the rendering, the target, 0, x, y, the text.
  ASSERT_EQ(ilvo(201, {1, 16, 1, 1, 0, 30, 40, addr("A\x8A\x6D")}), 0);
  expect_cell(1, 30, 25, 'A', 8, 1, 0);  // bottom row 40
  expect_cell(1, 38, 25, 0x78BA, 16, 1, 0);
  expect_untouched(1, 30, 41, 60, 44);
  expect_untouched(1, 30, 20, 60, 24);
  ASSERT_EQ(ilvo(201, {1, 16, 4, 2, 0, 30, 40, addr("A")}), 0);
  expect_cell(2, 30, 25, 'A', 8, 1, kBefore);  // transparent: the cell keeps what was between the pixels
  ASSERT_EQ(ilvo(201, {1, 32, 1, 3, 0, 100, 131, addr("B")}), 0);
  expect_cell(3, 100, 100, 'B', 8, 2, 0);  // a height above 16 doubles
}

TEST_F(MemoryText, TextInTheShownMemoryIsOnTheDisplay) {
  const std::string shot = scratch("memory_text.png");
  finish();
  start_headless("", {{"RADUVOD_FONT", kFont}, {"RADUVOD_CAPTURE", shot}});
  ASSERT_EQ(user(315, {1}), 0);
  ASSERT_EQ(user(402, {1, 0, 0, 10, 10, addr("|")}), 0);
  finish();
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(shot, &image, &error)) << error;
  const auto bar = glyph('|');
  for (int r = 0; r < 16; ++r)
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(image.at(10 + i, 10 + r), (bar[r] & (0x8000u >> i)) ? 0xFFFFFFu : 0u) << i << "," << r;
}

}  // namespace
