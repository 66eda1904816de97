// The settings record as the device hands it over: its size, a few of its initial values, and that the
// library's own setters accept every value it starts with. The record is handed to the library as
// function 2 answers it; each field is read by its getter and stored again by its setter, which must
// answer 0 and leave every byte as it was, so that the library's rules, not a copy of them, judge the
// device's values.
#include "raduvod/workarea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using raduvod::WorkArea;
using testing_support::Entry;
using testing_support::RecordingDouble;
namespace layout = raduvod::workarea;
using syslib::word;

// The device's memory and display: 512 x 480.
constexpr int32_t kWidth = 512;
constexpr int32_t kHeight = 480;

// The library working on a fresh record of the device, as after start-up.
class RecordUnderLibrary : public testing::Test {
 protected:
  RecordUnderLibrary() {
    sys_.Answer(Entry::kUser, 2, word(area_.data()));
    for (int32_t function : {317, 326}) sys_.Answer(Entry::kUser, function, kWidth);
    for (int32_t function : {318, 327}) sys_.Answer(Entry::kUser, function, kHeight);
    Lib_workarea();
    initial_.assign(area_.data(), area_.data() + area_.size());
  }
  ~RecordUnderLibrary() override {
    sys_.Answer(Entry::kUser, 2, 0);
    Lib_workarea();
  }

  // Every byte as the device filled it.
  void ExpectUnchanged() {
    for (std::size_t i = 0; i < area_.size(); ++i) {
      if (area_.data()[i] != initial_[i]) {
        ADD_FAILURE() << "byte 0x" << std::hex << i << " changed";
        return;
      }
    }
  }

  RecordingDouble sys_;
  WorkArea area_;
  std::vector<std::uint8_t> initial_;
};

// Reads each of count entries of a table with its getter and stores it again with its setter, which must
// accept it.
template <typename Record>
void ExpectEveryEntryPasses(const char* what, int32_t count, int32_t (*get)(int32_t, Record*),
                            int32_t (*set)(int32_t, const Record*)) {
  for (int32_t n = 0; n < count; ++n) {
    Record record;
    ASSERT_EQ(get(n, &record), 0) << what << " " << n;
    EXPECT_EQ(set(n, &record), 0) << what << " " << n;
  }
}

TEST(WorkArea, SizeCoversTheLastField) {
  WorkArea a;
  EXPECT_GE(a.size(), 0x8018u);
}

// ---- Single words and rectangles

TEST_F(RecordUnderLibrary, SingleWordsPassTheSetters) {
  struct Word {
    const char* name;
    int32_t (*get)(void);
    int32_t (*set)(int32_t);
  };
  const Word words[] = {
      {"channel", Lib_getchan, Lib_setchan},
      {"port", Lib_getport, Lib_setport},
      {"size1", Lib_getsize1, Lib_setsize1},
      {"size2", Lib_getsize2, Lib_setsize2},
      {"size3", Lib_getsize3, Lib_setsize3},
      {"text memory", Lib_gettextmem, Lib_settextmem},
      {"flag", Lib_getflag, Lib_setflag},
      {"area number", Lib_getareano, Lib_setareano},
      {"count1", Lib_getcount1, Lib_setcount1},
      {"count2", Lib_getcount2, Lib_setcount2},
      {"slot number", Lib_getslotno, Lib_setslotno},
      {"param1", Lib_getparam1, Lib_setparam1},
      {"param2", Lib_getparam2, Lib_setparam2},
      {"param3", Lib_getparam3, Lib_setparam3},
      {"list number", Lib_getlistno, Lib_setlistno},
      {"list count", Lib_getlistcount, Lib_setlistcount},
      {"target", Lib_gettarget, Lib_settarget},
      {"text target", Lib_gettexttarget, Lib_settexttarget},
  };
  for (const Word& w : words) EXPECT_EQ(w.set(w.get()), 0) << w.name;
  ExpectUnchanged();
}

// Lib_setmode answers nothing: a refused value would leave the field as it was, so it is spoiled first.
TEST_F(RecordUnderLibrary, ModePassesItsSetter) {
  const int32_t mode = area_.load(layout::kMode);
  area_.store(layout::kMode, INT32_MIN);
  Lib_setmode(mode);
  EXPECT_EQ(area_.load(layout::kMode), mode);
}

