// The work-memory fixture itself, through the library's own Lib_workalloc and Lib_workfree: the fit tests
// and others lean on its counts and its refusals.
#include "tests/support/work_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::RecordingDouble;
using testing_support::WorkMemory;

TEST(WorkMemoryFixture, GrantsPoisonedBlocksAndCountsThemBack) {
  RecordingDouble device;
  WorkMemory memory(device);
  auto* a = static_cast<unsigned char*>(Lib_workalloc(24));
  void* b = Lib_workalloc(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(static_cast<void*>(a), b);
  EXPECT_EQ(a[0], 0xFF);
  EXPECT_EQ(a[23], 0xFF);
  std::memset(a, 0, 24);  // the whole block is there to write
  EXPECT_EQ(memory.SizeOf(a), 24);
  EXPECT_EQ(memory.outstanding(), 2);

  Lib_workfree(b);
  Lib_workfree(a);
  EXPECT_EQ(memory.outstanding(), 0);
  EXPECT_EQ(memory.SizeOf(a), -1);
  EXPECT_EQ(memory.released(), (std::vector<const void*>{b, a}));
  EXPECT_EQ(memory.bad_releases(), 0);
}

TEST(WorkMemoryFixture, RefusesChosenRequestsAndNegativeSizes) {
  RecordingDouble device;
  WorkMemory memory(device);
  memory.RefuseRequest(2);
  memory.RefuseFrom(5);
  void* first = Lib_workalloc(8);
  EXPECT_EQ(Lib_workalloc(8), nullptr);
  void* third = Lib_workalloc(8);
  EXPECT_EQ(Lib_workalloc(-8), nullptr);
  EXPECT_EQ(Lib_workalloc(8), nullptr);
  EXPECT_EQ(Lib_workalloc(8), nullptr);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(memory.requests(), 6);
  EXPECT_EQ(memory.outstanding(), 2);
  ASSERT_EQ(memory.events().size(), 6u);
  EXPECT_EQ(memory.events()[1].kind, WorkMemory::Kind::kRefuse);
  EXPECT_EQ(memory.events()[3].bytes, -8);
  Lib_workfree(first);
  Lib_workfree(third);
}

TEST(WorkMemoryFixture, CountsReleasesOfBlocksThatAreNotOut) {
  RecordingDouble device;
  WorkMemory memory(device);
  void* block = Lib_workalloc(16);
  Lib_workfree(block);
  Lib_workfree(block);  // twice
  Lib_workfree(nullptr);
  EXPECT_EQ(memory.bad_releases(), 2);
  EXPECT_EQ(memory.outstanding(), 0);
}

// Blocks still out when the fixture ends are given back (a leak check run shows it), and a device that
// outlives the fixture refuses from then on.
TEST(WorkMemoryFixture, EndsCleanlyWithBlocksOut) {
  RecordingDouble device;
  {
    WorkMemory memory(device);
    ASSERT_NE(Lib_workalloc(32), nullptr);
  }
  EXPECT_EQ(Lib_workalloc(32), nullptr);
}

}  // namespace
