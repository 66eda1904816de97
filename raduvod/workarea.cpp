// Initial values of the settings record.
#include "raduvod/workarea.h"

#include <cstring>

#include "raduvod/core/display.h"

namespace raduvod {

using namespace workarea;

std::int32_t WorkArea::load(std::size_t offset) const {
  std::uint8_t b[4];
  std::memcpy(b, bytes_.data() + offset, 4);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 |
                                   static_cast<std::uint32_t>(b[3]) << 24);
}

void WorkArea::store(std::size_t offset, std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                       static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  std::memcpy(bytes_.data() + offset, b, 4);
}

void WorkArea::store_text(std::size_t offset, std::string_view text) {
  std::size_t n = text.size() < 12 ? text.size() : 12;
  std::memcpy(bytes_.data() + offset, text.data(), n);
  bytes_[offset + n] = 0;
}

std::size_t WorkArea::channel_offset(int channel) {
  if (channel == 10 || channel == 11) return 0x7FB8 + 8 * channel;
  if (channel >= 4 && channel <= 7) return 0x0024 + 8 * channel;
  return 0x0020 + 8 * channel;
}

WorkArea::WorkArea() : bytes_(kSize, 0) {
  const std::int32_t last_x = kDisplayWidth - 1, last_y = kDisplayHeight - 1;

  // Every channel with no offset and the full level.
  for (int channel : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) {
    store(channel_offset(channel), 0);
    store(channel_offset(channel) + 4, 255);
  }
  store(kChannel, 0);
  store(kMode, 0);
  store(kTarget, 0);
  store(kTextTarget, 0);

  // Both ports at 9600 bit/s, 8 data bits, no parity, one stop bit.
  store(kPort, 0);
  for (std::size_t k = 0; k < 2; ++k) {
    std::size_t port = kPorts + kPortSize * k;
    store(port + 0, 9600);
    store(port + 4, 8);
    store(port + 8, 0);
    store(port + 12, 0);
    store(port + 16, 0);
  }

  store(kSize1, 16);
  store(kSize2, 16);
  store(kSize3, 2);
  store(kTextMemory, 0);
  store(kFlag, 0);

  // Level tables: kind 0, the full range of levels, an identity table.
  for (std::size_t j = 0; j < 4; ++j) {
    std::size_t table = kLevelTables + kLevelTableSize * j;
    store(table + 0, 0);
    store(table + 4, 0);
    store(table + 8, 255);
    for (int v = 0; v < 256; ++v) bytes_[table + 12 + v] = static_cast<std::uint8_t>(v);
  }

  // Area entry i names image memories i mod 16 and covers the whole memory, so the shortcut setters work
  // on any current entry.
  store(kAreaNumber, 0);
  static const char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < 128; ++i) {
    std::size_t area = kAreas + kAreaSize * i;
    char gray[] = "GRAYMEM0.SYS";
    char binary[] = "BIN_MEM0.SYS";
    gray[7] = binary[7] = kHex[i % 16];
    store_text(area + kAreaGrayName, gray);
    store_text(area + kAreaBinaryName, binary);
    store(area + kAreaLevelSelector, 0);
    store(area + kAreaRect + 0, 0);
    store(area + kAreaRect + 4, 0);
    store(area + kAreaRect + 8, last_x);
    store(area + kAreaRect + 12, last_y);
  }

  // Sixteen gray and sixteen binary memories.
  store(kCount1, 16);
  store(kCount2, 16);
  store(kCount3, 16);

  // Slot entries: word 4 must lie below word 3.
  for (std::size_t n = 0; n < 16; ++n) store(kSlots + kSlotSize * n + 3 * 4, kDisplayWidth);

  // List entries: words 1..3 at the first value each accepts.
  for (std::size_t n = 0; n < 128; ++n) {
    std::size_t list = kLists + kListSize * n;
    store(list + 4, 1);
    store(list + 8, 1);
    store(list + 12, 1);
  }

  store(kParam1, 1000);
  store(kParam2, 1000);
  store(kParam3, 1000000);

  for (std::size_t rect : {kDisplayRect, kMemoryRect}) {
    store(rect + 0, 0);
    store(rect + 4, 0);
    store(rect + 8, last_x);
    store(rect + 12, last_y);
  }
}

}  // namespace raduvod
