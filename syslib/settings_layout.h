// Where each field of the system's settings record lies, and the little-endian loads and stores that
// reach it. The record is only ever touched as bytes through these helpers. Internal to the library.
#ifndef SYSLIB_SETTINGS_LAYOUT_H
#define SYSLIB_SETTINGS_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"

namespace syslib::settings {

// A field: where it starts and how many bytes it spans.
struct Field {
  uint32_t offset;
  uint32_t width;
};

// A table of equal records: the first one, the size of each, how many.
struct Table {
  uint32_t base;
  uint32_t stride;
  int32_t count;
  constexpr uint32_t at(int32_t n) const { return base + stride * static_cast<uint32_t>(n); }
  constexpr bool holds(int32_t n) const { return n >= 0 && n < count; }
  constexpr uint32_t end() const { return at(count); }
};

// ---- Single words of the record
inline constexpr Field kGen1{0x0004, 4};
inline constexpr Field kGen2{0x0008, 4};
inline constexpr Field kGen3{0x000C, 4};
inline constexpr Field kGen4{0x0010, 4};
inline constexpr Field kChannel{0x001C, 4};
inline constexpr Field kGen5{0x0068, 4};
inline constexpr Field kMode{0x006C, 4};
inline constexpr Field kTarget{0x0070, 4};
inline constexpr Field kTextTarget{0x0074, 4};
inline constexpr Field kPortNo{0x0078, 4};
inline constexpr Field kSize1{0x00A8, 4};
inline constexpr Field kSize2{0x00AC, 4};
inline constexpr Field kSize3{0x00B0, 4};
inline constexpr Field kTextMem{0x00B4, 4};
inline constexpr Field kFlag{0x00C4, 4};
inline constexpr Field kAreaNo{0x050C, 4};
inline constexpr Field kTag1{0x3B10, 4};
inline constexpr Field kName1{0x3B18, 13};
inline constexpr Field kTag2{0x3B2C, 4};
inline constexpr Field kName2{0x3B30, 13};
inline constexpr Field kGen6{0x3B54, 4};
inline constexpr Field kGen7{0x3B68, 4};
inline constexpr Field kCount1{0x3B70, 4};
inline constexpr Field kCount2{0x3B74, 4};
inline constexpr Field kCount3{0x3B78, 4};
inline constexpr Field kSlotNo{0x3B80, 4};
inline constexpr Field kInitial{0x3DC4, 1};
inline constexpr Field kListNo{0x3DCC, 4};
inline constexpr Field kListCount{0x3DD0, 4};
inline constexpr Field kParam1{0x73D4, 4};
inline constexpr Field kParam2{0x73D8, 4};
inline constexpr Field kParam3{0x73DC, 4};
inline constexpr Field kDispRect{0x7FE8, 16};  // x0, y0, x1, y1
inline constexpr Field kMemRect{0x7FF8, 16};   // x0, y0, x1, y1

// ---- Channel slots: an offset word and, four bytes after it, a level word. Channels 0..3 and 4..7 are
// two groups with the word at 0x0040 between them; channels 10 and 11 lie at the end of the record.
inline constexpr uint32_t kSlotLow = 0x0020;   // + 8 x channel, channels 0..3
inline constexpr uint32_t kSlotMid = 0x0024;   // + 8 x channel, channels 4..7
inline constexpr uint32_t kSlotHigh = 0x7FB8;  // + 8 x channel, channels 10 and 11
inline constexpr uint32_t kSlotLevel = 4;

// ---- Tables of the record
inline constexpr Table kPorts{0x007C, 20, 2};
inline constexpr Table kLevelTables{0x00DC, 268, 4};
inline constexpr Table kAreas{0x0510, 108, 128};
inline constexpr Table kSlots{0x3B84, 36, 16};
inline constexpr Table kLists{0x3DD4, 108, 128};
inline constexpr Table kPlains{0x73E0, 24, 128};

// Inside a PortSettings.
inline constexpr uint32_t kPortBitrate = 0;
inline constexpr uint32_t kPortDatabits = 4;
inline constexpr uint32_t kPortParity = 8;
inline constexpr uint32_t kPortStopbits = 12;
inline constexpr uint32_t kPortOption = 16;

// Inside a LevelTable: kind, level 1, level 2, then the body.
inline constexpr uint32_t kLevelKind = 0;
inline constexpr uint32_t kLevel1 = 4;
inline constexpr uint32_t kLevel2 = 8;

// Inside an AreaEntry.
inline constexpr Field kAreaName{0, 16};
inline constexpr Field kAreaGray{16, 16};
inline constexpr Field kAreaText{32, 16};
inline constexpr uint32_t kAreaLevel = 48;
inline constexpr uint32_t kAreaRect = 52;  // x0, y0, x1, y1
inline constexpr Field kAreaBinary{68, 40};

// The last byte that the library touches is the level word of channel 11.
inline constexpr uint32_t kRecordBytes = kSlotHigh + 8 * 11 + kSlotLevel + 4;

// Each table ends where the next field begins.
static_assert(kPorts.end() == 0x00A4);
static_assert(kLevelTables.end() == kAreaNo.offset);
static_assert(kAreas.end() == kTag1.offset);
static_assert(kSlots.end() == kInitial.offset);
static_assert(kLists.end() == kParam1.offset);
static_assert(kPlains.end() == 0x7FE0);
static_assert(kRecordBytes == 0x8018);

// Texts of the record hold at most this many bytes before their NUL.
inline constexpr size_t kNameMax = 12;

// ---- Loads and stores over bytes, little-endian whatever the host.
inline int32_t load32(const uint8_t* bytes, uint32_t offset) {
  uint8_t b[4];
  std::memcpy(b, bytes + offset, sizeof b);
  const uint32_t u = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return static_cast<int32_t>(u);
}

inline void store32(uint8_t* bytes, uint32_t offset, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                        static_cast<uint8_t>(u >> 24)};
  std::memcpy(bytes + offset, b, sizeof b);
}

