// The glyph file reader on arbitrary text: a .hex font that loads must give every code a glyph of width
// 8 or 16 with a merge row inside the cell, and one that does not load must say why.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  raduvod::Font font;
  std::string error;
  if (!font.load_hex(text, &error)) {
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
