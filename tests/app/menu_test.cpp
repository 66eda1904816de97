// The main menu: display set-up, the bar in both languages, the hit test and the mouse loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "system_texts.h"
#include "tests/app/app_session.h"

namespace {

using app_testing::AppSession;
using app_testing::kQuitPress;
using app_testing::MouseReport;

// The bar's log lines in drawing order; AfterSetUp also counts them to find where the set-up ends.
const std::vector<std::string> kEnglishBar = {
    "button 0 0 < SET DOTS > 1",
    "button 95 0 <   EXEC   > 1",
    "button 380 0 < HELP > 1",
    "button 445 0 < QUIT > 1",
};
// Same places and state as the English bar; only the labels differ.
const std::vector<std::string> kJapaneseBar = {
    "button 0 0 <" TEXT_MENU_SET_DOTS "> 1",
    "button 95 0 <" TEXT_MENU_EXEC "> 1",
    "button 380 0 <" TEXT_MENU_HELP "> 1",
    "button 445 0 <" TEXT_MENU_QUIT "> 1",
};
const std::vector<std::string> kHelp = {
    "text 10 8 <" TEXT_HELP_HEADING ">",
    "text 11 10 <" TEXT_HELP_LINE_1 ">",
    "text 11 12 <" TEXT_HELP_LINE_2 ">",
};
const std::string kClearDrawing = "fill 0 0 511 479 192 0";

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The log from the first call after the set-up on.
std::vector<std::string> AfterSetUp(const AppSession& s) {
  std::vector<std::string> log = s.Log();
  // Four lines before the bar (planeselect, planeenable, the clearing fill, cursorinit), the four
  // buttons and cursoron make nine. The plain log leaves out the call, lang and mouse lines, so
  // they do not count.
  const size_t setup = 4 + kEnglishBar.size() + 1;
  // A log that stops during the set-up gives an empty result, because begin() + setup would lie
  // past its end.
  return log.size() < setup ? std::vector<std::string>{}
                            : std::vector<std::string>(log.begin() + setup, log.end());
}

// ---- set-up and the bar ----

TEST(AppMain, SetsUpTheDisplayInOrderAndQuitsWithZero) {
  AppSession s({kQuitPress});
  EXPECT_EQ(AppMain(0, nullptr), 0);
  // Log(true) also lists the queries. The language is asked once for each pair of buttons, which
  // is why lang stands twice.
  EXPECT_EQ(s.Log(true), Join({{"planeselect 32", "planeenable 224", "call 326", "call 327", kClearDrawing,
                                "cursorinit", "lang"},
                               {kEnglishBar[0], kEnglishBar[1], "lang", kEnglishBar[2], kEnglishBar[3]},
                               {"cursoron 255 239", "mouse", "move 470 10"}}));
  EXPECT_EQ(s.overrun(), 0);
}

TEST(AppMain, BarSpeaksTheLanguageOfTheSystem) {
  struct Case {
    int32_t lang;
    const std::vector<std::string>& bar;
  };
  // Only the answer 1 selects Japanese; 2 and -1 fall back to English.
  for (const Case& c :
       {Case{0, kEnglishBar}, Case{1, kJapaneseBar}, Case{2, kEnglishBar}, Case{-1, kEnglishBar}}) {
    SCOPED_TRACE(c.lang);
    AppSession s({kQuitPress});
    s.dev.Answer(testing_support::Entry::kUser, 1, c.lang);
    AppMain(0, nullptr);
    EXPECT_EQ(s.LogOf("button"), c.bar);
  }
}

TEST(AppMain, BarIsDrawnAgainInTheLanguageOfThatMoment) {
  // The first bar asks twice in English, the bar after HELP twice in Japanese.
  AppSession s({{1, 400, 10}, kQuitPress});
  // The last answer of the sequence goes on for later queries: 0, 0 for the first bar, then 1 and
  // again 1 for the second.
  s.dev.AnswerSequence(testing_support::Entry::kUser, 1, {0, 0, 1});
  EXPECT_EQ(AppMain(0, nullptr), 0);
  EXPECT_EQ(AfterSetUp(s), Join({{"move 400 10", kClearDrawing}, kHelp, kJapaneseBar, {"move 470 10"}}));
}

TEST(AppMain, HelpLinesAreTheSameInBothLanguages) {
  for (int32_t lang : {0, 1}) {
    // (381, 1) is the top left point that still hits HELP.
    AppSession s({{1, 381, 1}, kQuitPress});
    s.dev.Answer(testing_support::Entry::kUser, 1, lang);
    AppMain(0, nullptr);
    EXPECT_EQ(s.LogOf("text"), kHelp) << lang;
  }
}

// ---- the hit test ----

TEST(MenuHitTest, BoundsAreExclusive) {
  struct Case {
    int32_t x, y;
    MenuHit hit;
  };
  // The hits are x 1 to 94, 96 to 189, 381 to 444 and 446 to 510, with y 1 to 21. The edges 95 and
  // 445, where two buttons meet, belong to neither.
  const Case cases[] = {
      {94, 10, kMenuSetDots}, {1, 1, kMenuSetDots}, {1, 21, kMenuSetDots}, {0, 10, kMenuNone},
      {95, 10, kMenuNone},    {96, 10, kMenuExec},  {189, 10, kMenuExec},  {190, 10, kMenuNone},
      {250, 10, kMenuNone},   {300, 10, kMenuNone}, {380, 10, kMenuNone},  {381, 10, kMenuHelp},
      {444, 21, kMenuHelp},   {445, 10, kMenuNone}, {446, 10, kMenuQuit},  {510, 10, kMenuQuit},
      {511, 10, kMenuNone},   {50, 0, kMenuNone},   {50, 22, kMenuNone},   {470, -1, kMenuNone},
      {470, 300, kMenuNone},  {-5, 10, kMenuNone},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuHitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST(AppMain, PressesOffTheButtonsOrWithoutTheFirstKeyOnlyMoveTheCursor) {
  // The presses with code 1 sit on an edge or in a gap of the bar; those with codes 0, 2 and 3 sit
  // on buttons, so there the code alone keeps them from acting.
  const MouseReport cases[] = {
      {1, 95, 10},  {1, 445, 10}, {1, 50, 0},   {1, 50, 22},  {1, 200, 10}, {1, 300, 10}, {1, 380, 10},
      {1, 511, 10}, {2, 50, 10},  {2, 150, 10}, {2, 400, 10}, {2, 470, 10}, {0, 50, 10},  {3, 150, 10},
  };
  for (const MouseReport& r : cases) {
    SCOPED_TRACE(testing::Message() << r.code << " at " << r.x << ", " << r.y);
    AppSession s({r, kQuitPress});
    EXPECT_EQ(AppMain(0, nullptr), 0);
    for (const std::string& line : AfterSetUp(s)) EXPECT_EQ(line.rfind("move ", 0), 0u) << line;
    EXPECT_EQ(s.overrun(), 0);
  }
}

TEST(AppMain, FirstKeyOnSetDotsStartsEntryAndRedrawsTheBar) {
  // Five dots are the least that let the closing code 2 end entry without a message box; its
  // position repeats, so it logs nothing.
  AppSession s({{1, 94, 10},
                {1, 100, 100},
                {1, 120, 100},
                {1, 140, 110},
                {1, 160, 130},
                {1, 180, 160},
                {2, 180, 160},
                kQuitPress});
  // The list outlives a session, so dots of an earlier test are dropped here.
  AppDotList()->count = 0;
  EXPECT_EQ(AppMain(0, nullptr), 0);
  EXPECT_EQ(AfterSetUp(s), Join({{"move 94 10", kClearDrawing, "move 100 100", "dot 100 100 1",
                                  "move 120 100", "dot 120 100 1", "move 140 110", "dot 140 110 1",
                                  "move 160 130", "dot 160 130 1", "move 180 160", "dot 180 160 1"},
                                 kEnglishBar,
                                 {"move 470 10"}}));
  EXPECT_EQ(AppDotList()->count, 5);
  EXPECT_EQ(s.overrun(), 0);
}

TEST(AppMain, FirstKeyOnExecRunsTheFitAndRedrawsTheBar) {
  // Without dots the fit fails; the confirm button is pressed where QUIT lies under it.
  AppSession s({{1, 96, 21}, kQuitPress, kQuitPress});
  AppDotList()->count = 0;
  EXPECT_EQ(AppMain(0, nullptr), 0);
  const std::vector<std::string> log = AfterSetUp(s);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "move 96 21");
  EXPECT_EQ(log[1], kClearDrawing);
  EXPECT_EQ(log[2], "text 1 30 <Lib_fcalelps ERR! ( rtn = -1 )>");
  // The last line is the cursor move of the quitting press; the four before it are the bar.
  EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end() - 1), kEnglishBar);
  EXPECT_EQ(s.overrun(), 0);
  // Both quit presses are used up: the first confirms the result, the second reaches the menu.
  EXPECT_EQ(s.unused_reports(), 0u);
}

TEST(AppMain, CursorMovesOnlyWhenThePositionChanges) {
  AppSession s(
      {{0, 255, 239}, {0, 300, 300}, {0, 300, 300}, {2, 301, 300}, {1, 301, 300}, {0, 301, 299}, kQuitPress});
  AppMain(0, nullptr);
  // Seven reports give four moves: (255, 239) is where cursoron put the cursor, and the second
  // (300, 300) and (301, 300) change nothing.
  EXPECT_EQ(AfterSetUp(s),
            (std::vector<std::string>{"move 300 300", "move 301 300", "move 301 299", "move 470 10"}));
}

}  // namespace
