// Text written into an image memory: character cells of the display's glyphs laid into a memory's
// one-byte pixels, glyph pixels 255. Plain C++ over a pixel buffer; which memory it is belongs to the
// device.
#ifndef RADUVOD_CORE_MEMORY_TEXT_H
#define RADUVOD_CORE_MEMORY_TEXT_H

#include <cstdint>

#include "raduvod/core/font.h"

namespace raduvod {

struct MemoryTextStyle {
  // 1 gives the display's cells (8 x 16 pixels, 16 x 16 for a two-byte character), 2 doubles them.
  int scale = 1;
  // Opaque cells set every pixel of the cell, 0 where the glyph has none, so a blank clears its cell;
  // otherwise only the glyph's pixels are written and the rest of the cell keeps what it showed.
  bool opaque = true;
};

inline constexpr std::uint8_t kMemoryInk = 255;

// Writes the NUL-terminated Shift-JIS text with the top left corner of its first cell at (x, y) into
// pixels (width bytes a row, height rows). Cells or parts of cells outside the memory are cut; any int32
// position is safe. A lead byte without its trail byte is one narrow cell with the replacement glyph.
void write_memory_text(std::uint8_t* pixels, int width, int height, const Font& font, std::int32_t x,
                       std::int32_t y, const char* sjis, const MemoryTextStyle& style);

}  // namespace raduvod

#endif
