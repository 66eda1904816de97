// Saved display areas against the recording double with real work-memory blocks: the calls of a save and
// a restore in order with their words, the block size, the 50 slots, and the refusals.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"
#include "tests/support/work_memory.h"
#include "tests/syslib/calls.h"

namespace {

using syslib_testing::A;
using syslib_testing::Expected;
using syslib_testing::I;
using syslib_testing::Made;
using syslib_testing::U;
using testing_support::RecordingDouble;
using testing_support::WorkMemory;

class SavedAreas : public ::testing::Test {
 protected:
  // The slots are the library's own; each case starts with them empty.
  void SetUp() override { Lib_areareset(); }
  void TearDown() override { Lib_areareset(); }

  // The block of the last grant.
  const void* LastBlock() const { return memory_.granted().empty() ? nullptr : memory_.granted().back(); }

  RecordingDouble sys_;
  WorkMemory memory_{sys_};
};

// ---- A save and its restore

TEST_F(SavedAreas, SaveKeepsTheRectangleInABlockAndClearsIt) {
  EXPECT_EQ(Lib_areasave(10, -20, 25, 29, 224), 0);
  const void* block = LastBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(
      Made(sys_.numbered(), {U(320, {(16 / 8 + 1) * 50 + 20}), U(361, {10, I(-20), 25, 29, 224, A(block)}),
                             U(359, {10, I(-20), 25, 29, 224, 0})}));
  sys_.Clear();

  Lib_arearestore(0);
  EXPECT_TRUE(Made(sys_.numbered(), {U(365, {A(block)}), U(321, {A(block)})}));
  EXPECT_EQ(memory_.outstanding(), 0);
  EXPECT_EQ(memory_.bad_releases(), 0);
}

TEST_F(SavedAreas, BlockSizeIsOneBitAPixelAByteARowAnd20More) {
  struct Case {
    int32_t x0, y0, x1, y1, bytes;
  };
  const Case cases[] = {
      {0, 0, 15, 9, 50},
      {0, 0, 0, 0, 21},
      {100, 7, 107, 7, 22},
      {3, 0, 9, 1, 22},
      {0, 0, 511, 479, 31220},
      {-8, -8, 8, 8, 17 * 3 + 20},
      // Corners out of order: the formula as it stands, the division truncating towards zero.
      {20, 0, 0, 0, (-19 / 8 + 1) * 1 + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << ", " << c.y0 << " .. " << c.x1 << ", " << c.y1);
    sys_.Clear();
    ASSERT_EQ(Lib_areasave(c.x0, c.y0, c.x1, c.y1, 192), 0);
    ASSERT_FALSE(sys_.numbered().empty());
    EXPECT_TRUE(Made({sys_.numbered().front()}, {U(320, {c.bytes})}));
    EXPECT_EQ(memory_.SizeOf(LastBlock()), c.bytes);
    Lib_arearestore(0);
  }
  EXPECT_EQ(memory_.outstanding(), 0);
}

// ---- The 50 slots

TEST_F(SavedAreas, FiftySlotsThenRefusalWithoutACall) {
  for (int32_t k = 0; k < 50; ++k) ASSERT_EQ(Lib_areasave(k, 0, k + 8, 8, 64), k);
  sys_.Clear();
  EXPECT_EQ(Lib_areasave(0, 0, 511, 479, 224), -1);
  EXPECT_TRUE(sys_.calls().empty());
  EXPECT_EQ(memory_.outstanding(), 50);
}

TEST_F(SavedAreas, ARestoredSlotIsTheNextOneTaken) {
  for (int32_t k = 0; k < 50; ++k) ASSERT_EQ(Lib_areasave(0, 0, 7, 7, 64), k);
  const std::vector<const void*> blocks = memory_.granted();
  sys_.Clear();
  Lib_arearestore(31);
  Lib_arearestore(17);
  EXPECT_TRUE(Made(sys_.numbered(), {U(365, {A(blocks[31])}), U(321, {A(blocks[31])}),
                                     U(365, {A(blocks[17])}), U(321, {A(blocks[17])})}));
  EXPECT_EQ(Lib_areasave(0, 0, 7, 7, 64), 17);
  EXPECT_EQ(Lib_areasave(0, 0, 7, 7, 64), 31);
  EXPECT_EQ(Lib_areasave(0, 0, 7, 7, 64), -1);
}

TEST_F(SavedAreas, ResetEmptiesEverySlotWithoutReleasing) {
  for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(Lib_areasave(0, 0, 7, 7, 64), k);
  sys_.Clear();
  Lib_areareset();
  EXPECT_TRUE(sys_.calls().empty());
  for (int32_t k = 0; k < 3; ++k) {
    Lib_arearestore(k);
    EXPECT_TRUE(sys_.calls().empty());
  }
  EXPECT_EQ(Lib_areasave(0, 0, 7, 7, 64), 0);
  EXPECT_EQ(memory_.outstanding(), 4);  // the fixture gives them back
}

// ---- Refusals

TEST_F(SavedAreas, ARefusedBlockStillClearsTheRectangleAndSavesNothing) {
  memory_.RefuseRequest(1);
  EXPECT_EQ(Lib_areasave(4, 5, 60, 70, 96), -1);
  EXPECT_TRUE(Made(sys_.numbered(), {U(320, {(57 / 8 + 1) * 66 + 20}), U(359, {4, 5, 60, 70, 96, 0})}));
  sys_.Clear();
  // The slot stayed empty: restoring it does nothing, and the next save takes it.
  Lib_arearestore(0);
  EXPECT_TRUE(sys_.calls().empty());
  EXPECT_EQ(Lib_areasave(4, 5, 60, 70, 96), 0);
  EXPECT_EQ(memory_.outstanding(), 1);
}

TEST_F(SavedAreas, ASizeNoInt32HoldsIsNotAskedFor) {
  EXPECT_EQ(Lib_areasave(INT32_MIN, 0, INT32_MAX, 479, 224), -1);
  EXPECT_TRUE(Made(sys_.numbered(), {U(359, {I(INT32_MIN), 0, I(INT32_MAX), 479, 224, 0})}));
  EXPECT_EQ(memory_.requests(), 0);
}

TEST_F(SavedAreas, RestoringASlotOutsideTheTableOrEmptyDoesNothing) {
  ASSERT_EQ(Lib_areasave(0, 0, 7, 7, 64), 0);
  ASSERT_EQ(Lib_areasave(0, 0, 7, 7, 64), 1);
  Lib_arearestore(1);
  sys_.Clear();
  for (int32_t slot : {-1, 50, 51, INT32_MIN, INT32_MAX, 1, 2, 49}) {
    SCOPED_TRACE(slot);
    Lib_arearestore(slot);
    EXPECT_TRUE(sys_.calls().empty());
  }
  EXPECT_EQ(memory_.outstanding(), 1);
  EXPECT_EQ(memory_.bad_releases(), 0);
}

}  // namespace
