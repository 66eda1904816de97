// Loading unifont .hex text into glyphs indexed by code page 932 code. The codec's table names the code
// point of every code; only the lines of those code points are decoded, and every other line costs no
// more than its code point and the check that it ends where a glyph line ends.
#include "raduvod/core/font.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The codec's table, generated when the project is configured, read here at compile time only.
namespace codec {
using Decoding = SjisMapping;
struct Encoding {
  uint16_t code_point;
  uint16_t code;
};
#include "sjis_table.inc"  // kDecodeTable, ascending by code (kEncodeTable is not used here)
static_assert(std::size(kEncodeTable) > 0);
}  // namespace codec

// A code that shows the glyph of a code point.
struct Wanted {
  uint16_t code_point;
  uint16_t code;
};
constexpr bool has_glyph(uint16_t code) { return code >= 0x20 && code != 0x7F; }  // not a control code

constexpr std::size_t kWantedCount = [] {
  std::size_t n = 0;
  for (const SjisMapping& m : codec::kDecodeTable) n += has_glyph(m.code) ? 1 : 0;
  return n;
}();

// Every code with a glyph, ascending by code point, and by code among the few codes of one code point:
// the codec's table sorted once by the compiler (a stable radix sort, low byte then high byte), so that
// loading a font builds no table of code points.
constexpr std::array<Wanted, kWantedCount> kWanted = [] {
  std::array<Wanted, kWantedCount> sorted{}, pass{};
  std::size_t n = 0;
  for (const SjisMapping& m : codec::kDecodeTable)
    if (has_glyph(m.code)) sorted[n++] = Wanted{m.code_point, m.code};
  for (int shift : {0, 8}) {
    std::array<std::size_t, 257> start{};
    for (const Wanted& w : sorted) ++start[(w.code_point >> shift & 0xFF) + 1u];
    for (std::size_t i = 0; i < 256; ++i) start[i + 1] += start[i];
    for (const Wanted& w : sorted) pass[start[w.code_point >> shift & 0xFF]++] = w;
    sorted = pass;
  }
  return sorted;
}();

constexpr bool wanted_ascending() {
  for (std::size_t i = 1; i < kWanted.size(); ++i) {
    const Wanted &a = kWanted[i - 1], &b = kWanted[i];
    if (!(a.code_point < b.code_point || (a.code_point == b.code_point && a.code < b.code))) return false;
  }
  return true;
}
static_assert(wanted_ascending(), "the codes are searched by code point");

// Whether a code point has a code, or is U+FFFD (the replacement's glyph), a bit each: the one question
// asked of every line.
constexpr std::array<uint64_t, 0x10000 / 64> kWantedBits = [] {
  std::array<uint64_t, 0x10000 / 64> bits{};
  for (const Wanted& w : kWanted) bits[w.code_point >> 6] |= uint64_t{1} << (w.code_point & 63);
  bits[0xFFFD >> 6] |= uint64_t{1} << (0xFFFD & 63);
  return bits;
}();
inline bool wanted(uint32_t cp) { return cp <= 0xFFFF && (kWantedBits[cp >> 6] >> (cp & 63) & 1) != 0; }

// The codes of a code point, found from where the last search ended: in a font in code point order (as
// unifont's are) that is a step or two; any other order is searched by halves.
class WantedCursor {
 public:
  std::span<const Wanted> find(uint32_t cp) {
    const Wanted* const first = kWanted.data();
    const Wanted* const last = first + kWanted.size();
    if (cp > 0xFFFF) return {};
    auto below = [](const Wanted& w, uint32_t c) { return w.code_point < c; };
    if (at_ != first && at_[-1].code_point >= cp) {
      at_ = std::lower_bound(first, at_, cp, below);
    } else {
      for (int steps = 0; at_ != last && at_->code_point < cp; ++steps, ++at_) {
        if (steps == 4) {
          at_ = std::lower_bound(at_, last, cp, below);
          break;
        }
      }
    }
    const Wanted* to = at_;
    while (to != last && to->code_point == cp) ++to;
    return {at_, to};
  }

