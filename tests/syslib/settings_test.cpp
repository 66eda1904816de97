// The settings accessors against raw bytes: the library's record address points at a patterned buffer with
// guard bytes on both sides, and each case checks that exactly the field's bytes changed and hold the
// little-endian value, and that a refused value leaves every byte as it was. Offsets are written out
// here, apart from the library's own field table, so that a wrong offset or width fails.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Entry;
using testing_support::RecordingDouble;

// The record ends with the level word of channel 11: 0x8014 plus 4 bytes gives 0x8018. A field
// added behind it needs a larger value here, or its bytes would fall into the rear guard.
constexpr size_t kRecordBytes = 0x8018;
// A multiple of 8, so that the record behind the front guard keeps the 8-byte alignment of
// g_buffer. A write further than 64 bytes outside the record is not seen by OnlyChanged().
constexpr size_t kGuard = 64;

// Sizes the double answers: display 640 x 400, image memory 512 x 480.
constexpr int32_t kDispW = 640, kDispH = 400, kMemW = 512, kMemH = 480;

// Namespace scope gives one fixed address for the whole run. The contents carry over from case to
// case, which is why SetUp() and most loops call Fill() first.
alignas(8) std::array<uint8_t, kGuard + kRecordBytes + kGuard> g_buffer;

// Multiplying by 37 alone would repeat every 256 bytes, so the high part of the index is mixed in:
// Pattern(0) is 0x5B and Pattern(256) is 0x5A. A block copied from a place 256 bytes off therefore
// does not look untouched.
uint8_t Pattern(size_t i) { return static_cast<uint8_t>((i * 37 + 0x5B) ^ (i >> 8)); }

// Each case follows the same path: Fill() or Put() prepares the record, Snap() takes the state to
// compare with, a library call runs, and then OnlyChanged() checks the surroundings while Word()
// or memcmp checks the field itself. Both checks are needed, since OnlyChanged() says nothing
// about the bytes inside the range it is given.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The answer to function 2 is the record's address as an integer. It has to be in place before
    // Lib_workarea() is called below, because that call is expected to return it.
    sys_.Answer(Entry::kUser, 2, reinterpret_cast<SysWord>(Rec()));
    sys_.Answer(Entry::kUser, 326, kDispW);
    sys_.Answer(Entry::kUser, 327, kDispH);
    sys_.Answer(Entry::kUser, 317, kMemW);
    sys_.Answer(Entry::kUser, 318, kMemH);
    // A fatal failure here makes googletest skip the case's body, so no setter runs against an
    // address other than the buffer.
    ASSERT_EQ(Lib_workarea(), reinterpret_cast<SystemWorkArea*>(Rec()));
    Fill();
    // Clearing comes last so that functions() lists only the calls a case makes itself. The
    // rectangle and area cases still rely on the four sizes being answered afterwards.
    sys_.Clear();
  }

  // Offset 0 of the record lies behind the front guard, so negative record offsets down to -64 are
  // still inside g_buffer.
  static uint8_t* Rec() { return g_buffer.data() + kGuard; }

  // Patterns the whole buffer, guards included, and takes it as the state to compare with.
  void Fill() {
    // The loop runs over the buffer's index, not the record's offset, so record offset 0 holds
    // Pattern(64).
    for (size_t i = 0; i < g_buffer.size(); ++i) g_buffer[i] = Pattern(i);
    Snap();
  }
  // Needed again after each Put(), memcpy or setter call that only prepares a case. Otherwise the
  // preparation itself would be reported as a change.
  void Snap() { before_ = g_buffer; }

  // Every byte of the buffer outside [offset, offset + width) of the record is as it was at Snap().
  ::testing::AssertionResult OnlyChanged(uint32_t offset, uint32_t width) const {
    for (size_t i = 0; i < g_buffer.size(); ++i) {
      // Signed arithmetic is needed because the front guard has negative offsets: index 0 becomes
      // -64. In unsigned arithmetic it would turn into a huge number, and the range test and the
      // message would be wrong.
      const long at = static_cast<long>(i) - static_cast<long>(kGuard);
      // The range is half open: offset 0x0070 with width 4 skips 0x70 to 0x73 and compares 0x74
      // again. With width 0 no offset satisfies both conditions, so nothing is skipped, and
      // Unchanged() is built on that.
      if (at >= static_cast<long>(offset) && at < static_cast<long>(offset + width)) continue;
      if (g_buffer[i] != before_[i]) {
        // The first differing byte ends the search. Its offset is relative to the record, so it
        // compares directly with the offsets in the tables, and a negative one points into the
        // front guard.
        return ::testing::AssertionFailure() << "byte at record offset " << at << " changed";
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Unchanged() const { return OnlyChanged(0, 0); }

  // A little-endian word of the record, assembled byte by byte.
  static int32_t Word(uint32_t offset) {
    const uint8_t* p = Rec() + offset;
    // Each byte is widened to uint32_t before the shift, since a byte promoted to int and shifted
    // by 24 could reach the sign bit. The result does not depend on the byte order of the machine
    // running the tests.
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
  }
  // Writes past the library's checks, which is how cases create states that the setters would
  // refuse. It does not call Snap(), so the caller has to do that before checking for changes.
  static void Put(uint32_t offset, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) Rec()[offset + k] = static_cast<uint8_t>(u >> (8 * k));
  }
  // Reads up to the first NUL, so it is usable only where a terminated text has been stored. On
  // patterned bytes the end would be wherever a zero happens to come.
  static std::string Text(uint32_t offset) { return reinterpret_cast<const char*>(Rec() + offset); }

  RecordingDouble sys_;
  // A member and not a global, so each case starts with its own copy. SetUp() fills it through
  // Fill() before it is first compared.
  std::array<uint8_t, kGuard + kRecordBytes + kGuard> before_{};
};

// ---- Single words: offset, width 4, accepted edges and refused values just outside

enum class Kind { kChecked, kNoResult, kAlwaysZero };

// The kind decides how the setter's result is judged. For kChecked, a refused value must give -1.
// For kNoResult only the record is looked at. The kAlwaysZero rows have no refused values, yet
// they too must answer -1 when there is no record, as the last case checks.
struct WordRow {
  const char* name;
  uint32_t offset;
  std::function<int32_t(int32_t)> set;  // for a setter without result, answers 0
  // Read without a range check: the getter has to return whatever word is in the record, also one
  // that the row's setter would refuse.
  int32_t (*get)(void);
  Kind kind;
  std::vector<int32_t> accepted;
  std::vector<int32_t> refused;
};

// Gives a setter without result the signature that WordRow::set needs. The constant 0 lets the
// accepting case demand 0 from each row alike, while the refusing case must not read anything into
// it.
template <void (*F)(int32_t)>
int32_t NoResult(int32_t v) {
  F(v);
  return 0;
}

// 0 and -1 look the same in either byte order, so 0x12345678 is the value that exposes swapped or
// shifted bytes: the record must then hold 78 56 34 12.
const std::vector<int32_t> kAny = {0, -1, 1, INT32_MIN, INT32_MAX, 0x12345678};

// The ranges follow from the edges. For size1, 8 and 63 pass while 7 and 64 fail. The chan row has
// a hole, with 7 and 10 accepted but 8 and 9 refused. The mode and modex rows share the word at
// 0x006C and one getter and differ only in the upper edge, 2 against 3. A new plain word setter
// needs only a row here to be covered by three fixture cases and the one without a record.
const WordRow kWords[] = {
    {"gen1", 0x0004, NoResult<Lib_setgen1>, Lib_getgen1, Kind::kNoResult, kAny, {}},
    {"gen2", 0x0008, NoResult<Lib_setgen2>, Lib_getgen2, Kind::kNoResult, kAny, {}},
    {"gen3", 0x000C, NoResult<Lib_setgen3>, Lib_getgen3, Kind::kNoResult, kAny, {}},
    {"gen4", 0x0010, NoResult<Lib_setgen4>, Lib_getgen4, Kind::kNoResult, kAny, {}},
    {"gen5", 0x0068, NoResult<Lib_setgen5>, Lib_getgen5, Kind::kNoResult, kAny, {}},
    {"gen6", 0x3B54, NoResult<Lib_setgen6>, Lib_getgen6, Kind::kNoResult, kAny, {}},
    {"gen7", 0x3B68, NoResult<Lib_setgen7>, Lib_getgen7, Kind::kNoResult, kAny, {}},
    {"tag1", 0x3B10, Lib_settag1, Lib_gettag1, Kind::kAlwaysZero, kAny, {}},
    {"tag2", 0x3B2C, Lib_settag2, Lib_gettag2, Kind::kAlwaysZero, kAny, {}},
    {"chan",
     0x001C,
     Lib_setchan,
     Lib_getchan,
     Kind::kChecked,
     {0, 3, 4, 7, 10, 11},
     {-1, 8, 9, 12, INT32_MIN}},
    {"port", 0x0078, Lib_setport, Lib_getport, Kind::kChecked, {0, 1}, {-1, 2}},
    {"size1", 0x00A8, Lib_setsize1, Lib_getsize1, Kind::kChecked, {8, 63}, {7, 64, -8}},
    {"size2", 0x00AC, Lib_setsize2, Lib_getsize2, Kind::kChecked, {8, 63}, {7, 64}},
    {"size3", 0x00B0, Lib_setsize3, Lib_getsize3, Kind::kChecked, {2, 63}, {1, 64}},
    {"textmem", 0x00B4, Lib_settextmem, Lib_gettextmem, Kind::kChecked, {0, 63}, {-1, 64}},
    {"flag", 0x00C4, Lib_setflag, Lib_getflag, Kind::kChecked, {0, 1}, {-1, 2}},
    {"areano", 0x050C, Lib_setareano, Lib_getareano, Kind::kChecked, {0, 127}, {-1, 128}},
    {"count1", 0x3B70, Lib_setcount1, Lib_getcount1, Kind::kChecked, {1, 16}, {0, 17}},
    {"count2", 0x3B74, Lib_setcount2, Lib_getcount2, Kind::kChecked, {1, 16}, {0, 17}},
    {"slotno", 0x3B80, Lib_setslotno, Lib_getslotno, Kind::kChecked, {0, 15}, {-1, 16}},
    {"param1",
     0x73D4,
     Lib_setparam1,
     Lib_getparam1,
     Kind::kChecked,
     {200, 32000},
     {199, 32001, -1, INT32_MIN}},
    {"param2", 0x73D8, Lib_setparam2, Lib_getparam2, Kind::kChecked, {500, 32000}, {499, 32001, -1}},
    {"param3", 0x73DC, Lib_setparam3, Lib_getparam3, Kind::kChecked, {8000, 32000000}, {7999, 32000001, -1}},
    {"listno", 0x3DCC, Lib_setlistno, Lib_getlistno, Kind::kChecked, {0, 127}, {-1, 128}},
    {"listcount",
     0x3DD0,
     Lib_setlistcount,
     Lib_getlistcount,
     Kind::kChecked,
     {0, INT32_MAX},
     {-1, INT32_MIN}},
    {"mode", 0x006C, NoResult<Lib_setmode>, Lib_getmode, Kind::kNoResult, {0, 2}, {-1, 3}},
    {"modex", 0x006C, NoResult<Lib_setmodex>, Lib_getmode, Kind::kNoResult, {0, 3}, {-1, 4}},
};

TEST_F(Settings, EachWordSetterStoresExactlyItsFieldLittleEndian) {
  for (const WordRow& row : kWords) {
    for (int32_t v : row.accepted) {
      SCOPED_TRACE(std::string(row.name) + " accepts " + std::to_string(v));
      // Patterning again for each value keeps the bytes of the previous value from hiding a setter
      // that writes nothing.
      Fill();
      EXPECT_EQ(row.set(v), 0);
      EXPECT_TRUE(OnlyChanged(row.offset, 4));
      const uint32_t u = static_cast<uint32_t>(v);
      // The bytes are compared one by one and not through the getter, because a setter and getter
      // that share a wrong offset would agree with each other.
      for (int k = 0; k < 4; ++k) EXPECT_EQ(Rec()[row.offset + k], static_cast<uint8_t>(u >> (8 * k)));
      EXPECT_EQ(row.get(), v);
    }
  }
}

TEST_F(Settings, EachWordSetterRefusesJustOutsideItsRangeAndKeepsTheRecord) {
  for (const WordRow& row : kWords) {
    for (int32_t v : row.refused) {
      SCOPED_TRACE(std::string(row.name) + " refuses " + std::to_string(v));
      Fill();
      // The word left by Fill() is the value that must survive. It is read here, before the setter
      // runs, so that the getter can be compared with it afterwards.
      const int32_t kept = Word(row.offset);
      const int32_t result = row.set(v);
      // A setter without result reports 0 through NoResult() even when it ignores the value, as
      // mode does for 3. For such rows the two checks below carry the whole proof.
      if (row.kind == Kind::kChecked) {
        EXPECT_EQ(result, -1);
      }
      EXPECT_TRUE(Unchanged());
      EXPECT_EQ(row.get(), kept);
    }
  }
}

TEST_F(Settings, GettersReadWhatTheSystemLeft) {
  for (const WordRow& row : kWords) {
    SCOPED_TRACE(row.name);
    // The value is below each accepted edge of the rows that have a range, so a getter that
    // clamped or checked it would fail. Its four bytes also differ from one another.
    Put(row.offset, -123456789);
    EXPECT_EQ(row.get(), -123456789);
  }
  // This word has no row in kWords because its setter stores nothing, so its getter is tried here
  // separately.
  Put(0x3B78, 77);
  EXPECT_EQ(Lib_getcount3(), 77);
}

TEST_F(Settings, Count3IsReadOnly) {
  // 1 and 16 are included because count1 and count2 accept them, and a setter that borrowed their
  // range would pass with other values only.
  for (int32_t v : {0, 1, 16, -1, INT32_MAX}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Lib_setcount3(v), -1);
    EXPECT_TRUE(Unchanged());
  }
}

