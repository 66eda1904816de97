// The settings record as the device hands it over: its size, and initial values that every checking
// setter of the program would store again. The checks are written out here from the record's layout, so
// that a value or an offset that slips fails here.
#include "raduvod/workarea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace {

using raduvod::WorkArea;

std::int32_t le(const WorkArea& a, std::size_t offset) {
  const std::uint8_t* p = a.data() + offset;
  return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// A text field of at most 12 bytes and its NUL.
std::size_t text_length(const WorkArea& a, std::size_t offset) {
  const char* p = reinterpret_cast<const char*>(a.data() + offset);
  return strnlen(p, 16);
}

bool in(std::int32_t v, std::initializer_list<std::int32_t> set) {
  for (std::int32_t m : set) {
    if (v == m) return true;
  }
  return false;
}

bool rect_ok(const WorkArea& a, std::size_t offset, std::int32_t width, std::int32_t height) {
  std::int32_t x0 = le(a, offset), y0 = le(a, offset + 4), x1 = le(a, offset + 8), y1 = le(a, offset + 12);
  return x0 >= 0 && y0 >= 0 && x0 < x1 && y0 < y1 && x1 < width && y1 < height;
}

TEST(WorkArea, SizeCoversTheLastField) {
  WorkArea a;
  EXPECT_GE(a.size(), 0x8018u);
}

TEST(WorkArea, SingleWordsPassTheirChecks) {
  WorkArea a;
  struct Range {
    std::size_t offset;
    std::int32_t lo, hi;
  };
  const Range ranges[] = {
      {0x0078, 0, 1},       {0x00A8, 8, 63},      {0x00AC, 8, 63},          {0x00B0, 2, 63},
      {0x00B4, 0, 63},      {0x00C4, 0, 1},       {0x050C, 0, 127},         {0x3B70, 1, 16},
      {0x3B74, 1, 16},      {0x3B80, 0, 15},      {0x3DCC, 0, 127},         {0x3DD0, 0, INT32_MAX},
      {0x73D4, 200, 32000}, {0x73D8, 500, 32000}, {0x73DC, 8000, 32000000}, {0x006C, 0, 2},
  };
  for (const Range& r : ranges) {
    EXPECT_GE(le(a, r.offset), r.lo) << std::hex << r.offset;
    EXPECT_LE(le(a, r.offset), r.hi) << std::hex << r.offset;
  }
  EXPECT_TRUE(in(le(a, 0x001C), {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}));
  for (std::size_t target : {0x0070u, 0x0074u}) {
    std::int32_t t = le(a, target);
    EXPECT_TRUE((t >= 0 && t <= 62) || in(t, {100, 101, 102, 110, 111})) << t;
  }
  EXPECT_TRUE(rect_ok(a, 0x7FE8, 512, 480));
  EXPECT_TRUE(rect_ok(a, 0x7FF8, 512, 480));
  EXPECT_EQ(le(a, 0x7FE8 + 8), 511);
  EXPECT_EQ(le(a, 0x7FE8 + 12), 479);
}

TEST(WorkArea, ChannelSlotsPassTheirChecks) {
  WorkArea a;
  const std::size_t offsets[] = {0x20, 0x28, 0x30, 0x38, 0x44, 0x4C, 0x54, 0x5C, 0x8008, 0x8010};
  const int channels[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(WorkArea::channel_offset(channels[i]), offsets[i]);
    std::int32_t offset = le(a, offsets[i]), level = le(a, offsets[i] + 4);
    EXPECT_TRUE(offset >= -127 && offset <= 127) << channels[i];
    EXPECT_TRUE(level >= 0 && level <= 255) << channels[i];
  }
}

TEST(WorkArea, PortsAndLevelTablesPassTheirChecks) {
  WorkArea a;
  for (std::size_t k = 0; k < 2; ++k) {
    std::size_t port = 0x7C + 20 * k;
    EXPECT_EQ(le(a, port), 9600);
    EXPECT_EQ(le(a, port + 4), 8);
    EXPECT_TRUE(le(a, port + 8) >= 0 && le(a, port + 8) <= 2);
    EXPECT_TRUE(le(a, port + 12) >= 0 && le(a, port + 12) <= 2);
  }
  for (std::size_t j = 0; j < 4; ++j) {
    std::size_t table = 0xDC + 268 * j;
    EXPECT_TRUE(le(a, table) >= 0 && le(a, table) <= 6);
    EXPECT_TRUE(le(a, table + 4) >= 0 && le(a, table + 4) <= 255);
    EXPECT_TRUE(le(a, table + 8) >= 0 && le(a, table + 8) <= 255);
  }
  EXPECT_EQ(0xDC + 268 * 4, 0x50C);
}

// The whole-record check of every area entry, so that the shortcut setters work on any current entry.
TEST(WorkArea, AreaEntriesPassTheWholeRecordCheck) {
  WorkArea a;
  for (std::size_t i = 0; i < 128; ++i) {
    std::size_t area = 0x510 + 108 * i;
    for (std::size_t text : {0u, 16u, 32u, 68u}) EXPECT_LE(text_length(a, area + text), 12u) << i;
    EXPECT_TRUE(le(a, area + 48) >= 0 && le(a, area + 48) <= 4) << i;
    EXPECT_TRUE(rect_ok(a, area + 52, 512, 480)) << i;
  }
  EXPECT_STREQ(reinterpret_cast<const char*>(a.data() + 0x510 + 16), "GRAYMEM0.SYS");
  EXPECT_STREQ(reinterpret_cast<const char*>(a.data() + 0x510 + 68), "BIN_MEM0.SYS");
  EXPECT_STREQ(reinterpret_cast<const char*>(a.data() + 0x510 + 108 * 15 + 16), "GRAYMEMf.SYS");
  EXPECT_EQ(le(a, 0x510 + 60), 511);
  EXPECT_EQ(le(a, 0x510 + 64), 479);
  EXPECT_EQ(0x510 + 108 * 128, 0x3B10);
}

TEST(WorkArea, SlotAndListEntriesPassTheirChecks) {
  WorkArea a;
  for (std::size_t n = 0; n < 16; ++n) {
    std::size_t slot = 0x3B84 + 36 * n;
    EXPECT_TRUE(le(a, slot + 8) >= 0 && le(a, slot + 8) <= 7);
    EXPECT_TRUE(le(a, slot + 16) >= 0 && le(a, slot + 16) < le(a, slot + 12)) << n;
    EXPECT_TRUE(le(a, slot + 20) >= 0 && le(a, slot + 20) <= 3600);
  }
  for (std::size_t n = 0; n < 128; ++n) {
    std::size_t list = 0x3DD4 + 108 * n;
    EXPECT_TRUE(le(a, list + 4) >= 1 && le(a, list + 4) <= 50) << n;
    EXPECT_TRUE(in(le(a, list + 8), {1, 2, 3, 11, 12, 13})) << n;
    EXPECT_TRUE(le(a, list + 12) >= 1 && le(a, list + 12) <= 9) << n;
    EXPECT_GE(le(a, list + 16), 0) << n;
  }
}

// ---- the little-endian helpers, with canaries on both sides ----

TEST(WorkArea, LoadAndStoreTouchTheirFourBytesOnly) {
  WorkArea a;
  std::memset(a.data() + 0x100, 0x5A, 12);
  a.store(0x104, -2);
  EXPECT_EQ(a.data()[0x103], 0x5A);
  EXPECT_EQ(a.data()[0x104], 0xFE);
  EXPECT_EQ(a.data()[0x107], 0xFF);
  EXPECT_EQ(a.data()[0x108], 0x5A);
  EXPECT_EQ(a.load(0x104), -2);
  a.store(0x104, 0x12345678);
  EXPECT_EQ(a.data()[0x104], 0x78);
  EXPECT_EQ(a.data()[0x107], 0x12);
}

}  // namespace
