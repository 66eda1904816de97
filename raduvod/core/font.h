// Glyphs for code page 932: unifont's Japanese 8x16 and 16x16 glyphs, mapped from Shift-JIS codes through
// the codec's table. The font text is handed in; nothing here opens a file.
#ifndef RADUVOD_CORE_FONT_H
#define RADUVOD_CORE_FONT_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/core/sjis.h"

namespace raduvod {

inline constexpr int kGlyphRows = 16;  // a glyph is 16 pixels high
inline constexpr int kCellRows = 15;   // a text cell shows it in 15

// Row r of a glyph is rows[r]; bit 15 is the leftmost pixel. width is 8 or 16.
// A text cell is kCellRows high: cell row k shows glyph row k up to merge_row, the two rows merge_row and
// merge_row + 1 ORed together, and glyph row k + 1 below that (merge_row 14 drops an empty bottom row).
struct Glyph {
  uint8_t width = 8;
  uint8_t merge_row = kCellRows - 1;
  std::array<uint16_t, kGlyphRows> rows{};
  uint16_t cell_row(int k) const;  // k = 0 .. kCellRows - 1
};

// An empty box of the given width (8 or 16): the glyph of a character that has none.
Glyph box_glyph(int width);

// The checksum of a compact block's payload: sums of its 64-bit words and of those sums in four lanes,
// folded by FNV-1a.
uint64_t compact_checksum(std::string_view payload);

class Font;

// Reads unifont .hex text given a piece at a time, cut anywhere, so that the whole text need never be
// held at once: add() each piece in order, then finish(). Font::load_hex() is the same for a text held
// whole.
class HexFontReader {
 public:
  HexFontReader();
  ~HexFontReader();
  HexFontReader(const HexFontReader&) = delete;
  HexFontReader& operator=(const HexFontReader&) = delete;

  // False once the text is known to be malformed (finish() then says where).
  bool add(std::string_view piece);
  // The glyphs of the whole text into font, as Font::load_hex() takes them; false with its message, and
  // the font unchanged, for a malformed text.
  bool finish(Font* font, std::string* error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class Font {
 public:
  Font();
  // A font may read its glyphs in place from a block it shares (see load_compact), so it is moved, never
  // copied; the font moved from is left empty, as a new one.
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;

  // Parses unifont .hex text ("CODEPOINT:HEX" lines) and maps every code page 932 character to its glyph.
  // Answers false with a message when the text is malformed or holds no glyph for the ASCII letters.
  bool load_hex(std::string_view hex_text, std::string* error);
  // The glyph of a code; the replacement glyph (of the code's width) for one without a glyph.
  const Glyph& glyph(uint16_t code) const;
  const Glyph& replacement(bool wide) const;
  std::size_t glyph_count() const;

  // The loaded glyphs as one block of bytes to keep and load again instead of the text: a header (magic
  // "OVGLYPHS", format version u32, source length u32, the source's bytes, zero bytes up to a multiple of
  // 8, payload length u64, checksum u64 of the payload, all in the machine's byte order), then the
  // payload. source names what the text came from; load_compact takes the block only for the same source.
  std::string save_compact(std::string_view source) const;
  // Takes the glyphs from a block that save_compact made for this source; false, and the font unchanged,
  // for any other bytes (another source or format, a length or checksum that does not match, a glyph or
  // place out of range). This one keeps a copy of the block.
  bool load_compact(std::string_view bytes, std::string_view source);
  // The same, but the glyphs are read in place from bytes, which owner keeps as they are for as long as
  // the font (or a font moved from it) holds owner. The bytes must start on a multiple of 8 (a mapped
  // file's do); others are refused.
  bool load_compact(std::shared_ptr<const void> owner, std::string_view bytes, std::string_view source);

 private:
  friend class HexFontReader;

  // The glyphs the lookups read: in the vectors below for a font parsed from text, in the block for one
  // taken from a compact block. Null before anything is loaded.
  const Glyph* one_byte_at_ = nullptr;    // 256 entries
  const uint8_t* has_one_byte_at_ = nullptr;  // 256 flags, 0 or 1
  // The two-byte glyphs densely, in the order the font text gives them, and for each code from 0x8100 on
  // (indexed by (lead << 8 | trail) - 0x8100) its glyph's place there plus one, 0 for none: a small table
  // to clear at every load instead of a glyph for every possible code.
  const Glyph* two_byte_at_ = nullptr;
  const uint16_t* two_byte_slot_at_ = nullptr;
  std::size_t two_byte_count_ = 0;

  // What holds them (a moved vector keeps its elements where they are).
  std::vector<Glyph> one_byte_;
  std::vector<uint8_t> has_one_byte_;
  std::vector<Glyph> two_byte_;
  std::vector<uint16_t> two_byte_slot_;
  std::shared_ptr<const void> block_;

  Glyph replacement_narrow_, replacement_wide_;
  std::size_t count_ = 0;
};

}  // namespace raduvod

#endif
