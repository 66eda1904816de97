// Scripts of input events: what each line becomes, and the message a malformed line gives.
#include "raduvod/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

using raduvod::parse_script;
using raduvod::ScriptEvent;
using raduvod::ScriptReader;
using Kind = raduvod::ScriptEvent::Kind;

TEST(Script, EveryEventWithCommentsAndBlankLines) {
  const char* text =
      "# a session\n"
      "\n"
      "move 10 -20\n"
      "   press 1 94 5   # SET DOTS\n"
      "press 2 +3 4\r\n"
      "idle 0\n"
      "idle 7\n"
      "type  two blanks # kept\n"
      "key enter\n"
      "capture shot.PNG\n";
  std::string error;
  auto events = parse_script(text, "s.txt", &error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 8u);
  const auto& e = *events;
  EXPECT_EQ(e[0].kind, Kind::kMove);
  EXPECT_EQ(e[0].x, 10);
  EXPECT_EQ(e[0].y, -20);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].kind, Kind::kPress);
  EXPECT_EQ(e[1].key, 1);
  EXPECT_EQ(e[1].x, 94);
  EXPECT_EQ(e[1].y, 5);
  EXPECT_EQ(e[2].key, 2);
  EXPECT_EQ(e[2].x, 3);
  EXPECT_EQ(e[3].kind, Kind::kIdle);
  EXPECT_EQ(e[3].count, 0);
  EXPECT_EQ(e[4].count, 7);
  EXPECT_EQ(e[5].kind, Kind::kType);
  EXPECT_EQ(e[5].text, " two blanks # kept");
  EXPECT_EQ(e[6].kind, Kind::kKey);
  EXPECT_EQ(e[6].text, "Enter");
  EXPECT_EQ(e[7].kind, Kind::kCapture);
  EXPECT_EQ(e[7].text, "shot.PNG");
  EXPECT_EQ(e[7].line, 10);
}

TEST(Script, ReleasesWheelsAndKeysOutsideADialog) {
  std::string error;
  auto events = parse_script("release 2 7 -8\nwheel -3 1 2\nkey n\nkey +\nkey pagedown # next page\n", "s.txt", &error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 5u);
  const auto& e = *events;
  EXPECT_EQ(e[0].kind, Kind::kRelease);
  EXPECT_EQ(e[0].key, 2);
  EXPECT_EQ(e[0].x, 7);
  EXPECT_EQ(e[0].y, -8);
  EXPECT_EQ(e[1].kind, Kind::kWheel);
  EXPECT_EQ(e[1].count, -3);
  EXPECT_EQ(e[1].x, 1);
  EXPECT_EQ(e[1].y, 2);
  // Letters name their key in upper case, names are given back as listed.
  EXPECT_EQ(e[2].text, "N");
  EXPECT_EQ(e[3].text, "+");
  EXPECT_EQ(e[4].text, "PageDown");
}

// The one rule for a typed character that a script and the window both name keys by: the bounds of the
// printable range, `#`, and bytes past ASCII, which a signed char holds as negative.
TEST(Script, ACharacterNamesAKeyOnlyWhenPrintableAndNoComment) {
  const std::pair<char, const char*> cases[] = {
      {'!', "!"}, {'~', "~"}, {'a', "A"}, {'z', "Z"},   {'A', "A"},   {'`', "`"},   {'{', "{"},
      {' ', ""},  {'\t', ""}, {'#', ""},  {'\x7F', ""}, {'\x80', ""}, {'\xC3', ""}, {'\0', ""}};
  for (const auto& [c, name] : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
    EXPECT_EQ(raduvod::character_key_name(c).value_or(""), name);
  }
}

TEST(Script, EmptyScriptHasNoEvents) {
  std::string error;
  auto events = parse_script("", "e.txt", &error);
  ASSERT_TRUE(events);
  EXPECT_TRUE(events->empty());
}

// ---- malformed lines: file, line and the expected form ----

