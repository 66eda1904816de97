// The service routines against the recording double: the entry, the function number, the words that each
// function defines and the result by its convention.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Call;
using testing_support::Entry;
using testing_support::RecordingDouble;

// What a routine hands back.
enum class Result { kWord0, kEntryValue, kAddress };

// Arguments with addresses the table can name.
int32_t g_x, g_y;
char g_text[] = "ABC";
char g_title[] = "T";
char g_block[16];

SysWord A(const void* p) { return reinterpret_cast<SysWord>(p); }
SysWord I(int32_t v) { return static_cast<SysWord>(v); }

struct Row {
  const char* name;
  std::function<SysWord()> call;  // the routine's result, widened
  int32_t function;
  std::vector<SysWord> words;  // words 1.. exactly as the system must see them
  Result result;
};

template <typename F>
std::function<SysWord()> R(F f) {
  return [f] { return static_cast<SysWord>(f()); };
}

const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {"Lib_lang", R(Lib_lang), 1, {}, Result::kWord0},
      {"Lib_workarea", [] { return A(Lib_workarea()); }, 2, {}, Result::kAddress},
      {"Lib_sysversion", R(Lib_sysversion), 157, {}, Result::kWord0},
      {"Lib_planeenable", R([] { return Lib_planeenable(224); }), 200, {224}, Result::kWord0},
      {"Lib_planeselect", R([] { return Lib_planeselect(32); }), 211, {32}, Result::kEntryValue},
      {"Lib_memwidth", R(Lib_memwidth), 317, {}, Result::kWord0},
      {"Lib_memheight", R(Lib_memheight), 318, {}, Result::kWord0},
      {"Lib_workalloc", [] { return A(Lib_workalloc(4096)); }, 320, {4096}, Result::kAddress},
      {"Lib_workfree", R([] { return Lib_workfree(g_block); }), 321, {A(g_block)}, Result::kEntryValue},
      {"Lib_dot", R([] { return Lib_dot(-3, 479, 1); }), 352, {I(-3), 479, 1}, Result::kWord0},
      {"Lib_line",
       R([] { return Lib_line(10, -20, 300, 400); }),
       354,
       {10, I(-20), 300, 400, I(-1)},
       Result::kWord0},
      {"Lib_circle",
       R([] { return Lib_circle(256, 240, 100, 50, -512, 887, 1); }),
       358,
       {256, 240, 100, 50, I(-512), 887, 1},
       Result::kWord0},
      {"Lib_text", R([] { return Lib_text(1, 28, g_text); }), 403, {1, 28, A(g_text)}, Result::kWord0},
      {"Lib_u454", R([] { return Lib_u454(-1); }), 454, {I(-1)}, Result::kWord0},
      {"Lib_u455", R([] { return Lib_u455(7); }), 455, {7}, Result::kWord0},
      {"Lib_putchar 0x41", R([] { return Lib_putchar(0x41); }), 563, {65}, Result::kWord0},
      {"Lib_putchar 0x82", R([] { return Lib_putchar(0x82); }), 563, {130}, Result::kWord0},
      {"Lib_putchar signed 0x82",
       R([] { return Lib_putchar(static_cast<signed char>(0x82)); }),
       563,
       {130},
       Result::kWord0},
      {"Lib_putchar 0xff", R([] { return Lib_putchar(0xff); }), 563, {255}, Result::kWord0},
      {"Lib_tickcount", R(Lib_tickcount), 807, {}, Result::kWord0},
      {"Lib_mouse", R([] { return Lib_mouse(&g_x, &g_y); }), 1006, {A(&g_x), A(&g_y)}, Result::kWord0},
      {"Lib_cursorinit", R(Lib_cursorinit), 1010, {}, Result::kEntryValue},
      {"Lib_cursoron", R([] { return Lib_cursoron(511, 0); }), 1011, {511, 0}, Result::kEntryValue},
      {"Lib_cursoroff", R(Lib_cursoroff), 1012, {}, Result::kEntryValue},
      {"Lib_cursormove", R([] { return Lib_cursormove(-1, 480); }), 1013, {I(-1), 480}, Result::kEntryValue},
      {"Lib_cursorstate", R(Lib_cursorstate), 1015, {}, Result::kWord0},
      {"Lib_buttonsize",
       R([] { return Lib_buttonsize(10, &g_x, &g_y); }),
       1061,
       {10, A(&g_x), A(&g_y)},
       Result::kEntryValue},
      {"Lib_button",
       R([] { return Lib_button(95, 0, g_text, 2); }),
       1065,
       {95, 0, A(g_text), 2},
       Result::kEntryValue},
      {"Lib_msgbox",
       R([] { return Lib_msgbox(100, 200, g_title, g_text); }),
       1071,
       {100, 200, A(g_title), A(g_text)},
       Result::kEntryValue},
      {"Lib_cursorpos",
       R([] { return Lib_cursorpos(&g_x, &g_y); }),
       1074,
       {A(&g_x), A(&g_y)},
       Result::kEntryValue},
  };
  return rows;
}

