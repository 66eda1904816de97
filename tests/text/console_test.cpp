// Console output against the recording double: when Lib_printf opens and closes the text output, which
// target it asks about, and the bytes it sends, one call each.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"
#include "text/text.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;

constexpr int32_t kWorkarea = 2, kTextOpen = 560, kTextClose = 561, kPutchar = 563, kTextState = 567;
constexpr int32_t kTarget = 7;

alignas(8) std::array<uint8_t, 0x8018> g_record;

// A settings record that names text output target 7, and the double bound in place of the device.
struct Console {
  RecordingDouble device;
  Console() {
    g_record.fill(0);
    device.Answer(Entry::kUser, kWorkarea, reinterpret_cast<SysWord>(g_record.data()));
    Lib_workarea();
    EXPECT_EQ(Lib_settexttarget(kTarget), 0);
    device.Clear();
  }
  // The bytes sent through 563, in order.
  std::string Sent() const {
    std::string out;
    for (const Call& c : device.numbered())
      if (c.function() == kPutchar) out.push_back(static_cast<char>(c.word(1)));
    return out;
  }
};

// ---- when the output is opened and closed ----

TEST(Printf, OpensAndClosesOnlyAnOutputThatIsNotOpen) {
  struct Case {
    SysWord state;  // what 567 answers
    bool opens;
  };
  // Only the low byte of the state counts.
  const Case cases[] = {{0, true}, {0x100, true}, {1, false}, {0x101, false}, {-1, false}};
  for (const Case& k : cases) {
    Console console;
    console.device.Answer(Entry::kUser, kTextState, k.state);
    EXPECT_EQ(Lib_printf("ab"), 2);
    const std::vector<int32_t> expected =
        k.opens ? std::vector<int32_t>{kTextState, kTextOpen, kPutchar, kPutchar, kTextClose}
                : std::vector<int32_t>{kTextState, kPutchar, kPutchar};
    EXPECT_EQ(console.device.functions(), expected) << k.state;
    EXPECT_EQ(console.device.numbered().front().word(1), kTarget) << "567 asks about the record's target";
  }
}

TEST(Printf, ClosesEvenWhenNothingIsSent) {
  Console console;
  EXPECT_EQ(Lib_printf(""), 0);
  EXPECT_EQ(console.device.functions(), (std::vector<int32_t>{kTextState, kTextOpen, kTextClose}));
}

// ---- what is sent ----

TEST(Printf, SendsTheFormattedCharactersAndNoNul) {
  Console console;
  EXPECT_EQ(Lib_printf("%10s %4d(msec)", "abc", 42), 21);
  EXPECT_EQ(console.Sent(), "       abc   42(msec)");
}

TEST(Printf, SendsEachByteOfATwoByteCharacterAsAByteValue) {
  Console console;
  // A Shift-JIS pair (the hiragana a) between two plain bytes: the lead byte goes as 130, not negative.
  EXPECT_EQ(Lib_printf("x\x82\xa0y"), 4);
  std::vector<int32_t> words;
  for (const Call& c : console.device.numbered())
    if (c.function() == kPutchar) words.push_back(c.word(1));
  EXPECT_EQ(words, (std::vector<int32_t>{'x', 0x82, 0xa0, 'y'}));
}

TEST(Printf, TheResultsOfTheOutputCallsAreNotLookedAt) {
  Console console;
  console.device.Answer(Entry::kUser, kTextOpen, -1);
  console.device.Answer(Entry::kUser, kPutchar, -1);
  console.device.Answer(Entry::kUser, kTextClose, -1);
  EXPECT_EQ(Lib_printf("%d-%s", -12, "ok"), 6);
  EXPECT_EQ(console.Sent(), "-12-ok");
}

}  // namespace
