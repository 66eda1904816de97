// Display areas saved into work-memory blocks: every plane of the mask back exactly, the other planes
// and the rest of the display left alone, nothing written past the size the program gives, and blocks
// that are not work memory refused.
#include "raduvod/area_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace raduvod {
namespace {

// Every pixel a pseudo-random byte, so that each plane has its own pattern.
void scramble(Display& d, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) {
      const int v = static_cast<int>(random() & 0xFF);
      for (int plane = 0; plane < 8; ++plane)
        if (plane != 6 && plane != 7) d.fill(x, y, x, y, 1 << plane, v >> plane & 1);
      d.fill(x, y, x, y, kDrawPlanes, v >> 6);  // planes 6 and 7 take bits 0 and 1 of the value
    }
}

std::vector<std::uint8_t> pixels(const Display& d) {
  return {d.planes(), d.planes() + kDisplayWidth * kDisplayHeight};
}

struct Round {
  const char* name;
  std::int32_t x0, y0, x1, y1, mask;
};
constexpr Round kRounds[] = {
    {"one plane", 10, 20, 50, 40, 0x40},
    {"every plane", 0, 0, 511, 479, 0xFF},
    {"three planes, width not a multiple of 8", 3, 5, 103, 6, 0xE0},
    {"corners in either order", 300, 400, 200, 100, 0x1F},
    {"one pixel", 7, 7, 7, 7, 0x81},
    {"partly off the display", -30, 470, 20, 600, 0xC0},
    {"wholly off the display", 600, 0, 700, 10, 0xFF},
    {"a mask beyond 8 bits", 40, 40, 80, 80, 0x1C0},
    {"no plane", 0, 0, 100, 100, 0},
};

TEST(SavedAreas, ARestoreGivesBackEveryPlaneOfTheMaskAndNothingElse) {
  for (const Round& r : kRounds) {
    SCOPED_TRACE(r.name);
    Display d;
    WorkMemory memory(1 << 20);
    scramble(d, 1);
    const auto before = pixels(d);
    void* block = memory.allocate(area_block_size(r.x0, r.y0, r.x1, r.y1));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(save_area(d, memory, r.x0, r.y0, r.x1, r.y1, r.mask, block), 0);
    EXPECT_EQ(pixels(d), before) << "saving changes nothing";
    scramble(d, 2);
    const auto between = pixels(d);
    ASSERT_EQ(restore_area(d, memory, block), 0);
    const auto after = pixels(d);
    const std::uint8_t mask = static_cast<std::uint8_t>(r.mask);
    for (int y = 0; y < kDisplayHeight; ++y) {
      for (int x = 0; x < kDisplayWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kDisplayWidth + x;
        const bool inside = x >= std::min(r.x0, r.x1) && x <= std::max(r.x0, r.x1) &&
                            y >= std::min(r.y0, r.y1) && y <= std::max(r.y0, r.y1);
        const std::uint8_t want =
            inside ? static_cast<std::uint8_t>((before[i] & mask) | (between[i] & ~mask)) : between[i];
        ASSERT_EQ(after[i], want) << x << "," << y;
      }
    }
    EXPECT_TRUE(memory.release(block));
    EXPECT_EQ(restore_area(d, memory, block), -1) << "the saved area went with its block";
  }
}

TEST(SavedAreas, NothingIsWrittenPastTheGivenSize) {
  struct Case {
    const char* name;
    std::int64_t size;  // of the block; -1 for the size the program gives
  } cases[] = {{"the given size", -1}, {"smaller than one plane", 30}, {"one byte", 1}, {"no bytes", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display d;
    WorkMemory memory(1 << 20);
    scramble(d, 3);
    const auto before = pixels(d);
    const std::int64_t given = area_block_size(0, 0, 99, 49);
    ASSERT_EQ(given, 13 * 50 + 20);
    const std::int64_t size = c.size < 0 ? given : c.size;
    // Blocks are handed out in whole units of 16 bytes: canaries fill the unit after the size.
    auto* block = static_cast<std::uint8_t*>(memory.allocate(size));
    ASSERT_NE(block, nullptr);
    const std::size_t units = (static_cast<std::size_t>(size) + 15) / 16;
    const std::size_t charged = 16 * (units == 0 ? 1 : units);
    ASSERT_GT(charged, static_cast<std::size_t>(size));
    std::memset(block, 0xA5, charged);
    // Eight planes: the whole saved area is more than eight times the given size of one plane.
    ASSERT_EQ(save_area(d, memory, 0, 0, 99, 49, 0xFF, block), 0);
    for (std::size_t k = static_cast<std::size_t>(size); k < charged; ++k)
      EXPECT_EQ(block[k], 0xA5) << "byte " << k << " after the size";
    if (size >= 20) {
      std::int32_t header[5];
      std::memcpy(header, block, sizeof header);
      EXPECT_EQ(header[0], 0);
      EXPECT_EQ(header[1], 0);
      EXPECT_EQ(header[2], 99);
      EXPECT_EQ(header[3], 49);
      EXPECT_EQ(header[4], 0xFF);
    }
    d.fill(0, 0, 511, 479, 0xFF, 0);
    d.fill(0, 0, 511, 479, 0x3F, 1);
    ASSERT_EQ(restore_area(d, memory, block), 0);
    const auto after = pixels(d);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) ASSERT_EQ(after[y * kDisplayWidth + x], before[y * kDisplayWidth + x]);
    EXPECT_EQ(after[50 * kDisplayWidth], 0x3F) << "below the rectangle";
  }
}

TEST(SavedAreas, TheFirstPlaneOfTheMaskIsInTheBlockOneBitAPixel) {
  Display d;
  WorkMemory memory(1 << 20);
  d.dot(1, 0, 1);  // plane 6, row 0: pixels 1 and 9
  d.dot(9, 0, 1);
  d.dot(0, 1, -1);  // planes 6 and 7, row 1: pixel 0
  void* block = memory.allocate(area_block_size(0, 0, 9, 1));
  ASSERT_EQ(area_block_size(0, 0, 9, 1), 2 * 2 + 20);
  ASSERT_EQ(save_area(d, memory, 0, 0, 9, 1, 0xC0, block), 0);
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes + 20, bytes + 24)),
            (std::vector<std::uint8_t>{0x40, 0x40, 0x80, 0x00}));
}

TEST(SavedAreas, BlocksThatAreNotWorkMemoryAreRefused) {
  Display d;
  WorkMemory memory(1 << 20);
  scramble(d, 4);
  const auto before = pixels(d);
  std::vector<std::uint8_t> stack(1000, 0x5A);
  EXPECT_EQ(save_area(d, memory, 0, 0, 9, 9, 0xFF, stack.data()), -1);
  EXPECT_EQ(save_area(d, memory, 0, 0, 9, 9, 0xFF, nullptr), -1);
  EXPECT_EQ(stack, std::vector<std::uint8_t>(1000, 0x5A));
  void* block = memory.allocate(100);
  EXPECT_EQ(save_area(d, memory, 0, 0, 9, 9, 0xFF, static_cast<std::uint8_t*>(block) + 16), -1)
      << "inside a block";
  EXPECT_EQ(restore_area(d, memory, block), -1) << "a block that holds no saved area";
  EXPECT_EQ(restore_area(d, memory, stack.data()), -1);
  EXPECT_EQ(restore_area(d, memory, nullptr), -1);
  EXPECT_EQ(pixels(d), before);
}

}  // namespace
}  // namespace raduvod
