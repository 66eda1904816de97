// The image-memory routines and the saved areas of the library on the real device, headless: gray memories
// as the device holds them, the memories selected by name, the system record, the cursor kept by 153, and
// rectangles saved and restored as the captures show them plane by plane.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "syslib/syslib.h"
#include "tests/raduvod/session.h"

namespace {

using device_test::capture_line;
using device_test::decode_png;
using device_test::finish;
using device_test::Image;
using device_test::scratch;
using device_test::start_headless;
using syslib::low32;

constexpr int32_t kWidth = 512, kHeight = 480;
constexpr int32_t kPlane5 = 32, kPlane6 = 64, kPlane7 = 128, kPlanes567 = 224;

// A headless session whose script holds `shots` captures, one before each report, so that every call of
// Shot() returns the picture as it is at that moment.
class Device : public ::testing::Test {
 protected:
  void Start(int shots, std::map<std::string, std::string> vars = {}) {
    std::string script;
    for (int k = 0; k < shots; ++k)
      script += capture_line(scratch("shot" + std::to_string(k) + ".png")) + "\nidle 1\n";
    script += "idle 1\n";
    start_headless(script, std::move(vars));
    started_ = true;
    ASSERT_NE(Lib_workarea(), nullptr);
    Lib_cursoroff();
  }
  void TearDown() override {
    if (started_) {
      EXPECT_EQ(finish(), 0);
    }
  }

  // The picture now, with only the planes of enable shown.
  Image Shot(int32_t enable) {
    Lib_planeenable(enable);
    int32_t x, y;
    Lib_mouse(&x, &y);  // the capture line before this report runs now
    Image image;
    std::string error;
    EXPECT_TRUE(decode_png(scratch("shot" + std::to_string(shot_++) + ".png"), &image, &error)) << error;
    return image;
  }
  // One picture per plane of 5, 6 and 7.
  std::vector<Image> Planes() { return {Shot(kPlane5), Shot(kPlane6), Shot(kPlane7)}; }

  bool started_ = false;
  int shot_ = 0;
};

// Pixels of a picture that differ inside (or, with outside, outside) a rectangle.
int Differences(const Image& a, const Image& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                bool outside) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
      if (in != outside && a.at(x, y) != b.at(x, y)) ++n;
    }
  return n;
}
int Lit(const Image& a, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += a.at(x, y) != 0;
  return n;
}

// Something in each of planes 5, 6 and 7, different in each, across the whole display.
void Draw() {
  for (int32_t k = 0; k < 16; ++k) Lib_u359(k * 32, 0, k * 32 + 15, kHeight - 1, kPlane5, 1);  // stripes
  for (int32_t k = 0; k < 480; k += 3) Lib_dot(k, k, 1);                                       // plane 6
  for (int32_t k = 0; k < 30; ++k) Lib_u354(0, k * 16, kWidth - 1, k * 16 + 40, 2);            // plane 7
  Lib_line(0, kHeight - 1, kWidth - 1, 0);                                                     // 6 and 7
  Lib_text(3, 10, "SAVED AREA");
}

// ---- Gray memories

TEST_F(Device, ClearBitsClearsTheLowByteBitsOfEveryPixelOfARealMemory) {
  Start(0);
  uint8_t* pixels = Lib_u302(1);
  ASSERT_NE(pixels, nullptr);
  for (int32_t i = 0; i < kWidth * kHeight; ++i) pixels[i] = static_cast<uint8_t>(i * 13 + i / 512);
  std::vector<uint8_t> before(pixels, pixels + kWidth * kHeight);

  EXPECT_EQ(Lib_clearbits(1, 0x101), 61440);
  int wrong = 0;
  for (int32_t i = 0; i < kWidth * kHeight; ++i) wrong += pixels[i] != (before[i] & 0xFE);
  EXPECT_EQ(wrong, 0);

  EXPECT_EQ(Lib_clearbits(1, 0), 61440);
  for (int32_t i = 0; i < kWidth * kHeight; ++i) wrong += pixels[i] != (before[i] & 0xFE);
  EXPECT_EQ(wrong, 0);

  EXPECT_EQ(Lib_clearbits(1, 0xF0), 61440);
  for (int32_t i = 0; i < kWidth * kHeight; ++i) wrong += pixels[i] != (before[i] & 0x0E);
  EXPECT_EQ(wrong, 0);
}

