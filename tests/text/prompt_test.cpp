// The timing line, the prompt dialog and text into image memory against the recording double: the calls
// in order, every word they define, and the texts as the system saw them at the moment of each call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"
#include "text/text.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;
using syslib::low32;

// The test cases reach 201 through Entry::kIlvo and the other numbers here through Entry::kUser,
// so a lookup needs the entry as well as the number.
constexpr int32_t kDispWidth = 326, kDispHeight = 327, kSegment = 366, kText = 403, kTick = 807;
constexpr int32_t kNewDialog = 1020, kRelease = 1021, kLayout = 1022, kPrompt = 1030, kOpen = 1040;
constexpr int32_t kClose = 1042, kRun = 1051, kPlace = 1053, kMemText201 = 201;

// Keeps the recorded order, which lets a test compare a whole run of calls as one list.
std::vector<Call> CallsOf(const RecordingDouble& device, Entry entry, int32_t function) {
  std::vector<Call> out;
  for (const Call& c : device.numbered())
    if (c.entry == entry && c.function() == function) out.push_back(c);
  return out;
}

// Both ends are included, so 1 to 5 yields five words. The words come out as int32 values;
// pointers are checked with raw() instead.
std::vector<int32_t> Words(const Call& call, int from, int to) {
  std::vector<int32_t> out;
  for (int k = from; k <= to; ++k) out.push_back(call.word(k));
  return out;
}

// ---- Lib_showtime ----

// The texts that 403 received, copied when it received them: the time line is one static buffer.
struct TimeFixture {
  RecordingDouble device;
  std::vector<std::string> texts;
  std::vector<std::vector<int32_t>> cells;
  // The double must have its tick answer and its 403 handler before Lib_showtime runs, so the
  // constructor sets up both.
  explicit TimeFixture(int32_t ticks) {
    device.Answer(Entry::kUser, kTick, ticks);
    // The handler captures this, so a fixture has to stay where it was built; a copy would still
    // record into the first one.
    device.Handle(Entry::kUser, kText, [this](ParamBlock& b) {
      texts.emplace_back(reinterpret_cast<const char*>(b.w[3]));
      cells.push_back({low32(b.w[1]), low32(b.w[2])});
    });
  }
};

// Both texts go to the same cell, blanks first, so that a short line leaves nothing behind from a
// longer one. The longest line in the table has 28 characters, within the 30 blanks.
TEST(ShowTime, ClearsTheLineThenShowsTheNameAndTheMilliseconds) {
  struct Case {
    int32_t ticks;
    int32_t ms;
    const char* line;
  };
  // The expected values are ticks * 0.8138 cut toward zero: 1000 gives 813.8 and so 813, -1000
  // gives -813, and INT32_MIN gives -1747622192.74 and so -1747622192. The name is right-aligned
  // in 10 columns and the number in at least 4, so larger numbers widen the line.
  const Case cases[] = {
      {0, 0, "       abc    0(msec)"},
      {1000, 813, "       abc  813(msec)"},
      {-1000, -813, "       abc -813(msec)"},
      // Past 263 886 counts the product no longer fits 32 bits; it is taken in 64.
      {263886, 214750, "       abc 214750(msec)"},
      {300000, 244140, "       abc 244140(msec)"},
      {INT32_MAX, 1747622191, "       abc 1747622191(msec)"},
      {INT32_MIN, -1747622192, "       abc -1747622192(msec)"},
  };
  for (const Case& k : cases) {
    TimeFixture f(k.ticks);
    EXPECT_EQ(Lib_showtime(3, 28, "abc"), k.ms) << k.ticks;
    EXPECT_EQ(f.device.functions(), (std::vector<int32_t>{kTick, kText, kText})) << k.ticks;
    ASSERT_EQ(f.texts.size(), 2u);
    EXPECT_EQ(f.texts[0], std::string(30, ' '));
    EXPECT_EQ(f.texts[1], k.line);
    EXPECT_EQ(f.cells, (std::vector<std::vector<int32_t>>{{3, 28}, {3, 28}}));
  }
}

// With 80 characters the name alone fills the line: 59 are kept, the number and "(msec)" drop out
// of the text, and the returned milliseconds are unaffected.
TEST(ShowTime, ALongNameIsCutToTheLine) {
  TimeFixture f(1000);
  const std::string name(80, 'n');
  EXPECT_EQ(Lib_showtime(0, 0, name.c_str()), 813);
  ASSERT_EQ(f.texts.size(), 2u);
  EXPECT_EQ(f.texts[1], std::string(59, 'n'));
}