 private:
  const Wanted* at_ = kWanted.data();  // the first code of a code point at or above the last one found
};

// The 16 rows of a glyph from its 32 (8 wide) or 64 (16 wide) hex digits; false when a byte among them
// is no hex digit.
#if defined(__SSE2__)
// 16 hex digits as 8 bytes, two digits each, in the low byte of each 16-bit lane; *all_hex keeps a bit
// set for each of them that was a hex digit.
inline __m128i hex_pairs(const char* s, __m128i* all_hex) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i lower = _mm_or_si128(x, _mm_set1_epi8(0x20));
  // x - '0' below 10 and lower - 'a' below 6, compared as signed bytes shifted by 0x80.
  const __m128i from_0 = _mm_sub_epi8(x, _mm_set1_epi8('0'));
  const __m128i from_a = _mm_sub_epi8(lower, _mm_set1_epi8('a'));
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i digit =
      _mm_cmplt_epi8(_mm_xor_si128(from_0, bias), _mm_set1_epi8(static_cast<char>(0x80 + 10)));
  const __m128i letter =
      _mm_cmplt_epi8(_mm_xor_si128(from_a, bias), _mm_set1_epi8(static_cast<char>(0x80 + 6)));
  *all_hex = _mm_and_si128(*all_hex, _mm_or_si128(digit, letter));
  // A letter's value is from_a + 10; a digit's from_0.
  const __m128i value = _mm_or_si128(_mm_and_si128(digit, from_0),
                                     _mm_and_si128(letter, _mm_add_epi8(from_a, _mm_set1_epi8(10))));
  // Lane = first | second << 8: the low byte becomes first << 4 | second.
  const __m128i pairs = _mm_or_si128(_mm_slli_epi16(value, 4), _mm_srli_epi16(value, 8));
  return _mm_and_si128(pairs, _mm_set1_epi16(0x00FF));
}

bool decode_rows(const char* q, std::size_t digits, Glyph* g) {
  __m128i all_hex = _mm_set1_epi8(-1);
  __m128i low, high;
  if (digits == 32) {  // a byte per row, the row's left half
    low = _mm_slli_epi16(hex_pairs(q, &all_hex), 8);
    high = _mm_slli_epi16(hex_pairs(q + 16, &all_hex), 8);
    g->width = 8;
  } else {  // two bytes per row, the first one left
    const __m128i a = _mm_packus_epi16(hex_pairs(q, &all_hex), hex_pairs(q + 16, &all_hex));
    const __m128i b = _mm_packus_epi16(hex_pairs(q + 32, &all_hex), hex_pairs(q + 48, &all_hex));
    low = _mm_or_si128(_mm_slli_epi16(a, 8), _mm_srli_epi16(a, 8));
    high = _mm_or_si128(_mm_slli_epi16(b, 8), _mm_srli_epi16(b, 8));
    g->width = 16;
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(g->rows.data()), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(g->rows.data() + 8), high);
  return _mm_movemask_epi8(all_hex) == 0xFFFF;
}

// Whether the 32 or 64 bytes at q hold no line feed.
bool no_line_feed(const char* q, std::size_t n) {
  const __m128i lf = _mm_set1_epi8('\n');
  auto at = [&](std::size_t i) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i)), lf);
  };
  __m128i found = _mm_or_si128(at(0), at(16));
  if (n == 64) found = _mm_or_si128(found, _mm_or_si128(at(32), at(48)));
  return _mm_movemask_epi8(found) == 0;
}
#else
bool decode_rows(const char* q, std::size_t digits, Glyph* g) {
  g->width = digits == 32 ? 8 : 16;
  const std::size_t per_row = digits / kGlyphRows;
  int bad = 0;  // any digit's -1 sets the sign bit
  for (int r = 0; r < kGlyphRows; ++r) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < per_row; ++i) {
      const int v = hex_value(q[r * per_row + i]);
      bad |= v;
      bits = bits << 4 | static_cast<uint32_t>(v & 0xF);
    }
    g->rows[r] = static_cast<uint16_t>(per_row == 2 ? bits << 8 : bits);
  }
  return bad >= 0;
}

