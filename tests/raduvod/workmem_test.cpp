// The work-memory pool: bounded, counted, refusable at a chosen request, safe against unknown addresses.
#include "raduvod/workmem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using raduvod::WorkMemory;

// Checks the pool through its counters and its answers: what allocate grants or refuses, what
// release accepts, and how blocks_out, bytes_out and requests follow. Each test builds pools of
// its own, so no count carries over. The byte total is only bounded from below while blocks are
// out, which leaves the pool free to round sizes up, but it must return to exactly 0.
TEST(WorkMemory, CountsBlocksAndBytesOutAndBackAgain) {
  WorkMemory pool(1024);
  void* a = pool.allocate(100);
  void* b = pool.allocate(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
  std::memset(a, 0xAB, 100);  // the whole block is usable (the sanitizer build checks)
  EXPECT_EQ(pool.blocks_out(), 2u);
  EXPECT_GE(pool.bytes_out(), 101u);
  EXPECT_TRUE(pool.release(a));
  EXPECT_TRUE(pool.release(b));
  EXPECT_EQ(pool.blocks_out(), 0u);
  EXPECT_EQ(pool.bytes_out(), 0u);
}

TEST(WorkMemory, RefusesWhatIsNotFreeAndTakesItAgainOnceGivenBack) {
  WorkMemory pool(1024);
  EXPECT_EQ(pool.allocate(1025), nullptr);
  void* all = pool.allocate(1024);
  ASSERT_NE(all, nullptr);
  // The limit is exact: 1025 bytes were refused and 1024 granted, and now not even one more byte
  // fits.
  EXPECT_EQ(pool.allocate(1), nullptr);
  EXPECT_EQ(pool.blocks_out(), 1u);
  pool.release(all);
  EXPECT_NE(pool.allocate(1024), nullptr);
}

TEST(WorkMemory, NegativeAndZeroSizes) {
  WorkMemory pool(1024);
  EXPECT_EQ(pool.allocate(-1), nullptr);
  EXPECT_EQ(pool.allocate(INT32_MIN), nullptr);
  void* empty = pool.allocate(0);
  EXPECT_NE(empty, nullptr);  // a block of its own, counted like any other
  EXPECT_EQ(pool.blocks_out(), 1u);
  // A pool of no bytes refuses even an empty block, though a pool of 1024 grants one.
  WorkMemory none(0);
  EXPECT_EQ(none.allocate(0), nullptr);
}

TEST(WorkMemory, RefusesTheChosenRequestsOnly) {
  WorkMemory pool(1 << 20);
  pool.refuse_request(2);
  pool.refuse_request(4);
  void* r1 = pool.allocate(8);
  void* r2 = pool.allocate(8);
  void* r3 = pool.allocate(8);
  void* r4 = pool.allocate(8);
  void* r5 = pool.allocate(8);
  EXPECT_NE(r1, nullptr);
  EXPECT_EQ(r2, nullptr);
  EXPECT_NE(r3, nullptr);
  EXPECT_EQ(r4, nullptr);
  EXPECT_NE(r5, nullptr);
  // Refused requests are numbered too: five were made, the 2nd and 4th failed, and three blocks
  // are out.
  EXPECT_EQ(pool.requests(), 5u);
  EXPECT_EQ(pool.blocks_out(), 3u);
}

TEST(WorkMemory, UnknownAndRepeatedReleasesChangeNothing) {
  WorkMemory pool(1024);
  void* a = pool.allocate(64);
  int local = 0;
  EXPECT_FALSE(pool.release(&local));
  EXPECT_FALSE(pool.release(static_cast<char*>(a) + 8));  // inside a block, but not its address
  EXPECT_EQ(pool.blocks_out(), 1u);
  EXPECT_TRUE(pool.release(a));
  EXPECT_FALSE(pool.release(a));
  EXPECT_EQ(pool.bytes_out(), 0u);
}

}  // namespace
