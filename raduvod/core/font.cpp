// Loading unifont .hex text into glyphs indexed by code page 932 code. The codec's table names the code
// point of every code; only the lines of those code points are decoded.
#include "raduvod/core/font.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace raduvod {
namespace {

constexpr uint16_t kTwoByteBase = 0x8100;
constexpr std::size_t kTwoByteSlots = 0xFCFC - kTwoByteBase + 1;

// Hex digit values, -1 for any other byte.
constexpr std::array<int8_t, 256> kHexDigit = [] {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) t[c] = static_cast<int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) t[c] = static_cast<int8_t>(c - 'a' + 10);
  return t;
}();
int hex_value(char c) { return kHexDigit[static_cast<uint8_t>(c)]; }

// A cell is kCellRows pixels high, a glyph kGlyphRows: the two neighbouring rows that differ least are
// merged (ORed), so no pixel is lost. Almost every glyph has an empty bottom row; descenders and small kana
// repeat a row; only a few dozen rare kanji really have to give up a distinction.
uint8_t choose_merge_row(const Glyph& g) {
  constexpr int kLast = kGlyphRows - 1;
  if (g.rows[kLast] == 0) return kLast - 1;
  int best = kLast - 1, best_cost = 99;
  for (int r = kLast - 1; r >= 0; --r) {
    int cost = std::popcount(static_cast<unsigned>(g.rows[r] ^ g.rows[r + 1]));
    if (cost < best_cost) best = r, best_cost = cost;
  }
  return static_cast<uint8_t>(best);
}

// The glyph in the width its code needs: 8 for a one-byte code, 16 for a two-byte one. A narrow glyph
// of a two-byte code is centred; a wide glyph of a one-byte code is squeezed pixel pair by pixel pair.
Glyph fit_width(Glyph g, int width) {
  if (width == 16 && g.width == 8) {
    for (auto& row : g.rows) row = static_cast<uint16_t>(row >> 4);
  } else if (width == 8 && g.width == 16) {
    for (auto& row : g.rows) {
      uint16_t narrow = 0;
      for (int i = 0; i < 8; ++i)
        if (row & (0xC000 >> (2 * i))) narrow |= static_cast<uint16_t>(0x8000 >> i);
      row = narrow;
    }
  }
  g.width = static_cast<uint8_t>(width);
  g.merge_row = choose_merge_row(g);
  return g;
}

}  // namespace

Glyph box_glyph(int width) {
  Glyph g;
  g.width = static_cast<uint8_t>(width);
  uint16_t edge = width == 16 ? 0x7FFE : 0x7E00;
  uint16_t side = width == 16 ? 0x4002 : 0x4200;
  g.rows[2] = g.rows[13] = edge;
  for (int r = 3; r < 13; ++r) g.rows[r] = side;
  return g;
}

Font::Font() : replacement_narrow_(box_glyph(8)), replacement_wide_(box_glyph(16)) {}

uint16_t Glyph::cell_row(int k) const {
  if (k < merge_row) return rows[k];
  if (k == merge_row) return static_cast<uint16_t>(rows[k] | rows[k + 1]);
  return rows[k + 1];
}

