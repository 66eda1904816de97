// The confirm button, the continue prompt, the labelled text lines and the message box, against the
// recording double: which services they call, with which words, and what they make of the answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "system_texts.h"
#include "tests/support/recording_double.h"
#include "text/text.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;

// Exercises the waiting button, the continue prompt, the one-line text writers and the error box
// by scripting a recording double and reading back what it logged. A test first sets the answers,
// pointer results and mouse reports, then calls the routine, then picks its calls out of the log
// by function number, so the scripting has to come before the call. ButtonFixture holds the script
// shared by the button tests, while the others set up a bare double. Results alone often cannot
// tell two paths apart, so the tests also count the calls and check their order.
constexpr int32_t kDispWidth = 326, kDispHeight = 327, kText = 403, kLang = 1, kMouse = 1006;
constexpr int32_t kCursorOn = 1011, kCursorOff = 1012, kCursorMove = 1013, kCursorState = 1015;
constexpr int32_t kButtonSize = 1061, kButton = 1065, kMsgbox = 1071, kCursorPos = 1074;

// Follows the pointer held in word k at the time of asking, after the routine has returned. That
// suits literals and other texts that outlive the call; a line built in a local buffer has to be
// copied by a handler during the call instead.
std::string TextAt(const Call& call, int k) { return reinterpret_cast<const char*>(call.raw(k)); }

// Keeps the order of the log and compares the function number alone, not the entry. The result is
// empty when the function was not called, which the tests use to prove that nothing was drawn or
// polled.
std::vector<Call> CallsOf(const RecordingDouble& device, int32_t function) {
  std::vector<Call> out;
  for (const Call& c : device.numbered())
    if (c.function() == function) out.push_back(c);
  return out;
}

// A 512 x 480 display, the cursor at (7, 9) and shown or not, and a 95 x 22 button.
struct ButtonFixture {
  RecordingDouble device;
  explicit ButtonFixture(bool cursor_shown, int32_t width = 512, int32_t height = 480) {
    device.Answer(Entry::kUser, kDispWidth, width);
    device.Answer(Entry::kUser, kDispHeight, height);
    device.Answer(Entry::kUser, kCursorState, cursor_shown ? 1 : 0);
    // The cursor position and the button size come back through the pointers in these words, not
    // as the call's answer.
    device.WriteThrough(Entry::kUser, kCursorPos, 1, 7);
    device.WriteThrough(Entry::kUser, kCursorPos, 2, 9);
    device.WriteThrough(Entry::kUser, kButtonSize, 2, 95);
    device.WriteThrough(Entry::kUser, kButtonSize, 3, 22);
  }
  // The mouse reports these positions with these codes, one report per call.
  void Mouse(std::vector<int32_t> xs, std::vector<int32_t> ys, std::vector<SysWord> codes) {
    // Report n is made of element n of each of the three lists, so they are given equal lengths.
    device.WriteThroughSequence(Entry::kUser, kMouse, 1, std::move(xs));
    device.WriteThroughSequence(Entry::kUser, kMouse, 2, std::move(ys));
    device.AnswerSequence(Entry::kUser, kMouse, std::move(codes));
  }
  // Collects word 4 of the button calls in order. A completed wait gives 1, 2, 0: drawn before the
  // mouse is polled, redrawn on the press, then taken away.
  std::vector<int32_t> Buttons() const {
    std::vector<int32_t> states;
    for (const Call& c : CallsOf(device, kButton)) states.push_back(c.word(4));
    return states;
  }
};

// ---- Lib_waitbutton: the hit rectangle, edges included ----