// ---- Target words

TEST_F(Settings, TargetAcceptsItsListAndStoresMinusOneForAnythingElse) {
  // Unlike the range-checked words, a refused target does not leave the field alone. The call
  // answers -1 and also stores -1, so result and stored value are separate columns.
  struct Case {
    int32_t value;
    int32_t result;
    int32_t stored;
  };
  // The accepted numbers form islands, and the cases sit on their borders: 62 passes and 63 fails,
  // 99 fails and 100 to 102 pass, 103 and 109 fail, 110 and 111 pass, 112 fails.
  const Case cases[] = {{0, 0, 0},     {62, 0, 62},   {100, 0, 100}, {101, 0, 101}, {102, 0, 102},
                        {110, 0, 110}, {111, 0, 111}, {63, -1, -1},  {99, -1, -1},  {103, -1, -1},
                        {109, -1, -1}, {112, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Fill();
    EXPECT_EQ(Lib_settarget(c.value), c.result);
    // Holds for refused values too, since the -1 they leave must go into the same four bytes.
    EXPECT_TRUE(OnlyChanged(0x0070, 4));
    EXPECT_EQ(Word(0x0070), c.stored);
    EXPECT_EQ(Lib_gettarget(), c.stored);
  }
}

TEST_F(Settings, TextTargetAlsoSetsTheTextMemoryForAnImageMemoryNumber) {
  struct Case {
    int32_t value;
    int32_t result;
    int32_t stored;
    // True only for the accepted numbers of the lowest island, 0 to 62. Numbers from 100 up are
    // stored as targets but leave the word at 0x00B4 alone.
    bool sets_textmem;
  };
  const Case cases[] = {{0, 0, 0, true},      {62, 0, 62, true},    {100, 0, 100, false},
                        {102, 0, 102, false}, {111, 0, 111, false}, {63, -1, -1, false},
                        {-1, -1, -1, false},  {112, -1, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Fill();
    // 41 is a valid text memory number that no case uses as its target. After target 62 the word
    // must read 62, and after 100 or the refused 63 it must still read 41.
    Put(0x00B4, 41);
    Snap();
    EXPECT_EQ(Lib_settexttarget(c.value), c.result);
    EXPECT_EQ(Word(0x0074), c.stored);
    EXPECT_EQ(Lib_gettexttarget(), c.stored);
    EXPECT_EQ(Lib_gettextmem(), c.sets_textmem ? c.value : 41);
    // Only the text target and, where set, the text memory number differ.
    Put(0x00B4, 41);
    EXPECT_TRUE(OnlyChanged(0x0074, 4));
  }
}

// ---- Channel slots

TEST_F(Settings, ChannelValuesGoToTheCurrentChannelsSlot) {
  // Both words of each slot are written out because the slots are not evenly spaced. Channels 0 to
  // 3 run from 0x0020 in steps of 8, channel 4 starts at 0x0044 and not at 0x0040, and channels 10
  // and 11 lie near the end of the record.
  struct Slot {
    int32_t channel;
    uint32_t offset_word;
    uint32_t level_word;
  };
  const Slot slots[] = {{0, 0x0020, 0x0024},  {1, 0x0028, 0x002C}, {2, 0x0030, 0x0034}, {3, 0x0038, 0x003C},
                        {4, 0x0044, 0x0048},  {5, 0x004C, 0x0050}, {6, 0x0054, 0x0058}, {7, 0x005C, 0x0060},
                        {10, 0x8008, 0x800C}, {11, 0x8010, 0x8014}};
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.channel);
    Fill();
    ASSERT_EQ(Lib_setchan(s.channel), 0);
    // Taken after Lib_setchan(), which has changed the word at 0x001C. From here on only the slot
    // may differ.
    Snap();
    // Zero comes last and still has to be stored over 127, which shows that the setter does not
    // treat it as a missing value.
    for (int32_t v : {-127, 127, 0}) {
      EXPECT_EQ(Lib_setchanoffset(v), 0);
      EXPECT_TRUE(OnlyChanged(s.offset_word, 4));
      EXPECT_EQ(Word(s.offset_word), v);
      EXPECT_EQ(Lib_getchanoffset(), v);
    }
    // Makes the stored offset word part of the reference, so that a level setter touching its
    // neighbour is noticed.
    Snap();
    for (int32_t v : {0, 255}) {
      EXPECT_EQ(Lib_setchanlevel(v), 0);
      EXPECT_TRUE(OnlyChanged(s.level_word, 4));
      EXPECT_EQ(Word(s.level_word), v);
      EXPECT_EQ(Lib_getchanlevel(), v);
    }
    Snap();
    // The offset range is symmetric, so -128 fails although it would fit a signed byte. The slot
    // must keep 0 and 255 from the loops above.
    for (int32_t v : {-128, 128, INT32_MIN}) EXPECT_EQ(Lib_setchanoffset(v), -1);
    for (int32_t v : {-1, 256}) EXPECT_EQ(Lib_setchanlevel(v), -1);
    EXPECT_TRUE(Unchanged());
  }
}