TEST(Script, MalformedLinesNameFileLineAndForm) {
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"move 1", "expected move X Y"},
      {"move 1 2 3", "expected move X Y"},
      {"move a 2", "expected move X Y"},
      {"move 1 2.5", "expected move X Y"},
      {"move 2147483648 0", "expected move X Y"},
      {"press 3 1 1", "expected press 1 X Y or press 2 X Y"},
      {"press 1 1", "expected press 1 X Y or press 2 X Y"},
      {"press 1 1 1 # ok but", nullptr},
      {"idle -1", "expected idle N"},
      {"idle", "expected idle N"},
      {"idle 5 5", "expected idle N"},
      {"type", "expected type TEXT"},
      {"type ", "expected type TEXT"},
      {"key", "expected key NAME"},
      {"key F13", "expected key NAME"},
      {"capture", "expected capture FILE.png"},
      {"capture shot.jpg", "expected capture FILE.png"},
      {"capture a b.png", "expected capture FILE.png"},
      {"capture ../x.png", "a plain file name, without a folder, found \"../x.png\""},
      {"capture /tmp/x.png", "found \"/tmp/x.png\""},
      {"capture shots/x.png", "found \"shots/x.png\""},
      {"capture x.png/", "expected capture FILE.png"},
      {"capture .png", "expected capture FILE.png"},
      {"capture ..png", nullptr},
      {"capture x.PNG", nullptr},
      {"click 1 2", "expected an event (move, press, release, wheel, idle, type, key or capture), found \"click\""},
      {"release 3 1 1", "expected release 1 X Y or release 2 X Y"},
      {"release 1 1", "expected release 1 X Y"},
      {"release 2 5 5", nullptr},
      {"wheel 0 1 1", "expected wheel N X Y"},
      {"wheel 1 2", "expected wheel N X Y"},
      {"wheel -2147483648 1 2", "expected wheel N X Y"},
      {"wheel -3 1 2", nullptr},
      {"key ab", "expected key NAME"},
      {"key \xC3\xA9", "expected key NAME"},
      {"key +", nullptr},
      {"key n", nullptr},
      {"key pageup", nullptr},
      {"MOVE 1 2", "found \"MOVE\""},
  };
  for (const Case& c : cases) {
    std::string text = std::string("move 0 0\n# comment\n") + c.line + "\nmove 1 1\n";
    std::string error;
    auto events = parse_script(text, "dir/run.txt", &error);
    if (c.expected == nullptr) {
      EXPECT_TRUE(events) << c.line << ": " << error;
      continue;
    }
    EXPECT_FALSE(events) << c.line;
    EXPECT_EQ(error.rfind("dir/run.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(Script, NulByteIsMalformed) {
  std::string text("move 1 1\nmove 2\0 2\n", 19);
  std::string error;
  EXPECT_FALSE(parse_script(text, "n.txt", &error));
  EXPECT_EQ(error.rfind("n.txt:2: expected", 0), 0u) << error;
}

// ---- the script as a stream ----

// A script that is made up as it is read: `count` copies of a line (or without end), then nothing. It
// counts the bytes it has handed out.
struct Generated {
  explicit Generated(std::string l, std::int64_t n = -1) : line(std::move(l)), count(n) {}
  std::string line;
  std::int64_t count;
  std::size_t handed_out = 0;
  std::int64_t made = 0;
  std::string pending;
  std::size_t read(char* buffer, std::size_t n) {
    while (pending.size() < n && (count < 0 || made < count)) {
      pending += line;
      ++made;
    }
    const std::size_t got = std::min(n, pending.size());
    std::memcpy(buffer, pending.data(), got);
    pending.erase(0, got);
    handed_out += got;
    return got;
  }
};

ScriptReader ReaderOf(Generated& g, const char* name) {
  return ScriptReader([&g](char* buffer, std::size_t n) { return g.read(buffer, n); }, name);
}

// The reader takes a block at a time however long the script: after 200,000 events it has asked for
// no more than those lines and one block, so what it holds does not grow with the lines behind it.
TEST(Script, ReadsAStreamABlockAhead) {
  Generated g{"move 1 2\n"};
  ScriptReader reader = ReaderOf(g, "endless");
  ScriptEvent event;
  std::string error;
  constexpr int kEvents = 200000;
  for (int i = 0; i < kEvents; ++i)
    ASSERT_EQ(reader.next(&event, &error), ScriptReader::Next::kEvent) << error;
  EXPECT_EQ(event.line, kEvents);
  EXPECT_EQ(event.x, 1);
  EXPECT_LE(g.handed_out, std::size_t{kEvents} * g.line.size() + 64 * 1024);
}

TEST(Script, EndsAfterTheLastLine) {
  Generated g{"idle 3\n", 3};
  ScriptReader reader = ReaderOf(g, "three");
  ScriptEvent event;
  std::string error;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(reader.next(&event, &error), ScriptReader::Next::kEvent);
  EXPECT_EQ(reader.next(&event, &error), ScriptReader::Next::kEnd);
  EXPECT_EQ(reader.next(&event, &error), ScriptReader::Next::kEnd);
}

// Input that never ends a line (a device of zeros, a file without line ends) stops at the first line,
// after reading no more than the longest line allows.
TEST(Script, EndlessInputStopsAtItsFirstLine) {
  struct Case {
    const char* what;
    std::string line;
    const char* expected;
  };
  const Case cases[] = {
      {"zeros", std::string(1, '\0'), "zeros:1: expected a line of text, found a NUL byte"},
      {"letters", "a", "letters:1: expected a line of at most 4096 bytes"},
      {"blanks", " ", "blanks:1: expected a line of at most 4096 bytes"},
  };
  for (const Case& c : cases) {
    Generated g{c.line};
    ScriptReader reader = ReaderOf(g, c.what);
    ScriptEvent event;
    std::string error;
    EXPECT_EQ(reader.next(&event, &error), ScriptReader::Next::kError) << c.what;
    EXPECT_EQ(error, c.expected);
    EXPECT_LE(g.handed_out, std::size_t{128 * 1024}) << c.what;
    EXPECT_EQ(reader.next(&event, &error), ScriptReader::Next::kError) << "a reader goes on after an error";
  }
}

TEST(Script, TheLongestLineIsAccepted) {
  const std::string longest = "type " + std::string(raduvod::kMaxScriptLine - 5, 'x');
  std::string error;
  auto events = parse_script("move 1 1\n" + longest + "\r\n", "long.txt", &error);
  ASSERT_TRUE(events) << error;
  EXPECT_EQ((*events)[1].text.size(), raduvod::kMaxScriptLine - 5);  // the carriage return is not text
  EXPECT_FALSE(parse_script("move 1 1\n" + longest + "x\n", "long.txt", &error));
  EXPECT_EQ(error, "long.txt:2: expected a line of at most 4096 bytes");
}

}  // namespace