bool no_line_feed(const char* q, std::size_t n) { return std::memchr(q, '\n', n) == nullptr; }
#endif

// The glyphs taken so far, and what they stand for.
struct Taken {
  std::vector<Glyph> one_byte = std::vector<Glyph>(256);
  std::vector<uint8_t> has_one = std::vector<uint8_t>(256, 0);
  std::vector<Glyph> two_byte;
  std::vector<uint16_t> two_byte_slot = std::vector<uint16_t>(kTwoByteSlots, 0);
  std::size_t count = 0;
  bool have_fffd = false;
  Glyph fffd;

  Taken() { two_byte.reserve(kWanted.size()); }

  // The glyph of code point cp for each of its codes; a later line of the same code point replaces it.
  void take(uint32_t cp, const Glyph& g, std::span<const Wanted> codes) {
    if (cp == 0xFFFD) {
      fffd = g;
      have_fffd = true;
    }
    for (const Wanted& w : codes) {
      const uint16_t code = w.code;
      if (code <= 0xFF) {
        if (!has_one[code]) ++count;
        one_byte[code] = fit_width(g, 8);
        has_one[code] = true;
        continue;
      }
      uint16_t& slot = two_byte_slot[code - kTwoByteBase];
      if (slot == 0) {
        ++count;
        two_byte.emplace_back();
        slot = static_cast<uint16_t>(two_byte.size());
      }
      Glyph& to = two_byte[slot - 1u];
      if (g.width == 16) {  // as it comes
        to = g;
        to.merge_row = choose_merge_row(to);
      } else {
        to = fit_width(g, 16);
      }
    }
  }
};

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

Font::Font(Font&& other) noexcept : Font() { *this = std::move(other); }

Font& Font::operator=(Font&& other) noexcept {
  if (this == &other) return *this;
  // The vectors' elements stay where they are, so the places into them stay right.
  one_byte_at_ = std::exchange(other.one_byte_at_, nullptr);
  has_one_byte_at_ = std::exchange(other.has_one_byte_at_, nullptr);
  two_byte_at_ = std::exchange(other.two_byte_at_, nullptr);
  two_byte_slot_at_ = std::exchange(other.two_byte_slot_at_, nullptr);
  two_byte_count_ = std::exchange(other.two_byte_count_, 0);
  one_byte_ = std::exchange(other.one_byte_, {});
  has_one_byte_ = std::exchange(other.has_one_byte_, {});
  two_byte_ = std::exchange(other.two_byte_, {});
  two_byte_slot_ = std::exchange(other.two_byte_slot_, {});
  block_ = std::exchange(other.block_, nullptr);
  replacement_narrow_ = std::exchange(other.replacement_narrow_, box_glyph(8));
  replacement_wide_ = std::exchange(other.replacement_wide_, box_glyph(16));
  count_ = std::exchange(other.count_, 0);
  return *this;
}

uint16_t Glyph::cell_row(int k) const {
  if (k < merge_row) return rows[k];
  if (k == merge_row) return static_cast<uint16_t>(rows[k] | rows[k + 1]);
  return rows[k + 1];
}

// What a reader has taken of the text so far.
struct HexFontReader::State {
  Taken taken;
  WantedCursor cursor;
  std::size_t line_no = 0;
  std::string carry;    // the start of a line that a later piece ends
  std::string failure;  // what is wrong with the text, once something is

  // A line that starts this far from the end is read without checking for the end: a code point of up to
  // 6 digits, ':', 64 glyph digits and CR LF.
  static constexpr std::ptrdiff_t kFastSpan = 6 + 1 + 64 + 2;
  // The longest glyph line without its line feed.
  static constexpr std::size_t kLongestLine = kFastSpan - 1;

  bool fail(std::string message) {
    failure = std::move(message);
    return false;
  }
  // Reads the lines of text, which ends where a line ends or is the last of the whole text; false at the
  // first malformed one.
  bool lines(std::string_view text);
};