TEST_F(Settings, AChannelWordNamingNoChannelReachesNoSlot) {
  // These numbers go in through Put(), because Lib_setchan() refuses them. 8 and 9 fall into the
  // gap between the slot groups, and the large ones would address memory far outside the record if
  // they were used as an index unchecked.
  for (int32_t channel : {8, 9, 12, -1, 1000000, INT32_MIN}) {
    SCOPED_TRACE(channel);
    Fill();
    Put(0x001C, channel);
    Snap();
    EXPECT_EQ(Lib_setchanoffset(1), -1);
    EXPECT_EQ(Lib_setchanlevel(1), -1);
    // 0 is also a legal offset and level, so a caller cannot tell from the getters alone that no
    // channel is selected. Only the setters report it.
    EXPECT_EQ(Lib_getchanoffset(), 0);
    EXPECT_EQ(Lib_getchanlevel(), 0);
    EXPECT_TRUE(Unchanged());
  }
}

// ---- Rectangles

struct RectCase {
  // The order x0, y0, x1, y1 is also the order of the four words in the record and of the
  // parameters.
  int32_t x0, y0, x1, y1;
  bool accepted;
};

// Against a width x height surface: both corners inclusive.
std::vector<RectCase> RectCases(int32_t w, int32_t h) {
  // For width 640, x1 = 639 is the last column and passes, while 640 fails. The start must be
  // strictly below the end on both axes, so 0,0,1,1 is the smallest accepted size and 5,0,5,5 is
  // refused.
  return {{0, 0, w - 1, h - 1, true}, {0, 0, 1, 1, true},   {5, 6, 7, 8, true},   {0, 0, w, h - 1, false},
          {0, 0, w - 1, h, false},    {-1, 0, 5, 5, false}, {0, -1, 5, 5, false}, {5, 0, 5, 5, false},
          {0, 5, 5, 5, false},        {6, 0, 5, 5, false}};
}

TEST_F(Settings, DisplayAndMemoryRectanglesFitTheirSurface) {
  struct Surface {
    const char* name;
    uint32_t offset;
    int32_t (*set)(int32_t, int32_t, int32_t, int32_t);
    void (*get)(int32_t*, int32_t*, int32_t*, int32_t*);
    int32_t w, h;
  };
  // The two surfaces have different sizes, 640 x 400 and 512 x 480, so a setter that checked
  // against the wrong one would fail at an edge: 639 is right for the display and too large for
  // the memory.
  const Surface surfaces[] = {{"display", 0x7FE8, Lib_setdisprect, Lib_getdisprect, kDispW, kDispH},
                              {"memory", 0x7FF8, Lib_setmemrect, Lib_getmemrect, kMemW, kMemH}};
  for (const Surface& s : surfaces) {
    for (const RectCase& c : RectCases(s.w, s.h)) {
      SCOPED_TRACE(std::string(s.name) + " " + std::to_string(c.x0) + "," + std::to_string(c.y0) + "," +
                   std::to_string(c.x1) + "," + std::to_string(c.y1));
      Fill();
      EXPECT_EQ(s.set(c.x0, c.y0, c.x1, c.y1), c.accepted ? 0 : -1);
      if (c.accepted) {
        // Four words of 4 bytes. The separate checks below then catch corners stored in the wrong
        // order, which this range check would let pass.
        EXPECT_TRUE(OnlyChanged(s.offset, 16));
        EXPECT_EQ(Word(s.offset), c.x0);
        EXPECT_EQ(Word(s.offset + 4), c.y0);
        EXPECT_EQ(Word(s.offset + 8), c.x1);
        EXPECT_EQ(Word(s.offset + 12), c.y1);
        // -9 occurs in no case, so an output that the getter leaves unwritten is noticed.
        int32_t x0 = -9, y0 = -9, x1 = -9, y1 = -9;
        s.get(&x0, &y0, &x1, &y1);
        EXPECT_EQ((std::vector<int32_t>{x0, y0, x1, y1}), (std::vector<int32_t>{c.x0, c.y0, c.x1, c.y1}));
      } else {
        EXPECT_TRUE(Unchanged());
      }
    }
  }
}