TEST(WaitButton, PressCountsOnTheEdgesOfTheRectangle) {
  struct Press {
    int32_t x, y;
    bool inside;
  };
  // The button at (100, 50), 95 x 22: the rectangle runs to (195, 72) inclusive.
  const Press presses[] = {
      {100, 50, true},  {195, 72, true},  {195, 50, true}, {100, 72, true},  {150, 60, true},
      {196, 60, false}, {150, 73, false}, {99, 60, false}, {150, 49, false}, {196, 73, false},
  };
  for (const Press& p : presses) {
    // A fresh double for each press keeps the mouse calls of one case out of the next count.
    ButtonFixture f(true);
    // The press under test, then a press of key 1 in the middle that always ends the wait.
    f.Mouse({p.x, 150}, {p.y, 60}, {1, 1});
    ASSERT_EQ(Lib_waitbutton(100, 50, "  OK  "), 1) << p.x << "," << p.y;
    // Both reports carry key 1, so the result is 1 either way and only the number of polls shows
    // which press counted: (195, 72) ends the wait at the first, (196, 60) is passed over and
    // needs the second.
    EXPECT_EQ(CallsOf(f.device, kMouse).size(), p.inside ? 1u : 2u) << p.x << "," << p.y;
  }
}

TEST(WaitButton, OnlyKeysOneAndTwoPressTheButton) {
  ButtonFixture f(true);
  // All five reports lie inside the rectangle, so the code alone decides: 0, 3, -1 and 4 are
  // passed over and the 2 in the fifth report ends the wait.
  f.Mouse({150, 150, 150, 150, 150}, {60, 60, 60, 60, 60}, {0, 3, -1, 4, 2});
  EXPECT_EQ(Lib_waitbutton(100, 50, "label"), 2);
  EXPECT_EQ(CallsOf(f.device, kMouse).size(), 5u);
  EXPECT_EQ(f.Buttons(), (std::vector<int32_t>{1, 2, 0}));
}

TEST(WaitButton, CallsAndWordsOfOneWait) {
  ButtonFixture f(true);
  // The second report is a press at the unchanged position (10, 10), outside the button: it
  // neither moves the cursor nor ends the wait. The third moves to (20, 10), and the fourth moves
  // to (150, 60) and presses there.
  f.Mouse({10, 10, 20, 150}, {10, 10, 10, 60}, {0, 1, 0, 1});
  const char* label = TEXT_CONFIRM_BUTTON;
  ASSERT_EQ(std::strlen(label), 8u);
  EXPECT_EQ(Lib_waitbutton(100, 50, label), 1);

  const auto calls = f.device.numbered();
  std::vector<int32_t> functions;
  for (const Call& c : calls) functions.push_back(c.function());
  // The cursor move of the last report comes before the two closing button calls, so the cursor is
  // already at the press position when the button changes.
  EXPECT_EQ(functions, (std::vector<int32_t>{kCursorPos, kDispWidth, kDispHeight, kCursorState, kButtonSize,
                                             kButton, kMouse, kCursorMove, kMouse, kMouse, kCursorMove,
                                             kMouse, kCursorMove, kButton, kButton}));
  const Call& size = calls[4];
  EXPECT_EQ(size.word(1), 8);  // the label's length in bytes
  for (const Call& c : CallsOf(f.device, kButton)) {
    EXPECT_EQ(c.word(1), 100);
    EXPECT_EQ(c.word(2), 50);
    EXPECT_EQ(TextAt(c, 3), label);
  }
  EXPECT_EQ(f.Buttons(), (std::vector<int32_t>{1, 2, 0}));
  // The cursor follows each new position once: (10, 10), (20, 10), (150, 60).
  const auto moves = CallsOf(f.device, kCursorMove);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].word(1), 10);
  EXPECT_EQ(moves[1].word(1), 20);
  EXPECT_EQ(moves[2].word(1), 150);
  EXPECT_EQ(moves[2].word(2), 60);
}

TEST(WaitButton, FirstReportMovesTheCursorEvenAtZero) {
  ButtonFixture f(true);
  // The position equals zero, so a routine that started its remembered position at (0, 0) would
  // see no change and skip the move expected here.
  f.Mouse({0}, {0}, {1});
  EXPECT_EQ(Lib_waitbutton(0, 0, "x"), 1);
  const auto moves = CallsOf(f.device, kCursorMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].word(1), 0);
  EXPECT_EQ(moves[0].word(2), 0);
}

// ---- Lib_waitbutton: the fit on the display ----