TEST_F(Device, ClearBitsOnAMemoryThatDoesNotExistAnswers0) {
  Start(0, {{"RADUVOD_MEMORIES", "2,2"}});
  EXPECT_EQ(Lib_u302(2), nullptr);
  EXPECT_EQ(Lib_clearbits(2, 0xFF), 0);
  EXPECT_EQ(Lib_clearbits(16, 0xFF), 0);
  EXPECT_EQ(Lib_clearbits(-1, 0xFF), 0);
}

// A system whose memories are 511 x 479 pixels: 244769 of them, so the last pixel is in no whole word.
// The device's own memory stands under it, the size answers are the test's.
int32_t NarrowUser(ParamBlock* b) {
  const int32_t function = low32(b->w[0]);
  if (function == 317 || function == 318) {
    b->w[0] = function == 317 ? 511 : 479;
    return low32(b->w[0]);
  }
  return DLL_UserCallBaseFunction(b);
}

TEST_F(Device, ClearBitsLeavesThePixelsBeyondTheLastWholeWord) {
  Start(0);
  uint8_t* pixels = Lib_u302(0);
  ASSERT_NE(pixels, nullptr);
  std::memset(pixels, 0xFF, kWidth * kHeight);
  SyslibBinding narrow = *Lib_binding();
  narrow.user_call = NarrowUser;
  Lib_bind(&narrow);
  const int32_t words = Lib_clearbits(0, 0x3C);
  Lib_bind(nullptr);
  EXPECT_EQ(words, 511 * 479 / 4);
  int wrong = 0;
  for (int32_t i = 0; i < kWidth * kHeight; ++i) wrong += pixels[i] != (i < 4 * words ? 0xC3 : 0xFF);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(4 * words, 511 * 479 - 1);
}

// ---- Memories by name

TEST_F(Device, AreaMemSelectShowsTheNamedGrayMemory) {
  Start(3, {{"RADUVOD_MEMORIES", "4,3"}});
  for (int32_t n = 0; n < 4; ++n) std::memset(Lib_u302(n), 40 * (n + 1), kWidth * kHeight);

  ASSERT_EQ(Lib_setareamem(0, "GRAYMEM2.SYS"), 0);
  ASSERT_EQ(Lib_setareamem(1, "BIN_MEM1.SYS"), 0);
  EXPECT_EQ(Lib_areamemno(0), 2);
  EXPECT_EQ(Lib_areamemno(1), 1);
  EXPECT_EQ(Shot(kPlanes567).at(100, 100), 0x282828u);  // gray memory 0 until one is selected
  Lib_areamemselect();
  EXPECT_EQ(Shot(kPlanes567).at(100, 100), 0x787878u);

  // Memory 5 does not exist: no gray selection, and its number reads 0.
  ASSERT_EQ(Lib_setareamem(0, "GRAYMEM5.SYS"), 0);
  ASSERT_EQ(Lib_setareamem(1, "BIN_MEM3.SYS"), 0);
  EXPECT_EQ(Lib_areamemno(0), 0);
  EXPECT_EQ(Lib_areamemno(1), 0);
  Lib_areamemselect();
  EXPECT_EQ(Shot(kPlanes567).at(100, 100), 0x787878u);
}

// ---- The system record, the channel and the cursor

TEST_F(Device, SysInfoReadsTheDevicesRecord) {
  Start(0, {{"RADUVOD_MEMORIES", "3,5"}, {"RADUVOD_WORKMEM", "8M"}});
  EXPECT_EQ(Lib_sysinfo18(), 3);
  EXPECT_EQ(Lib_sysinfo19(), 5);
  EXPECT_EQ(Lib_sysinfo20(), 8192);
}

TEST_F(Device, U212SetsTheLevelOfTheCurrentChannelOnlyWhen216TakesIt) {
  Start(0);
  ASSERT_EQ(Lib_setchan(2), 0);
  EXPECT_EQ(Lib_u212(100), 0);
  EXPECT_EQ(Lib_getchanlevel(), 100);
  EXPECT_EQ(Lib_u212(300), -1);  // 216 took the channel, 212 refused the level
  EXPECT_EQ(Lib_getchanlevel(), 100);

  // A channel number the device has not: 216 refuses it, and 212 is not called.
  const int32_t nine = 9;
  std::memcpy(reinterpret_cast<uint8_t*>(Lib_sysarea()) + 0x1C, &nine, 4);
  EXPECT_EQ(Lib_u212(50), -1);
  ASSERT_EQ(Lib_setchan(2), 0);
  EXPECT_EQ(Lib_getchanlevel(), 100);
}