constexpr int32_t kWord0Answer = -424242;
constexpr int32_t kEntryAnswer = 31337;
char g_address_answer[8];  // an address above 4 GiB on a 64-bit host, so truncation shows

// ---- Every single-call routine: entry, number, words, result

TEST(ServiceTable, EachRoutinePassesItsWordsAndReturnsByItsConvention) {
  for (const Row& row : Table()) {
    SCOPED_TRACE(row.name);
    RecordingDouble sys;
    const SysWord word0 = row.result == Result::kAddress ? A(g_address_answer) : I(kWord0Answer);
    sys.Answer(Entry::kUser, row.function, word0);
    sys.EntryValue(Entry::kUser, row.function, kEntryAnswer);

    const SysWord result = row.call();

    ASSERT_EQ(sys.calls().size(), 1u);
    const Call& call = sys.calls()[0];
    EXPECT_EQ(call.entry, Entry::kUser);
    EXPECT_EQ(call.raw(0), I(row.function));
    for (size_t k = 0; k < row.words.size(); ++k)
      EXPECT_EQ(call.raw(static_cast<int>(k + 1)), row.words[k]) << "word " << k + 1;
    switch (row.result) {
      case Result::kWord0:
        EXPECT_EQ(result, I(kWord0Answer));
        break;
      case Result::kEntryValue:
        EXPECT_EQ(result, I(kEntryAnswer));
        break;
      case Result::kAddress:
        EXPECT_EQ(result, A(g_address_answer));
        break;
    }
  }
}

TEST(ServiceTable, Word0ResultsPassThroughUnchanged) {
  std::vector<std::pair<SysWord, int32_t>> answers = {
      {I(NotImplemented), NotImplemented}, {I(-1), -1}, {I(INT32_MIN), INT32_MIN},
      {I(INT32_MAX), INT32_MAX},           {0, 0},      {I(0x20016), 0x20016}};
#if INTPTR_MAX > INT32_MAX
  // A 64-bit word carries the int32 in its low half.
  answers.push_back({(SysWord{1} << 32) | 5, 5});
#endif
  for (const Row& row : Table()) {
    if (row.result != Result::kWord0) continue;
    for (const auto& [word0, expected] : answers) {
      SCOPED_TRACE(std::string(row.name) + " answering " + std::to_string(word0));
      RecordingDouble sys;
      sys.Answer(Entry::kUser, row.function, word0);
      EXPECT_EQ(row.call(), I(expected));
    }
  }
}

TEST(ServiceTable, FixedMinusOneHasAllBitsSet) {
  RecordingDouble sys;
  Lib_line(0, 0, 1, 1);
  ASSERT_EQ(sys.calls().size(), 1u);
  EXPECT_EQ(sys.calls()[0].raw(5), SysWord{-1});
  EXPECT_EQ(static_cast<uintptr_t>(sys.calls()[0].raw(5)), UINTPTR_MAX);
}

TEST(ServiceTable, WorkareaKeepsTheAddress) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 2, A(g_address_answer));
  Lib_workarea();
  EXPECT_EQ(A(Lib_sysarea()), A(g_address_answer));
  sys.Answer(Entry::kUser, 2, 0);
  Lib_workarea();
  EXPECT_EQ(Lib_sysarea(), nullptr);
}

TEST(ServiceTable, WorkallocRefusedGivesNull) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 320, 0);
  EXPECT_EQ(Lib_workalloc(1 << 30), nullptr);
}

// ---- Outputs written through the caller's addresses

TEST(WriteThrough, RoutinesHandBackWhatTheSystemWrote) {
  struct Case {
    const char* name;
    int32_t function;
    int first_word;  // word that holds the address of the first output
    std::function<int32_t(int32_t*, int32_t*)> call;
  };
  const Case cases[] = {
      {"Lib_mouse", 1006, 1, [](int32_t* x, int32_t* y) { return Lib_mouse(x, y); }},
      {"Lib_buttonsize", 1061, 2, [](int32_t* w, int32_t* h) { return Lib_buttonsize(10, w, h); }},
      {"Lib_cursorpos", 1074, 1, [](int32_t* x, int32_t* y) { return Lib_cursorpos(x, y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDouble sys;
    sys.WriteThrough(Entry::kUser, c.function, c.first_word, 511);
    sys.WriteThrough(Entry::kUser, c.function, c.first_word + 1, -7);
    int32_t first = 0, second = 0;
    c.call(&first, &second);
    EXPECT_EQ(first, 511);
    EXPECT_EQ(second, -7);
  }
}

TEST(WriteThrough, MouseCodeComesFromWord0) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 1006, 2);
  sys.WriteThrough(Entry::kUser, 1006, 1, 100);
  sys.WriteThrough(Entry::kUser, 1006, 2, 12);
  int32_t x = -1, y = -1;
  EXPECT_EQ(Lib_mouse(&x, &y), 2);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 12);
}

