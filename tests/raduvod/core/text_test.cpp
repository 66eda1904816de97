// The font from unifont's .hex text, and text cells on the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "raduvod/core/display.h"
#include "raduvod/core/font.h"
#include "raduvod/core/sjis.h"

namespace raduvod {
namespace {

constexpr const char* kHexPath = "/usr/share/unifont/unifont_jp.hex";

const std::string& hex_text() {
  static const std::string text = [] {
    std::ifstream in(kHexPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return text;
}

const Font& real_font() {
  static const Font* font = [] {
    auto* f = new Font;
    std::string error;
    if (!f->load_hex(hex_text(), &error)) ADD_FAILURE() << error;
    return f;
  }();
  return *font;
}

// The 16 rows of a code point as the .hex file spells them, left-aligned in 16 bits.
std::array<uint16_t, 16> hex_rows(uint32_t cp, int* width) {
  char key[16];
  std::snprintf(key, sizeof key, "\n%04X:", cp);
  const std::size_t at = hex_text().find(key);
  std::array<uint16_t, 16> rows{};
  if (at == std::string::npos) {
    ADD_FAILURE() << "no glyph " << key + 1;
    return rows;
  }
  const std::size_t start = at + std::strlen(key);
  const std::size_t digits = hex_text().find('\n', start) - start;
  *width = digits == 64 ? 16 : 8;
  const std::size_t per_row = digits / 16;
  for (int r = 0; r < 16; ++r) {
    unsigned v = std::stoul(hex_text().substr(start + r * per_row, per_row), nullptr, 16);
    rows[r] = static_cast<uint16_t>(per_row == 2 ? v << 8 : v);
  }
  return rows;
}

// What a text cell shows, read back from the drawing planes: bit 15 leftmost, one word per row.
std::array<uint16_t, 15> cell_at(const Display& d, int x, int y, int width) {
  std::array<uint16_t, 15> rows{};
  for (int r = 0; r < 15; ++r)
    for (int i = 0; i < width; ++i) {
      const uint8_t p = d.pixel(x + i, y + r) & kDrawPlanes;
      EXPECT_TRUE(p == 0 || p == kDrawPlanes);
      if (p) rows[r] |= static_cast<uint16_t>(0x8000 >> i);
    }
  return rows;
}

// ---- the font ----

TEST(Font, RealFontHasTheCodePageGlyphs) {
  const Font& f = real_font();
  EXPECT_GT(f.glyph_count(), 7000u);
  int width = 0;
  // 楕 (0x91C8 = U+6955) and 終 (0x8F49 = U+7D42): the wide glyph, row for row.
  for (auto [code, cp] : {std::pair{0x91C8, 0x6955}, {0x8F49, 0x7D42}}) {
    const auto rows = hex_rows(cp, &width);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(f.glyph(code).width, 16);
    EXPECT_EQ(f.glyph(code).rows, rows) << std::hex << code;
  }
  EXPECT_EQ(f.glyph('A').rows, hex_rows('A', &width));
  EXPECT_EQ(f.glyph(0xCD).rows, hex_rows(0xFF8D, &width));  // ﾍ
  EXPECT_EQ(f.glyph(0xCD).width, 8);
  // Codes without a character fall back to the replacement glyph of their width.
  EXPECT_EQ(f.glyph(0x80).rows, f.replacement(false).rows);
  EXPECT_EQ(f.glyph(0x8540).rows, f.replacement(true).rows);
  EXPECT_EQ(f.glyph(0xFFFF).rows, f.replacement(true).rows);
  EXPECT_EQ(f.glyph(0x0100).width, 16);
}

TEST(Font, CellKeepsEveryDistinctRow) {
  // The cell drops one of 16 rows: an empty bottom row, or one of two equal neighbours.
  const Font& f = real_font();
  for (uint16_t code : {uint16_t{'A'}, uint16_t{'g'}, uint16_t{'y'}, uint16_t{'('}, uint16_t{0x829F},
                        uint16_t{0x91C8}, uint16_t{0x8162}}) {
    const Glyph& g = f.glyph(code);
    std::vector<uint16_t> glyph_rows(g.rows.begin(), g.rows.end()), cell_rows;
    if (glyph_rows.back() == 0) glyph_rows.pop_back();
    for (int k = 0; k < 15; ++k) cell_rows.push_back(g.cell_row(k));
    while (cell_rows.size() > glyph_rows.size()) cell_rows.pop_back();
    auto squeeze = [](std::vector<uint16_t> v) {
      v.erase(std::unique(v.begin(), v.end()), v.end());
      return v;
    };
    EXPECT_EQ(squeeze(cell_rows), squeeze(glyph_rows)) << std::hex << code;
  }
}

std::string tiny_font() {
  std::string s;
  char line[80];
  for (int c = 0x20; c < 0x7F; ++c) {
    std::snprintf(line, sizeof line, "%04X:00000000%02X%02X00000000000000000000\n", c, c, c);
    s += line;
  }
  s += "6955:" + std::string(60, '0') + "FFFF\r\n";  // CRLF is accepted; bottom row set
  return s;
}

TEST(Font, LoadsASmallFontAndRefusesMalformedText) {
  Font f;
  std::string error;
  ASSERT_TRUE(f.load_hex(tiny_font(), &error)) << error;
  EXPECT_EQ(f.glyph_count(), 95u + 1u);
  EXPECT_EQ(f.glyph('B').rows[4], 0x4200);
  EXPECT_EQ(f.glyph(0x91C8).rows[15], 0xFFFF);
  EXPECT_EQ(f.glyph(0x91C8).cell_row(14), 0xFFFF);  // the bottom row stays visible in the cell
  EXPECT_EQ(f.glyph(0x82A0).rows, f.replacement(true).rows);

  struct Bad {
    std::string text;
    const char* why;
  } bad[] = {
      {tiny_font() + "0041\n", "no colon"},
      {tiny_font() + "0042:0000\n", "short glyph"},
      {tiny_font() + "XYZ:" + std::string(32, '0') + "\n", "bad code point"},
      {"0041:" + std::string(31, '0') + "G\n" + tiny_font(), "bad digit in a wanted glyph"},
      {"0041:" + std::string(32, '0') + "\n", "no letters"},
      {"", "empty"},
  };
  for (const Bad& b : bad) {
    Font g;
    std::string message;
    EXPECT_FALSE(g.load_hex(b.text, &message)) << b.why;
    EXPECT_FALSE(message.empty()) << b.why;
    EXPECT_EQ(g.glyph_count(), 0u);
  }
}

// Every glyph of two fonts, and their replacements, are the same.
void expect_same_glyphs(const Font& a, const Font& b, const std::string& why) {
  EXPECT_EQ(a.glyph_count(), b.glyph_count()) << why;
  auto same = [](const Glyph& x, const Glyph& y) {
    return x.width == y.width && x.merge_row == y.merge_row && x.rows == y.rows;
  };
  for (uint32_t code = 0; code <= 0xFFFF; ++code)
    if (!same(a.glyph(static_cast<uint16_t>(code)), b.glyph(static_cast<uint16_t>(code)))) {
      ADD_FAILURE() << why << ": the glyph of " << std::hex << code;
      return;
    }
  EXPECT_TRUE(same(a.replacement(false), b.replacement(false))) << why;
  EXPECT_TRUE(same(a.replacement(true), b.replacement(true))) << why;
}

TEST(Font, EveryCodeShowsTheGlyphOfItsCodePoint) {
  // The .hex text read here line by line, independently of the font's reader.
  std::map<uint32_t, std::pair<int, std::array<uint16_t, 16>>> glyphs;
  std::istringstream in(hex_text());
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const std::string digits = line.substr(colon + 1);
    const std::size_t per_row = digits.size() / 16;
    std::array<uint16_t, 16> rows{};
    for (int r = 0; r < 16; ++r) {
      unsigned v = std::stoul(digits.substr(r * per_row, per_row), nullptr, 16);
      rows[r] = static_cast<uint16_t>(per_row == 2 ? v << 8 : v);
    }
    glyphs[std::stoul(line.substr(0, colon), nullptr, 16)] = {per_row == 2 ? 8 : 16, rows};
  }
  const Font& f = real_font();
  int compared = 0;
  for (const SjisMapping& m : sjis_codes()) {
    if (m.code < 0x20 || m.code == 0x7F) continue;
    const Glyph& g = f.glyph(m.code);
    const int width = m.code <= 0xFF ? 8 : 16;
    EXPECT_EQ(g.width, width) << std::hex << m.code;
    auto it = glyphs.find(m.code_point);
    if (it == glyphs.end()) {
      EXPECT_EQ(g.rows, f.replacement(width == 16).rows) << std::hex << m.code;
      continue;
    }
    if (it->second.first != width) continue;  // centred or squeezed: the small font's test
    EXPECT_EQ(g.rows, it->second.second) << std::hex << m.code;
    if (g.rows[15] == 0) {
      EXPECT_EQ(g.merge_row, 14) << std::hex << m.code;
    }
    ++compared;
  }
  EXPECT_GT(compared, 7000);
}

TEST(Font, ReadsTheSameGlyphsHoweverTheLinesAreSpelled) {
  const std::string& text = hex_text();
  std::vector<std::string> lines;
  for (std::size_t at = 0, eol; at < text.size(); at = eol + 1) {
    eol = text.find('\n', at);
    lines.push_back(text.substr(at, eol - at));
  }
  auto join = [&](const std::vector<std::string>& ls, const std::string& end) {
    std::string out;
    for (const std::string& l : ls) out += l + end;
    return out;
  };
  std::vector<std::string> backwards(lines.rbegin(), lines.rend());
  std::vector<std::string> with_blanks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 997 == 0) with_blanks.push_back(i % 2 ? "\r" : "");
    with_blanks.push_back(lines[i]);
  }
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::pair<std::string, std::string> spellings[] = {
      {"CR LF line ends", join(lines, "\r\n")},
      {"lines in the reverse order", join(backwards, "\n")},
      {"blank lines", join(with_blanks, "\n")},
      {"lower-case digits", lower},
      {"no line end after the last line", text.substr(0, text.size() - 1)},
  };
  for (const auto& [why, spelled] : spellings) {
    Font f;
    std::string error;
    ASSERT_TRUE(f.load_hex(spelled, &error)) << why << ": " << error;
    expect_same_glyphs(f, real_font(), why);
  }
}

// The compact form gives back exactly the glyphs of the text, and is taken for its own source only.
TEST(Font, CompactFormKeepsEveryGlyph) {
  if (hex_text().empty()) GTEST_SKIP() << "unifont is not installed";
  const std::string block = real_font().save_compact("the source");
  Font f;
  ASSERT_TRUE(f.load_compact(block, "the source"));
  expect_same_glyphs(f, real_font(), "compact");
  Font other;
  EXPECT_FALSE(other.load_compact(block, "another source"));
  EXPECT_FALSE(other.load_compact(block, "the sourc"));
  EXPECT_EQ(other.glyph_count(), 0u);
  // Read in place, the bytes must start on a multiple of 8.
  const std::string shifted = ' ' + block;
  EXPECT_FALSE(other.load_compact(nullptr, std::string_view(shifted).substr(1), "the source"));
  EXPECT_EQ(other.glyph_count(), 0u);

  // The glyphs stay with the font when it moves, after the font and the block they came from are gone.
  Font moved;
  {
    Font written;
    std::string error;
    ASSERT_TRUE(written.load_hex(hex_text(), &error)) << error;
    std::string kept = written.save_compact("the source");
    Font taken;
    ASSERT_TRUE(taken.load_compact(kept, "the source"));
    kept.assign(kept.size(), '\0');
    moved = std::move(taken);
    EXPECT_EQ(taken.glyph_count(), 0u);  // the font moved from is empty
    EXPECT_EQ(taken.glyph('A').rows, box_glyph(8).rows);
  }
  expect_same_glyphs(moved, real_font(), "compact, moved");
  Font again(std::move(moved));
  expect_same_glyphs(again, real_font(), "compact, moved again");
}

// A block that is cut short, damaged, or whose checksum is right but whose contents are out of range.
TEST(Font, CompactFormRefusesDamagedBlocks) {
  if (hex_text().empty()) GTEST_SKIP() << "unifont is not installed";
  const std::string source = "src";
  const std::string good = real_font().save_compact(source);
  // The header is padded to a multiple of 8 before the payload's length and checksum.
  const std::size_t checksum_at = (8 + 4 + 4 + source.size() + 7) / 8 * 8 + 8, payload_at = checksum_at + 8;
  const std::size_t glyph = sizeof(Glyph), flags_at = payload_at + 256 * glyph, dense_at = flags_at + 256 + 4;
  uint32_t dense = 0;
  std::memcpy(&dense, good.data() + flags_at + 256, 4);
  const std::size_t slots_at = dense_at + glyph * dense;
  // A place for each code 0x8100 to 0xFCFC, the two replacements, the count.
  ASSERT_EQ(good.size(), slots_at + 2 * (0xFCFC - 0x8100 + 1) + 2 * glyph + 8) << "the layout as expected";
  auto patch = [&](std::size_t at, const void* bytes, std::size_t n, bool fix_checksum) {
    std::string b = good;
    std::memcpy(b.data() + at, bytes, n);
    if (fix_checksum) {
      const uint64_t sum = compact_checksum(std::string_view(b).substr(payload_at));
      std::memcpy(b.data() + checksum_at, &sum, 8);
    }
    return b;
  };
  const uint8_t eight = 8, nine = 9, fifteen = 15, two = 2, flipped = static_cast<uint8_t>(good[slots_at - 100] ^ 0x10);
  const uint16_t beyond = static_cast<uint16_t>(dense + 1);
  const uint64_t count = real_font().glyph_count() + 1;
  std::uint32_t version = 0;
  std::memcpy(&version, good.data() + 8, 4);
  ++version;
  const std::pair<std::string, std::string> cases[] = {
      {"cut short by a byte", good.substr(0, good.size() - 1)},
      {"one byte longer", good + '\0'},
      {"the header alone", good.substr(0, payload_at)},
      {"empty", ""},
      {"a glyph byte flipped", patch(slots_at - 100, &flipped, 1, false)},
      {"another format version", patch(8, &version, 4, false)},
      {"a place beyond the glyphs", patch(slots_at + 2 * 0x0F40, &beyond, 2, true)},
      {"a one-byte glyph 9 wide", patch(payload_at + 'A' * glyph, &nine, 1, true)},
      {"a wide glyph 9 wide", patch(dense_at, &nine, 1, true)},
      {"a merge row beyond the cell", patch(payload_at + 'A' * glyph + 1, &fifteen, 1, true)},
      {"a flag neither 0 nor 1", patch(flags_at + 'A', &two, 1, true)},
      {"a count one too many", patch(good.size() - 8, &count, 8, true)},
      // a glyph out of range wherever it stands among the others
      {"the last wide glyph 8 wide", patch(dense_at + (dense - 1) * glyph, &eight, 1, true)},
      {"the 14th wide glyph merging below the cell", patch(dense_at + 13 * glyph + 1, &fifteen, 1, true)},
      {"the last one-byte glyph 9 wide", patch(payload_at + 255 * glyph, &nine, 1, true)},
  };
  EXPECT_TRUE(Font().load_compact(good, source));
  for (const auto& [why, bytes] : cases) {
    Font f;
    EXPECT_FALSE(f.load_compact(bytes, source)) << why;
    EXPECT_EQ(f.glyph_count(), 0u) << why;
  }
}

// The text given to a HexFontReader in pieces of the given size.
bool load_in_pieces(std::string_view text, std::size_t size, Font* font, std::string* error) {
  HexFontReader reader;
  for (std::size_t at = 0; at < text.size(); at += size) reader.add(text.substr(at, size));
  return reader.finish(font, error);
}

// Pieces cut anywhere, CR LF included, give the font that the whole text gives.
TEST(Font, TextInPiecesLoadsAsWhole) {
  std::string crlf;
  for (const char c : tiny_font()) {
    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
    crlf += c;
  }
  for (const std::string& text : {hex_text(), tiny_font(), crlf}) {
    if (text.empty()) continue;  // unifont is not installed
    Font whole;
    std::string error;
    ASSERT_TRUE(whole.load_hex(text, &error)) << error;
    for (const std::size_t piece : {1, 2, 71, 72, 73, 74, 65536}) {
      Font f;
      ASSERT_TRUE(load_in_pieces(text, piece, &f, &error)) << piece << ": " << error;
      EXPECT_EQ(f.save_compact("x"), whole.save_compact("x")) << piece;
    }
  }
}

TEST(Font, NamesTheFirstMalformedLineWhereverItStands) {
  const std::string zeros32(32, '0'), zeros64(64, '0');
  struct Bad {
    std::string line;
    const char* message;
  } bad[] = {
      {"0041", "no ':'"},
      {":" + zeros32, "no ':'"},
      {"00X1:" + zeros32, "bad code point"},
      {"1234567:" + zeros32, "bad code point"},
      // The length is checked on every line, also of a code point that no code reads as (U+0100).
      {"0042:0000", "a glyph has 32 or 64 hex digits"},
      {"0100:" + std::string(31, '0') + "\r", "a glyph has 32 or 64 hex digits"},  // CR LF ends the line
      {"0043:" + std::string(31, '0') + "\r", "a glyph has 32 or 64 hex digits"},
      {"0100:" + zeros32 + "\r\r", "a glyph has 32 or 64 hex digits"},
      {"0100:" + std::string(63, '0') + "\r", "a glyph has 32 or 64 hex digits"},
      {"0100:" + zeros32 + "0", "a glyph has 32 or 64 hex digits"},
      {"0100:" + std::string(65, '0'), "a glyph has 32 or 64 hex digits"},
      {"0100:" + std::string(20, '0') + "\n" + std::string(43, '0'), "a glyph has 32 or 64 hex digits"},
      {"0041:" + std::string(31, '0') + "G", "bad hex digit"},  // a glyph the code page uses
      {"6955:" + zeros64.substr(1) + "\x80", "bad hex digit"},
      {"6955:" + zeros32 + "\r" + std::string(31, '0'), "bad hex digit"},
      // Longer than any glyph line, so that a reader given pieces knows it before the line ends.
      {"0100:" + std::string(100, '0'), "a glyph has 32 or 64 hex digits"},
      {std::string(100, '1') + ":" + zeros32, "bad code point"},
  };
  const std::string font = tiny_font();  // 96 lines
  for (const Bad& b : bad) {
    // First, among the others, and last (with and without its line end): the line's number and what is
    // wrong with it, even when a later line is malformed too.
    const std::pair<std::string, int> placements[] = {
        {b.line + "\n" + font, 1},
        {font.substr(0, font.find("0060:")) + b.line + "\n" + font.substr(font.find("0060:")) + "0041\n", 65},
        {font + b.line + "\n", 97},
        {font + b.line, 97},
    };
    for (const auto& [text, line_no] : placements) {
      Font f;
      std::string error;
      EXPECT_FALSE(f.load_hex(text, &error)) << b.line;
      EXPECT_EQ(error, "line " + std::to_string(line_no) + ": " + b.message) << b.line;
      EXPECT_EQ(f.glyph_count(), 0u);
      for (const std::size_t piece : {1, 5, 72, 73, 4096}) {
        error.clear();
        EXPECT_FALSE(load_in_pieces(text, piece, &f, &error)) << b.line << ", pieces of " << piece;
        EXPECT_EQ(error, "line " + std::to_string(line_no) + ": " + b.message) << b.line << ", pieces of " << piece;
      }
    }
  }
}

TEST(Font, DecodesOnlyTheGlyphsOfTheCodePageAndNeedsTheLetters) {
  // The glyph digits of a code point that no code reads as are not looked at.
  const std::string font = tiny_font();
  Font f;
  std::string error;
  ASSERT_TRUE(f.load_hex(
      "\n\r\n0100:" + std::string(32, 'z') + "\r\n10FFFF:" + std::string(64, '-') + "\n" + font, &error))
      << error;
  EXPECT_EQ(f.glyph_count(), 96u);
  // The letters are looked for once every line is read.
  std::string no_q = font;
  no_q.erase(no_q.find("0051:"), 38);
  Font g;
  EXPECT_FALSE(g.load_hex(no_q, &error));
  EXPECT_EQ(error, "no glyph for the letter Q");
  EXPECT_FALSE(g.load_hex(no_q + "0051:", &error));
  EXPECT_EQ(error, "line 96: a glyph has 32 or 64 hex digits");
  // A later line of the same code point replaces the glyph.
  Font h;
  ASSERT_TRUE(h.load_hex(font + "0042:" + std::string(30, '0') + "FF\n", &error)) << error;
  EXPECT_EQ(h.glyph('B').rows[15], 0xFF00);
  EXPECT_EQ(h.glyph_count(), 96u);
}

// ---- text on the display ----

TEST(Text, KanjiCellShowsTheFontGlyph) {
  Display d(&real_font());
  EXPECT_EQ(d.text(3, 2, "\x91\xc8"), 2);  // 楕: two cells
  int width = 0;
  const auto rows = hex_rows(0x6955, &width);
  const auto cell = cell_at(d, 24, 30, 16);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(cell[r], real_font().glyph(0x91C8).cell_row(r)) << r;
  EXPECT_EQ(cell[0], rows[0]);
  // Nothing outside the cell.
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x)
      if (x < 24 || x >= 40 || y < 30 || y >= 45) {
        ASSERT_EQ(d.pixel(x, y), 0) << x << "," << y;
      }
}