TEST_F(Settings, RectangleSizesAreAskedOnlyOnceTheCornersAreInOrderAndEveryTime) {
  struct Case {
    int32_t x0, y0, x1, y1;
    // The function numbers the double should have recorded, in call order: 326 and 327 for the
    // display's width and height, 317 and 318 for the memory's.
    std::vector<int32_t> functions;
  };
  // The checks stop at the first failure. A negative or unordered corner asks nothing, x1 = 640
  // fails on the width so the height is never asked, and y1 = 400 fails only after both answers
  // are in.
  const Case cases[] = {{-1, 0, 5, 5, {}},
                        {5, 0, 5, 5, {}},
                        {0, 0, kDispW, 5, {326}},
                        {0, 0, 5, kDispH, {326, 327}},
                        {0, 0, 5, 5, {326, 327}}};
  for (const Case& c : cases) {
    sys_.Clear();
    Lib_setdisprect(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(sys_.functions(), c.functions);
  }
  sys_.Clear();
  Lib_setmemrect(0, 0, 5, 5);
  Lib_setmemrect(0, 0, 5, 5);
  // Two equal calls give two pairs of questions, so the sizes are not remembered between calls.
  // Keeping them in the library would break this expectation.
  EXPECT_EQ(sys_.functions(), (std::vector<int32_t>{317, 318, 317, 318}));
}

// ---- The record's own texts

struct NameRow {
  const char* name;
  uint32_t offset;
  int32_t (*set)(const char*);
  const char* (*get)(void);
};
const NameRow kNames[] = {{"name1", 0x3B18, Lib_setname1, Lib_getname1},
                          {"name2", 0x3B30, Lib_setname2, Lib_getname2}};

TEST_F(Settings, NamesOfUpTo12BytesAreCopiedWithTheirNul) {
  // The limit counts bytes without the NUL. The first and the last text both have exactly 12, and
  // the last consists only of bytes above 0x7F, so the length must not depend on what the bytes
  // stand for.
  const char* accepted[] = {"GRAYMEM0.SYS", "", "A", "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9"};
  for (const NameRow& row : kNames) {
    for (const char* text : accepted) {
      SCOPED_TRACE(std::string(row.name) + " \"" + text + "\"");
      Fill();
      // With the NUL counted, a 12-byte text changes 13 bytes and the empty text changes one. What
      // lies behind the NUL keeps its old contents, since the setter does not pad the field.
      const uint32_t bytes = static_cast<uint32_t>(std::strlen(text)) + 1;
      EXPECT_EQ(row.set(text), 0);
      EXPECT_TRUE(OnlyChanged(row.offset, bytes));
      EXPECT_EQ(std::memcmp(Rec() + row.offset, text, bytes), 0);
      // The returned pointer leads into the record itself, so a later change of the name shows
      // through it. The area text getters behave differently and hand out copies.
      EXPECT_EQ(row.get(), reinterpret_cast<const char*>(Rec() + row.offset));
    }
  }
}

TEST_F(Settings, NamesLongerThan12BytesAreRefused) {
  // These have 13, 26 and 14 bytes. A text that is too long is refused as a whole and not cut to
  // the first 12 bytes.
  const char* refused[] = {"GRAYMEM00.SYS", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                           "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab"};
  for (const NameRow& row : kNames) {
    for (const char* text : refused) {
      SCOPED_TRACE(std::string(row.name) + " \"" + text + "\"");
      Fill();
      EXPECT_EQ(row.set(text), -1);
      EXPECT_TRUE(Unchanged());
    }
  }
}

TEST_F(Settings, InitialKeepsTheFirstByteOnly) {
  const char* texts[] = {"", "XYZ", "\x82\xa0"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Fill();
    Lib_setinitial(text);
    // Exactly one byte changes and no NUL is added behind it. The getter's text therefore runs on
    // into whatever follows in the record, which is why only its address is compared below.
    EXPECT_TRUE(OnlyChanged(0x3DC4, 1));
    // For the empty text the first byte is its NUL, so the field becomes 0. For the two-byte text
    // only 0x82 is kept.
    EXPECT_EQ(Rec()[0x3DC4], static_cast<uint8_t>(text[0]));
    EXPECT_EQ(Lib_getinitial(), reinterpret_cast<const char*>(Rec() + 0x3DC4));
  }
}

// ---- Communication ports

PortSettings ValidPort() { return PortSettings{9600, 8, 0, 1, 0x0BADF00D}; }

// Each record is five words of 4 bytes, so port 0 starts at 0x007C and port 1 at 0x0090.
uint32_t PortAt(int32_t port) { return 0x007C + 20 * static_cast<uint32_t>(port); }

TEST_F(Settings, PortRecordsAreCopiedWholeWhenEveryFieldIsInItsList) {
  for (int32_t port : {0, 1}) {
    // The complete list of accepted rates, not just its ends, because the rate is matched against
    // single values: 1200 passes and 1201 does not.
    for (int32_t rate : {1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
      SCOPED_TRACE(std::to_string(port) + " at " + std::to_string(rate));
      Fill();
      PortSettings in = ValidPort();
      in.bitrate = rate;
      EXPECT_EQ(Lib_setportrec(port, &in), 0);
      EXPECT_TRUE(OnlyChanged(PortAt(port), 20));
      EXPECT_EQ(std::memcmp(Rec() + PortAt(port), &in, 20), 0);
      PortSettings out{};
      EXPECT_EQ(Lib_getportrec(port, &out), 0);
      EXPECT_EQ(std::memcmp(&out, &in, 20), 0);
    }
  }
}

TEST_F(Settings, PortRecordsWithAFieldOutsideItsListAreRefused) {
  struct Case {
    const char* name;
    int32_t port;
    PortSettings settings;
  };
  // Each case departs from a valid record in one place, so a refusal can be traced to that field
  // or port number.
  const Case cases[] = {{"rate 300", 0, {300, 8, 0, 1, 0}},    {"rate 1201", 0, {1201, 8, 0, 1, 0}},
                        {"rate 0", 0, {0, 8, 0, 1, 0}},        {"rate 230400", 0, {230400, 8, 0, 1, 0}},
                        {"data 4", 0, {9600, 4, 0, 1, 0}},     {"data 9", 0, {9600, 9, 0, 1, 0}},
                        {"data 0", 0, {9600, 0, 0, 1, 0}},     {"parity 3", 0, {9600, 8, 3, 1, 0}},
                        {"parity -1", 0, {9600, 8, -1, 1, 0}}, {"stop 3", 0, {9600, 8, 0, 3, 0}},
                        {"stop -1", 0, {9600, 8, 0, -1, 0}},   {"port 2", 2, ValidPort()},
                        {"port -1", -1, ValidPort()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lib_setportrec(c.port, &c.settings), -1);
    EXPECT_TRUE(Unchanged());
  }
  // Filled beforehand, so that the comparison below proves a failing getter leaves the caller's
  // structure as it was.
  PortSettings out = ValidPort();
  EXPECT_EQ(Lib_getportrec(2, &out), -1);
  EXPECT_EQ(Lib_getportrec(-1, &out), -1);
  const PortSettings valid = ValidPort();
  EXPECT_EQ(std::memcmp(&out, &valid, 20), 0);
}

struct PortWordRow {
  const char* name;
  // Added to PortAt(): stopbits on port 1 is the word at 0x0090 + 12 = 0x009C.
  uint32_t word;  // byte offset inside the port record
  int32_t (*set)(int32_t);
  int32_t (*get)(void);
  std::vector<int32_t> accepted;
  std::vector<int32_t> refused;
};
const PortWordRow kPortWords[] = {
    {"baud", 0, Lib_setbaud, Lib_getbaud, {1200, 115200, 57600}, {300, 0, 1201, 230400, -1}},
    {"databits", 4, Lib_setdatabits, Lib_getdatabits, {5, 8}, {4, 9}},
    {"parity", 8, Lib_setparity, Lib_getparity, {0, 2}, {-1, 3}},
    {"stopbits", 12, Lib_setstopbits, Lib_getstopbits, {0, 2}, {-1, 3}},
    {"portopt", 16, Lib_setportopt, Lib_getportopt, {0, -1, INT32_MIN, INT32_MAX}, {}},
};

TEST_F(Settings, PortShortcutsReplaceOneWordOfTheCurrentPort) {
  for (int32_t port : {0, 1}) {
    for (const PortWordRow& row : kPortWords) {
      SCOPED_TRACE(std::string(row.name) + " on port " + std::to_string(port));
      Fill();
      // Both ports need a valid record first. A shortcut stores through the check of the whole
      // record, so the patterned bytes in the other fields would make it refuse even a good value.
      const PortSettings valid = ValidPort();
      std::memcpy(Rec() + PortAt(0), &valid, 20);
      std::memcpy(Rec() + PortAt(1), &valid, 20);
      // Selects the port that the shortcuts work on. The other port's valid record shows that
      // nothing is written to the wrong one.
      Put(0x0078, port);
      Snap();
      for (int32_t v : row.accepted) {
        EXPECT_EQ(row.set(v), 0);
        EXPECT_TRUE(OnlyChanged(PortAt(port) + row.word, 4));
        EXPECT_EQ(Word(PortAt(port) + row.word), v);
        EXPECT_EQ(row.get(), v);
      }
      // The last accepted value is now the reference, and the refused ones must leave it in place.
      // The portopt row has none, since its word takes any value.
      Snap();
      for (int32_t v : row.refused) EXPECT_EQ(row.set(v), -1);
      EXPECT_TRUE(Unchanged());
    }
  }
}

TEST_F(Settings, PortShortcutsFailWithoutACurrentPortOrWhenItsRecordFailsTheCheck) {
  for (int32_t port : {2, -1, 1000}) {
    SCOPED_TRACE(port);
    Fill();
    Put(0x0078, port);
    Snap();
    for (const PortWordRow& row : kPortWords) {
      // The value itself is acceptable, so the refusal can only come from the port number.
      EXPECT_EQ(row.set(row.accepted[0]), -1);
      EXPECT_EQ(row.get(), 0);
    }
    EXPECT_TRUE(Unchanged());
  }
  // A bit rate left by the system outside the list fails the whole-record store.
  PortSettings stale = ValidPort();
  // Parity 2 is in range on its own, but the record it would be stored with still holds rate 300,
  // and that fails the check. Nothing is written, while the getter still reports 300 because
  // reading applies no list.
  stale.bitrate = 300;
  std::memcpy(Rec() + PortAt(1), &stale, 20);
  Put(0x0078, 1);
  Snap();
  EXPECT_EQ(Lib_setparity(2), -1);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(Lib_getbaud(), 300);
}

// ---- Level tables

uint32_t LevelTableAt(int32_t j) { return 0x00DC + 268 * static_cast<uint32_t>(j); }

// The body counts down from 255 to 0, so each byte value occurs once and a body that is shifted,
// cut short or left out shows up in the comparison of all 268 bytes.
LevelTable SomeLevels(int32_t kind, int32_t level1, int32_t level2) {
  LevelTable t;
  t.kind = kind;
  t.level1 = level1;
  t.level2 = level2;
  for (int k = 0; k < 256; ++k) t.body[k] = static_cast<uint8_t>(255 - k);
  return t;
}

TEST_F(Settings, LevelTablesAreCopiedWholeWhenTheirHeadIsInRange) {
  // The accepted heads touch both ends of the ranges: kind 0 to 6 and both levels 0 to 255. The
  // third has three different words, so mixed-up fields are noticed.
  const LevelTable accepted[] = {SomeLevels(0, 0, 0), SomeLevels(6, 255, 255), SomeLevels(3, 17, 200)};
  for (int32_t j = 0; j < 4; ++j) {
    for (const LevelTable& t : accepted) {
      SCOPED_TRACE(j);
      Fill();
      EXPECT_EQ(Lib_setleveltable(j, &t), 0);
      // 268 bytes are three head words and the 256-byte body. Table 3 starts at 0x0400 and ends at
      // 0x050C, directly before the current area number, so one byte too many would damage that
      // word.
      EXPECT_TRUE(OnlyChanged(LevelTableAt(j), 268));
      EXPECT_EQ(std::memcmp(Rec() + LevelTableAt(j), &t, 268), 0);
      LevelTable out{};
      EXPECT_EQ(Lib_getleveltable(j, &out), 0);
      EXPECT_EQ(std::memcmp(&out, &t, 268), 0);
    }
  }
}

TEST_F(Settings, LevelTablesOutsideTheirRangesAreRefused) {
  struct Case {
    int32_t table;
    LevelTable levels;
  };
  // Tables 4 and -1 carry valid levels, and the spoiled levels go to table 0, so index and
  // contents are tested apart from each other.
  const Case cases[] = {{4, SomeLevels(0, 0, 0)},   {-1, SomeLevels(0, 0, 0)},  {0, SomeLevels(7, 0, 0)},
                        {0, SomeLevels(-1, 0, 0)},  {0, SomeLevels(0, 256, 0)}, {0, SomeLevels(0, -1, 0)},
                        {0, SomeLevels(0, 0, 256)}, {0, SomeLevels(0, 0, -1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(Lib_setleveltable(c.table, &c.levels), -1);
    EXPECT_TRUE(Unchanged());
  }
  LevelTable out = SomeLevels(1, 2, 3);
  EXPECT_EQ(Lib_getleveltable(4, &out), -1);
  // The failed read must leave the structure as filled above, with kind 1.
  EXPECT_EQ(out.kind, 1);
}

// Entry 9 starts at 0x0510 + 972 = 0x08DC. Entry 127 ends at 0x3B10, where the tag1 word begins.
uint32_t AreaAt(int32_t i) { return 0x0510 + 108 * static_cast<uint32_t>(i); }

TEST_F(Settings, LevelsGoToTheHeadOfTheTableThatTheCurrentAreaSelects) {
  for (int32_t selector = 0; selector < 4; ++selector) {
    SCOPED_TRACE(selector);
    Fill();
    // The selection goes through two steps: this word names area entry 9, and the word at offset
    // 48 of that entry, its level, names the table. Both must be set before the shortcuts find a
    // table.
    Put(0x050C, 9);
    Put(AreaAt(9) + 48, selector);
    Snap();
    EXPECT_EQ(Lib_setlevels(6, 255, 0), 0);
    // Only the three head words change, 12 bytes. The 256-byte body must stay, which a shortcut
    // writing a whole fresh table would violate.
    EXPECT_TRUE(OnlyChanged(LevelTableAt(selector), 12));
    EXPECT_EQ(Word(LevelTableAt(selector)), 6);
    EXPECT_EQ(Word(LevelTableAt(selector) + 4), 255);
    EXPECT_EQ(Word(LevelTableAt(selector) + 8), 0);
    int32_t kind = -9, l1 = -9, l2 = -9;
    Lib_getlevels(&kind, &l1, &l2);
    EXPECT_EQ((std::vector<int32_t>{kind, l1, l2}), (std::vector<int32_t>{6, 255, 0}));
    Snap();
    EXPECT_EQ(Lib_setlevels(7, 0, 0), -1);
    EXPECT_EQ(Lib_setlevels(0, 256, 0), -1);
    EXPECT_EQ(Lib_setlevels(0, 0, -1), -1);
    EXPECT_TRUE(Unchanged());
  }
}

TEST_F(Settings, LevelsWithoutASelectedTableTouchNothing) {
  struct Case {
    int32_t area_no;
    int32_t selector;
  };
  // Selector 4 is legal as an area level but names no table, since the tables are 0 to 3. In the
  // last two cases entry 9 holds a usable selector, yet the current area number does not lead to
  // it.
  const Case cases[] = {{9, 4}, {9, -1}, {9, 1000}, {128, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area_no) + "/" + std::to_string(c.selector));
    Fill();
    Put(0x050C, c.area_no);
    Put(AreaAt(9) + 48, c.selector);
    Snap();
    EXPECT_EQ(Lib_setlevels(1, 2, 3), -1);
    int32_t kind = -9, l1 = -9, l2 = -9;
    Lib_getlevels(&kind, &l1, &l2);
    // The getter writes zeros and does not leave -9, so callers get defined values even when no
    // table is selected.
    EXPECT_EQ((std::vector<int32_t>{kind, l1, l2}), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_TRUE(Unchanged());
  }
}

// ---- Area entries

AreaEntry ValidArea() {
  AreaEntry a;
  // Gives the bytes behind each NUL and in fields not set below a known value, so that comparisons
  // of all 108 bytes are meaningful.
  std::memset(&a, 0x77, sizeof a);
  std::strcpy(a.name, "AREA");
  std::strcpy(a.graymem, "GRAYMEM0.SYS");
  std::strcpy(a.text, "TXT");
  a.level = 1;
  a.x0 = 10;
  a.y0 = 20;
  // 511 and 479 are the largest corners that pass for the 512 x 480 memory, so raising either by
  // one gives a refused entry.
  a.x1 = kMemW - 1;
  a.y1 = kMemH - 1;
  std::strcpy(a.binmem, "BIN_MEM0.SYS");  // the bytes after its NUL stay 0x77 and are carried along
  return a;
}

// Puts an entry straight into the record.
void PlaceArea(int32_t i, const AreaEntry& a) { std::memcpy(g_buffer.data() + kGuard + AreaAt(i), &a, 108); }

TEST_F(Settings, AreaEntriesAreCopiedWholeWhenTheyPassTheCheck) {
  // The first entry stays as ValidArea() builds it. The others try level 4, level 0 with an empty
  // name, and the smallest rectangle.
  std::vector<AreaEntry> accepted(4, ValidArea());
  accepted[1].level = 4;
  accepted[2].level = 0;
  std::strcpy(accepted[2].name, "");
  accepted[3].x0 = 0;
  accepted[3].y0 = 0;
  accepted[3].x1 = 1;
  accepted[3].y1 = 1;
  for (int32_t i : {0, 1, 127}) {
    for (const AreaEntry& a : accepted) {
      SCOPED_TRACE(i);
      Fill();
      EXPECT_EQ(Lib_setareaentry(i, &a), 0);
      EXPECT_TRUE(OnlyChanged(AreaAt(i), 108));
      EXPECT_EQ(std::memcmp(Rec() + AreaAt(i), &a, 108), 0);
      AreaEntry out{};
      EXPECT_EQ(Lib_getareaentry(i, &out), 0);
      EXPECT_EQ(std::memcmp(&out, &a, 108), 0);
    }
  }
}

TEST_F(Settings, AreaEntriesFailingTheCheckAreRefused) {
  struct Case {
    const char* name;
    int32_t entry;
    // Changes one thing in a fresh valid entry. The first two cases change nothing, because there
    // the entry number alone must cause the refusal.
    std::function<void(AreaEntry&)> spoil;
  };
  // A text fails in two ways: with 13 bytes and a NUL, although that fits the 16-byte field, and
  // with no NUL in the field at all. The check therefore must not search beyond the field's end.
  // The all-zero rectangle fails because start and end coincide, so a zeroed entry is never
  // accepted.
  const Case cases[] = {
      {"entry 128", 128, [](AreaEntry&) {}},
      {"entry -1", -1, [](AreaEntry&) {}},
      {"name 13 bytes", 0, [](AreaEntry& a) { std::memcpy(a.name, "ABCDEFGHIJKLM", 14); }},
      {"name without NUL", 0, [](AreaEntry& a) { std::memset(a.name, 'N', 16); }},
      {"gray 13 bytes", 0, [](AreaEntry& a) { std::memcpy(a.graymem, "GRAYMEM00.SYS", 14); }},
      {"text 13 bytes", 0, [](AreaEntry& a) { std::memset(a.text, 'T', 16); }},
      {"binary 13 bytes", 0, [](AreaEntry& a) { std::strcpy(a.binmem, "BIN_MEM00.SYS"); }},
      {"level 5", 0, [](AreaEntry& a) { a.level = 5; }},
      {"level -1", 0, [](AreaEntry& a) { a.level = -1; }},
      {"x1 = width", 0, [](AreaEntry& a) { a.x1 = kMemW; }},
      {"y1 = height", 0, [](AreaEntry& a) { a.y1 = kMemH; }},
      {"x0 = x1", 0, [](AreaEntry& a) { a.x0 = a.x1; }},
      {"y0 = y1", 0, [](AreaEntry& a) { a.y0 = a.y1; }},
      {"x0 -1", 0, [](AreaEntry& a) { a.x0 = -1; }},
      {"all-zero rectangle", 0, [](AreaEntry& a) { a.x0 = a.y0 = a.x1 = a.y1 = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AreaEntry a = ValidArea();
    c.spoil(a);
    EXPECT_EQ(Lib_setareaentry(c.entry, &a), -1);
    EXPECT_TRUE(Unchanged());
  }
  AreaEntry out = ValidArea();
  EXPECT_EQ(Lib_getareaentry(128, &out), -1);
  EXPECT_EQ(Lib_getareaentry(-1, &out), -1);
  const AreaEntry valid = ValidArea();
  EXPECT_EQ(std::memcmp(&out, &valid, 108), 0);
}

TEST_F(Settings, AreaSizesAreAskedOnlyAfterTheTextsAndTheSelectorPass) {
  AreaEntry a = ValidArea();
  std::strcpy(a.binmem, "BIN_MEM00.SYS");
  EXPECT_EQ(Lib_setareaentry(0, &a), -1);
  a = ValidArea();
  a.level = 5;
  EXPECT_EQ(Lib_setareaentry(0, &a), -1);
  // Both refusals above must have come before any question to the system. This also lets the list
  // below hold just one pair without clearing the double in between.
  EXPECT_TRUE(sys_.functions().empty());
  a = ValidArea();
  EXPECT_EQ(Lib_setareaentry(0, &a), 0);
  EXPECT_EQ(sys_.functions(), (std::vector<int32_t>{317, 318}));
}

struct AreaTextRow {
  const char* name;
  // Places in the 108-byte entry: name 0, graymem 16, text 32, level 48, rectangle 52 and binmem
  // 68.
  uint32_t field;  // inside the entry
  std::function<int32_t(const char*)> set;
};
// The kind argument 0 reaches the gray memory text, while 1 and 7 both reach the binary one, so it
// is treated as zero or not zero and not checked against a range.
const AreaTextRow kAreaTexts[] = {
    {"name", 0, Lib_setareaname},
    {"gray memory", 16, [](const char* t) { return Lib_setareamem(0, t); }},
    {"binary memory", 68, [](const char* t) { return Lib_setareamem(1, t); }},
    {"binary memory, kind 7", 68, [](const char* t) { return Lib_setareamem(7, t); }},
    {"text", 32, Lib_setareatext},
};

TEST_F(Settings, AreaTextShortcutsStoreIntoTheCurrentEntry) {
  for (const AreaTextRow& row : kAreaTexts) {
    for (const char* text : {"GRAYMEM0.SYS", "", "\x82\xa0X"}) {
      SCOPED_TRACE(std::string(row.name) + " \"" + text + "\"");
      Fill();
      // The shortcut checks the whole entry with the new text in it, so the other fields have to
      // be valid before it can succeed.
      PlaceArea(42, ValidArea());
      Put(0x050C, 42);
      Snap();
      const uint32_t bytes = static_cast<uint32_t>(std::strlen(text)) + 1;
      EXPECT_EQ(row.set(text), 0);
      // Only the text and its NUL change. The rest of the field keeps its old bytes, which for the
      // empty text means a single changed byte.
      EXPECT_TRUE(OnlyChanged(AreaAt(42) + row.field, bytes));
      EXPECT_EQ(std::memcmp(Rec() + AreaAt(42) + row.field, text, bytes), 0);
    }
    SCOPED_TRACE(row.name);
    Snap();
    // 13 bytes, one over the limit. The entry must keep the text stored by the last round of the
    // loop above.
    EXPECT_EQ(row.set("GRAYMEM00.SYS"), -1);
    EXPECT_TRUE(Unchanged());
  }
}

TEST_F(Settings, AreaShortcutsFailWhileAnotherFieldOfTheEntryFailsTheCheck) {
  AreaEntry a = ValidArea();
  // Start equals end on both axes, so this entry fails the check whichever text or level is put
  // into it. Each value tried below would be fine by itself.
  a.x0 = a.y0 = a.x1 = a.y1 = 0;
  PlaceArea(5, a);
  Put(0x050C, 5);
  Snap();
  for (const AreaTextRow& row : kAreaTexts) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.set("AB"), -1);
  }
  EXPECT_EQ(Lib_setarealevel(2), -1);
  EXPECT_TRUE(Unchanged());

  // Given the rectangle written straight in, the same shortcuts then succeed.
  const int32_t rect[4] = {0, 0, kMemW - 1, kMemH - 1};
  // This shortcut replaces the very field that made the check fail, so the entry passes with the
  // new rectangle. When filling an unusable entry through shortcuts, the rectangle has to come
  // first here.
  EXPECT_EQ(Lib_setarearectv(rect), 0);
  EXPECT_TRUE(OnlyChanged(AreaAt(5) + 52, 16));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Word(AreaAt(5) + 52 + 4 * k), rect[k]);
  Snap();
  EXPECT_EQ(Lib_setareaname("GRAYMEM0.SYS"), 0);
  EXPECT_TRUE(OnlyChanged(AreaAt(5), 13));
  EXPECT_EQ(Text(AreaAt(5)), "GRAYMEM0.SYS");
}

TEST_F(Settings, AreaRectangleShortcutsOfTheCurrentEntry) {
  for (const RectCase& c : RectCases(kMemW, kMemH)) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0) + "," + std::to_string(c.x1) + "," +
                 std::to_string(c.y1));
    for (bool by_vector : {false, true}) {
      Fill();
      // The last entry is used, where a wrong stride or width would reach the fields behind the
      // table.
      PlaceArea(127, ValidArea());
      Put(0x050C, 127);
      Snap();
      const int32_t rect[4] = {c.x0, c.y0, c.x1, c.y1};
      // Both forms must accept and refuse the same rectangles, so each case runs through both from
      // a freshly patterned buffer.
      const int32_t result = by_vector ? Lib_setarearectv(rect) : Lib_setarearect(c.x0, c.y0, c.x1, c.y1);
      EXPECT_EQ(result, c.accepted ? 0 : -1);
      if (!c.accepted) {
        EXPECT_TRUE(Unchanged());
        continue;
      }
      EXPECT_TRUE(OnlyChanged(AreaAt(127) + 52, 16));
      int32_t x0, y0, x1, y1;
      Lib_getarearect(&x0, &y0, &x1, &y1);
      EXPECT_EQ((std::vector<int32_t>{x0, y0, x1, y1}), (std::vector<int32_t>{c.x0, c.y0, c.x1, c.y1}));
      int32_t out[4] = {-9, -9, -9, -9};
      Lib_getarearectv(out);
      EXPECT_EQ((std::vector<int32_t>(out, out + 4)), (std::vector<int32_t>{c.x0, c.y0, c.x1, c.y1}));
    }
  }
}

