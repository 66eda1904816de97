// The device's one Shift-JIS codec (code page 932): decoding a byte stream into characters, code points
// and UTF-8, and encoding code points and UTF-8 back into the code page. Its tables are generated from
// the build machine's iconv when the project is configured (sjis_table.cmake) and compiled in, so
// nothing here converts through a C library or reads a file.
#ifndef RADUVOD_CORE_SJIS_H
#define RADUVOD_CORE_SJIS_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raduvod {

inline bool sjis_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One character of a Shift-JIS text: a one-byte code (0x00..0xFF) or a two-byte code (lead << 8 | trail).
struct SjisChar {
  uint16_t code;
  uint8_t bytes;  // 1 or 2; a lead byte without a valid trail byte counts as one broken byte
  bool broken;    // shown as the replacement glyph
};

// A byte stream taken apart into characters, one byte at a time: a lead byte waits for the byte after
// it, which makes a two-byte character with it when it is a trail byte; otherwise the lead byte is one
// broken byte and the byte after it starts afresh.
class SjisDecoder {
 public:
  // Takes one byte and calls emit(const SjisChar&) for each character it completes: none (a lead byte
  // now waits), one, or two (a waiting lead byte that was not followed by a trail byte, then this one).
  template <typename Emit>
  void push(uint8_t byte, Emit&& emit) {
    if (lead_ >= 0) {
      const uint8_t lead = static_cast<uint8_t>(lead_);
      lead_ = -1;
      if (sjis_trail(byte)) {
        emit(SjisChar{static_cast<uint16_t>(lead << 8 | byte), 2, false});
        return;
      }
      emit(SjisChar{lead, 1, true});
    }
    if (sjis_lead(byte)) {
      lead_ = byte;
      return;
    }
    emit(SjisChar{byte, 1, stray(byte)});
  }
  // The end of the stream: a lead byte still waiting is one broken byte.
  template <typename Emit>
  void finish(Emit&& emit) {
    if (lead_ < 0) return;
    emit(SjisChar{static_cast<uint16_t>(lead_), 1, true});
    lead_ = -1;
  }
  bool waiting() const { return lead_ >= 0; }

 private:
  // Single bytes that are no character of the code page (0x80, 0xA0, 0xFD..0xFF).
  static bool stray(uint8_t b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }
  int lead_ = -1;
};

// The characters of a text up to its end or its first NUL, whichever comes first; null is no text.
std::vector<SjisChar> split_sjis(std::string_view text);
std::vector<SjisChar> split_sjis(const char* text);

// A code of the code page and the code point it reads as.
struct SjisMapping {
  uint16_t code;
  uint16_t code_point;
};
// Every code that reads as a code point, ascending by code: 9,795 of them.
std::span<const SjisMapping> sjis_codes();

// The code point of a code, or -1 when the code page has no character there.
int32_t sjis_to_unicode(uint16_t code);
// The code the code page writes a code point as, or -1 when it has none. A few code points that no code
// reads as are still written (U+00A5 as 0x5C, U+301C as 0x8160); of the codes that read as the same
// code point, one is written.
int32_t unicode_to_sjis(uint32_t code_point);

// The text as UTF-8 (up to its end or first NUL); broken bytes and codes without a character become
// U+FFFD.
std::string sjis_to_utf8(std::string_view text);
std::string sjis_to_utf8(const char* text);
// UTF-8 text in the code page; nullopt when it is not well-formed UTF-8 or holds a character the code
// page cannot write.
std::optional<std::string> utf8_to_sjis(std::string_view utf8);

}  // namespace raduvod

#endif