TEST(Text, CellsAreOpaqueSoABlankErasesALetter) {
  Display d(&real_font());
  d.fill(0, 0, 511, 479, 0xFF, 0);
  d.fill(0, 0, 511, 479, 0x20, 1);  // a button under the text stays
  d.dot(17, 16, 1);                 // inside the cell of column 2, row 1
  d.text(1, 1, "WW");
  EXPECT_NE(cell_at(d, 16, 15, 8), (std::array<uint16_t, 15>{}));
  d.text(2, 1, " ");
  EXPECT_EQ(cell_at(d, 16, 15, 8), (std::array<uint16_t, 15>{}));
  EXPECT_NE(cell_at(d, 8, 15, 8), (std::array<uint16_t, 15>{}));  // the first W is still there
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) ASSERT_TRUE(d.pixel(x, y) & 0x20);
}

TEST(Text, RowsAreFifteenPixelsApartUpToRow31) {
  Display d(&real_font());
  d.text(0, 31, "\xdb");  // ﾛ fills its cell down to the glyph's lowest rows
  const auto cell = cell_at(d, 0, 465, 8);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(cell[r], real_font().glyph(0xDB).cell_row(r));
  EXPECT_NE(cell, (std::array<uint16_t, 15>{}));
  Display below(&real_font());
  below.text(0, 32, "\xdb\xdb");
  below.text(0, -1, "\xdb\xdb");
  below.text(-2, 5, "AB");
  below.text(64, 5, "AB");
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) ASSERT_EQ(below.pixel(x, y), 0);
  EXPECT_EQ(below.text(INT32_MAX, INT32_MIN, "xyz"), 3);
}