TEST_F(RecordUnderLibrary, RectanglesPassTheirSetters) {
  int32_t x0, y0, x1, y1;
  Lib_getdisprect(&x0, &y0, &x1, &y1);
  EXPECT_EQ(Lib_setdisprect(x0, y0, x1, y1), 0);
  EXPECT_EQ(x1, 511);
  EXPECT_EQ(y1, 479);
  Lib_getmemrect(&x0, &y0, &x1, &y1);
  EXPECT_EQ(Lib_setmemrect(x0, y0, x1, y1), 0);
  ExpectUnchanged();
}

// ---- Channel slots

TEST_F(RecordUnderLibrary, ChannelSlotsPassTheirSetters) {
  const int channels[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11};
  const int32_t current = Lib_getchan();
  for (int channel : channels) {
    ASSERT_EQ(Lib_setchan(channel), 0) << channel;
    EXPECT_EQ(Lib_setchanoffset(Lib_getchanoffset()), 0) << channel;
    EXPECT_EQ(Lib_setchanlevel(Lib_getchanlevel()), 0) << channel;
  }
  ASSERT_EQ(Lib_setchan(current), 0);
  ExpectUnchanged();
}

// The device and the library find each channel's slot at the same place.
TEST_F(RecordUnderLibrary, ChannelSlotsLieWhereTheLibraryLooks) {
  const std::size_t offsets[] = {0x20, 0x28, 0x30, 0x38, 0x44, 0x4C, 0x54, 0x5C, 0x8008, 0x8010};
  const int channels[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(WorkArea::channel_offset(channels[i]), offsets[i]);
    area_.store(WorkArea::channel_offset(channels[i]), 100 + i);
    area_.store(WorkArea::channel_offset(channels[i]) + 4, 200 + i);
  }
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(Lib_setchan(channels[i]), 0);
    EXPECT_EQ(Lib_getchanoffset(), 100 + i) << channels[i];
    EXPECT_EQ(Lib_getchanlevel(), 200 + i) << channels[i];
  }
}

// ---- Tables

TEST_F(RecordUnderLibrary, PortsAndLevelTablesPassTheirSetters) {
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(area_.load(layout::kPorts + layout::kPortSize * k), 9600);
    EXPECT_EQ(area_.load(layout::kPorts + layout::kPortSize * k + 4), 8);
  }
  ExpectEveryEntryPasses("port", 2, Lib_getportrec, Lib_setportrec);
  ExpectEveryEntryPasses("level table", 4, Lib_getleveltable, Lib_setleveltable);
  EXPECT_EQ(0xDC + 268 * 4, 0x50C);
  ExpectUnchanged();
}

// The whole-record check of every area entry, so that the shortcut setters work on any current entry.
TEST_F(RecordUnderLibrary, AreaEntriesPassTheWholeRecordCheck) {
  ExpectEveryEntryPasses("area entry", 128, Lib_getareaentry, Lib_setareaentry);
  const std::uint8_t* areas = area_.data() + layout::kAreas;
  EXPECT_STREQ(reinterpret_cast<const char*>(areas + 16), "GRAYMEM0.SYS");
  EXPECT_STREQ(reinterpret_cast<const char*>(areas + 68), "BIN_MEM0.SYS");
  EXPECT_STREQ(reinterpret_cast<const char*>(areas + 108 * 15 + 16), "GRAYMEMf.SYS");
  EXPECT_EQ(area_.load(layout::kAreas + 60), 511);
  EXPECT_EQ(area_.load(layout::kAreas + 64), 479);
  EXPECT_EQ(0x510 + 108 * 128, 0x3B10);
  ExpectUnchanged();
}

TEST_F(RecordUnderLibrary, SlotAndListEntriesPassTheirSetters) {
  ExpectEveryEntryPasses("slot entry", 16, Lib_getslotentry, Lib_setslotentry);
  ExpectEveryEntryPasses("list entry", 128, Lib_getlistentry, Lib_setlistentry);
  ExpectUnchanged();
}

// ---- the little-endian helpers, with canaries on both sides ----

TEST(WorkArea, LoadAndStoreTouchTheirFourBytesOnly) {
  WorkArea a;
  std::memset(a.data() + 0x100, 0x5A, 12);
  a.store(0x104, -2);
  EXPECT_EQ(a.data()[0x103], 0x5A);
  EXPECT_EQ(a.data()[0x104], 0xFE);
  EXPECT_EQ(a.data()[0x107], 0xFF);
  EXPECT_EQ(a.data()[0x108], 0x5A);
  EXPECT_EQ(a.load(0x104), -2);
  a.store(0x104, 0x12345678);
  EXPECT_EQ(a.data()[0x104], 0x78);
  EXPECT_EQ(a.data()[0x107], 0x12);
}

}  // namespace
