// The system's texts reach the program as Shift-JIS bytes made from texts/system_texts.txt when the
// project is built, and no source of the library or the application writes such a text as a literal
// (with no -fexec-charset, a literal would keep its UTF-8 bytes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system_texts.h"

namespace {

// ---- the converted bytes ----

TEST(Charset, TextsAreCodePage932Bytes) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  const Case cases[] = {
      {TEXT_MENU_HELP, " \xcd\xd9\xcc\xdf "},                  // half-width katakana take one byte each
      {TEXT_MENU_EXEC, " \x91\xc8\x89\x7e\x8b\xdf\x8e\x97 "},  // full-width characters two
      {TEXT_CONFIRM_BUTTON, "  \x8a\x6d\x94\x46  "},
      // 0x5C, the backslash, is the second byte of 能: it stays a byte of the text.
      {TEXT_HELP_HEADING, "\x81\x79\x8b\x40\x94\x5c\x8a\x54\x97\x76\x81\x7a                  OVALDEMO    "},
      {TEXT_ERROR_TITLE, "\x83\x47\x83\x89\x81\x5b"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.text), c.bytes);
  // The wave dash of the help's range is code page 932's 0x8160 (FULLWIDTH TILDE in UTF-8).
  EXPECT_EQ(std::string(TEXT_HELP_LINE_1).substr(0, 6), "\x82\x54\x81\x60\x82\x52");
  EXPECT_EQ(std::strlen(TEXT_HELP_LINE_1), 46u);
  EXPECT_EQ(std::string(TEXT_MENU_HELP_UTF8), " \xef\xbe\x8d\xef\xbe\x99\xef\xbe\x8c\xef\xbe\x9f ");
}

// ---- no text literal outside the texts file ----

// The bytes of string and character literals in C or C++ source, comments skipped.
std::string LiteralBytes(const std::string& source) {
  std::string out;
  size_t i = 0;
  const size_t n = source.size();
  while (i < n) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (source[i] == '"' || source[i] == '\'') {
      const char quote = source[i++];
      while (i < n && source[i] != quote && source[i] != '\n') {
        if (source[i] == '\\' && i + 1 < n) out += source[i++];
        out += source[i++];
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

TEST(Charset, LiteralBytesSkipCommentsAndKeepEscapes) {
  EXPECT_EQ(LiteralBytes("// \"x\"\nf(\"a\\\"b\", 'c'); /* \"y\" */ g(\"d\");"), "a\\\"bcd");
  EXPECT_EQ(LiteralBytes("x = \"\xe6\xa5\x95\"; // \xe6\xa5\x95"), "\xe6\xa5\x95");
}

TEST(Charset, NoSourceOfTheLibraryOrApplicationHasALiteralThatIsNotAscii) {
  const char* root = std::getenv("OVALDEMO_SOURCE");
  ASSERT_NE(root, nullptr);
  std::vector<std::string> offenders;
  int files = 0;
  for (const char* dir : {"app", "syslib", "fit", "text"}) {
    const std::filesystem::path folder = std::filesystem::path(root) / dir;
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      ++files;
      for (unsigned char c : LiteralBytes(text.str()))
        if (c >= 0x80) {
          offenders.push_back(entry.path().string());
          break;
        }
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_TRUE(offenders.empty()) << "a text that is not ASCII belongs in texts/system_texts.txt: "
                                 << ::testing::PrintToString(offenders);
}

}  // namespace
