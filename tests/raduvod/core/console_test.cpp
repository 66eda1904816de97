// The console's byte assembler: code page 932 bytes in one at a time, UTF-8 out to the terminal as it
// comes and line by line to the line sink; the open state per target.
#include "raduvod/core/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raduvod {
namespace {

struct Sinks {
  std::string terminal;
  int flushes = 0;
  std::vector<std::string> lines;
  Console console{[this](std::string_view s, bool flush) {
                    terminal += s;
                    flushes += flush ? 1 : 0;
                  },
                  [this](std::string_view s) { lines.emplace_back(s); }};
  void send(const std::string& bytes) {
    for (unsigned char c : bytes) console.put(c);
  }
};

std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// ---- characters: bytes as the program sends them, what the terminal shows ----

TEST(Console, BytesBecomeUtf8Characters) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"ascii", "abc 42(msec)", "abc 42(msec)"},
      {"two-byte characters", "\x8A\x6D\x94\x46", utf8(u8"確認")},
      {"half-width katakana", "\xB1\xDD", utf8(u8"ｱﾝ")},
      {"lead byte before a byte that is no trail", "\x8A\x20x", utf8(u8"\uFFFD x")},
      {"lead byte before a byte of no character", "\x8A\xFD\x8A\x6D", utf8(u8"\uFFFD\uFFFD確")},
      {"lead byte as the trail of another", "\x8A\x8A", utf8(u8"滑")},
      {"single bytes with no character", "\x80\xA0\xFD\xFE\xFF", utf8(u8"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")},
      {"a pair the code page leaves empty", "\x85\x40z", utf8(u8"\uFFFDz")},
      {"carriage returns and NULs dropped", std::string("a\r\0b", 4), "ab"},
  };
  for (const Case& c : cases) {
    Sinks s;
    s.send(c.bytes + "\n");
    EXPECT_EQ(s.terminal, c.shown + "\n") << c.name;
    ASSERT_EQ(s.lines.size(), 1u) << c.name;
    EXPECT_EQ(s.lines[0], c.shown) << c.name;
  }
}

TEST(Console, LeadByteAtTheEndOfALineIsAReplacementBeforeTheBreak) {
  Sinks s;
  s.send("ab\x8A\nc\n");
  EXPECT_EQ(s.terminal, utf8(u8"ab\uFFFD\nc\n"));
  EXPECT_EQ(s.lines, (std::vector<std::string>{utf8(u8"ab\uFFFD"), "c"}));
}

// ---- flushing and the end of the session ----

TEST(Console, FlushShowsTheUnfinishedLineAndALeadByteKeepsWaiting) {
  Sinks s;
  s.send("ab\x8A");
  EXPECT_EQ(s.terminal, "");  // nothing before a line ends or a flush
  s.console.flush();
  EXPECT_EQ(s.terminal, "ab");
  EXPECT_TRUE(s.lines.empty());
  s.send("\x6D!\n");  // the trail byte after the flush completes the character
  EXPECT_EQ(s.terminal, utf8(u8"ab確!\n"));
  EXPECT_EQ(s.lines, std::vector<std::string>{utf8(u8"ab確!")});
}

TEST(Console, FinishEndsTheUnfinishedLine) {
  struct Case {
    const char* name;
    std::string bytes;
    bool flush_first;
    std::string terminal;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"nothing sent", "", false, "", {}},
      {"whole lines only", "a\n", false, "a\n", {"a"}},
      {"unfinished line", "a\nxy", false, "a\nxy\n", {"a", "xy"}},
      {"unfinished line already flushed", "xy", true, "xy\n", {"xy"}},
      {"waiting lead byte", "x\x8A", false, utf8(u8"x\uFFFD\n"), {utf8(u8"x\uFFFD")}},
  };
  for (const Case& c : cases) {
    Sinks s;
    s.send(c.bytes);
    if (c.flush_first) s.console.flush();
    s.console.finish();
    EXPECT_EQ(s.terminal, c.terminal) << c.name;
    EXPECT_EQ(s.lines, c.lines) << c.name;
    EXPECT_GE(s.flushes, 1) << c.name;
  }
}

TEST(Console, LineWithoutEndIsPassedOnInBoundedPieces) {
  Sinks s;
  s.send(std::string(Console::kLineLimit + 10, 'q'));
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.lines[0].size(), Console::kLineLimit);
  EXPECT_EQ(s.terminal.size(), Console::kLineLimit);
  s.send("\n");
  EXPECT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[1], std::string(10, 'q'));
  EXPECT_EQ(s.terminal, std::string(Console::kLineLimit + 10, 'q') + "\n");
  // A piece that ends exactly at the break leaves no empty line behind.
  Sinks t;
  t.send(std::string(Console::kLineLimit, 'r') + "\n");
  EXPECT_EQ(t.lines, std::vector<std::string>{std::string(Console::kLineLimit, 'r')});
}

// ---- open state ----

TEST(Console, OpenStateIsKeptPerTarget) {
  Sinks s;
  EXPECT_FALSE(s.console.is_open(100));
  s.console.open(100);
  s.console.open(3);
  EXPECT_TRUE(s.console.is_open(100));
  EXPECT_TRUE(s.console.is_open(3));
  EXPECT_FALSE(s.console.is_open(101));
  s.console.close(100);
  EXPECT_FALSE(s.console.is_open(100));
  EXPECT_TRUE(s.console.is_open(3));
  s.console.close(100);  // closing a closed target is harmless
  EXPECT_TRUE(s.console.is_open(3));
}

}  // namespace
}  // namespace raduvod
