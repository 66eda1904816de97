// An allocation the device is refused (std::bad_alloc from operator new) never leaves its entries, whose
// callers may be C: a start ends as a start that fails, a function ends the program with a message and
// status 1. This program's own operator new refuses the one allocation asked for next once armed; the
// device is built into the program so that its allocations come here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "session.h"
#include "syslib/syslib.h"

namespace {

std::atomic<bool> g_refuse_next{false};

}  // namespace

// Over malloc and free, which GCC takes for a mismatch when it sees both in one place.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  if (g_refuse_next.exchange(false)) throw std::bad_alloc();
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace device_test;

TEST(RefusedAllocation, AtStartEndsAsAFailedStart) {
  EXPECT_EXIT(
      {
        auto& env = environment();
        env["RADUVOD_VIDEO"] = "headless";
        env["RADUVOD_INPUT"] = scratch("script.txt");
        write_file(env["RADUVOD_INPUT"], "");
        env["RADUVOD_FONT"] = block_font_path();
        register_host();
        g_refuse_next = true;
        DLL_InitSystem();
      },
      ::testing::ExitedWithCode(1), "^raduvod: cannot start: out of memory\n$");
}

TEST(RefusedAllocation, InAFunctionEndsTheProgramNamingIt) {
  EXPECT_EXIT(
      {
        start_headless("", {{"RADUVOD_TRANSCRIPT", scratch("transcript.txt")}});
        // A line long enough that its transcript line is not kept within the text object itself.
        ParamBlock b = block(403, {1, 28, addr("a line of text long enough to need memory of its own")});
        g_refuse_next = true;
        DLL_UserCallBaseFunction(&b);
      },
      ::testing::ExitedWithCode(1), "^raduvod: user function 403: out of memory\n$");
}

}  // namespace
