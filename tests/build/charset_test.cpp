// The library's texts are the system's Shift-JIS bytes although the sources are UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Charset, LiteralsAreCodePage932Bytes) {
  EXPECT_EQ(std::strlen(" ﾍﾙﾌﾟ "), 6u);      // half-width katakana take one byte each
  EXPECT_EQ(std::strlen(" 楕円近似 "), 10u);  // full-width characters take two
  EXPECT_EQ(std::string("確"), std::string("\x8a\x6d"));
  EXPECT_EQ(std::string("ﾍ"), std::string("\xcd"));
  EXPECT_EQ(std::strlen("５～３２個のドット設定の後、最小自乗法楕円近似"), 46u);
}

}  // namespace
