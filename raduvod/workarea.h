// The settings record that function 2 hands to the program: a fixed byte layout, reached through
// little-endian loads and stores, filled at start-up with values that every setter of the program accepts.
#ifndef RADUVOD_WORKAREA_H
#define RADUVOD_WORKAREA_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace raduvod {

namespace workarea {
// Offsets of the fields the device fills.
inline constexpr std::size_t kChannel = 0x001C;
inline constexpr std::size_t kMode = 0x006C;
inline constexpr std::size_t kTarget = 0x0070;
inline constexpr std::size_t kTextTarget = 0x0074;
inline constexpr std::size_t kPort = 0x0078;
inline constexpr std::size_t kPorts = 0x007C;  // 2 records of 20 bytes
inline constexpr std::size_t kPortSize = 20;
inline constexpr std::size_t kSize1 = 0x00A8;
inline constexpr std::size_t kSize2 = 0x00AC;
inline constexpr std::size_t kSize3 = 0x00B0;
inline constexpr std::size_t kTextMemory = 0x00B4;
inline constexpr std::size_t kFlag = 0x00C4;
inline constexpr std::size_t kLevelTables = 0x00DC;  // 4 records of 268 bytes
inline constexpr std::size_t kLevelTableSize = 268;
inline constexpr std::size_t kAreaNumber = 0x050C;
inline constexpr std::size_t kAreas = 0x0510;  // 128 records of 108 bytes
inline constexpr std::size_t kAreaSize = 108;
inline constexpr std::size_t kAreaGrayName = 16;
inline constexpr std::size_t kAreaText = 32;
inline constexpr std::size_t kAreaLevelSelector = 48;
inline constexpr std::size_t kAreaRect = 52;
inline constexpr std::size_t kAreaBinaryName = 68;
inline constexpr std::size_t kCount1 = 0x3B70;
inline constexpr std::size_t kCount2 = 0x3B74;
inline constexpr std::size_t kCount3 = 0x3B78;
inline constexpr std::size_t kSlots = 0x3B84;  // 16 records of 36 bytes
inline constexpr std::size_t kSlotSize = 36;
inline constexpr std::size_t kLists = 0x3DD4;  // 128 records of 108 bytes
inline constexpr std::size_t kListSize = 108;
inline constexpr std::size_t kParam1 = 0x73D4;
inline constexpr std::size_t kParam2 = 0x73D8;
inline constexpr std::size_t kParam3 = 0x73DC;
inline constexpr std::size_t kDisplayRect = 0x7FE8;
inline constexpr std::size_t kMemoryRect = 0x7FF8;
inline constexpr std::size_t kChannelOffsets = 0x0020;  // channel 0; see channel_offset()
inline constexpr std::size_t kSize = 0x8018;            // the last field ends at 0x8017
}  // namespace workarea

class WorkArea {
 public:
  // Zero-filled, then given the initial values.
  WorkArea();
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

  std::int32_t load(std::size_t offset) const;
  void store(std::size_t offset, std::int32_t value);
  // A text of at most 12 bytes with its NUL.
  void store_text(std::size_t offset, std::string_view text);

  // The offset word of a channel's slot (0..7, 10, 11); its level word follows.
  static std::size_t channel_offset(int channel);

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace raduvod

#endif