TEST_F(Settings, AreaLevelShortcut) {
  struct Case {
    int32_t level;
    int32_t result;
  };
  const Case cases[] = {{0, 0}, {4, 0}, {2, 0}, {5, -1}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Fill();
    PlaceArea(3, ValidArea());
    Put(0x050C, 3);
    Snap();
    EXPECT_EQ(Lib_setarealevel(c.level), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(OnlyChanged(AreaAt(3) + 48, 4));
      EXPECT_EQ(Word(AreaAt(3) + 48), c.level);
    } else {
      EXPECT_TRUE(Unchanged());
    }
    // After a refusal the getter must return 1, the level that ValidArea() put there. None of the
    // cases stores 1, so the two outcomes cannot be confused.
    EXPECT_EQ(Lib_getarealevel(), c.result == 0 ? c.level : 1);
  }
}

TEST_F(Settings, AreaShortcutsWithoutACurrentEntryTouchNothing) {
  // INT32_MAX would overflow when multiplied by the entry size of 108, so the number has to be
  // checked before an address is formed from it.
  for (int32_t current : {128, -1, INT32_MAX}) {
    SCOPED_TRACE(current);
    Fill();
    Put(0x050C, current);
    Snap();
    for (const AreaTextRow& row : kAreaTexts) EXPECT_EQ(row.set("AB"), -1);
    EXPECT_EQ(Lib_setarealevel(1), -1);
    EXPECT_EQ(Lib_setarearect(0, 0, 5, 5), -1);
    const int32_t rect[4] = {0, 0, 5, 5};
    EXPECT_EQ(Lib_setarearectv(rect), -1);
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(Lib_getarealevel(), 0);
    int32_t x0 = -9, y0 = -9, x1 = -9, y1 = -9;
    // The getters have no result to report the failure with. They fill the outputs with zeros, a
    // rectangle that the setters would refuse.
    Lib_getarearect(&x0, &y0, &x1, &y1);
    EXPECT_EQ((std::vector<int32_t>{x0, y0, x1, y1}), (std::vector<int32_t>{0, 0, 0, 0}));
    int32_t out[4] = {-9, -9, -9, -9};
    Lib_getarearectv(out);
    EXPECT_EQ((std::vector<int32_t>(out, out + 4)), (std::vector<int32_t>{0, 0, 0, 0}));
  }
}

