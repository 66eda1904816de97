// Loading unifont .hex text into glyphs indexed by code page 932 code, and splitting Shift-JIS text.
// The code page is walked once through iconv; only the lines of the code points it yields are decoded.
#include "raduvod/core/font.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace raduvod {
namespace {

constexpr uint16_t kTwoByteBase = 0x8100;
constexpr std::size_t kTwoByteSlots = 0xFCFC - kTwoByteBase + 1;

bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
// Single bytes that are no character of the code page (0x80, 0xA0, 0xFD..0xFF).
bool is_stray(uint8_t b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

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

// One iconv descriptor for the life of a call; closed on every path.
class Converter {
 public:
  Converter() : cd_(iconv_open("UTF-32LE", "CP932")) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The one code point of a character of 1 or 2 bytes, or -1 when the code page has none for it.
  int32_t to_unicode(const uint8_t* bytes, std::size_t count) {
    int32_t cp = -1;
    convert_run(bytes, 1, count, &cp);
    return cp;
  }

  // The code points of n characters of width bytes each, laid end to end: one iconv call for the run,
  // skipping over the characters the code page does not have (-1). A character that would give more
  // than one code point counts as having none.
  void convert_run(const uint8_t* in, std::size_t n, std::size_t width, int32_t* out) {
    std::size_t done = 0;
    while (done < n) {
      char* inp = const_cast<char*>(reinterpret_cast<const char*>(in + done * width));
      std::size_t in_left = (n - done) * width;
      unsigned char buffer[4 * 256];
      const std::size_t room = std::min<std::size_t>(n - done, 256);
      char* outp = reinterpret_cast<char*>(buffer);
      std::size_t out_left = 4 * room;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      const std::size_t rc = iconv(cd_, &inp, &in_left, &outp, &out_left);
      const int err = errno;
      const std::size_t consumed = (n - done) * width - in_left;
      const std::size_t produced = 4 * room - out_left;
      if (consumed % width != 0 || produced != consumed / width * 4) {
        // Not one code point per character: fall back to one character at a time.
        for (std::size_t i = 0; i < room; ++i) out[done + i] = single(in + (done + i) * width, width);
        done += room;
        continue;
      }
      const std::size_t ok = consumed / width;
      for (std::size_t i = 0; i < ok; ++i)
        out[done + i] =
            static_cast<int32_t>(buffer[4 * i] | buffer[4 * i + 1] << 8 | buffer[4 * i + 2] << 16 |
                                 static_cast<uint32_t>(buffer[4 * i + 3]) << 24);
      done += ok;
      if (rc == static_cast<std::size_t>(-1) && err != E2BIG && done < n) out[done++] = -1;
    }
  }

 private:
  int32_t single(const uint8_t* bytes, std::size_t count) {
    char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char out[8];
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t in_left = count, out_left = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inp, &in_left, &outp, &out_left) == static_cast<std::size_t>(-1)) return -1;
    if (in_left != 0 || sizeof out - out_left != 4) return -1;
    return static_cast<int32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
  }

  iconv_t cd_;
};

// Every character of the code page with its code point (-1 where it has none), in runs that share a
// width: the printable single bytes, then each lead byte with all of its trail bytes.
template <typename F>
void for_each_cp932_code(Converter& conv, F&& visit) {
  uint8_t run[2 * 256];
  int32_t cps[256];
  std::size_t n = 0;
  for (int b = 0x20; b <= 0xDF; ++b)
    if (b <= 0x7E || b >= 0xA1) run[n++] = static_cast<uint8_t>(b);
  conv.convert_run(run, n, 1, cps);
  for (std::size_t i = 0; i < n; ++i) visit(static_cast<uint16_t>(run[i]), cps[i]);
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead(static_cast<uint8_t>(lead))) continue;
    n = 0;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (is_trail(static_cast<uint8_t>(trail))) {
        run[2 * n] = static_cast<uint8_t>(lead);
        run[2 * n + 1] = static_cast<uint8_t>(trail);
        ++n;
      }
    conv.convert_run(run, n, 2, cps);
    for (std::size_t i = 0; i < n; ++i) visit(static_cast<uint16_t>(lead << 8 | run[2 * i + 1]), cps[i]);
  }
}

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

std::vector<SjisChar> split_sjis(const char* text) {
  std::vector<SjisChar> out;
  if (text == nullptr) return out;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0) {
    if (is_lead(p[0])) {
      // p[1] is at most the NUL, which is no trail byte, so p[2] is never reached past the end.
      if (is_trail(p[1])) {
        out.push_back({static_cast<uint16_t>(p[0] << 8 | p[1]), 2, false});
        p += 2;
      } else {
        out.push_back({p[0], 1, true});
        p += 1;
      }
    } else {
      out.push_back({p[0], 1, is_stray(p[0])});
      p += 1;
    }
  }
  return out;
}

namespace {
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string sjis_to_utf8(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  Converter conv;
  for (const SjisChar& ch : split_sjis(text)) {
    int32_t cp = -1;
    if (!ch.broken && conv.ok()) {
      uint8_t bytes[2] = {static_cast<uint8_t>(ch.bytes == 2 ? ch.code >> 8 : ch.code),
                          static_cast<uint8_t>(ch.code & 0xFF)};
      cp = conv.to_unicode(bytes, ch.bytes);
    }
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    append_utf8(out, static_cast<uint32_t>(cp));
  }
  return out;
}

bool Font::load_hex(std::string_view hex_text, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  Converter conv;
  if (!conv.ok()) return fail("iconv cannot convert from CP932");

  // Which codes of the code page want the glyph of a code point: a chain per code point, since a few
  // code points have two codes (the duplicated extension characters).
  std::vector<uint16_t> codes;
  codes.reserve(11400);
  std::vector<uint16_t> head(0x10000, 0);  // index + 1 into codes
  std::vector<uint16_t> next;
  next.reserve(11400);
  for_each_cp932_code(conv, [&](uint16_t code, int32_t cp) {
    if (cp < 0 || cp > 0xFFFF) return;
    codes.push_back(code);
    next.push_back(head[cp]);
    head[cp] = static_cast<uint16_t>(codes.size());
  });

  std::vector<Glyph> one_byte(256);
  std::vector<Glyph> two_byte(kTwoByteSlots);
  std::vector<bool> has_one(256, false), has_two(kTwoByteSlots, false);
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
        std::size_t slot = code - kTwoByteBase;
        if (!has_two[slot]) ++count;
        two_byte[slot] = fit_width(g, 16);
        has_two[slot] = true;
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
  has_two_byte_ = std::move(has_two);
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
  if (code >= kTwoByteBase && code <= 0xFCFC && !has_two_byte_.empty() && has_two_byte_[code - kTwoByteBase])
    return two_byte_[code - kTwoByteBase];
  return replacement_wide_;
}

const Glyph& Font::replacement(bool wide) const { return wide ? replacement_wide_ : replacement_narrow_; }

std::size_t Font::glyph_count() const { return count_; }

}  // namespace raduvod