bool Font::load_hex(std::string_view hex_text, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  // Which codes of the code page want the glyph of a code point: a chain per code point, since a few
  // code points have two codes (the duplicated extension characters).
  std::vector<uint16_t> codes;
  codes.reserve(11400);
  std::vector<uint16_t> head(0x10000, 0);  // index + 1 into codes
  std::vector<uint16_t> next;
  next.reserve(11400);
  for (const SjisMapping& m : sjis_codes()) {
    if (m.code < 0x20 || m.code == 0x7F) continue;  // control codes have no glyph
    codes.push_back(m.code);
    next.push_back(head[m.code_point]);
    head[m.code_point] = static_cast<uint16_t>(codes.size());
  }

  std::vector<Glyph> one_byte(256);
  std::vector<Glyph> two_byte;
  two_byte.reserve(codes.size());
  std::vector<uint16_t> two_byte_slot(kTwoByteSlots, 0);
  std::vector<bool> has_one(256, false);
  std::size_t count = 0;
  bool have_fffd = false;
  Glyph fffd;

  const char* p = hex_text.data();
  const char* end = p + hex_text.size();
  std::size_t line_no = 0;
  while (p < end) {
    ++line_no;
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const char* line_end = eol;
    if (line_end > p && line_end[-1] == '\r') --line_end;
    const char* line = p;
    p = eol + 1;
    if (line == line_end) continue;

    uint32_t cp = 0;
    const char* q = line;
    int digits = 0;
    for (; q < line_end && *q != ':'; ++q, ++digits) {
      int v = hex_value(*q);
      if (v < 0 || digits >= 6) return fail("line " + std::to_string(line_no) + ": bad code point");
      cp = cp << 4 | static_cast<uint32_t>(v);
    }
    if (digits == 0 || q == line_end) return fail("line " + std::to_string(line_no) + ": no ':'");
    ++q;
    const std::size_t payload = static_cast<std::size_t>(line_end - q);
    if (payload != 32 && payload != 64)
      return fail("line " + std::to_string(line_no) + ": a glyph has 32 or 64 hex digits");
    const bool wanted = (cp < 0x10000 && head[cp] != 0) || cp == 0xFFFD;
    if (!wanted) continue;

    Glyph g;
    g.width = payload == 32 ? 8 : 16;
    const std::size_t per_row = payload / kGlyphRows;
    int bad = 0;  // any digit's -1 sets the sign bit
    for (int r = 0; r < kGlyphRows; ++r) {
      uint32_t bits = 0;
      for (std::size_t i = 0; i < per_row; ++i) {
        const int v = hex_value(q[r * per_row + i]);
        bad |= v;
        bits = bits << 4 | static_cast<uint32_t>(v & 0xF);
      }
      g.rows[r] = static_cast<uint16_t>(per_row == 2 ? bits << 8 : bits);
    }
    if (bad < 0) return fail("line " + std::to_string(line_no) + ": bad hex digit");
    if (cp == 0xFFFD) {
      fffd = g;
      have_fffd = true;
    }
    if (cp >= 0x10000) continue;
    for (uint16_t i = head[cp]; i != 0; i = next[i - 1]) {
      uint16_t code = codes[i - 1];
      if (code <= 0xFF) {
        if (!has_one[code]) ++count;
        one_byte[code] = fit_width(g, 8);
        has_one[code] = true;
      } else {
        uint16_t& slot = two_byte_slot[code - kTwoByteBase];
        if (slot == 0) {
          ++count;
          two_byte.push_back(fit_width(g, 16));
          slot = static_cast<uint16_t>(two_byte.size());
        } else {
          two_byte[slot - 1u] = fit_width(g, 16);
        }
      }
    }
  }
  for (int c = 'A'; c <= 'z'; ++c) {
    if (c > 'Z' && c < 'a') continue;
    if (!has_one[c]) return fail(std::string("no glyph for the letter ") + static_cast<char>(c));
  }

  one_byte_ = std::move(one_byte);
  two_byte_ = std::move(two_byte);
  has_one_byte_ = std::move(has_one);
  two_byte_slot_ = std::move(two_byte_slot);
  count_ = count;
  replacement_narrow_ = have_fffd ? fit_width(fffd, 8) : box_glyph(8);
  replacement_wide_ = have_fffd ? fit_width(fffd, 16) : box_glyph(16);
  if (have_fffd && fffd.width == 8) {
    // Centring would leave a narrow sign in a wide cell; doubling each pixel fills the cell.
    Glyph wide;
    wide.width = 16;
    for (int r = 0; r < kGlyphRows; ++r) {
      uint16_t row = 0;
      for (int i = 0; i < 8; ++i)
        if (fffd.rows[r] & (0x8000 >> i)) row |= static_cast<uint16_t>(0xC000 >> (2 * i));
      wide.rows[r] = row;
    }
    replacement_wide_ = fit_width(wide, 16);
  }
  return true;
}

const Glyph& Font::glyph(uint16_t code) const {
  if (code <= 0xFF) {
    if (!has_one_byte_.empty() && has_one_byte_[code]) return one_byte_[code];
    return replacement_narrow_;
  }
  if (code >= kTwoByteBase && code <= 0xFCFC && !two_byte_slot_.empty()) {
    const uint16_t slot = two_byte_slot_[code - kTwoByteBase];
    if (slot != 0) return two_byte_[slot - 1u];
  }
  return replacement_wide_;
}

const Glyph& Font::replacement(bool wide) const { return wide ? replacement_wide_ : replacement_narrow_; }

std::size_t Font::glyph_count() const { return count_; }

}  // namespace raduvod
