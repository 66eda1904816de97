// Dot entry: how it ends, what it keeps, and what it tells the user with too few dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "system_texts.h"
#include "tests/app/app_session.h"

namespace {

using app_testing::AppSession;
using app_testing::MouseReport;

// TEXT_TOO_FEW_DOTS expands to a string literal, so the pieces join at compile time into the exact
// log line.
const std::string kTooFew = "msgbox 70 200 <CANCEL err!> <" TEXT_TOO_FEW_DOTS ">";

// Code 1 with a position that differs for every i: Press(0) is (20, 40) and Press(31) is (423,
// 257), so a lost or swapped dot shows in the comparison.
MouseReport Press(int32_t i) { return {1, 20 + 13 * i, 40 + 7 * i}; }

TEST(SetDots, TheThirtySecondDotEndsEntryByItself) {
  std::vector<MouseReport> script;
  for (int32_t i = 0; i < 33; ++i) script.push_back(Press(i));
  AppSession s(script);
  SetDots();
  EXPECT_EQ(s.unused_reports(), 1u);  // the 33rd press is never asked for
  const DotList* list = AppDotList();
  ASSERT_EQ(list->count, 32);
  std::vector<std::string> dots = s.LogOf("dot");
  // The loop below indexes both the list and the log up to 31, so both sizes have to hold before
  // it runs.
  ASSERT_EQ(dots.size(), 32u);
  for (int32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(list->pos[i].x, Press(i).x);
    EXPECT_EQ(list->pos[i].y, Press(i).y);
    EXPECT_EQ(dots[i], "dot " + std::to_string(Press(i).x) + " " + std::to_string(Press(i).y) + " 1");
  }
  EXPECT_TRUE(s.LogOf("msgbox").empty());
}

TEST(SetDots, SecondKeyWithFewerThanFiveDotsAsksForMoreAndKeepsThem) {
  for (int32_t placed = 0; placed <= 4; ++placed) {
    SCOPED_TRACE(placed);
    std::vector<MouseReport> script;
    for (int32_t i = 0; i < placed; ++i) script.push_back(Press(i));
    script.push_back({2, 300, 300});
    for (int32_t i = placed; i < 5; ++i) script.push_back(Press(i));
    script.push_back({2, 300, 300});  // five placed: entry ends without a message
    // A spare report: entry that ran on past the second end key would read it, and
    // unused_reports() would be 0.
    script.push_back(Press(9));
    AppSession s(script);
    SetDots();

    EXPECT_EQ(s.unused_reports(), 1u);
    std::vector<std::string> log = s.Log();
    std::erase_if(log, [](const std::string& line) { return line.rfind("move", 0) == 0; });
    // Five dots and one message box; the box comes after the dots placed so far, hence at index
    // placed.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[placed], kTooFew);
    const DotList* list = AppDotList();
    ASSERT_EQ(list->count, 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(list->pos[i].x, Press(i).x);
  }
}

TEST(SetDots, EveryFirstKeyAddsOneDotAndOtherCodesOnlyMove) {
  // Equal dots are stored twice, a dot on the menu bar is accepted, the stale list is emptied first.
  DotList* list = AppDotList();
  // Entry that kept these seven dots would end at twelve, and pos[0] would still be (1, 1).
  list->count = 7;
  list->pos[0] = {1, 1};
  AppSession s({{0, 40, 40},
                {3, 41, 41},
                {1, 10, 5},
                {1, 10, 5},
                {-1, 10, 5},
                {1, 20, 20},
                {1, 30, 30},
                {1, 40, 40},
                {2, 40, 40}});
  SetDots();
  // The report with code -1 leaves no line, since the cursor already stands at (10, 5).
  EXPECT_EQ(s.Log(), (std::vector<std::string>{"move 40 40", "move 41 41", "move 10 5", "dot 10 5 1",
                                               "dot 10 5 1", "move 20 20", "dot 20 20 1", "move 30 30",
                                               "dot 30 30 1", "move 40 40", "dot 40 40 1"}));
  // The repeated (10, 5) counts towards the least of five: only four places differ.
  ASSERT_EQ(list->count, 5);
  EXPECT_EQ(list->pos[0].x, 10);
  EXPECT_EQ(list->pos[0].y, 5);
  EXPECT_EQ(list->pos[1].x, 10);
  EXPECT_EQ(list->pos[1].y, 5);
  EXPECT_EQ(list->pos[4].x, 40);
}

}  // namespace
