// Text into an image memory's pixels: opaque and transparent cells of the display's glyphs, both sizes,
// and cutting at every edge of the memory.
#include "raduvod/core/memory_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace raduvod {
namespace {

// The font is loaded on the first call and then shared by the tests for the life of the process. A
// load error is charged to whichever test calls first, but the font object is still returned, so
// that test goes on.
const Font& real_font() {
  static const Font* font = [] {
    std::ifstream in("/usr/share/unifont/unifont_jp.hex", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto* f = new Font;
    std::string error;
    if (!f->load_hex(ss.str(), &error)) ADD_FAILURE() << error;
    return f;
  }();
  return *font;
}

// One byte per pixel, row after row without padding. at() checks no bounds, so callers keep x and
// y inside the memory.
struct Memory {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Memory(int w, int h, std::uint8_t fill)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void write(std::int32_t x, std::int32_t y, const char* text, MemoryTextStyle style = {}) {
    write_memory_text(pixels.data(), width, height, real_font(), x, y, text, style);
  }
};

// Bit 15 is column 0, so column 3 tests 0x1000. A one-byte character's eight columns are read from
// the high byte of its row.
bool ink(const Glyph& g, int column, int row) { return (g.rows[row] & (0x8000u >> column)) != 0; }

// ---- cells ----

TEST(MemoryText, CellsHoldTheGlyphsPixelsAndNothingOutsideChanges) {
  struct Case {
    const char* name;
    const char* text;
    std::uint16_t code;
    int cell_w, scale;
  };
  const Case cases[] = {
      {"one-byte character", "A", 'A', 8, 1},
      {"two-byte character", "\x8A\x6D", 0x8A6D, 16, 1},
      {"one-byte character doubled", "7", '7', 16, 2},
      {"two-byte character doubled", "\x94\x46", 0x9446, 32, 2},
  };
  for (const Case& c : cases) {
    Memory m(64, 48, 77);
    m.write(5, 3, c.text, {c.scale, true});
    const Glyph& g = real_font().glyph(c.code);
    int inked = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        // cell_w already includes the scale, while the height is scaled here: the doubled "7"
        // covers x 5 to 20 and y 3 to 34.
        const bool inside = x >= 5 && x < 5 + c.cell_w && y >= 3 && y < 3 + 16 * c.scale;
        // Testing inside first keeps ink() within the glyph's 16 rows. At scale 2, x 5 and 6 both
        // divide down to column 0, and y 34 gives row 15.
        const std::uint8_t expected = !inside                                        ? 77
                                      : ink(g, (x - 5) / c.scale, (y - 3) / c.scale) ? kMemoryInk
                                                                                     : 0;
        ASSERT_EQ(m.at(x, y), expected) << c.name << " at " << x << " " << y;
        inked += m.at(x, y) == kMemoryInk;
      }
    // Expected and drawn pixels come from the same font, so a blank glyph would pass the loop
    // above; this count catches it.
    EXPECT_GT(inked, 10) << c.name;
  }
}

TEST(MemoryText, TransparentCellsKeepWhatIsBetweenTheGlyphsPixels) {
  Memory m(32, 20, 77);
  m.write(0, 0, "A", {1, false});
  const Glyph& g = real_font().glyph('A');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(m.at(x, y), ink(g, x, y) ? kMemoryInk : 77) << x << " " << y;
}

TEST(MemoryText, AShorterTextOverALongerOneLeavesOnlyItsOwnCells) {
  Memory m(64, 16, 0);
  m.write(0, 0, "8888");
  m.write(0, 0, "  1");  // opaque blanks clear their cells
  Memory expected(64, 16, 0);
  expected.write(16, 0, "1");
  // Only the three rewritten cells, x 0 to 23, are compared, since the fourth starts at x 24.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(m.at(x, y), expected.at(x, y)) << x << " " << y;
  EXPECT_NE(m.at(24 + 3, 8), 0);  // the fourth 8 was not written over
}

// ---- cutting at the memory's edges ----

TEST(MemoryText, CellsPartlyOutsideAreCutAndNothingIsWrittenPastTheMemory) {
  // Each position is also rendered into a larger memory around it: the small memory must hold exactly
  // the part of that unclipped rendering that falls on it.
  constexpr int kW = 40, kH = 20, kMargin = 40;
  struct Case {
    std::int32_t x, y;
    int scale;
  };
  // At x -20 doubled, "A" ends at -5 and is wholly outside, the two-byte character loses its first
  // four columns, and "b" is cut at the right edge.
  const Case cases[] = {{-3, -5, 1}, {kW - 4, kH - 6, 1}, {-20, 2, 2}, {30, -25, 2}, {-9, 0, 1}};
  for (const Case& c : cases) {
    Memory big(kW + 2 * kMargin, kH + 2 * kMargin, 9);
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the \x6D escape.
    big.write(c.x + kMargin, c.y + kMargin,
              "A\x8A\x6D"
              "b",
              {c.scale, true});
    // The fill matches the larger memory's, so pixels the text leaves alone compare equal too.
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(kW) * kH, 9);
    write_memory_text(inside.data(), kW, kH, real_font(), c.x, c.y,
                      "A\x8A\x6D"
                      "b",
                      {c.scale, true});
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(inside[y * kW + x], big.at(x + kMargin, y + kMargin))
            << c.x << " " << c.y << " @" << x << "," << y;
      }
  }
  // Positions far outside, and a memory exactly one cell big, stay inside their bytes (checked by the
  // sanitizer build as well).
  std::vector<std::uint8_t> guarded(8 * 16 + 2, 0xEE);
  // Near INT32_MAX, adding even one cell's width to x no longer fits in 32 bits.
  for (auto [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{{INT32_MIN, INT32_MIN},
                                                                        {INT32_MAX, INT32_MAX},
                                                                        {INT32_MAX - 3, 0},
                                                                        {-7, INT32_MIN},
                                                                        {0, 0},
                                                                        {-1, -1},
                                                                        {1, 1}}) {
    // The 8 by 16 memory starts one byte in, leaving a guard byte at each end. The guards are not
    // reset between positions.
    write_memory_text(guarded.data() + 1, 8, 16, real_font(), x, y, "WW\x8A\x6D", {2, true});
    EXPECT_EQ(guarded.front(), 0xEE);
    EXPECT_EQ(guarded.back(), 0xEE);
  }
}

}  // namespace
}  // namespace raduvod
