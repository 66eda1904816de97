// The glyph file reader on arbitrary text: a .hex font that loads must give every code a glyph of width
// 8 or 16 with a merge row inside the cell, one that does not load must say why, and CR LF line ends
// must read as LF ones.
#include "raduvod/core/font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/device_double.h"

using fuzzing::Check;

namespace {

void CheckGlyph(const raduvod::Glyph& g) {
  Check(g.width == 8 || g.width == 16, "a glyph neither 8 nor 16 wide");
  Check(g.merge_row < raduvod::kCellRows, "a merge row outside the cell");
  for (int k = 0; k < raduvod::kCellRows; ++k) g.cell_row(k);
}

bool SameGlyph(const raduvod::Glyph& a, const raduvod::Glyph& b) {
  return a.width == b.width && a.merge_row == b.merge_row && a.rows == b.rows;
}

// A text without CR read again with CR LF line ends: the same answer, the same message, the same glyphs.
void CheckCrLfIsTheSame(std::string_view text, const raduvod::Font& font, bool loaded,
                        const std::string& error) {
  if (text.find('\r') != std::string_view::npos) return;
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  raduvod::Font again;
  std::string again_error;
  Check(again.load_hex(crlf, &again_error) == loaded, "CR LF line ends change whether a font loads");
  Check(again_error == error, "CR LF line ends change the message");
  if (!loaded) return;
  Check(again.glyph_count() == font.glyph_count(), "CR LF line ends change the glyph count");
  for (uint32_t code = 0; code <= 0xFFFF; code += code < 0x100 ? 1 : 0x35)
    Check(SameGlyph(again.glyph(static_cast<uint16_t>(code)), font.glyph(static_cast<uint16_t>(code))),
          "CR LF line ends change a glyph");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  raduvod::Font font;
  std::string error;
  const bool loaded = font.load_hex(text, &error);
  CheckCrLfIsTheSame(text, font, loaded, error);
  if (!loaded) {
    Check(!error.empty(), "a font refused without a reason");
    return 0;
  }
  for (uint32_t code = 0; code < 0x100; ++code) CheckGlyph(font.glyph(static_cast<uint16_t>(code)));
  for (uint32_t code = 0x8100; code <= 0xFFFF; code += 0x35)
    CheckGlyph(font.glyph(static_cast<uint16_t>(code)));
  CheckGlyph(font.replacement(false));
  CheckGlyph(font.replacement(true));
  return 0;
}
