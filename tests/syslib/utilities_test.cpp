// Image memories by name and the small routines beside them, against the recording double: the calls each
// makes, in order, with their words, and what it answers. The current area entry lives in a settings
// record of the test's own; which memories exist is the double's answer to 302 and 303.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"
#include "tests/syslib/calls.h"

namespace {

using syslib_testing::A;
using syslib_testing::Expected;
using syslib_testing::I;
using syslib_testing::Made;
using syslib_testing::S;
using syslib_testing::U;
using testing_support::Entry;
using testing_support::RecordingDouble;
using syslib::low32;

constexpr size_t kRecordBytes = 0x8018;
// The buffer is global, so names and rectangles stored by one test would still be there for the
// next; SetUp zeroes it. It is aligned to 8 because its address is read as a SystemWorkArea.
alignas(8) uint8_t g_record[kRecordBytes];
// Stand-ins for the pixels of the gray memories that exist.
uint8_t g_gray[16][8];

class Utilities : public ::testing::Test {
 protected:
  // The order matters: the record's address must be the answer to function 2 before Lib_workarea
  // asks for it, and Lib_setarearect needs both the record and the 512 x 480 size, in which 0, 0,
  // 511, 479 is the whole memory.
  void SetUp() override {
    std::memset(g_record, 0, sizeof g_record);
    sys_.Answer(Entry::kUser, 2, A(g_record));
    sys_.Answer(Entry::kUser, 317, 512);
    sys_.Answer(Entry::kUser, 318, 480);
    ASSERT_EQ(Lib_workarea(), reinterpret_cast<SystemWorkArea*>(g_record));
    // The handler reads the memory number from w[1] and leaves its answer in w[0]. It looks at
    // gray_ at the time of each call, so a test changes which memories exist just by assigning the
    // set. Numbers put in gray_ must stay within 0 to 15, the rows of g_gray.
    sys_.Handle(Entry::kUser, 302, [this](ParamBlock& b) {
      const int32_t n = low32(b.w[1]);
      b.w[0] = gray_.count(n) ? A(g_gray[n]) : 0;
    });
    // A binary memory that exists answers an address whose low 32 bits are not 0.
    sys_.Handle(Entry::kUser, 303,
                [this](ParamBlock& b) { b.w[0] = binary_.count(low32(b.w[1])) ? 0x1000 : 0; });
    // An entry that the settings accept: the rectangle of a whole memory.
    ASSERT_EQ(Lib_setarearect(0, 0, 511, 479), 0);
    // Drops the calls made by the set-up, so that a test compares only its own; the answers and
    // handlers stay in force.
    sys_.Clear();
  }

  // The current area entry (entry 0) names these memories.
  void Names(const char* gray, const char* binary) {
    // The names are read back to show that they were stored as given, even one that matches no
    // memory, such as "graymem0.sys". A case that then selects nothing has therefore failed to
    // match, not failed to store.
    EXPECT_EQ(Lib_setareamem(0, gray), 0);
    EXPECT_EQ(Lib_setareamem(1, binary), 0);
    EXPECT_STREQ(Lib_getareamem(0), gray);
    EXPECT_STREQ(Lib_getareamem(1), binary);
    sys_.Clear();
  }

