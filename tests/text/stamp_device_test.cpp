// Number stamping on the real device, headless: the numbers are read back from gray memory 0 as a row of
// cells, and each cell is compared with the same character written alone by Lib_memtext elsewhere in the
// memory (a blank for a cell the routine blanks, untouched pixels for a cell it must not write).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/support/scratch_folder.h"
#include "text/text.h"

namespace {

constexpr uint8_t kUntouched = 77;  // what the memory holds before a case
constexpr int32_t kRowY = 40;       // the row under test
constexpr int32_t kProbeY = 300;    // where the reference characters are written

template <typename F>
SysHostRoutine Host(F* f) {
  return reinterpret_cast<SysHostRoutine>(f);
}

// A headless system of its own for each test, with the host's routines as start-up registers them.
class StampOnDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path.empty());
    script_ = folder_.path + "/script.txt";
    std::ofstream(script_) << "idle 1\n";
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_INPUT", script_.c_str(), 1);
    for (const char* name : {"RADUVOD_TRANSCRIPT", "RADUVOD_CAPTURE", "RADUVOD_RECORD", "RADUVOD_MEMORIES",
                             "RADUVOD_IMAGE", "RADUVOD_WORKMEM", "RADUVOD_FONT"})
      unsetenv(name);
    Lib_binding()->initialize2(Host(&malloc), Host(&realloc), Host(&free), Host(&fopen), Host(&fclose),
                               Host(&getenv), Host(&exit), Host(&fwrite), Host(&fread));
    ASSERT_EQ(Lib_binding()->init_system(), 0);
    pixels_ = Lib_u302(0);
    width_ = Lib_memwidth();
    height_ = Lib_memheight();
    ASSERT_NE(pixels_, nullptr);
  }
  void TearDown() override { Lib_binding()->finish_system(0); }

  void Clear() {
    std::memset(pixels_, kUntouched, static_cast<size_t>(width_) * static_cast<size_t>(height_));
  }

  // The pixels of one cell (w x h) at (x, y).
  std::vector<uint8_t> Cell(int32_t x, int32_t y, int32_t w, int32_t h) const {
    std::vector<uint8_t> out;
    for (int32_t r = 0; r < h; ++r)
      for (int32_t c = 0; c < w; ++c) out.push_back(pixels_[(y + r) * width_ + (x + c)]);
    return out;
  }

  // Compares the cells from x on with the expected characters: '.' for a cell that must keep its pixels,
  // any other character for the cell that Lib_memtext writes for it. The row under test is saved before
  // the references are written below it.
  ::testing::AssertionResult RowIs(int32_t x, int32_t size, const std::string& expected) {
    const int32_t w = size == 0 ? 8 : 16, h = size == 0 ? 16 : 32;
    std::vector<std::vector<uint8_t>> row;
    for (size_t k = 0; k < expected.size(); ++k)
      row.push_back(Cell(x + static_cast<int32_t>(k) * w, kRowY, w, h));
    for (size_t k = 0; k < expected.size(); ++k) {
      std::vector<uint8_t> want(static_cast<size_t>(w * h), kUntouched);
      if (expected[k] != '.') {
        const char one[2] = {expected[k], '\0'};
        if (Lib_memtext(0, size, 0, 0, kProbeY, one) != 0)
          return ::testing::AssertionFailure() << "402 refused";
        want = Cell(0, kProbeY, w, h);
      }
      if (row[k] != want)
        return ::testing::AssertionFailure()
               << "cell " << k << " is not '" << expected[k] << "' of \"" << expected << "\"";
    }
    return ::testing::AssertionSuccess();
  }

  const scratch_folder::Folder folder_ = scratch_folder::Make("stamp-device");
  std::string script_;
  uint8_t* pixels_ = nullptr;
  int32_t width_ = 0, height_ = 0;
};

TEST_F(StampOnDevice, TheCasesThatMatterReadBackAsTheirCells) {
  constexpr int32_t kX = 200;
  constexpr int32_t kUnits = 200;  // the grouped field's last cell; it starts at 200 - 12w
  struct Case {
    const char* what;
    int32_t size;
    std::function<int32_t()> stamp;
    int32_t from;          // the first cell compared
    const char* expected;  // cells from there
  };
  const Case cases[] = {
      {"digits3 7", 0, [] { return Lib_stampdigits3(0, 0, kX, kRowY, 7); }, kX, "007."},
      {"digits3 -1000", 0, [] { return Lib_stampdigits3(0, 0, kX, kRowY, -1000); }, kX, "...."},
      {"signed3 -42", 0, [] { return Lib_stampsigned3(0, 0, kX, kRowY, -42); }, kX, "-042."},
      {"signed3 1234", 0, [] { return Lib_stampsigned3(0, 0, kX, kRowY, 1234); }, kX, " ...."},
      {"signed3 -42 size 1", 1, [] { return Lib_stampsigned3(0, 1, kX, kRowY, -42); }, kX, "-042."},
      {"grouped 0", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, 0); }, kUnits - 96,
       ".           0."},
      {"grouped -5", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, -5); }, kUnits - 96,
       ".          -5."},
      {"grouped -1234", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, -1234); }, kUnits - 96,
       ".       -1234."},
      {"grouped 1000000005", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, 1000000005); }, kUnits - 96,
       ".  1000000005."},
      {"grouped -123456789012", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, -123456789012.0); },
       kUnits - 96, "-123456789012."},
      {"grouped 12.7", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, 12.7); }, kUnits - 96,
       ".          12."},
      {"grouped -0.5", 0, [] { return Lib_stampgrouped(0, 0, kUnits, kRowY, -0.5); }, kUnits - 96,
       ".          -0."},
      {"grouped 42 over 987654321098", 0,
       [] {
         Lib_stampgrouped(0, 0, kUnits, kRowY, 987654321098.0);
         return Lib_stampgrouped(0, 0, kUnits, kRowY, 42);
       },
       kUnits - 96, ".          42."},
      {"field c 5, 12", 0, [] { return Lib_stampfield(0, 0, 5, 0, kX, kRowY, 12); }, kX, "   12."},
      {"field c 5, zeros, -12.9", 0, [] { return Lib_stampfield(0, 0, 5, 1, kX, kRowY, -12.9); }, kX,
       "-0012."},
      {"field c 12, 100000005", 0, [] { return Lib_stampfield(0, 0, 12, 0, kX, kRowY, 100000005); }, kX,
       "   100000005."},
      {"field c 6 over c 6, size 1", 1,
       [] {
         Lib_stampfield(0, 1, 6, 0, kX, kRowY, -12345);
         return Lib_stampfield(0, 1, 6, 0, kX, kRowY, 7);
       },
       kX, "     7."},
  };
  for (const Case& c : cases) {
    Clear();
    EXPECT_EQ(c.stamp(), 0) << c.what;
    EXPECT_TRUE(RowIs(c.from, c.size, c.expected)) << c.what;
  }
}

TEST_F(StampOnDevice, AMemoryThatDoesNotExistRefusesTheFirstWrite) {
  // Gray memory 15 is not among the four the device has by default: 402 answers -1 and the routine stops.
  Clear();
  EXPECT_EQ(Lib_stampsigned3(15, 0, 200, kRowY, -42), -1);
  EXPECT_EQ(Lib_stampgrouped(15, 0, 200, kRowY, 5), -1);
  EXPECT_TRUE(RowIs(200 - 96, 0, "..............."));
}

}  // namespace
