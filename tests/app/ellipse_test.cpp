// The ellipse run: the drawing words, the result lines, the failure lines and the clean-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/app.h"
#include "system_texts.h"
#include "tests/app/app_session.h"

namespace {

using app_testing::AppSession;
using app_testing::MouseReport;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// A press inside the confirm button.
constexpr MouseReport kConfirm = {1, 450, 10};

// The text line at (1, row) of a result format filled with the values as they are to show.
template <typename... V>
std::string ResultLine(int row, const char* format, V... shown) {
  char text[128];
  std::snprintf(text, sizeof text, format, shown...);
  return "text 1 " + std::to_string(row) + " <" + text + ">";
}

void SetList(const std::vector<DotPos>& dots) {
  DotList* list = AppDotList();
  list->count = static_cast<int32_t>(dots.size());
  for (size_t i = 0; i < dots.size(); ++i) list->pos[i] = dots[i];
}

// The log without cursor moves, and what the confirm button and the final clearing add to every run.
std::vector<std::string> Drawn(const AppSession& s) {
  std::vector<std::string> log = s.Log();
  std::erase_if(log, [](const std::string& line) { return line.rfind("move", 0) == 0; });
  return log;
}
const std::vector<std::string> kConfirmAndClear = {
    "button 430 0 <" TEXT_CONFIRM_BUTTON "> 1",
    "button 430 0 <" TEXT_CONFIRM_BUTTON "> 2",
    "button 430 0 <" TEXT_CONFIRM_BUTTON "> 0",
    "fill 0 0 511 479 192 0",
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- the drawing words ----

TEST(TiltWords, SineAndCosineOfTheStoredPiTruncated) {
  struct Case {
    double tilt;
    int32_t sin1024, cos1024;
  };
  // 30 degrees gives 511: the sine of the computed angle lies just below one half.
  const Case cases[] = {{0, 0, 1024}, {30, 511, 886}, {90, 1023, 0}, {180, 0, -1023}, {-30, -511, 886}};
  for (const Case& c : cases) {
    int32_t s = 7, k = 7;
    ASSERT_EQ(TiltWords(c.tilt, &s, &k), 0) << c.tilt;
    EXPECT_EQ(s, c.sin1024) << c.tilt;
    EXPECT_EQ(k, c.cos1024) << c.tilt;
  }
}

TEST(TiltWords, TiltThatIsNotFiniteIsRefused) {
  for (double tilt : {kNaN, kInf, -kInf, 1e308}) {
    int32_t s = 7, k = 7;
    EXPECT_EQ(TiltWords(tilt, &s, &k), -1) << tilt;
    EXPECT_EQ(s, 7);
    EXPECT_EQ(k, 7);
  }
}

TEST(ComputeEllipseWords, TruncatesTowardZeroWithinInt32) {
  EllipseWords w{};
  const EllipseResult fit = {255.5, 240.99, 100.7, -0.9, 0};
  ASSERT_EQ(ComputeEllipseWords(&fit, &w), 0);
  EXPECT_EQ(w.cx, 255);
  EXPECT_EQ(w.cy, 240);
  EXPECT_EQ(w.major, 100);
  EXPECT_EQ(w.minor, 0);
  EXPECT_EQ(w.sin1024, 0);
  EXPECT_EQ(w.cos1024, 1024);

  const EllipseResult edges = {2147483647.9, -2147483648.9, 0, 0, 0};
  ASSERT_EQ(ComputeEllipseWords(&edges, &w), 0);
  EXPECT_EQ(w.cx, 2147483647);
  EXPECT_EQ(w.cy, -2147483647 - 1);
}

TEST(ComputeEllipseWords, ValuesNoWordHoldsAreRefused) {
  const EllipseResult cases[] = {
      {2147483648.0, 240, 100, 50, 0}, {256, -2147483649.0, 100, 50, 0}, {256, 240, 1e12, 50, 0},
      {256, 240, 100, kInf, 0},        {kNaN, 240, 100, 50, 0},          {256, 240, 100, 50, kNaN},
  };
  for (const EllipseResult& fit : cases) {
    EllipseWords w = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ComputeEllipseWords(&fit, &w), -1) << fit.cx << " " << fit.cy << " " << fit.major;
    EXPECT_EQ(w.cx, 1);
    EXPECT_EQ(w.cos1024, 6);
  }
}

// ---- the run ----

TEST(ExecEllipse, FiveDotsOnAKnownEllipse) {
  // The fit gives centre (256, 240), semi-axes 100 and 50 (each a hair above) and a tilt just below 360
  // degrees, the same axis as 0: its cosine word truncates to 1023.
  SetList({{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}});
  AppSession s({{0, 300, 300}, {2, 450, 10}});
  ExecEllipse();
  EXPECT_EQ(Drawn(s),
            Join({"dot 356 240 1", "dot 256 290 1", "dot 196 280 1", "dot 156 240 1", "dot 316 200 1",
                  "circle 256 240 100 50 0 1023 1", "line 253 240 259 240 -1", "line 256 237 256 243 -1",
                  ResultLine(28, TEXT_RESULT_CENTRE, 256.0, 240.0),
                  ResultLine(29, TEXT_RESULT_AXES, 100.0, 50.0), ResultLine(30, TEXT_RESULT_TILT, 360.0)},
                 kConfirmAndClear));
  EXPECT_EQ(s.unused_reports(), 0u);
  EXPECT_EQ(s.memory.outstanding(), 0);
  EXPECT_EQ(AppDotList()->count, 5);  // the list stays for the next run
}

TEST(ExecEllipse, ExactResultGivesItsWordsAndLines) {
  // Centre (256, 240), semi-axes 100 and 50, tilt 0: each value right-aligned in five characters.
  const EllipseResult fit = {256, 240, 100, 50, 0};
  EllipseWords w{};
  ASSERT_EQ(ComputeEllipseWords(&fit, &w), 0);
  EXPECT_EQ(std::vector<int32_t>({w.cx, w.cy, w.major, w.minor, w.sin1024, w.cos1024}),
            std::vector<int32_t>({256, 240, 100, 50, 0, 1024}));
  AppSession s({});
  WriteResultLines(&fit);
  EXPECT_EQ(s.Log(), (std::vector<std::string>{ResultLine(28, TEXT_RESULT_CENTRE, 256.0, 240.0),
                                               ResultLine(29, TEXT_RESULT_AXES, 100.0, 50.0),
                                               ResultLine(30, TEXT_RESULT_TILT, 0.0)}));
}

TEST(ExecEllipse, CentreOffTheInt32RangeIsNotDrawn) {
  // Dots on an arc of a circle whose centre (2.5e9, 0) lies beyond what a word holds.
  SetList({{2039469503, -194709171},
           {2009966711, -99334665},
           {2000000000, 0},
           {2009966711, 99334665},
           {2039469503, 194709171},
           {2002497917, 49916708},
           {2002497917, -49916708}});
  AppSession s({kConfirm});
  ExecEllipse();
  const std::vector<std::string> log = Drawn(s);
  ASSERT_EQ(log.size(), 7u + 1u + kConfirmAndClear.size());
  EXPECT_EQ(log[7], "text 1 30 <Lib_circle ERR!>");
  EXPECT_EQ(std::vector<std::string>(log.begin() + 8, log.end()), kConfirmAndClear);
  EXPECT_EQ(s.memory.outstanding(), 0);
}

TEST(DrawCross, ArmsAtTheEdgeOfTheRangeAreCutThere) {
  AppSession s({});
  DrawCross(INT32_MAX, INT32_MIN, 3);
  ASSERT_EQ(s.dev.functions(), (std::vector<int32_t>{354, 354}));
  const auto lines = s.dev.numbered();
  EXPECT_EQ(lines[0].word(1), INT32_MAX - 3);
  EXPECT_EQ(lines[0].word(3), INT32_MAX);
  EXPECT_EQ(lines[1].word(2), INT32_MIN);
  EXPECT_EQ(lines[1].word(4), INT32_MIN + 3);
}

TEST(ExecEllipse, TiltedHalfEllipse) {
  // Centre (255.962, 240.051), semi-axes 100.368 and 49.511, tilt 29.794 degrees.
  SetList({{343, 290}, {318, 305}, {278, 302}, {231, 283}, {191, 252}, {168, 218}, {169, 190}});
  AppSession s({kConfirm});
  ExecEllipse();
  const std::vector<std::string> log = Drawn(s);
  ASSERT_EQ(log.size(), 7u + 6u + kConfirmAndClear.size());
  EXPECT_EQ(std::vector<std::string>(log.begin() + 7, log.begin() + 13),
            (std::vector<std::string>{
                "circle 255 240 100 49 508 888 1", "line 252 240 258 240 -1", "line 255 237 255 243 -1",
                ResultLine(28, TEXT_RESULT_CENTRE, 256.0, 240.1),
                ResultLine(29, TEXT_RESULT_AXES, 100.4, 49.5), ResultLine(30, TEXT_RESULT_TILT, 29.8)}));
}

TEST(ExecEllipse, FailedFitShowsItsCodeAndDrawsNothing) {
  struct Case {
    std::vector<DotPos> dots;
    const char* line;
  };
  const Case cases[] = {
      {{}, "text 1 30 <Lib_fcalelps ERR! ( rtn = -1 )>"},
      {{{100, 100}, {110, 110}}, "text 1 30 <Lib_fcalelps ERR! ( rtn = -1 )>"},
      {{{100, 100}, {110, 110}, {120, 120}, {130, 130}, {140, 140}},
       "text 1 30 <Lib_fcalelps ERR! ( rtn = -2 )>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetList(c.dots);
    AppSession s({kConfirm});
    ExecEllipse();
    std::vector<std::string> expected;
    for (const DotPos& d : c.dots)
      expected.push_back("dot " + std::to_string(d.x) + " " + std::to_string(d.y) + " 1");
    expected.push_back(c.line);
    EXPECT_EQ(Drawn(s), Join(expected, kConfirmAndClear));
    EXPECT_EQ(s.memory.outstanding(), 0);
  }
}

TEST(ExecEllipse, RefusedDrawingShowsOnlyItsLine) {
  SetList({{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}});
  AppSession s({kConfirm});
  s.dev.Answer(testing_support::Entry::kUser, 358, 1);
  ExecEllipse();
  const std::vector<std::string> log = Drawn(s);
  ASSERT_EQ(log.size(), 5u + 2u + kConfirmAndClear.size());
  EXPECT_EQ(log[6], "text 1 30 <Lib_circle ERR!>");
  EXPECT_EQ(std::vector<std::string>(log.begin() + 7, log.end()), kConfirmAndClear);
}

TEST(WriteResultLines, LinesLongerThanTheBufferAreCutAtItsEnd) {
  AppSession s({});
  const EllipseResult fit = {1e40, -1e40, 1e40, 1e40, 1e40};
  WriteResultLines(&fit);
  std::vector<std::string> lines = s.LogOf("text");
  ASSERT_EQ(lines.size(), 3u);
  const char* formats[] = {TEXT_RESULT_CENTRE, TEXT_RESULT_AXES, TEXT_RESULT_TILT};
  for (int i = 0; i < 3; ++i) {
    // Each line starts with its format's text up to the first value, and that value's first digit.
    const std::string format = formats[i];
    const std::string head =
        "text 1 " + std::to_string(28 + i) + " <" + format.substr(0, format.find('%')) + "1";
    EXPECT_EQ(lines[i].rfind(head, 0), 0u) << lines[i];
    // "text C R <" and ">" around at most 63 bytes of text.
    EXPECT_LE(lines[i].size() - std::strlen("text 1 28 <>"), 63u) << lines[i];
  }
}

}  // namespace