// ---- Lib_promptbox ----

struct PromptFixture {
  RecordingDouble device;
  std::string prompt_seen;
  // 1020 answers 6, the handle that the later dialog calls must carry in word 1. An open_answer of
  // 0 means that the dialog opened.
  PromptFixture(int32_t open_answer, int32_t run_answer) {
    device.Answer(Entry::kUser, kNewDialog, 6);
    device.Answer(Entry::kUser, kOpen, open_answer);
    device.Answer(Entry::kUser, kRun, run_answer);
    // The prompt is copied during the call, so the test sees the text as it was passed, not as it
    // stands after Lib_promptbox returns.
    device.Handle(Entry::kUser, kPrompt,
                  [this](ParamBlock& b) { prompt_seen = reinterpret_cast<const char*>(b.w[2]); });
  }
};

TEST(PromptBox, RunsTheDialogAndAnswersWhatTheRunAnswers) {
  // Zero, negative and positive answers all have to come back unchanged.
  for (int32_t run : {0, -1, 5}) {
    PromptFixture f(0, run);
    // A writable array, not a literal, because Lib_promptbox shortens a long prompt in the
    // caller's own memory.
    char text[] = "Your name?";
    EXPECT_EQ(Lib_promptbox(40, 60, text, 3), run);
    EXPECT_EQ(f.device.functions(),
              (std::vector<int32_t>{kNewDialog, kPrompt, kLayout, kPlace, kOpen, kRun, kClose, kRelease}));
    const std::vector<Call> calls = f.device.numbered();
    EXPECT_EQ(calls[1].word(1), 6);
    EXPECT_EQ(f.prompt_seen, "Your name?");
    // After the handle and the two nines comes the caller's last argument, 3.
    EXPECT_EQ(Words(calls[2], 1, 5), (std::vector<int32_t>{6, 9, 9, 3, 0}));
    // The caller's position, 40 and 60, is passed on as it is.
    EXPECT_EQ(Words(calls[3], 1, 5), (std::vector<int32_t>{6, 40, 60, 5, 5}));
    EXPECT_EQ(calls[4].word(1), 6);
    EXPECT_EQ(calls[5].word(1), 6);
    EXPECT_NE(calls[5].raw(2), 0) << "the answer area goes with the run";
    EXPECT_EQ(calls[6].word(1), 6);
    EXPECT_EQ(calls[7].word(1), 6);
  }
}

// An open answer of 1 skips both the run (1051) and the close (1042), but the release (1021) must
// still follow, since 1020 has already made the dialog.
TEST(PromptBox, ADialogThatDoesNotOpenIsNotRunButStillReleased) {
  PromptFixture f(1, 0);
  char text[] = "Name?";
  EXPECT_EQ(Lib_promptbox(0, 0, text, 0), PROMPTBOX_NOT_OPEN);
  EXPECT_EQ(f.device.functions(),
            (std::vector<int32_t>{kNewDialog, kPrompt, kLayout, kPlace, kOpen, kRelease}));
}

// Of 45 characters 40 remain: the NUL is written at index 40 before 1030 gets the text, so both
// the system and the caller see the short form.
TEST(PromptBox, ALongPromptIsCutInPlaceAtByte40) {
  PromptFixture f(0, 0);
  char text[46];
  std::memset(text, 'p', 45);
  text[45] = '\0';
  Lib_promptbox(0, 0, text, 0);
  EXPECT_EQ(f.prompt_seen, std::string(40, 'p'));
  EXPECT_EQ(std::strlen(text), 40u) << "the caller's text is shorter afterwards";
}

// ---- Lib_drawtext and Lib_framedtext ----

struct MemTextFixture {
  RecordingDouble device;
  // A 512 by 480 display makes 511 and 479 the last valid coordinates. The answer 0 from 201
  // stands for success unless a test replaces it.
  MemTextFixture() {
    device.Answer(Entry::kUser, kDispWidth, 512);
    device.Answer(Entry::kUser, kDispHeight, 480);
    device.Answer(Entry::kIlvo, kMemText201, 0);
  }
};