TEST(WaitButton, FitsOnTheDisplayOrDrawsNothing) {
  struct Place {
    int32_t x, y, result;
  };
  // 512 x 480 display, 95 x 22 button.
  const Place places[] = {
      {417, 458, 1}, {0, 0, 1}, {418, 0, -1}, {0, 459, -1}, {-1, 0, -1}, {0, -1, -1}, {INT32_MIN, 5, -1},
  };
  for (const Place& p : places) {
    ButtonFixture f(true);
    // One pixel inside the corner, so where the button fits, the first report ends the wait.
    f.Mouse({p.x + 1}, {p.y + 1}, {1});
    EXPECT_EQ(Lib_waitbutton(p.x, p.y, TEXT_CONFIRM_BUTTON), p.result) << p.x << "," << p.y;
    if (p.result < 0) {
      EXPECT_TRUE(CallsOf(f.device, kButton).empty()) << p.x << "," << p.y;
      EXPECT_TRUE(CallsOf(f.device, kMouse).empty()) << p.x << "," << p.y;
    }
  }
}

TEST(WaitButton, SizeComesFromTheFallbackFunctionsToo) {
  ButtonFixture f(true);
  // With both size functions answering NotImplemented, the size has to come from 317 and 318, here
  // 200 x 100. Then 106 + 95 = 201 is too wide, while 105 + 95 = 200 and 78 + 22 = 100 just fit.
  f.device.Answer(Entry::kUser, kDispWidth, NotImplemented);
  f.device.Answer(Entry::kUser, kDispHeight, NotImplemented);
  f.device.Answer(Entry::kUser, 317, 200);
  f.device.Answer(Entry::kUser, 318, 100);
  EXPECT_EQ(Lib_waitbutton(106, 0, "b"), -1);
  f.Mouse({110}, {80}, {1});
  EXPECT_EQ(Lib_waitbutton(105, 78, "b"), 1);
}

// ---- Lib_waitbutton: the cursor as it was found ----

TEST(WaitButton, HiddenCursorIsShownWhileWaitingAndHiddenAgain) {
  ButtonFixture f(false);
  f.Mouse({150}, {60}, {1});
  EXPECT_EQ(Lib_waitbutton(100, 50, "b"), 1);
  const auto on = CallsOf(f.device, kCursorOn);
  ASSERT_EQ(on.size(), 1u);
  // The position is the one the fixture reports, so the cursor appears where it was and does not
  // jump.
  EXPECT_EQ(on[0].word(1), 7);
  EXPECT_EQ(on[0].word(2), 9);
  ASSERT_EQ(CallsOf(f.device, kCursorOff).size(), 1u);
  const auto functions = f.device.functions();
  EXPECT_EQ(functions.back(), kCursorOff);  // after the button is taken away
  EXPECT_EQ(functions[functions.size() - 2], kButton);
}

TEST(WaitButton, HiddenCursorIsHiddenAgainWhenTheButtonDoesNotFit) {
  ButtonFixture f(false);
  // 500 + 95 = 595 is past 512. The cursor has been switched on even so, which means the refusal
  // path must switch it off as well.
  EXPECT_EQ(Lib_waitbutton(500, 0, "b"), -1);
  EXPECT_EQ(CallsOf(f.device, kCursorOn).size(), 1u);
  EXPECT_EQ(CallsOf(f.device, kCursorOff).size(), 1u);
  EXPECT_EQ(f.device.functions().back(), kCursorOff);
}

TEST(WaitButton, ShownCursorIsLeftAlone) {
  ButtonFixture f(true);
  f.Mouse({150}, {60}, {2});
  EXPECT_EQ(Lib_waitbutton(100, 50, "b"), 2);
  // The single mouse report was used up by the first wait; a refused button does not poll, so none
  // is needed here.
  EXPECT_EQ(Lib_waitbutton(-5, 50, "b"), -1);
  EXPECT_TRUE(CallsOf(f.device, kCursorOn).empty());
  EXPECT_TRUE(CallsOf(f.device, kCursorOff).empty());
}

// ---- Lib_askcontinue ----