// The record as bytes; null until Lib_workarea has kept its address.
inline uint8_t* record() { return reinterpret_cast<uint8_t*>(Lib_sysarea()); }

// The length of a text when it holds at most kNameMax bytes, or -1. Reads no further than the byte after
// the limit, so a text inside a fixed field is never read past that field.
inline int32_t short_text_length(const char* text) {
  for (size_t n = 0; n <= kNameMax; ++n) {
    if (text[n] == '\0') return static_cast<int32_t>(n);
  }
  return -1;
}

// ---- The range checks of the setters.
inline bool within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Compared as unsigned numbers, so a negative value falls above the range.
inline bool within_unsigned(int32_t value, uint32_t low, uint32_t high) {
  const uint32_t u = static_cast<uint32_t>(value);
  return u >= low && u <= high;
}

// ---- Rectangles: four words x0, y0, x1, y1 from the rectangle's first byte.
struct Rect {
  int32_t x0, y0, x1, y1;
};

inline Rect load_rect(const uint8_t* bytes, uint32_t offset) {
  return {load32(bytes, offset), load32(bytes, offset + 4), load32(bytes, offset + 8),
          load32(bytes, offset + 12)};
}

inline void store_rect(uint8_t* bytes, uint32_t offset, const Rect& rect) {
  store32(bytes, offset, rect.x0);
  store32(bytes, offset + 4, rect.y0);
  store32(bytes, offset + 8, rect.x1);
  store32(bytes, offset + 12, rect.y1);
}

// A rectangle handed back through the caller's four addresses.
inline void rect_out(const Rect& rect, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  *x0 = rect.x0;
  *y0 = rect.y0;
  *x1 = rect.x1;
  *y1 = rect.y1;
}

// The rectangle check: corners in order and both inside a width x height surface. The sizes are asked
// only once the corners are in order, and afresh every time.
inline bool rect_fits(const Rect& r, int32_t (*width)(void), int32_t (*height)(void)) {
  if (r.x0 < 0 || r.y0 < 0) return false;
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return false;
  if (r.x1 >= width()) return false;
  return r.y1 < height();
}

}  // namespace syslib::settings

#endif