// ---- Routines that combine calls

TEST(DisplaySize, AskedOnceWhenTheSystemKnowsIt) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, 512);
  sys.Answer(Entry::kUser, 327, 480);
  sys.Answer(Entry::kUser, 317, 1024);
  sys.Answer(Entry::kUser, 318, 1024);
  EXPECT_EQ(Lib_dispwidth(), 512);
  EXPECT_EQ(Lib_dispheight(), 480);
  EXPECT_EQ(sys.functions(), (std::vector<int32_t>{326, 327}));
}

TEST(DisplaySize, FallsBackToTheMemorySizeWhenNotImplemented) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, NotImplemented);
  sys.Answer(Entry::kUser, 327, NotImplemented);
  sys.Answer(Entry::kUser, 317, 640);
  sys.Answer(Entry::kUser, 318, 400);
  EXPECT_EQ(Lib_dispwidth(), 640);
  EXPECT_EQ(Lib_dispheight(), 400);
  EXPECT_EQ(sys.functions(), (std::vector<int32_t>{326, 317, 327, 318}));
}

TEST(DisplaySize, OtherNegativeAnswersAreTakenAsTheyAre) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, -1);
  sys.Answer(Entry::kUser, 327, NotImplemented + 1);
  EXPECT_EQ(Lib_dispwidth(), -1);
  EXPECT_EQ(Lib_dispheight(), NotImplemented + 1);
  EXPECT_EQ(sys.functions(), (std::vector<int32_t>{326, 327}));
}

TEST(FillScreen, FillsTheWholeDisplayBothCornersIncluded) {
  struct Case {
    bool old_system;
    std::vector<int32_t> functions;
  };
  const Case cases[] = {{false, {326, 327, 359}}, {true, {326, 317, 327, 318, 359}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_system ? "older system" : "current system");
    RecordingDouble sys;
    sys.Answer(Entry::kUser, 326, c.old_system ? NotImplemented : 512);
    sys.Answer(Entry::kUser, 327, c.old_system ? NotImplemented : 480);
    sys.Answer(Entry::kUser, 317, 512);
    sys.Answer(Entry::kUser, 318, 480);
    sys.Answer(Entry::kUser, 359, -5);
    EXPECT_EQ(Lib_fillscreen(192, -1), -5);
    EXPECT_EQ(sys.functions(), c.functions);
    const Call& fill = sys.calls().back();
    const std::vector<SysWord> words = {0, 0, 511, 479, 192, I(-1)};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(fill.raw(k), words[k - 1]) << "word " << k;
  }
}

TEST(FillScreen, ZeroSizeWrapsLikeA32BitWord) {
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 326, 0);
  sys.Answer(Entry::kUser, 327, INT32_MIN);
  Lib_fillscreen(32, 0);
  const Call& fill = sys.calls().back();
  EXPECT_EQ(fill.raw(3), I(-1));
  EXPECT_EQ(fill.raw(4), I(INT32_MAX));
}

TEST(ClearPlanes, ExtraClearsFollowTheMaskBits) {
  struct Case {
    int32_t mask;
    std::vector<int32_t> after_fill;
  };
  const Case cases[] = {{192, {}}, {224, {455}}, {1, {454}}, {33, {454, 455}}, {-1, {454, 455}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RecordingDouble sys;
    sys.Answer(Entry::kUser, 326, 512);
    sys.Answer(Entry::kUser, 327, 480);
    Lib_clearplanes(c.mask);
    std::vector<int32_t> expected = {326, 327, 359};
    expected.insert(expected.end(), c.after_fill.begin(), c.after_fill.end());
    ASSERT_EQ(sys.functions(), expected);
    const std::vector<Call>& calls = sys.calls();
    const std::vector<SysWord> fill_words = {0, 0, 511, 479, I(c.mask), 0};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(calls[2].raw(k), fill_words[k - 1]) << "word " << k;
    for (size_t i = 3; i < calls.size(); ++i) EXPECT_EQ(calls[i].raw(1), SysWord{-1});
  }
}

}  // namespace