TEST(AskContinue, WaitsForKeyOneOrTwoAndErasesThePrompt) {
  for (int32_t key : {1, 2}) {
    RecordingDouble device;
    // Codes 0, 5 and -1 are passed over and the fourth report ends the wait, leaving the final 0
    // unread. That gives the four mouse calls expected between the two text calls.
    device.AnswerSequence(Entry::kUser, kMouse, {0, 5, -1, key, 0});
    EXPECT_EQ(Lib_askcontinue(), key);
    EXPECT_EQ(device.functions(), (std::vector<int32_t>{kText, kMouse, kMouse, kMouse, kMouse, kText}));
    const auto texts = CallsOf(device, kText);
    EXPECT_EQ(texts[0].word(1), 1);
    EXPECT_EQ(texts[0].word(2), 30);
    EXPECT_EQ(TextAt(texts[0], 3), TEXT_ASK_CONTINUE);
    EXPECT_EQ(TextAt(texts[0], 3).size(), 32u);
    EXPECT_EQ(texts[1].word(1), 1);
    EXPECT_EQ(texts[1].word(2), 30);
    // The prompt is erased by 34 blanks written at the same cell, two more than its 32 bytes.
    EXPECT_EQ(TextAt(texts[1], 3), std::string(34, ' '));
  }
}

// ---- text lines ----

TEST(TextLines, WriteTheFormattedLineAndPassWordZeroOn) {
  RecordingDouble device;
  // Two different answers show that the result is what the service left in word 0 and not a fixed
  // success value.
  device.AnswerSequence(Entry::kUser, kText, {0, 17});
  std::vector<std::string> seen;  // the line lives only during the call
  device.Handle(Entry::kUser, kText,
                [&](ParamBlock& b) { seen.push_back(reinterpret_cast<const char*>(b.w[3])); });
  EXPECT_EQ(Lib_textint(1, 5, "abc", -12), 0);
  EXPECT_EQ(Lib_textstr(3, 29, "%d 100%"), 17);  // the text is not a format
  const auto texts = CallsOf(device, kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].word(1), 1);
  EXPECT_EQ(texts[0].word(2), 5);
  EXPECT_EQ(seen[0], "abc-12");
  EXPECT_EQ(texts[1].word(1), 3);
  EXPECT_EQ(texts[1].word(2), 29);
  EXPECT_EQ(seen[1], "%d 100%");
}

TEST(TextLines, LongTextIsCutToTheLine) {
  RecordingDouble device;
  std::string seen[2];
  int calls = 0;
  device.Handle(Entry::kUser, kText,
                [&](ParamBlock& b) { seen[calls++] = reinterpret_cast<const char*>(b.w[3]); });
  const std::string long_text(200, 'x');
  Lib_textstr(1, 1, long_text.c_str());
  // The 200 characters fill the 59 the line can hold, so no digit of the number is left in the
  // output.
  Lib_textint(1, 2, long_text.c_str(), INT32_MIN);
  EXPECT_EQ(seen[0], std::string(59, 'x'));
  EXPECT_EQ(seen[1], std::string(59, 'x'));
}

// ---- the message box ----

TEST(ErrorBox, TitleFollowsTheLanguage) {
  struct Lang {
    int32_t index;
    const char* title;
  };
  const Lang langs[] = {{0, "Error"}, {1, TEXT_ERROR_TITLE}};
  for (const Lang& l : langs) {
    RecordingDouble device;
    device.Answer(Entry::kUser, kLang, l.index);
    // The box's result is scripted as the value of the entry call itself, unlike the language
    // index above, which is given as an answer.
    device.EntryValue(Entry::kUser, kMsgbox, 33);
    EXPECT_EQ(Lib_errorbox(40, 60, "message"), 33);
    EXPECT_EQ(device.functions(), (std::vector<int32_t>{kLang, kMsgbox}));
    // A copy, because CallsOf returns a temporary vector that is gone at the end of this
    // statement; a reference to its element would dangle.
    const Call box = CallsOf(device, kMsgbox)[0];
    EXPECT_EQ(box.word(1), 40);
    EXPECT_EQ(box.word(2), 60);
    EXPECT_EQ(TextAt(box, 3), l.title);
    EXPECT_EQ(TextAt(box, 4), "message");
  }
  EXPECT_EQ(std::strlen(TEXT_ERROR_TITLE), 6u);
}

}  // namespace