TEST(DrawText, PassesItsWordsToTheMemoryTextFunction) {
  struct Case {
    int32_t target, mode, x, y;
    std::vector<int32_t> words;  // words 1..7
  };
  // Word 3 depends on the mode: 0 gives 1, while 1 and -7 both give 4. The target goes into word 4
  // unchanged, even when negative, and the position 511, 479 is still accepted.
  const Case cases[] = {
      {3, 0, 0, 0, {1, 16, 1, 3, 0, 0, 0}},
      {3, 1, 511, 479, {1, 16, 4, 3, 0, 511, 479}},
      {-2, -7, 20, 30, {1, 16, 4, -2, 0, 20, 30}},
  };
  for (const Case& k : cases) {
    MemTextFixture f;
    // 17 differs from the fixture's 0 and from the refusal's -1, so it can only have come from the
    // call.
    f.device.Answer(Entry::kIlvo, kMemText201, 17);
    const char* text = "Hi";
    EXPECT_EQ(Lib_drawtext(k.target, k.mode, k.x, k.y, text), 17) << "word 0 of 201";
    const std::vector<Call> calls = CallsOf(f.device, Entry::kIlvo, kMemText201);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Words(calls[0], 1, 7), k.words);
    EXPECT_EQ(calls[0].raw(8), reinterpret_cast<SysWord>(text));
  }
}

// The first four positions each break one limit alone, so every bound is tested by itself; 512 and
// 480 are the first values past the end.
TEST(DrawText, APositionOffTheDisplayIsRefusedWithoutACall) {
  const int32_t positions[][2] = {{512, 0}, {0, 480}, {-1, 0}, {0, -1}, {INT32_MAX, INT32_MIN}};
  for (const auto& p : positions) {
    MemTextFixture f;
    EXPECT_EQ(Lib_drawtext(0, 0, p[0], p[1], "x"), -1) << p[0] << "," << p[1];
    EXPECT_TRUE(CallsOf(f.device, Entry::kIlvo, kMemText201).empty());
  }
}

TEST(FramedText, DrawsThreeNestedRectanglesThenTheTextInside) {
  MemTextFixture f;
  EXPECT_EQ(Lib_framedtext(100, 50, "abcd"), 0);
  // Right edge 100 + 16 + 8 * 4 = 148, bottom 50 + 24 = 74; each rectangle one pixel further in.
  std::vector<std::vector<int32_t>> segments;
  for (const Call& c : CallsOf(f.device, Entry::kUser, kSegment)) segments.push_back(Words(c, 1, 5));
  // Each row is one rectangle in the order left, bottom, right, top, and each side starts where
  // the previous one ended.
  const std::vector<std::vector<int32_t>> expected = {
      {100, 50, 100, 74, -1}, {100, 74, 148, 74, -1}, {148, 74, 148, 50, -1}, {148, 50, 100, 50, -1},
      {101, 51, 101, 73, -1}, {101, 73, 147, 73, -1}, {147, 73, 147, 51, -1}, {147, 51, 101, 51, -1},
      {102, 52, 102, 72, -1}, {102, 72, 146, 72, -1}, {146, 72, 146, 52, -1}, {146, 52, 102, 52, -1},
  };
  EXPECT_EQ(segments, expected);
  const std::vector<Call> texts = CallsOf(f.device, Entry::kIlvo, kMemText201);
  ASSERT_EQ(texts.size(), 1u);
  // The text starts 8 to the right of the frame's corner and 20 below it: 100 + 8 = 108 and 50 +
  // 20 = 70. Word 3 is 1, as for mode 0, and the target is 0.
  EXPECT_EQ(Words(texts[0], 1, 7), (std::vector<int32_t>{1, 16, 1, 0, 0, 108, 70}));
  // The frame comes first, the text last.
  EXPECT_EQ(f.device.numbered().back().entry, Entry::kIlvo);
}

// The text would start at 505 + 8 = 513 and 470 + 20 = 490, both off the display. The frame is
// drawn before that is found out, so all 12 segments, four for each of three rectangles, are still
// sent.
TEST(FramedText, AFrameWhoseTextFallsOffTheDisplayIsDrawnAndAnswersMinusOne) {
  MemTextFixture f;
  EXPECT_EQ(Lib_framedtext(505, 470, ""), -1);
  EXPECT_EQ(CallsOf(f.device, Entry::kUser, kSegment).size(), 12u);
  EXPECT_TRUE(CallsOf(f.device, Entry::kIlvo, kMemText201).empty());
}

}  // namespace
