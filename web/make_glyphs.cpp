// Turns a unifont .hex file into the device's compact glyph block, which the page loads as its font: a
// few hundred kilobytes instead of megabytes of text, and nothing to parse at start.
// Usage: make_glyphs FONT.hex OUT.bin   (run by node, with the real file system)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "raduvod/core/font.h"
#include "raduvod/device.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_glyphs FONT.hex OUT.bin\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_glyphs: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  raduvod::Font font;
  std::string error;
  if (!font.load_hex(text, &error)) {
    std::fprintf(stderr, "make_glyphs: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string block = font.save_compact(raduvod::kCompactFontSource);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_glyphs: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
