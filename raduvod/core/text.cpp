// Text on the planes, glyph by glyph: opaque cells in the drawing planes, and labels cut out of the
// interface plane.
#include <bit>
#include <cstring>

#include "raduvod/core/display.h"

namespace raduvod {
namespace {

const Glyph kBoxNarrow = box_glyph(kCellWidth), kBoxWide = box_glyph(kWideCellWidth);

int width_of(const SjisChar& ch) { return ch.bytes == 2 ? kWideCellWidth : kCellWidth; }

// Glyph pixel i of a row, i = 0 at the left.
bool lit(uint16_t row, int64_t i) { return (row & (0x8000 >> i)) != 0; }

// Eight glyph pixels (bit 7 the leftmost) as eight bytes in memory order, kDrawPlanes where lit: the byte
// copied into every byte, each byte's own bit picked, and a byte that is not 0 turned into its top bit.
uint64_t ink8(unsigned bits) {
  const uint64_t picked = (bits * 0x0101010101010101u) & 0x0102040810204080u;
  const uint64_t top = (picked + 0x7F7F7F7F7F7F7F7Fu) & 0x8080808080808080u;
  return top | top >> 1;
}
static_assert(kDrawPlanes == 0xC0);

}  // namespace

const Glyph& Display::glyph_of(const SjisChar& ch) const {
  const bool wide = ch.bytes == 2;
  if (font_ == nullptr) {
    static const Glyph blank;
    if (ch.code == ' ') return blank;
    return wide ? kBoxWide : kBoxNarrow;
  }
  if (ch.broken) return font_->replacement(false);
  return font_->glyph(ch.code);
}

int32_t Display::text(int32_t column, int32_t row, const char* sjis) {
  ++generation_;
  if (sjis == nullptr) return 0;
  const int64_t top = static_cast<int64_t>(row) * kRowPitch;
  int64_t x = static_cast<int64_t>(column) * kCellWidth;
  int32_t cells = 0;
  for (const SjisChar& ch : split_sjis(sjis)) {
    const int width = width_of(ch);
    const Rect cell = clip_rect(x, top, x + width - 1, top + kCellRows - 1);
    if (!cell.empty()) {
      const Glyph& g = glyph_of(ch);
      const bool whole = cell.width() == width;  // eight pixels at a time
      for (int32_t y = cell.y0; y <= cell.y1; ++y) {
        const uint16_t bits = g.cell_row(static_cast<int>(y - top));
        uint8_t& held = row_bits_[static_cast<std::size_t>(y)];
        if (bits == 0 && (held & kDrawPlanes) == 0) continue;  // a blank row of the cell on a blank row
        uint8_t* row = planes_.get() + static_cast<std::size_t>(y) * kDisplayWidth;
        // The other planes of a row of zeros are not read: zero.
        const bool fresh = held == 0;
        if (bits != 0) held |= kDrawPlanes;
        if (whole) {
          for (int k = 0; k < width; k += 8) {
            uint64_t v = ink8((bits >> (8 - k)) & 0xFF);
            uint8_t* at = row + x + k;
            if (!fresh) {
              uint64_t under;
              std::memcpy(&under, at, 8);
              v |= under & 0x3F3F3F3F3F3F3F3Fu;
            }
            std::memcpy(at, &v, 8);
          }
          continue;
        }
        for (int32_t px = cell.x0; px <= cell.x1; ++px) {
          const uint8_t ink = lit(bits, px - x) ? kDrawPlanes : 0;
          row[px] = fresh ? ink : static_cast<uint8_t>((row[px] & ~kDrawPlanes) | ink);
        }
      }
    }
    x += width;
    cells += ch.bytes;
  }
  return cells;
}

void Display::interface_text(int64_t x, int64_t y, std::string_view sjis, const Rect& clip) {
  for (const SjisChar& ch : split_sjis(sjis)) {
    const int width = width_of(ch);
    if (x > clip.x1) break;
    const Rect cell = clip_rect(x, y, x + width - 1, y + kGlyphRows - 1, clip);
    if (!cell.empty()) {
      const Glyph& g = glyph_of(ch);
      // The glyph's columns on the display, as bits of its rows.
      const unsigned shown = (0xFFFFu >> (cell.x0 - x)) & (0xFFFFu << (15 - (cell.x1 - x)));
      for (int32_t py = cell.y0; py <= cell.y1; ++py) {
        if ((row_bits_[static_cast<std::size_t>(py)] & kInterfacePlane) == 0) continue;  // nothing to cut
        uint8_t* row = planes_.get() + static_cast<std::size_t>(py) * kDisplayWidth;
        // The lit pixels one by one, from the right.
        for (unsigned lit_bits = g.rows[static_cast<std::size_t>(py - y)] & shown; lit_bits != 0;
             lit_bits &= lit_bits - 1)
          row[x + 15 - std::countr_zero(lit_bits)] &= static_cast<uint8_t>(~kInterfacePlane);
      }
    }
    x += width;
  }
}

}  // namespace raduvod