  RecordingDouble sys_;
  // Both sets start empty, so no memory exists until a test fills them.
  std::set<int32_t> gray_, binary_;
};

// Both ends are included: Asks(302, 0, 3) is four calls, for memories 0, 1, 2 and 3.
std::vector<Expected> Asks(int32_t function, int32_t from, int32_t to) {
  std::vector<Expected> out;
  for (int32_t n = from; n <= to; ++n) out.push_back(U(function, {n}));
  return out;
}
// Joins expected calls in the order in which they must be made; the left list is taken by value,
// so the caller's own stays unchanged.
std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- The tables of names

TEST(MemoryNames, AreTheFixedTwelveByteNamesWithLowerCaseHexDigits) {
  for (int n = 0; n < 16; ++n) {
    char gray[16], binary[16];
    std::snprintf(gray, sizeof gray, "GRAYMEM%x.SYS", n);
    std::snprintf(binary, sizeof binary, "BIN_MEM%x.SYS", n);
    EXPECT_STREQ(GrayMemNames[n], gray);
    EXPECT_STREQ(BinMemNames[n], binary);
    EXPECT_EQ(std::strlen(GrayMemNames[n]), 12u);
    EXPECT_EQ(std::strlen(BinMemNames[n]), 12u);
  }
}

// ---- Selecting the named memories, and their numbers

struct NameCase {
  // Printed through SCOPED_TRACE to tell which row of the table failed.
  const char* what;
  const char* gray_name;
  const char* binary_name;
  std::set<int32_t> gray, binary;  // the memories that exist
  std::vector<Expected> select;    // the calls of Lib_areamemselect
  // 0 stands both for memory 0 and for no match, so these numbers alone can't tell the two apart.
  int32_t gray_no, binary_no;      // Lib_areamemno(0), Lib_areamemno(1)
};

// Must stay above kNameCases, whose rows copy it while the file's globals are initialized in
// order.
const std::set<int32_t> kAll = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The selection walks up from 0 and stops at the first memory that exists and bears the name:
// GRAYMEM3.SYS asks 302 for 0 to 3, then calls 315 with 3. If memory 3 is missing, the walk runs
// on to 15 and 315 isn't called. The binary walk with 303 and 316 follows either way.
const NameCase kNameCases[] = {
    {"both present", "GRAYMEM3.SYS", "BIN_MEMa.SYS", kAll, kAll,
     Asks(302, 0, 3) + std::vector<Expected>{U(315, {3})} + Asks(303, 0, 10) +
         std::vector<Expected>{U(316, {10})},
     3, 10},
    {"gray missing: no gray call, the binary still selected",
     "GRAYMEM3.SYS",
     "BIN_MEMa.SYS",
     {0, 1, 2, 4},
     kAll,
     Asks(302, 0, 15) + Asks(303, 0, 10) + std::vector<Expected>{U(316, {10})},
     0,
     10},
    {"binary missing: the gray selected, no binary call",
     "GRAYMEMf.SYS",
     "BIN_MEM2.SYS",
     kAll,
     {0, 1, 3},
     Asks(302, 0, 15) + std::vector<Expected>{U(315, {15})} + Asks(303, 0, 15),
     15,
     0},
    {"case matters", "graymem0.sys", "BIN_MEM0.sys", kAll, kAll, Asks(302, 0, 15) + Asks(303, 0, 15), 0, 0},
    {"memory 0 named", "GRAYMEM0.SYS", "BIN_MEM0.SYS", kAll, kAll,
     Asks(302, 0, 0) + std::vector<Expected>{U(315, {0})} + Asks(303, 0, 0) +
         std::vector<Expected>{U(316, {0})},
     0, 0},
    {"a name of the other kind matches nothing", "BIN_MEM1.SYS", "GRAYMEM1.SYS", kAll, kAll,
     Asks(302, 0, 15) + Asks(303, 0, 15), 0, 0},
    {"a name cut short matches nothing", "GRAYMEM1.SY", "BIN_MEM1", kAll, kAll,
     Asks(302, 0, 15) + Asks(303, 0, 15), 0, 0},
    {"no memories", "GRAYMEM1.SYS", "BIN_MEM1.SYS", {}, {}, Asks(302, 0, 15) + Asks(303, 0, 15), 0, 0},
};

TEST_F(Utilities, AreaMemSelectCallsForTheNamedMemoriesThatExist) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.what);
    gray_ = c.gray;
    binary_ = c.binary;
    Names(c.gray_name, c.binary_name);
    Lib_areamemselect();
    EXPECT_TRUE(Made(sys_.numbered(), c.select));
  }
}

// Unlike the selection, the number lookup doesn't stop at a match: GRAYMEM3.SYS still asks for all
// sixteen memories and then answers 3.
TEST_F(Utilities, AreaMemNoAsksEveryNumberAndAnswersTheMatch) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.what);
    gray_ = c.gray;
    binary_ = c.binary;
    Names(c.gray_name, c.binary_name);
    EXPECT_EQ(Lib_areamemno(0), c.gray_no);
    EXPECT_TRUE(Made(sys_.numbered(), Asks(302, 0, 15)));
    sys_.Clear();
    EXPECT_EQ(Lib_areamemno(1), c.binary_no);
    // Any kind other than 0 is expected to mean binary, so -7 gives the same answer as 1 and makes
    // a second full round of 303 calls.
    EXPECT_EQ(Lib_areamemno(-7), c.binary_no);
    EXPECT_TRUE(Made(sys_.numbered(), Asks(303, 0, 15) + Asks(303, 0, 15)));
  }
}