bool HexFontReader::State::lines(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    ++line_no;
    if (end - p >= kFastSpan) {
      // The usual line: 1 to 6 hex digits, ':', 32 or 64 bytes without a line feed, then LF or CR LF.
      // A line that is not of that form, or a wanted one whose glyph digits are not all hex digits, is
      // read again below, which names what is wrong with it.
      uint32_t cp = 0;
      int n = 0;
      if (p[4] == ':') {  // the usual four digits
        const int a = hex_value(p[0]), b = hex_value(p[1]), c = hex_value(p[2]), d = hex_value(p[3]);
        if ((a | b | c | d) >= 0) cp = static_cast<uint32_t>(a << 12 | b << 8 | c << 4 | d), n = 4;
      } else {
        for (int v; n < 7 && (v = hex_value(p[n])) >= 0; ++n) cp = cp << 4 | static_cast<uint32_t>(v);
        if (n > 6 || p[n] != ':') n = 0;
      }
      if (n != 0) {
        const char* q = p + n + 1;
        std::size_t payload = 0;
        const char* next = nullptr;
        // (A CR just before the LF belongs to the line's end, not to its glyph.)
        if (q[32] == '\n' && q[31] != '\r') {
          payload = 32, next = q + 33;
        } else if (q[32] == '\r' && q[33] == '\n') {
          payload = 32, next = q + 34;
        } else if (q[64] == '\n' && q[63] != '\r') {
          payload = 64, next = q + 65;
        } else if (q[64] == '\r' && q[65] == '\n') {
          payload = 64, next = q + 66;
        }
        if (payload != 0) {
          if (!wanted(cp)) {
            if (no_line_feed(q, payload)) {
              p = next;
              continue;
            }
          } else {
            Glyph g;
            if (decode_rows(q, payload, &g)) {
              taken.take(cp, g, cursor.find(cp));
              p = next;
              continue;
            }
          }
        }
      }
    }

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
    if (!wanted(cp)) continue;
    Glyph g;
    if (!decode_rows(q, payload, &g)) return fail("line " + std::to_string(line_no) + ": bad hex digit");
    taken.take(cp, g, cursor.find(cp));
  }
  return true;
}

HexFontReader::HexFontReader() : state_(std::make_unique<State>()) {}
HexFontReader::~HexFontReader() = default;

bool HexFontReader::add(std::string_view piece) {
  State& s = *state_;
  if (!s.failure.empty()) return false;
  // The line that the last piece began, ended by this one or carried on.
  if (!s.carry.empty()) {
    const std::size_t eol = piece.find('\n');
    s.carry.append(piece.substr(0, eol == std::string_view::npos ? piece.size() : eol + 1));
    if (eol == std::string_view::npos) return s.carry.size() <= State::kLongestLine || s.lines(s.carry);
    piece.remove_prefix(eol + 1);
    if (!s.lines(s.carry)) return false;
    s.carry.clear();
  }
  // The whole lines of the piece where they are, the start of the last one kept.
  const std::size_t last = piece.rfind('\n');
  const std::size_t whole = last == std::string_view::npos ? 0 : last + 1;
  if (whole != 0 && !s.lines(piece.substr(0, whole))) return false;
  s.carry.assign(piece.substr(whole));
  // A line longer than any glyph line is malformed already (and says so as it would whole).
  return s.carry.size() <= State::kLongestLine || s.lines(s.carry);
}