TEST_F(Settings, EachAreaTextGetterKeepsItsOwnCopy) {
  // Two entries with different texts are needed to tell a fresh copy from one left by an earlier
  // call.
  AreaEntry a = ValidArea();
  std::strcpy(a.name, "FIRST");
  std::strcpy(a.text, "TEXT1");
  PlaceArea(0, a);
  AreaEntry b = ValidArea();
  std::strcpy(b.name, "SECOND");
  std::strcpy(b.graymem, "GRAYMEM3.SYS");
  std::strcpy(b.binmem, "BIN_MEM5.SYS");
  PlaceArea(1, b);

  Put(0x050C, 0);
  const char* name = Lib_getareaname();
  EXPECT_STREQ(name, "FIRST");
  EXPECT_NE(name, reinterpret_cast<const char*>(Rec() + AreaAt(0)));  // a copy, not the record

  // Switching the entry does not alter what name points at. Only the next call of the same getter
  // does, so a caller who needs the text longer has to copy it.
  Put(0x050C, 1);
  EXPECT_STREQ(Lib_getareatext(), "TXT");
  EXPECT_STREQ(Lib_getareamem(0), "GRAYMEM3.SYS");
  EXPECT_STREQ(Lib_getareamem(1), "BIN_MEM5.SYS");
  EXPECT_STREQ(name, "FIRST");  // untouched by the other two getters

  // The same address comes back with new contents, so the text "FIRST" seen through the older
  // pointer is gone.
  EXPECT_EQ(Lib_getareaname(), name);
  EXPECT_STREQ(name, "SECOND");  // overwritten by its own getter

  // Without a current entry the copy stays as the previous call left it.
  Put(0x050C, 128);
  EXPECT_STREQ(Lib_getareaname(), "SECOND");
  EXPECT_STREQ(Lib_getareamem(1), "BIN_MEM5.SYS");
}