// ---- Clearing bits of a gray memory

class ClearBits : public ::testing::Test {
 protected:
  // A memory of width x height pixels, each its own index, followed by guard bytes.
  void Memory(int32_t width, int32_t height) {
    // The sign check comes before the cast: a width of -4 turned into size_t would ask for a huge
    // buffer. Such sizes leave only the guard bytes.
    const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
    pixels_.assign(pixels + kGuard, 0);
    // Since 7 is odd, 256 neighbouring bytes all differ, so a byte written to the wrong place
    // shows up. Pixel 37, for instance, holds 262 cut to 8 bits, which is 6.
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<uint8_t>(i * 7 + 3);
    before_ = pixels_;
    // Has to follow the assign, which may move the buffer; an address from an earlier case could
    // be stale.
    sys_.Answer(Entry::kUser, 302, A(pixels_.data()));
    sys_.Answer(Entry::kUser, 317, width);
    sys_.Answer(Entry::kUser, 318, height);
  }
  static constexpr size_t kGuard = 16;
  RecordingDouble sys_;
  std::vector<uint8_t> pixels_, before_;
};

struct ClearCase {
  int32_t width, height, bits;
  // This is width times height divided by 4, rounded down: 5 x 3 is 15 pixels, so 3 words are
  // cleared and the last 3 pixels stay. A size that is zero or negative gives 0.
  int32_t words;  // the answer; the pixels of those words lose the low byte's bits, all others stay
};

// Only the low byte of the bits counts: 0x101 clears bit 0 alone, and -1 clears all eight. With
// bits 0 no pixel changes, yet the answer is still 61440 words.
const ClearCase kClearCases[] = {
    {512, 480, 0x101, 61440}, {512, 480, 0, 61440}, {512, 480, 0xFF, 61440}, {512, 480, -1, 61440},
    {5, 3, 0x0F, 3},          {7, 11, 0x81, 19},    {33, 5, 0x3C, 41},       {7, 1, 0x81, 1},
    {3, 1, 0xFF, 0},          {0, 480, 0xFF, 0},    {-4, 8, 0xFF, 0},
};

