// Character cells into an image memory's pixels, clipped to the memory.
#include "raduvod/core/memory_text.h"

#include <algorithm>

#include "raduvod/core/display.h"

namespace raduvod {
namespace {

constexpr int kGlyphRowsInMemory = kGlyphRows;

}  // namespace

void write_memory_text(std::uint8_t* pixels, int width, int height, const Font& font, std::int32_t x,
                       std::int32_t y, const char* sjis, const MemoryTextStyle& style) {
  if (pixels == nullptr || sjis == nullptr || width <= 0 || height <= 0) return;
  const int scale = std::max(style.scale, 1);
  const std::int64_t cell_h = static_cast<std::int64_t>(kGlyphRowsInMemory) * scale;
  const std::int64_t top = y;
  if (top >= height || top + cell_h <= 0) return;  // no row of any cell is in the memory
  std::int64_t left = x;
  for (const SjisChar& ch : split_sjis(sjis)) {
    if (left >= width) break;  // this cell and every later one lies right of the memory
    const bool wide = ch.bytes == 2;
    const std::int64_t cell_w = static_cast<std::int64_t>(wide ? kWideCellWidth : kCellWidth) * scale;
    if (left + cell_w > 0) {
      const Glyph& g = ch.broken ? font.replacement(false) : font.glyph(ch.code);
      const std::int64_t x0 = std::max<std::int64_t>(left, 0),
                         x1 = std::min<std::int64_t>(left + cell_w, width);
      const std::int64_t y0 = std::max<std::int64_t>(top, 0),
                         y1 = std::min<std::int64_t>(top + cell_h, height);
      for (std::int64_t py = y0; py < y1; ++py) {
        const std::uint16_t row = g.rows[static_cast<std::size_t>((py - top) / scale)];
        std::uint8_t* line = pixels + py * width;
        for (std::int64_t px = x0; px < x1; ++px) {
          const int column = static_cast<int>((px - left) / scale);
          // A narrow glyph in a wide cell (a replacement) keeps to the cell's left part.
          const bool ink = column < 16 && (row & (0x8000u >> column)) != 0;
          if (ink)
            line[px] = kMemoryInk;
          else if (style.opaque)
            line[px] = 0;
        }
      }
    }
    left += cell_w;
  }
}

}  // namespace raduvod