// ---- Slot, list and plain entries

TEST_F(Settings, SlotEntriesAreCheckedThenCopiedWhole) {
  struct Case {
    const char* name;
    // The nine words of the entry in record order. Words 2 to 5 are the ones with limits.
    std::vector<int32_t> words;
    bool accepted;
  };
  // Word 2 must be 0 to 7, word 4 at least 0 and below word 3, and word 5 at most 3600. Since word
  // 4 cannot be negative, word 3 is at least 1. The "highest" row puts negative numbers into words
  // 0 and 6 to 8 to show that they are not checked.
  const Case cases[] = {
      {"lowest", {0, 0, 0, 1, 0, 0, 0, 0, 0}, true},
      {"highest", {-5, 9, 7, INT32_MAX, INT32_MAX - 1, 3600, -1, -1, -1}, true},
      {"word 2 = 8", {0, 0, 8, 1, 0, 0, 0, 0, 0}, false},
      {"word 2 = -1", {0, 0, -1, 1, 0, 0, 0, 0, 0}, false},
      {"word 4 = word 3", {0, 0, 0, 5, 5, 0, 0, 0, 0}, false},
      {"word 4 = -1", {0, 0, 0, 5, -1, 0, 0, 0, 0}, false},
      {"word 5 = 3601", {0, 0, 0, 5, 0, 3601, 0, 0, 0}, false},
      {"word 5 = -1", {0, 0, 0, 5, 0, -1, 0, 0, 0}, false},
  };
  for (int32_t n : {0, 15}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(n));
      Fill();
      SlotEntry in;
      std::memcpy(in.w, c.words.data(), 36);
      // Slot 15 starts at 0x3DA0 and ends at 0x3DC4, where the initial's byte lies.
      const uint32_t at = 0x3B84 + 36 * static_cast<uint32_t>(n);
      EXPECT_EQ(Lib_setslotentry(n, &in), c.accepted ? 0 : -1);
      if (!c.accepted) {
        EXPECT_TRUE(Unchanged());
        continue;
      }
      EXPECT_TRUE(OnlyChanged(at, 36));
      for (int k = 0; k < 9; ++k) EXPECT_EQ(Word(at + 4 * k), c.words[k]);
      SlotEntry out{};
      EXPECT_EQ(Lib_getslotentry(n, &out), 0);
      EXPECT_EQ(std::memcmp(&out, &in, 36), 0);
    }
  }
}

TEST_F(Settings, ListEntriesAreCheckedThenCopiedWhole) {
  struct Case {
    const char* name;
    int32_t w1, w2, w3, w4;
    bool accepted;
  };
  // Words 1 and 3 have plain ranges, 1 to 50 and 1 to 9, and word 4 only has to be 0 or more. Word
  // 2 is matched against codes with a gap: 3 and 11 pass, while 4 and 10 between them fail.
  const Case cases[] = {{"lowest", 1, 1, 1, 0, true},        {"highest", 50, 13, 9, INT32_MAX, true},
                        {"code 11", 5, 11, 5, 5, true},      {"code 3", 5, 3, 5, 5, true},
                        {"code 12", 5, 12, 5, 5, true},      {"word 1 = 0", 0, 1, 1, 0, false},
                        {"word 1 = 51", 51, 1, 1, 0, false}, {"code 4", 5, 4, 5, 5, false},
                        {"code 0", 5, 0, 5, 5, false},       {"code 10", 5, 10, 5, 5, false},
                        {"code 14", 5, 14, 5, 5, false},     {"word 3 = 0", 5, 1, 0, 5, false},
                        {"word 3 = 10", 5, 1, 10, 5, false}, {"word 4 = -1", 5, 1, 5, -1, false}};
  for (int32_t n : {0, 127}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(n));
      Fill();
      ListEntry in;
      // Gives each unchecked word its own number, from -1000 in word 0 to -1026 in word 26, so
      // that exchanged words are noticed. The negative values also show that these words have no
      // lower limit.
      for (int k = 0; k < 27; ++k) in.w[k] = -1000 - k;
      in.w[1] = c.w1;
      in.w[2] = c.w2;
      in.w[3] = c.w3;
      in.w[4] = c.w4;
      // Entry 127 ends at 0x73D4, where the param1 word begins, so a copy that is too long would
      // be seen there.
      const uint32_t at = 0x3DD4 + 108 * static_cast<uint32_t>(n);
      EXPECT_EQ(Lib_setlistentry(n, &in), c.accepted ? 0 : -1);
      if (!c.accepted) {
        EXPECT_TRUE(Unchanged());
        continue;
      }
      EXPECT_TRUE(OnlyChanged(at, 108));
      for (int k = 0; k < 27; ++k) EXPECT_EQ(Word(at + 4 * k), in.w[k]);
      ListEntry out{};
      EXPECT_EQ(Lib_getlistentry(n, &out), 0);
      EXPECT_EQ(std::memcmp(&out, &in, 108), 0);
    }
  }
}

