// The Shift-JIS codec: characters of a byte stream, code points both ways, UTF-8.
#include "raduvod/core/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raduvod {
namespace {

// UTF-8 whatever the execution character set of this file.
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// ---- Shift-JIS text ----

TEST(Sjis, SplitsCharactersAndMarksBrokenBytes) {
  struct Case {
    const char* text;
    std::vector<SjisChar> chars;
  } cases[] = {
      {"A\x91\xc8", {{'A', 1, false}, {0x91C8, 2, false}}},
      {"\x82", {{0x82, 1, true}}},                                      // a lead byte at the end
      {"\x82 x", {{0x82, 1, true}, {' ', 1, false}, {'x', 1, false}}},  // an invalid trail
      {"\x82\x7f", {{0x82, 1, true}, {0x7F, 1, false}}},
      {"\xb1\xdf", {{0xB1, 1, false}, {0xDF, 1, false}}},  // half-width katakana
      {"\x80\xa0\xfd", {{0x80, 1, true}, {0xA0, 1, true}, {0xFD, 1, true}}},
      {"\xfc\xfc\x81\x40", {{0xFCFC, 2, false}, {0x8140, 2, false}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto got = split_sjis(c.text);
    ASSERT_EQ(got.size(), c.chars.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, c.chars[i].code);
      EXPECT_EQ(got[i].bytes, c.chars[i].bytes);
      EXPECT_EQ(got[i].broken, c.chars[i].broken);
    }
  }
  EXPECT_TRUE(split_sjis(nullptr).empty());
}

TEST(Sjis, StopsAtTheNul) {
  // A lead byte just before the NUL with readable garbage after it.
  const char buffer[] = {'a', '\x88', '\0', '\x9f', 'z'};
  EXPECT_EQ(split_sjis(buffer).size(), 2u);
  EXPECT_EQ(sjis_to_utf8(buffer), "a\xEF\xBF\xBD");
}

TEST(Sjis, ConvertsToUtf8) {
  struct Case {
    const char* sjis;
    const char8_t* utf8;
  } cases[] = {
      {"\x92\x86\x90\x53\x8d\xc0\x95\x57 ( 256.0 )", u8"中心座標 ( 256.0 )"},
      {" \xcd\xd9\xcc\xdf ", u8" ﾍﾙﾌﾟ "},
      {"\x81\x79\x8b\x40\x94\x5c\x81\x7a", u8"【機能】"},
      {"\x82\x54\x81\x60\x82\x52", u8"５～３"},
      {"ab\x82", u8"ab\uFFFD"},
      {"\x82!", u8"\uFFFD!"},
      {"\x82\x41", u8"\uFFFD"},  // 'A' is a trail byte: a pair that names no character
      {"\x85\x40", u8"\uFFFD"},  // a well-formed pair that names no character
  };
  for (const Case& c : cases) EXPECT_EQ(sjis_to_utf8(c.sjis), utf8(c.utf8)) << utf8(c.utf8);
}

bool same(const std::vector<SjisChar>& a, const std::vector<SjisChar>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].bytes != b[i].bytes || a[i].broken != b[i].broken) return false;
  return true;
}

TEST(Sjis, DecodesAStreamByteByByte) {
  // A lead byte waits for the next byte; one that is no trail byte gives the broken lead and then its
  // own character. The end of the stream gives a lead byte that is still waiting.
  struct Step {
    uint8_t byte;
    std::vector<SjisChar> out;
  };
  const Step steps[] = {
      {'A', {{'A', 1, false}}},     {0x82, {}}, {'!', {{0x82, 1, true}, {'!', 1, false}}},  {0x88, {}},
      {0x9F, {{0x889F, 2, false}}}, {0xE0, {}}, {0xFD, {{0xE0, 1, true}, {0xFD, 1, true}}}, {0x81, {}},
  };
  SjisDecoder decoder;
  for (const Step& step : steps) {
    std::vector<SjisChar> got;
    decoder.push(step.byte, [&](const SjisChar& ch) { got.push_back(ch); });
    EXPECT_TRUE(same(got, step.out)) << "byte " << int{step.byte};
    EXPECT_EQ(decoder.waiting(), step.out.empty());
  }
  std::vector<SjisChar> at_end;
  decoder.finish([&](const SjisChar& ch) { at_end.push_back(ch); });
  EXPECT_TRUE(same(at_end, {{0x81, 1, true}}));
  EXPECT_FALSE(decoder.waiting());
}

// ---- the code page's table ----

TEST(Sjis, CodesReadAsTheCodePageSays) {
  struct Case {
    uint16_t code;
    int32_t code_point;
  } cases[] = {
      {0x00, 0x0000},   {0x0A, 0x000A},   {0x5C, 0x005C},   {0x7E, 0x007E},   {0xA1, 0xFF61},
      {0xDF, 0xFF9F},   {0x8140, 0x3000}, {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x889F, 0x4E9C},
      {0x8740, 0x2460}, {0x8790, 0x2252}, {0x81E0, 0x2252}, {0xED40, 0x7E8A}, {0xFA5C, 0x7E8A},
      {0xF040, 0xE000}, {0xFC4B, 0x9ED1}, {0x80, -1},       {0xA0, -1},       {0xFD, -1},
      {0x8540, -1},     {0x817F, -1},     {0xFC4C, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(sjis_to_unicode(c.code), c.code_point) << std::hex << c.code;
  EXPECT_EQ(sjis_codes().size(), 9795u);
}

TEST(Sjis, EveryCodePointThatIsReadIsWrittenBackAsACodeThatReadsTheSame) {
  for (const SjisMapping& m : sjis_codes()) {
    const int32_t code = unicode_to_sjis(m.code_point);
    ASSERT_GE(code, 0) << std::hex << m.code;
    EXPECT_EQ(sjis_to_unicode(static_cast<uint16_t>(code)), m.code_point) << std::hex << m.code;
  }
}

TEST(Sjis, CodePointsAreWrittenAsTheCodePageWritesThem) {
  struct Case {
    uint32_t code_point;
    int32_t code;
  } cases[] = {
      {0x0041, 0x41},   {0xFF5E, 0x8160}, {0x301C, 0x8160}, {0x00A5, 0x5C},
      {0x2252, 0x81E0}, {0x7E8A, 0xFA5C}, {0xFFE2, 0x81CA}, {0xE000, 0xF040},
      {0x20AC, -1},     {0x00E9, -1},     {0x1F600, -1},    {0xD800, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(unicode_to_sjis(c.code_point), c.code) << std::hex << c.code_point;
}

TEST(Sjis, WritesUtf8TextInTheCodePage) {
  EXPECT_EQ(utf8_to_sjis(utf8(u8"５～３ ﾍﾙﾌﾟ")), "\x82\x54\x81\x60\x82\x52 \xcd\xd9\xcc\xdf");
  EXPECT_EQ(utf8_to_sjis(""), "");
  for (const char* bad : {"\x80", "\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\xe3\x81"})
    EXPECT_FALSE(utf8_to_sjis(bad)) << "malformed: " << bad;
  EXPECT_FALSE(utf8_to_sjis(utf8(u8"caf\u00e9")));  // é: not in the code page
  // What is read is written back: the round trip of a whole menu line.
  const char* line = "\x81\x79\x8b\x40\x94\x5c\x81\x7a ABC";
  EXPECT_EQ(utf8_to_sjis(sjis_to_utf8(line)), line);
}

}  // namespace
}  // namespace raduvod
