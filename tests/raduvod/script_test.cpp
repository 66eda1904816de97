// Scripts of input events: what each line becomes, and the message a malformed line gives.
#include "raduvod/script.h"

#include <gtest/gtest.h>

namespace {

using raduvod::parse_script;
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
      "capture out/shot.PNG\n";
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
  EXPECT_EQ(e[7].text, "out/shot.PNG");
  EXPECT_EQ(e[7].line, 10);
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
      {"click 1 2", "expected an event (move, press, idle, type, key or capture), found \"click\""},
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

}  // namespace