TEST_F(ClearBits, ClearsTheLowByteBitsOfEveryWholeWord) {
  for (const ClearCase& c : kClearCases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " bits " << c.bits);
    Memory(c.width, c.height);
    sys_.Clear();
    EXPECT_EQ(Lib_clearbits(6, c.bits), c.words);
    EXPECT_TRUE(Made(sys_.numbered(), {U(302, {6}), U(317), U(318)}));
    const uint8_t keep = static_cast<uint8_t>(~c.bits);
    size_t wrong = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) {
      // Pixels below 4 * words lose the bits; the odd pixels after the last whole word and the
      // guard bytes must equal the copy taken before.
      const uint8_t want = i < 4 * static_cast<size_t>(c.words) ? before_[i] & keep : before_[i];
      // Every mismatch is counted, but only the first four are printed, so a failure over 245760
      // pixels stays readable.
      if (pixels_[i] != want && wrong++ < 4) ADD_FAILURE() << "pixel " << i << " is " << int{pixels_[i]};
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST_F(ClearBits, AMissingMemoryIsNotMeasuredOrTouched) {
  Memory(512, 480);
  // Replaces the address that Memory has just set, so it must come after it. With 0 as the answer,
  // neither 317 nor 318 may be asked.
  sys_.Answer(Entry::kUser, 302, 0);
  sys_.Clear();
  EXPECT_EQ(Lib_clearbits(9, 0xFF), 0);
  EXPECT_TRUE(Made(sys_.numbered(), {U(302, {9})}));
  EXPECT_EQ(pixels_, before_);
}

// ---- 212 on the current channel

TEST_F(Utilities, U212RunsOnlyOnAChannelThat216Accepts) {
  struct Case {
    int32_t answer216;
    int32_t result;
    bool calls212;
  };
  // Only -1 counts as a refusal: -2 still lets 212 run, so a test for negative values would be
  // wrong.
  for (const Case c : {Case{-1, -1, false}, Case{0, 77, true}, Case{1, 77, true}, Case{-2, 77, true}}) {
    SCOPED_TRACE(c.answer216);
    // Sets the channel that 216 is then asked about; the Clear below keeps any calls made here out
    // of the comparison.
    ASSERT_EQ(Lib_setchan(1), 0);
    sys_.Answer(Entry::kUser, 216, c.answer216);
    sys_.Answer(Entry::kUser, 212, 77);
    sys_.Clear();
    EXPECT_EQ(Lib_u212(-9), c.result);
    std::vector<Expected> want = {U(216, {1})};
    if (c.calls212) want.push_back(U(212, {I(-9)}));
    EXPECT_TRUE(Made(sys_.numbered(), want));
  }
}

// ---- 153 with the cursor kept as it was

TEST_F(Utilities, U153PutsTheCursorBackAsItWas) {
  struct Case {
    int32_t before, after;
    std::vector<Expected> restore;
  };
  // Nothing is restored when both answers agree. Otherwise the first one decides: 1 leads to 1011
  // with 0, 0, and anything else to 1012, as the row {2, 1} shows.
  const Case cases[] = {
      {1, 1, {}}, {0, 0, {}}, {1, 0, {U(1011, {0, 0})}}, {0, 1, {U(1012)}}, {2, 1, {U(1012)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " -> " << c.after);
    // The first answer goes to the 1015 asked before 153, the second to the one asked after it.
    sys_.AnswerSequence(Entry::kUser, 1015, {c.before, c.after});
    sys_.Clear();
    Lib_u153(42);
    EXPECT_TRUE(Made(sys_.numbered(), std::vector<Expected>{U(1015), U(153, {42}), U(1015)} + c.restore));
  }
}

// ---- The system record

TEST_F(Utilities, SysInfoReadsWords18To20OfTheRecord) {
  std::vector<SysWord> records;
  sys_.Handle(Entry::kIlvo, 399, [&](ParamBlock& b) {
    records.push_back(b.w[1]);
    auto* record = reinterpret_cast<uint8_t*>(b.w[1]);
    // Each word gets a value that names its index, so reading a neighbour is noticed: word 18, at
    // byte 72, holds -18007. The caller's record must have room for all 31 words, 124 bytes.
    for (int32_t k = 0; k < 31; ++k) {
      const int32_t value = -1000 * k - 7;
      std::memcpy(record + 4 * k, &value, 4);
    }
  });
  EXPECT_EQ(Lib_sysinfo18(), -18007);
  EXPECT_EQ(Lib_sysinfo19(), -19007);
  EXPECT_EQ(Lib_sysinfo20(), -20007);
  ASSERT_TRUE(Made(sys_.numbered(), {S(399), S(399), S(399)}));
  for (SysWord record : records) EXPECT_NE(record, 0);
}

TEST_F(Utilities, SysInfoAnswers0ForAWordTheSystemLeftAlone) {
  // The handler writes nothing, so the expected 0 can only be relied on if the record is zeroed
  // before the call.
  sys_.Handle(Entry::kIlvo, 399, [](ParamBlock&) {});
  EXPECT_EQ(Lib_sysinfo18(), 0);
  EXPECT_EQ(Lib_sysinfo19(), 0);
  EXPECT_EQ(Lib_sysinfo20(), 0);
}

// ---- Processor facts, display set-up, the cross

TEST_F(Utilities, HasMmxReportsTheFlagAndZeroCallsNothing) {
  // The flag outlives the test, so its value is kept here and put back below.
  const int32_t kept = Lib_mmxflag();
  Lib_setmmxflag(1);
  EXPECT_EQ(Lib_hasmmx(), 1);
  Lib_setmmxflag(0);
  EXPECT_EQ(Lib_hasmmx(), 0);
  Lib_setmmxflag(kept);
  sys_.Clear();
  EXPECT_EQ(Lib_zero(), 0);
  EXPECT_TRUE(sys_.calls().empty());
}

// A processor that answers function 0 with the vendor text of the case, and records what it was asked.
const char* g_vendor = "";
std::vector<uint32_t> g_asked;
// A CpuQuery is a plain function without a context, so the text and the record of questions pass
// through globals.
void VendorQuery(uint32_t function, CpuIdRegs* regs) {
  g_asked.push_back(function);
  if (function != 0) return;
  char text[12] = {};
  std::memcpy(text, g_vendor, std::min<size_t>(12, std::strlen(g_vendor)));
  uint32_t* parts[3] = {&regs->ebx, &regs->edx, &regs->ecx};
  // The text lies in ebx, edx, ecx in that order, lowest byte first: "Genu" makes ebx 0x756E6547.
  // The bytes are or-ed in, which relies on the registers arriving as zero.
  for (int k = 0; k < 12; ++k) *parts[k / 4] |= uint32_t{static_cast<uint8_t>(text[k])} << (8 * (k % 4));
  regs->eax = 0x16;
}

TEST(CpuVendor, NamesTheTwoKnownVendorsByTheIdentificationOfFunction0) {
  struct Case {
    const char* vendor;
    int32_t result;
  };
  // All twelve bytes must match, case included; "AuthenticAM" is padded with a zero byte and so is
  // unknown.
  const Case cases[] = {{"GenuineIntel", 0},  {"AuthenticAMD", 1}, {"CentaurHauls", -1},
                        {"genuineintel", -1}, {"AuthenticAM", -1}, {"", -1}};
  const CpuQuery before = Lib_setcpuquery(VendorQuery);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor);
    g_vendor = c.vendor;
    g_asked.clear();
    EXPECT_EQ(Lib_cpuvendor(), c.result);
    EXPECT_EQ(g_asked, std::vector<uint32_t>{0});
  }
  Lib_setcpuquery(before);
}