TEST_F(Settings, PlainEntriesAreCopiedWithoutCheck) {
  for (int32_t n : {0, 1, 127}) {
    SCOPED_TRACE(n);
    Fill();
    // The extremes show that no range applies, and 0x01020304 shows the byte order. Only the entry
    // number can make this setter fail.
    PlainEntry in{{INT32_MIN, -1, 0, 1, INT32_MAX, 0x01020304}};
    const uint32_t at = 0x73E0 + 24 * static_cast<uint32_t>(n);
    EXPECT_EQ(Lib_setplainentry(n, &in), 0);
    EXPECT_TRUE(OnlyChanged(at, 24));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Word(at + 4 * k), in.w[k]);
    PlainEntry out{};
    EXPECT_EQ(Lib_getplainentry(n, &out), 0);
    EXPECT_EQ(std::memcmp(&out, &in, 24), 0);
  }
}

TEST_F(Settings, EntriesOutsideTheirTablesAreRefusedBothWays) {
  // The contents satisfy the checks of their tables, so the refusals below are due to the entry
  // number alone.
  SlotEntry slot{{0, 0, 0, 1, 0, 0, 0, 0, 0}};
  ListEntry list{};
  list.w[1] = list.w[2] = list.w[3] = 1;
  PlainEntry plain{};
  for (int32_t n : {16, -1}) {
    EXPECT_EQ(Lib_setslotentry(n, &slot), -1);
    // The sevens must survive the failing getter. Unlike the getters for rectangles and levels,
    // the ones for entries report -1 and leave the output alone.
    SlotEntry out{{7, 7, 7, 7, 7, 7, 7, 7, 7}};
    EXPECT_EQ(Lib_getslotentry(n, &out), -1);
    EXPECT_EQ(out.w[0], 7);
  }
  for (int32_t n : {128, -1}) {
    EXPECT_EQ(Lib_setlistentry(n, &list), -1);
    EXPECT_EQ(Lib_setplainentry(n, &plain), -1);
    ListEntry lout{};
    lout.w[0] = 7;
    EXPECT_EQ(Lib_getlistentry(n, &lout), -1);
    EXPECT_EQ(lout.w[0], 7);
    PlainEntry pout{{7, 7, 7, 7, 7, 7}};
    EXPECT_EQ(Lib_getplainentry(n, &pout), -1);
    EXPECT_EQ(pout.w[0], 7);
  }
  EXPECT_TRUE(Unchanged());
}

// ---- Before the record's address is known

TEST(SettingsWithoutRecord, SettersRefuseAndGettersAnswerZero) {
  // Does not use the Settings fixture, whose SetUp() would supply an address. This double answers
  // function 2 with 0 instead.
  RecordingDouble sys;
  sys.Answer(Entry::kUser, 2, 0);
  // The sizes are answered although there is no record, so that a refused rectangle or area cannot
  // be explained by a surface of size 0.
  sys.Answer(Entry::kUser, 317, kMemW);
  sys.Answer(Entry::kUser, 318, kMemH);
  sys.Answer(Entry::kUser, 326, kDispW);
  sys.Answer(Entry::kUser, 327, kDispH);
  // Makes sure that no address from an earlier case is still in use before the setters below run.
  // Otherwise they would write into g_buffer and succeed.
  ASSERT_EQ(Lib_workarea(), nullptr);
  ASSERT_EQ(Lib_sysarea(), nullptr);

  for (const WordRow& row : kWords) {
    SCOPED_TRACE(row.name);
    // The first accepted value is used, so the value gives no reason for a refusal. Without a
    // record, the tag setters have to answer -1 like the checked ones.
    const int32_t result = row.set(row.accepted[0]);
    if (row.kind != Kind::kNoResult) {
      EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(row.get(), 0);
  }
  for (const PortWordRow& row : kPortWords) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.set(row.accepted[0]), -1);
    EXPECT_EQ(row.get(), 0);
  }
  EXPECT_EQ(Lib_settarget(1), -1);
  EXPECT_EQ(Lib_settexttarget(1), -1);
  EXPECT_EQ(Lib_setchanoffset(1), -1);
  EXPECT_EQ(Lib_setchanlevel(1), -1);
  EXPECT_EQ(Lib_getchanoffset(), 0);
  EXPECT_EQ(Lib_getchanlevel(), 0);
  EXPECT_EQ(Lib_getcount3(), 0);
  EXPECT_EQ(Lib_setdisprect(0, 0, 5, 5), -1);
  EXPECT_EQ(Lib_setmemrect(0, 0, 5, 5), -1);
  int32_t r[4] = {-9, -9, -9, -9};
  Lib_getdisprect(&r[0], &r[1], &r[2], &r[3]);
  EXPECT_EQ((std::vector<int32_t>(r, r + 4)), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Lib_setname1("A"), -1);
  EXPECT_EQ(Lib_setname2("A"), -1);
  for (const char* text : {Lib_getname1(), Lib_getname2(), Lib_getinitial()}) {
    // The name getters normally return a pointer into the record. Without one they must still
    // return a readable empty text, so callers need not test for null.
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
  }
  // There is no result to look at. The call only has to return without writing through the missing
  // address.
  Lib_setinitial("A");

  // From here on the arguments would all pass their checks, so each -1 stands for the missing
  // record.
  const PortSettings port = ValidPort();
  PortSettings port_out{};
  EXPECT_EQ(Lib_setportrec(0, &port), -1);
  EXPECT_EQ(Lib_getportrec(0, &port_out), -1);
  const LevelTable levels = SomeLevels(0, 0, 0);
  LevelTable levels_out{};
  EXPECT_EQ(Lib_setleveltable(0, &levels), -1);
  EXPECT_EQ(Lib_getleveltable(0, &levels_out), -1);
  EXPECT_EQ(Lib_setlevels(0, 0, 0), -1);
  const AreaEntry area = ValidArea();
  AreaEntry area_out{};
  EXPECT_EQ(Lib_setareaentry(0, &area), -1);
  EXPECT_EQ(Lib_getareaentry(0, &area_out), -1);
  for (const AreaTextRow& row : kAreaTexts) EXPECT_EQ(row.set("A"), -1);
  EXPECT_EQ(Lib_setarealevel(0), -1);
  EXPECT_EQ(Lib_getarealevel(), 0);
  EXPECT_EQ(Lib_setarearect(0, 0, 5, 5), -1);
  const int32_t rect[4] = {0, 0, 5, 5};
  EXPECT_EQ(Lib_setarearectv(rect), -1);
  const SlotEntry slot{{0, 0, 0, 1, 0, 0, 0, 0, 0}};
  SlotEntry slot_out{};
  EXPECT_EQ(Lib_setslotentry(0, &slot), -1);
  EXPECT_EQ(Lib_getslotentry(0, &slot_out), -1);
  ListEntry list{};
  // The same entry serves as input and then as output. Words 1 to 3 need a 1 because a zeroed list
  // entry would be refused for its contents.
  list.w[1] = list.w[2] = list.w[3] = 1;
  EXPECT_EQ(Lib_setlistentry(0, &list), -1);
  EXPECT_EQ(Lib_getlistentry(0, &list), -1);
  PlainEntry plain{};
  EXPECT_EQ(Lib_setplainentry(0, &plain), -1);
  EXPECT_EQ(Lib_getplainentry(0, &plain), -1);
}

}  // namespace