bool HexFontReader::finish(Font* font, std::string* error) {
  State& s = *state_;
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (s.failure.empty() && !s.carry.empty() && s.lines(s.carry)) s.carry.clear();
  if (!s.failure.empty()) return fail(s.failure);
  Taken& taken = s.taken;
  for (int c = 'A'; c <= 'z'; ++c) {
    if (c > 'Z' && c < 'a') continue;
    if (!taken.has_one[c]) return fail(std::string("no glyph for the letter ") + static_cast<char>(c));
  }

  font->one_byte_ = std::move(taken.one_byte);
  font->two_byte_ = std::move(taken.two_byte);
  font->has_one_byte_ = std::move(taken.has_one);
  font->two_byte_slot_ = std::move(taken.two_byte_slot);
  font->block_.reset();
  font->one_byte_at_ = font->one_byte_.data();
  font->has_one_byte_at_ = font->has_one_byte_.data();
  font->two_byte_at_ = font->two_byte_.data();
  font->two_byte_slot_at_ = font->two_byte_slot_.data();
  font->two_byte_count_ = font->two_byte_.size();
  font->count_ = taken.count;
  const bool have_fffd = taken.have_fffd;
  const Glyph& fffd = taken.fffd;
  font->replacement_narrow_ = have_fffd ? fit_width(fffd, 8) : box_glyph(8);
  font->replacement_wide_ = have_fffd ? fit_width(fffd, 16) : box_glyph(16);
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
    font->replacement_wide_ = fit_width(wide, 16);
  }
  return true;
}

bool Font::load_hex(std::string_view hex_text, std::string* error) {
  HexFontReader reader;
  reader.add(hex_text);
  return reader.finish(this, error);
}

const Glyph& Font::glyph(uint16_t code) const {
  if (code <= 0xFF) {
    if (has_one_byte_at_ != nullptr && has_one_byte_at_[code] != 0) return one_byte_at_[code];
    return replacement_narrow_;
  }
  if (code >= kTwoByteBase && code <= 0xFCFC && two_byte_slot_at_ != nullptr) {
    const uint16_t slot = two_byte_slot_at_[code - kTwoByteBase];
    if (slot != 0) return two_byte_at_[slot - 1u];
  }
  return replacement_wide_;
}

// ---- the compact form ----

namespace {

constexpr char kCompactMagic[8] = {'O', 'V', 'G', 'L', 'Y', 'P', 'H', 'S'};
// 2: the header padded to a multiple of 8, so that the glyphs can be read in place; the sum checksum.
constexpr uint32_t kCompactVersion = 2;
// The payload, and each part of it that is read in place, starts on a multiple of this.
constexpr std::size_t kCompactAlign = 8;
static_assert(std::is_trivially_copyable_v<Glyph> && sizeof(Glyph) == 2 + 2 * kGlyphRows,
              "a glyph is kept as its bytes");
static_assert(kCompactAlign % alignof(Glyph) == 0 && kCompactAlign % alignof(uint16_t) == 0);
// Where the payload starts after a source of this many bytes.
constexpr std::size_t compact_payload_at(std::size_t source_size) {
  return (8 + 4 + 4 + source_size + kCompactAlign - 1) / kCompactAlign * kCompactAlign + 8 + 8;
}

template <typename T>
void put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The sums of compact_checksum over blocks of 32 bytes, in locals that stay in registers.
void sum_blocks(const char* p, std::size_t blocks, uint64_t (&a)[4], uint64_t (&b)[4]) {
  uint64_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
  for (std::size_t j = 0; j < blocks; ++j, p += 32) {
    uint64_t w[4];
    std::memcpy(w, p, 32);
    a0 += w[0];
    a1 += w[1];
    a2 += w[2];
    a3 += w[3];
    b0 += a0;
    b1 += a1;
    b2 += a2;
    b3 += a3;
  }
  a[0] = a0, a[1] = a1, a[2] = a2, a[3] = a3, b[0] = b0, b[1] = b1, b[2] = b2, b[3] = b3;
}

// Whether each of n glyphs is width wide and merges within the cell: (width ^ the width wanted) << 8 |
// merge_row is below kCellRows exactly when both are right, so one maximum tells.
bool glyphs_in_range(const Glyph* g, std::size_t n, int width) {
  unsigned worst = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned key = static_cast<unsigned>(g[i].width ^ width) << 8 | g[i].merge_row;
    worst = key > worst ? key : worst;
  }
  return worst < kCellRows;
}