TEST_F(Device, U153LeavesAHiddenCursorHidden) {
  Start(0);
  Lib_cursoroff();
  ASSERT_EQ(Lib_cursorstate(), 0);
  Lib_u153(1);  // the device shows the cursor for a non-zero word 1
  EXPECT_EQ(Lib_cursorstate(), 0);
  Lib_cursoron(40, 50);
  Lib_u153(0);
  EXPECT_EQ(Lib_cursorstate(), 1);
  Lib_cursoroff();
}

// ---- Saved areas

class Areas : public Device {
 protected:
  void SetUp() override { Lib_areareset(); }
  void TearDown() override {
    for (int32_t k = 0; k < 50; ++k) Lib_arearestore(k);
    Device::TearDown();
  }
};

TEST_F(Areas, SaveClearsTheRectangleAndRestoreGivesBackEveryPlaneOfTheMask) {
  Start(9);
  Draw();
  const std::vector<Image> before = Planes();
  // A rectangle whose width is no multiple of 8, across stripes, dots, lines and text.
  const int32_t x0 = 13, y0 = 101, x1 = 300, y1 = 260;
  ASSERT_EQ(Lib_areasave(x0, y0, x1, y1, kPlanes567), 0);
  const std::vector<Image> saved = Planes();
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(5 + p);
    EXPECT_GT(Lit(before[p], x0, y0, x1, y1), 0);
    EXPECT_EQ(Lit(saved[p], x0, y0, x1, y1), 0);
    EXPECT_EQ(Differences(before[p], saved[p], x0, y0, x1, y1, true), 0);
  }
  Lib_arearestore(0);
  const std::vector<Image> after = Planes();
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(5 + p);
    EXPECT_EQ(Differences(before[p], after[p], 0, 0, kWidth - 1, kHeight - 1, false), 0);
  }
}

TEST_F(Areas, APlaneOutsideTheMaskIsNeitherClearedNorPutBack) {
  Start(6);
  Draw();
  const std::vector<Image> before = Planes();
  ASSERT_EQ(Lib_areasave(0, 0, kWidth - 1, kHeight - 1, kPlane6 | kPlane7), 0);
  Lib_u359(0, 0, kWidth - 1, kHeight - 1, kPlane5, 0);  // plane 5 changes meanwhile
  Lib_arearestore(0);
  const std::vector<Image> after = Planes();
  EXPECT_EQ(Lit(after[0], 0, 0, kWidth - 1, kHeight - 1), 0);
  EXPECT_EQ(Differences(before[1], after[1], 0, 0, kWidth - 1, kHeight - 1, false), 0);
  EXPECT_EQ(Differences(before[2], after[2], 0, 0, kWidth - 1, kHeight - 1, false), 0);
}

TEST_F(Areas, TheFiftyFirstSaveIsRefusedAndTheDisplayStays) {
  Start(2);
  for (int32_t k = 0; k < 50; ++k) ASSERT_EQ(Lib_areasave(k * 10, 470, k * 10 + 9, 479, kPlanes567), k);
  Draw();
  const Image before = Shot(kPlanes567);
  EXPECT_EQ(Lib_areasave(0, 0, kWidth - 1, kHeight - 1, kPlanes567), -1);
  const Image after = Shot(kPlanes567);
  EXPECT_EQ(Differences(before, after, 0, 0, kWidth - 1, kHeight - 1, false), 0);
  EXPECT_GT(Lit(after, 0, 0, kWidth - 1, kHeight - 1), 0);
}

TEST_F(Areas, ARefusedBlockClearsTheRectangleAndSavesNothing) {
  Start(2, {{"RADUVOD_WORKMEM_FAIL", "1"}});
  Draw();
  const Image before = Shot(kPlanes567);
  EXPECT_EQ(Lib_areasave(50, 60, 200, 220, kPlanes567), -1);
  const Image after = Shot(kPlanes567);
  EXPECT_EQ(Lit(after, 50, 60, 200, 220), 0);
  EXPECT_EQ(Differences(before, after, 50, 60, 200, 220, true), 0);
  // Nothing was kept: the slot is free for the next save.
  EXPECT_EQ(Lib_areasave(0, 0, 7, 7, kPlane6), 0);
}

}  // namespace
