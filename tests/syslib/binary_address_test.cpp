// The library's side of a binary memory's address: Lib_u303 keeps the low 32 bits of the word that
// function 303 answers, and the routines that ask whether a binary memory exists take 0 for none. So a
// memory whose address has zero low 32 bits (one that starts on a 4 GiB boundary) would look missing;
// the device places its memories so that no address is of that kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"
#include "tests/support/recording_double.h"

namespace {

using testing_support::Entry;
using testing_support::RecordingDouble;

TEST(BinaryMemoryAddress, OnlyItsLow32BitsTellWhetherTheMemoryExists) {
  if (sizeof(SysWord) < 8) GTEST_SKIP() << "addresses of 32 bits cannot lie on a 4 GiB boundary";
  alignas(8) static uint8_t record[0x8018];
  struct Case {
    const char* what;
    std::uint64_t address;  // function 303's answer for memory 1
    int32_t u303, memno;    // Lib_u303(1), Lib_areamemno(1)
  };
  const Case cases[] = {
      {"on a 4 GiB boundary", std::uint64_t{1} << 32, 0, 0},
      {"32 bytes past it, as the device places memories", (std::uint64_t{1} << 32) + 32, 32, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDouble sys;
    std::memset(record, 0, sizeof record);
    sys.Answer(Entry::kUser, 2, reinterpret_cast<SysWord>(record));
    sys.Answer(Entry::kUser, 317, 512);
    sys.Answer(Entry::kUser, 318, 480);
    sys.Handle(Entry::kUser, 303, [&](ParamBlock& b) {
      b.w[0] = syslib::low32(b.w[1]) == 1 ? static_cast<SysWord>(c.address) : 0;
    });
    ASSERT_EQ(Lib_workarea(), reinterpret_cast<SystemWorkArea*>(record));
    ASSERT_EQ(Lib_setarearect(0, 0, 511, 479), 0);
    ASSERT_EQ(Lib_setareamem(1, "BIN_MEM1.SYS"), 0);
    EXPECT_EQ(Lib_u303(1), c.u303);
    EXPECT_EQ(Lib_areamemno(1), c.memno);
    sys.Clear();
    Lib_areamemselect();
    bool selected = false;
    for (const auto& call : sys.numbered()) selected |= call.function() == 316 && call.word(1) == 1;
    EXPECT_EQ(selected, c.memno == 1);
  }
}

}  // namespace
