// The routines of our own against the recording double: each passes its number and exactly its words in
// the order its comment gives, and answers word 0 as an int32 (its low half on a 64-bit host).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "syslib/ours.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Entry;
using testing_support::RecordingDouble;
using syslib::word;

OwnPictureInfo g_info;
char g_error[64];
uint16_t g_samples[16];
OwnView g_view{2.0, 10.5, -3.25};
OwnEvent g_event;
double g_xy[8];
const char g_path[] = "photo.tif";
const char g_line[] = "view 2 10.5 -3.25";

struct Row {
  const char* name;
  std::function<int32_t()> call;
  int32_t function;
  std::vector<SysWord> words;
};

SysWord A(const void* p) { return word(p); }
SysWord I(int32_t v) { return word(v); }

std::vector<Row> Table() {
  return {
      {"Own_picload", [] { return Own_picload(g_path, &g_info, g_error, 64); }, 9000,
       {A(g_path), A(&g_info), A(g_error), I(64)}},
      {"Own_picinfo", [] { return Own_picinfo(&g_info); }, 9001, {A(&g_info)}},
      {"Own_picread", [] { return Own_picread(-7, 3, 4, 2, g_samples); }, 9002,
       {I(-7), I(3), I(4), I(2), A(g_samples)}},
      {"Own_picview", [] { return Own_picview(&g_view); }, 9003, {A(&g_view)}},
      {"Own_event", [] { return Own_event(&g_event, 16); }, 9010, {A(&g_event), I(16)}},
      {"Own_overlaycolour", [] { return Own_overlaycolour(31, 0xFF8000); }, 9020, {I(31), I(0xFF8000)}},
      {"Own_overlayclear", [] { return Own_overlayclear(-1, 2, 512, 480); }, 9021,
       {I(-1), I(2), I(512), I(480)}},
      {"Own_overlaypoly", [] { return Own_overlaypoly(5, 4, g_xy, 1); }, 9022, {I(5), I(4), A(g_xy), I(1)}},
      {"Own_overlayrect", [] { return Own_overlayrect(0, 1, 2, 3, 4); }, 9023, {I(0), I(1), I(2), I(3), I(4)}},
      {"Own_transcript", [] { return Own_transcript(g_line); }, 9030, {A(g_line)}},
  };
}

TEST(OwnRoutines, EachPassesItsNumberAndWordsInOrderAndAnswersWord0) {
  // Word 0 as the double leaves it: a negative low half under a high half the routine must drop.
#if INTPTR_MAX > INT32_MAX
  const SysWord answer = static_cast<SysWord>((uint64_t{0x5A5A0001u} << 32) | 0xFFFFFFFEu);
#else
  const SysWord answer = static_cast<SysWord>(-2);
#endif
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.name);
    RecordingDouble sys;
    sys.Answer(Entry::kUser, row.function, answer);
    EXPECT_EQ(row.call(), -2);
    ASSERT_EQ(sys.calls().size(), 1u);
    const auto& call = sys.calls()[0];
    EXPECT_EQ(call.entry, Entry::kUser);
    EXPECT_EQ(call.raw(0), I(row.function));
    for (size_t k = 0; k < row.words.size(); ++k)
      EXPECT_EQ(call.raw(static_cast<int>(k + 1)), row.words[k]) << "word " << k + 1;
  }
}

}  // namespace
