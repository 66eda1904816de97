// Saved display areas in work memory.
#include "raduvod/area_store.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace raduvod {
namespace {

// Five words of four bytes. restore_area skips them and takes the rectangle and mask from the
// attached record, so a program that overwrites the header cannot move the area.
constexpr std::size_t kHeader = 20;

// What the device keeps beside a block: where the saved area lies, and the bytes that did not fit.
struct SavedAreaRecord : WorkMemory::Attachment {
  Rect rect{0, 0, -1, -1};
  std::uint8_t mask = 0;
  // Length of the leading part of the saved bytes that went into the block; beside continues
  // exactly where it ends.
  std::size_t in_block = 0;
  std::vector<std::uint8_t> beside;
};

void put_word(std::vector<std::uint8_t>& out, std::int32_t value) {
  // Unsigned, so that the shifts give plain bytes for negative corners too: -1 becomes four bytes
  // of 0xFF.
  const auto u = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
}

// Rounds up: 8 pixels take 1 byte and 9 take 2, whereas area_block_size counts 2 for both.
std::size_t row_bytes(const Rect& r) { return (static_cast<std::size_t>(r.width()) + 7) / 8; }

}  // namespace

std::int64_t area_block_size(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  // Widened before subtracting, since corners at opposite ends of the int32 range would overflow.
  // Corners (0, 0) and (15, 9) give (16 / 8 + 1) * 10 + 20 = 50.
  const std::int64_t width = std::int64_t{std::max(x0, x1)} - std::min(x0, x1) + 1;
  const std::int64_t height = std::int64_t{std::max(y0, y1)} - std::min(y0, y1) + 1;
  return (width / 8 + 1) * height + static_cast<std::int64_t>(kHeader);
}

std::int32_t save_area(const Display& display, WorkMemory& memory, std::int32_t x0, std::int32_t y0,
                       std::int32_t x1, std::int32_t y1, std::int32_t mask, void* block) {
  const std::int64_t block_size = memory.size_of(block);
  if (block == nullptr || block_size < 0) return -1;
  const SavedArea area = display.save(Rect{x0, y0, x1, y1});
  auto record = std::make_unique<SavedAreaRecord>();
  record->rect = area.rect;
  record->mask = static_cast<std::uint8_t>(mask);

  std::vector<std::uint8_t> bytes;
  put_word(bytes, area.rect.x0);
  put_word(bytes, area.rect.y0);
  put_word(bytes, area.rect.x1);
  put_word(bytes, area.rect.y1);
  put_word(bytes, record->mask);
  // With no pixels saved, the header alone is stored and the call still answers 0.
  if (!area.bytes.empty()) {
    const std::size_t w = static_cast<std::size_t>(area.rect.width());
    const std::size_t stride = row_bytes(area.rect);
    for (int plane = 0; plane < 8; ++plane) {
      if ((record->mask >> plane & 1) == 0) continue;
      for (std::size_t y = 0; y < static_cast<std::size_t>(area.rect.height()); ++y) {
        const std::size_t row = bytes.size();
        // New rows start as zeros, so only set pixels need writing and the padding bits stay 0.
        // Pixel 10 lands in byte 1 as 0x20.
        bytes.resize(row + stride, 0);
        for (std::size_t x = 0; x < w; ++x) {
          if (area.bytes[y * w + x] >> plane & 1)
            bytes[row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  // Never past the size the program gives for this rectangle, nor past the block.
  const std::int64_t room = std::max<std::int64_t>(0, std::min(block_size, area_block_size(x0, y0, x1, y1)));
  // The limit uses the corners as given, not the clipped rectangle. A 16 x 10 area wholly on the
  // display, in two planes, makes 20 + 2 * 20 = 60 bytes; a block of 50 takes 50 and 10 stay
  // beside it.
  record->in_block = std::min(bytes.size(), static_cast<std::size_t>(room));
  std::memcpy(block, bytes.data(), record->in_block);
  record->beside.assign(bytes.begin() + static_cast<std::ptrdiff_t>(record->in_block), bytes.end());
  memory.attach(block, std::move(record));
  return 0;
}

std::int32_t restore_area(Display& display, const WorkMemory& memory, const void* block) {
  // The cast gives null both when nothing is attached and when the attachment is of another kind.
  const auto* record = dynamic_cast<const SavedAreaRecord*>(memory.attachment(block));
  if (record == nullptr) return -1;
  if (record->rect.x1 < record->rect.x0) return 0;  // none of it was on the display
  // Reads the pixels as they are now, so that planes outside the mask keep their present content
  // when the area is written back.
  SavedArea area = display.save(record->rect);
  if (area.bytes.empty()) return 0;
  // The saved bytes again: the block's share first, then what stayed beside it.
  std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(block),
                                  static_cast<const std::uint8_t*>(block) + record->in_block);
  // Joining both parts restores the offsets of save_area even where the split falls inside a row.
  bytes.insert(bytes.end(), record->beside.begin(), record->beside.end());
  const std::size_t w = static_cast<std::size_t>(area.rect.width());
  const std::size_t h = static_cast<std::size_t>(area.rect.height());
  const std::size_t stride = row_bytes(area.rect);
  std::size_t at = kHeader;
  for (int plane = 0; plane < 8; ++plane) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << plane);
    if ((record->mask & bit) == 0) continue;
    // The position moves on one row at a time and only for planes in the mask, so this order of
    // planes and rows must match the one in save_area.
    for (std::size_t y = 0; y < h; ++y, at += stride) {
      for (std::size_t x = 0; x < w; ++x) {
        std::uint8_t& pixel = area.bytes[y * w + x];
        const bool on = bytes[at + x / 8] & (0x80 >> (x % 8));
        // Changes this plane's bit alone: for plane 1, a pixel of 5 becomes 7 when the saved bit
        // is set and stays 5 when it is clear.
        pixel = static_cast<std::uint8_t>(on ? pixel | bit : pixel & ~bit);
      }
    }
  }
  display.restore(area);
  return 0;
}

}  // namespace raduvod