// The largest place among n and how many are not 0 (n at most kTwoByteSlots).
void survey_places(const uint16_t* slots, std::size_t n, uint16_t* top, std::size_t* used) {
  uint16_t t = 0;
  uint32_t u = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight at a time: the places less 0x8000 compared as signed, the zero ones counted in each lane.
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(static_cast<short>(0x8000));
  __m128i t8 = _mm_set1_epi16(static_cast<short>(0x8000)), empty = zero;
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots + i));
    t8 = _mm_max_epi16(t8, _mm_xor_si128(v, bias));
    empty = _mm_sub_epi16(empty, _mm_cmpeq_epi16(v, zero));
  }
  alignas(16) uint16_t lanes[8], counts[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(t8, bias));
  _mm_store_si128(reinterpret_cast<__m128i*>(counts), empty);
  for (int k = 0; k < 8; ++k) {
    t = lanes[k] > t ? lanes[k] : t;
    u -= counts[k];
  }
  u += static_cast<uint32_t>(i);
#endif
  for (; i < n; ++i) {
    const uint16_t v = slots[i];  // by value: a maximum of references is a chain of loads
    t = v > t ? v : t;
    u += v != 0;
  }
  *top = t;
  *used = u;
}

}  // namespace

uint64_t compact_checksum(std::string_view payload) {
  // Plain sums, which the compiler keeps in vector registers: a[k] sums the words of lane k, so a change
  // to one word always changes it; b[k] sums the running a[k], so words that trade places show too.
  uint64_t a[4] = {1, 2, 3, 4}, b[4] = {0, 0, 0, 0};
  const char* p = payload.data();
  const std::size_t n = payload.size();
  sum_blocks(p, n / 32, a, b);
  if (n % 32 != 0) {  // the last bytes, filled up with zeros
    char last[32] = {};
    std::memcpy(last, p + n / 32 * 32, n % 32);
    sum_blocks(last, 1, a, b);
  }
  constexpr uint64_t kPrime = 0x100000001B3ull, kBasis = 0xCBF29CE484222325ull;
  auto mix = [](uint64_t h, uint64_t v) {
    h = (h ^ v) * kPrime;
    return h ^ (h >> 32);  // the high bits reach the low ones too
  };
  uint64_t h = mix(kBasis, n);
  for (int k = 0; k < 4; ++k) h = mix(mix(h, a[k]), b[k]);
  return h;
}

std::string Font::save_compact(std::string_view source) const {
  std::string payload;
  const uint32_t two = static_cast<uint32_t>(two_byte_count_);
  payload.reserve(sizeof(Glyph) * (256 + two + 2) + 256 + 4 + 2 * kTwoByteSlots + 8);
  for (int c = 0; c < 256; ++c) put(&payload, one_byte_at_ == nullptr ? Glyph{} : one_byte_at_[c]);
  for (int c = 0; c < 256; ++c)
    put(&payload, static_cast<uint8_t>(has_one_byte_at_ != nullptr && has_one_byte_at_[c] != 0));
  put(&payload, two);
  if (two != 0) payload.append(reinterpret_cast<const char*>(two_byte_at_), sizeof(Glyph) * two);
  if (two_byte_slot_at_ == nullptr) {
    payload.append(2 * kTwoByteSlots, '\0');
  } else {
    payload.append(reinterpret_cast<const char*>(two_byte_slot_at_), 2 * kTwoByteSlots);
  }
  put(&payload, replacement_narrow_);
  put(&payload, replacement_wide_);
  put(&payload, static_cast<uint64_t>(count_));

  std::string out(kCompactMagic, sizeof kCompactMagic);
  put(&out, kCompactVersion);
  put(&out, static_cast<uint32_t>(source.size()));
  out.append(source);
  out.resize(compact_payload_at(source.size()) - 16, '\0');
  put(&out, static_cast<uint64_t>(payload.size()));
  put(&out, compact_checksum(payload));
  return out + payload;
}

bool Font::load_compact(std::string_view bytes, std::string_view source) {
  // Into words, so that the payload starts on a multiple of 8.
  auto copy = std::make_shared<std::vector<uint64_t>>((bytes.size() + 7) / 8);
  if (!bytes.empty()) std::memcpy(copy->data(), bytes.data(), bytes.size());
  const std::string_view kept(reinterpret_cast<const char*>(copy->data()), bytes.size());
  return load_compact(std::move(copy), kept, source);
}

