// The Shift-JIS codec over the tables that the configuration generated from iconv.
#include "raduvod/core/sjis.h"

#include <algorithm>
#include <cstring>

namespace raduvod {
namespace {

using Decoding = SjisMapping;
// The key the encoder searches by comes first. Both fields are 16 bits wide, so a code point above
// U+FFFF can have no entry.
struct Encoding {
  uint16_t code_point;
  uint16_t code;
};
#include "sjis_table.inc"  // kDecodeTable, ascending by code; kEncodeTable, ascending by code point

// Strictly ascending, so a repeated code fails as well as one out of order: each code has a single
// entry for the binary search to land on.
constexpr bool decode_ascending() {
  for (std::size_t i = 1; i < std::size(kDecodeTable); ++i)
    if (!(kDecodeTable[i - 1].code < kDecodeTable[i].code)) return false;
  return true;
}
constexpr bool encode_ascending() {
  for (std::size_t i = 1; i < std::size(kEncodeTable); ++i)
    if (!(kEncodeTable[i - 1].code_point < kEncodeTable[i].code_point)) return false;
  return true;
}
static_assert(std::size(kDecodeTable) == 9795, "code page 932 has 9,795 codes");
static_assert(decode_ascending() && encode_ascending(), "the tables are searched by halves");

// The lead byte carries the top bits and each later byte six more: U+3042 is written E3 81 82,
// from 3, 1 and 2.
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

// The next code point of well-formed UTF-8 at text[*pos], advancing *pos; -1 for a malformed sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
int32_t next_utf8(std::string_view text, std::size_t* pos) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  // Read without a bounds check, so the caller must pass *pos below text.size().
  const uint8_t b0 = byte(*pos);
  int extra;
  uint32_t cp;
  if (b0 < 0x80) {
    ++*pos;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // C0 and C1 are left out of the range because they could only begin overlong forms of ASCII.
    extra = 1, cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07u;
  } else {
    return -1;
  }
  // The bytes left include the lead byte, so there must be more of them than extra: a three-byte
  // form with two bytes left stops here.
  if (text.size() - *pos <= static_cast<std::size_t>(extra)) return -1;
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(*pos + k);
    if ((b & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (b & 0x3Fu);
  }
  constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Indexed by the number of continuation bytes: E0 80 80 decodes to 0, below 0x800, and is
  // refused. *pos moves only after this test, so after -1 it still points at the bad sequence and
  // a caller that looped on would never end.
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  *pos += static_cast<std::size_t>(extra) + 1;
  return static_cast<int32_t>(cp);
}

}  // namespace

std::vector<SjisChar> split_sjis(std::string_view text) {
  std::vector<SjisChar> out;
  // Without a NUL, find gives npos, the largest size_t, and the minimum is the text's size.
  const std::size_t end = std::min(text.size(), text.find('\0'));
  SjisDecoder decoder;
  const auto keep = [&](const SjisChar& ch) { out.push_back(ch); };
  for (std::size_t i = 0; i < end; ++i) decoder.push(static_cast<uint8_t>(text[i]), keep);
  // Reports a lead byte cut off by the end or by a NUL, which would otherwise vanish.
  decoder.finish(keep);
  return out;
}

std::vector<SjisChar> split_sjis(const char* text) {
  return text == nullptr ? std::vector<SjisChar>() : split_sjis(std::string_view(text));
}

std::span<const SjisMapping> sjis_codes() { return kDecodeTable; }

int32_t sjis_to_unicode(uint16_t code) {
  // The search gives the first entry not below the code, which may be the end or a larger code,
  // hence both tests after it.
  const auto it = std::lower_bound(std::begin(kDecodeTable), std::end(kDecodeTable), code,
                                   [](const Decoding& m, uint16_t c) { return m.code < c; });
  return it != std::end(kDecodeTable) && it->code == code ? it->code_point : -1;
}

int32_t unicode_to_sjis(uint32_t code_point) {
  // Compared in 32 bits: narrowed to 16, U+10041 would be found as U+0041.
  const auto it = std::lower_bound(std::begin(kEncodeTable), std::end(kEncodeTable), code_point,
                                   [](const Encoding& m, uint32_t cp) { return m.code_point < cp; });
  return it != std::end(kEncodeTable) && it->code_point == code_point ? it->code : -1;
}

std::string sjis_to_utf8(std::string_view text) {
  std::string out;
  for (const SjisChar& ch : split_sjis(text)) {
    const int32_t cp = ch.broken ? -1 : sjis_to_unicode(ch.code);
    append_utf8(out, cp < 0 ? 0xFFFD : static_cast<uint32_t>(cp));
  }
  return out;
}

std::string sjis_to_utf8(const char* text) {
  return text == nullptr ? std::string() : sjis_to_utf8(std::string_view(text));
}

std::optional<std::string> utf8_to_sjis(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int32_t cp = next_utf8(utf8, &pos);
    const int32_t code = cp < 0 ? -1 : unicode_to_sjis(static_cast<uint32_t>(cp));
    // One bad character rejects the whole text, and what was converted so far is dropped.
    if (code < 0) return std::nullopt;
    // Two-byte codes go out lead byte first: 0x82A0 becomes 82 A0.
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

}  // namespace raduvod