TEST(Text, ClipsAtTheRightEdgeWithoutWrapping) {
  Display d(&real_font());
  EXPECT_EQ(d.text(63, 0,
                   "\x91\xc8"
                   "A"),
            3);  // half the kanji shows, the letter not at all
  const auto left_half = cell_at(d, 504, 0, 8);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(left_half[r], real_font().glyph(0x91C8).cell_row(r) & 0xFF00);
  for (int x = 0; x < 504; ++x)
    for (int y = 0; y < kDisplayHeight; ++y) ASSERT_EQ(d.pixel(x, y), 0);
}

TEST(Text, BrokenBytesShowTheReplacementGlyph) {
  Display d(&real_font());
  EXPECT_EQ(d.text(0, 0, "\x82!"), 2);  // a lead byte followed by no trail byte: two cells
  auto narrow = real_font().replacement(false);
  const auto cell = cell_at(d, 0, 0, 8);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(cell[r], narrow.cell_row(r));
  const auto letter = cell_at(d, 8, 0, 8);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(letter[r], real_font().glyph('!').cell_row(r));
  EXPECT_EQ(d.text(0, 1, "\x82"), 1);
  Display no_font;
  EXPECT_EQ(no_font.text(0, 0, "A\x91\xc8"), 3);  // boxes without a font
  EXPECT_NE(cell_at(no_font, 8, 0, 16), (std::array<uint16_t, 15>{}));
}

}  // namespace
}  // namespace raduvod