// The processor's own answer agrees with the vendor that the kernel reports.
TEST(CpuVendor, TheProcessorsOwnAgreesWithTheKernel) {
  std::FILE* info = std::fopen("/proc/cpuinfo", "r");
  if (info == nullptr) GTEST_SKIP() << "no /proc/cpuinfo";
  char line[256], vendor[64] = "";
  while (std::fgets(line, sizeof line, info))
    if (std::sscanf(line, "vendor_id : %63s", vendor) == 1) break;
  std::fclose(info);
  if (vendor[0] == '\0') GTEST_SKIP() << "no vendor_id in /proc/cpuinfo";
  // A null query selects the processor's own answer in place of a test's function.
  Lib_setcpuquery(nullptr);
  const int32_t want = std::strcmp(vendor, "GenuineIntel") == 0   ? 0
                       : std::strcmp(vendor, "AuthenticAMD") == 0 ? 1
                                                                  : -1;
  EXPECT_EQ(Lib_cpuvendor(), want) << vendor;
}

// The answers to 326 and 327 feed the later call: 512 and 480 become the last column 511 and last
// row 479 in 359.
TEST_F(Utilities, ScreenInitMakesTheMenusSetUpCalls) {
  sys_.Answer(Entry::kUser, 326, 512);
  sys_.Answer(Entry::kUser, 327, 480);
  sys_.Clear();
  Lib_screeninit();
  EXPECT_TRUE(Made(sys_.numbered(),
                   {U(211, {32}), U(200, {224}), U(326), U(327), U(359, {0, 0, 511, 479, 192, 0}), U(1010)}));
}

TEST_F(Utilities, CrossIsTwo41PixelLinesThroughThePoint) {
  struct Case {
    int32_t x, y;
    std::vector<Expected> lines;
  };
  // The horizontal line comes first, each arm reaching 20 pixels from the point: x 256 runs from
  // 236 to 276. At the limits the ends wrap, so INT32_MAX + 20 becomes INT32_MIN + 19.
  const Case cases[] = {
      {256, 240, {U(354, {236, 240, 276, 240, I(-1)}), U(354, {256, 220, 256, 260, I(-1)})}},
      {5, -3, {U(354, {I(-15), I(-3), 25, I(-3), I(-1)}), U(354, {5, I(-23), 5, 17, I(-1)})}},
      // The system's 32-bit words wrap.
      {INT32_MAX,
       INT32_MIN,
       {U(354, {I(INT32_MAX - 20), I(INT32_MIN), I(INT32_MIN + 19), I(INT32_MIN), I(-1)}),
        U(354, {I(INT32_MAX), I(INT32_MAX - 19), I(INT32_MAX), I(INT32_MIN + 20), I(-1)})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    sys_.Clear();
    Lib_cross(c.x, c.y);
    EXPECT_TRUE(Made(sys_.numbered(), c.lines));
  }
}

}  // namespace