bool Font::load_compact(std::shared_ptr<const void> owner, std::string_view bytes, std::string_view source) {
  // The header.
  uint32_t version = 0, source_size = 0;
  uint64_t payload_size = 0, checksum = 0;
  if (reinterpret_cast<std::uintptr_t>(bytes.data()) % kCompactAlign != 0 || bytes.size() < 16 ||
      std::memcmp(bytes.data(), kCompactMagic, sizeof kCompactMagic) != 0)
    return false;
  std::memcpy(&version, bytes.data() + 8, 4);
  std::memcpy(&source_size, bytes.data() + 12, 4);
  if (version != kCompactVersion || source_size != source.size()) return false;
  const std::size_t payload_at = compact_payload_at(source_size);
  if (bytes.size() < payload_at || bytes.substr(16, source_size) != source) return false;
  std::memcpy(&payload_size, bytes.data() + payload_at - 16, 8);
  std::memcpy(&checksum, bytes.data() + payload_at - 8, 8);
  const std::string_view payload = bytes.substr(payload_at);
  if (payload_size != payload.size() || compact_checksum(payload) != checksum) return false;

  // The payload's parts, each where its size says, and the payload exactly as long as they are.
  constexpr std::size_t kFlagsAt = sizeof(Glyph) * 256, kTwoAt = kFlagsAt + 256, kDenseAt = kTwoAt + 4;
  uint32_t two = 0;
  if (payload.size() < kDenseAt) return false;
  std::memcpy(&two, payload.data() + kTwoAt, 4);
  if (two > kTwoByteSlots) return false;
  const std::size_t slots_at = kDenseAt + sizeof(Glyph) * two, narrow_at = slots_at + 2 * kTwoByteSlots;
  const std::size_t total_at = narrow_at + 2 * sizeof(Glyph);
  if (payload.size() != total_at + 8) return false;
  // Every offset is a multiple of the alignment of what it holds, and so is the payload's start.
  const auto* one = reinterpret_cast<const Glyph*>(payload.data());
  const auto* flags = reinterpret_cast<const uint8_t*>(payload.data() + kFlagsAt);
  const auto* dense = reinterpret_cast<const Glyph*>(payload.data() + kDenseAt);
  const auto* slots = reinterpret_cast<const uint16_t*>(payload.data() + slots_at);
  Glyph narrow, wide;
  uint64_t total = 0;
  std::memcpy(&narrow, payload.data() + narrow_at, sizeof narrow);
  std::memcpy(&wide, payload.data() + narrow_at + sizeof(Glyph), sizeof wide);
  std::memcpy(&total, payload.data() + total_at, 8);

  // Every glyph and place in range.
  uint8_t top_flag = 0;
  std::size_t count = 0;
  for (int c = 0; c < 256; ++c) {
    const uint8_t f = flags[c];
    top_flag = f > top_flag ? f : top_flag;
    count += f;
  }
  uint16_t top = 0;
  std::size_t used = 0;
  survey_places(slots, kTwoByteSlots, &top, &used);
  if (top_flag > 1 || top > two || used != two || total != count + used || !glyphs_in_range(&narrow, 1, 8) ||
      !glyphs_in_range(&wide, 1, 16) || !glyphs_in_range(one, 256, 8) || !glyphs_in_range(dense, two, 16))
    return false;

  one_byte_ = {};
  has_one_byte_ = {};
  two_byte_ = {};
  two_byte_slot_ = {};
  block_ = std::move(owner);
  one_byte_at_ = one;
  has_one_byte_at_ = flags;
  two_byte_at_ = dense;
  two_byte_slot_at_ = slots;
  two_byte_count_ = two;
  replacement_narrow_ = narrow;
  replacement_wide_ = wide;
  count_ = static_cast<std::size_t>(total);
  return true;
}

const Glyph& Font::replacement(bool wide) const { return wide ? replacement_wide_ : replacement_narrow_; }

std::size_t Font::glyph_count() const { return count_; }

}  // namespace raduvod
