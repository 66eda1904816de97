// Image memories, the gray picture under the planes, pictures loaded at start, saved display areas and
// the small functions beside them, all through the device's entries as the program calls them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "raduvod/core/display.h"
#include "raduvod/core/image_memory.h"
#include "session.h"
#include "tests/raduvod/png_fixtures.h"

namespace {

using namespace device_test;

constexpr int kWidth = 512, kHeight = 480;
// 512 x 480 is 245760 pixels of one byte each; the pixel (x, y) is at y * kWidth + x.
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

class Memories : public ::testing::Test {
 protected:
  // This also runs when an ASSERT has left the test early, so no session reaches the next test.
  // Tests that end with their own finish() reach it a second time here.
  void TearDown() override { finish(); }
};

// A word whose low 32 bits are n and whose high bits are not 0: integer words are read as their low
// 32 bits.
SysWord int_word(int32_t n) {
  if (sizeof(SysWord) < 8) return n;
  // int_word(-1) is 0x0000ABCDFFFFFFFF. The step through uint32_t matters: a negative n widened
  // directly would fill the high half with ones and hide the mark.
  return static_cast<SysWord>((static_cast<uint64_t>(0xABCD) << 32) | static_cast<uint32_t>(n));
}

uint8_t* gray(int32_t n) { return reinterpret_cast<uint8_t*>(user(302, {int_word(n)})); }

// The level is repeated in red, green and blue: 77, or 0x4D, gives 0x4D4D4D.
uint32_t gray_colour(uint8_t level) { return uint32_t{level} * 0x010101u; }

Image capture_now(const std::string& path) {
  // One poll takes the script through one capture and the idle line after it, so the calls must
  // come in the order of the script's capture lines, one for each.
  mouse();  // the script's capture line runs before this report
  Image image;
  std::string error;
  EXPECT_TRUE(decode_png(path, &image, &error)) << error;
  return image;
}

// ---- which memories exist ----

TEST_F(Memories, TheSettingDecidesWhichExistAndEachIsItsOwnZeroedPixels) {
  struct Case {
    const char* setting;  // null: not set
    int gray, binary;
  } cases[] = {{nullptr, 4, 4}, {"0,0", 0, 0}, {"16,16", 16, 16}, {"2,5", 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    std::map<std::string, std::string> vars;
    if (c.setting) vars["RADUVOD_MEMORIES"] = c.setting;
    start_headless("", vars);
    std::vector<uint8_t*> seen;
    for (int kind : {302, 303}) {
      const int count = kind == 302 ? c.gray : c.binary;
      for (int32_t n : {-1, 16, 17, INT32_MIN, INT32_MAX})
        EXPECT_EQ(user(kind, {int_word(n)}), 0) << kind << " " << n;
      for (int32_t n = 0; n < 16; ++n) {
        auto* p = reinterpret_cast<uint8_t*>(user(kind, {int_word(n)}));
        if (n >= count) {
          EXPECT_EQ(p, nullptr) << kind << " " << n;
          continue;
        }
        ASSERT_NE(p, nullptr) << kind << " " << n;
        EXPECT_EQ(reinterpret_cast<uint8_t*>(user(kind, {n})), p) << "the same address every time";
        // Placed so that the low 32 bits of no memory's address are 0 (which a library reads as none).
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % raduvod::ImageMemories::kPlacing,
                  raduvod::ImageMemories::kPlaced)
            << kind << " " << n;
        for (std::size_t i = 0; i < kPixels; ++i) ASSERT_EQ(p[i], 0) << kind << " " << n << " pixel " << i;
        seen.push_back(p);
      }
    }
    // Every memory is a whole width x height of its own: filling each with its number leaves the others.
    for (std::size_t k = 0; k < seen.size(); ++k) std::memset(seen[k], static_cast<int>(k + 1), kPixels);
    for (std::size_t k = 0; k < seen.size(); ++k) {
      EXPECT_EQ(seen[k][0], k + 1);
      EXPECT_EQ(seen[k][kPixels - 1], k + 1);
    }
    finish();
  }
}

// Wherever the block of memories lies, even where the next memory would start on a 4 GiB boundary, the
// memories are placed inside it with low 32 bits that are never 0.
TEST(MemoryPlacement, NoMemoryHasZeroLow32Bits) {
  using raduvod::ImageMemories;
  constexpr std::uint64_t kBoundary = std::uint64_t{1} << 32;
  for (std::uint64_t n = 0; n < ImageMemories::kCount; ++n)
    for (std::uint64_t off = 0; off < 2 * ImageMemories::kPlacing; ++off) {
      const std::uint64_t block = kBoundary - n * kPixels - off;
      const std::uint64_t first = ImageMemories::first_placed(static_cast<std::uintptr_t>(block));
      ASSERT_GE(first, block);
      ASSERT_LT(first - block, ImageMemories::kPlacing) << "within the block's bytes beyond the memories";
      for (std::uint64_t k = 0; k < ImageMemories::kCount; ++k)
        ASSERT_NE((first + k * kPixels) & 0xFFFFFFFFu, 0u) << n << " " << off << " " << k;
    }
}

TEST_F(Memories, SelectionTakesOnlyExistingMemories) {
  // Three gray memories are 0 to 2 and two binary ones 0 and 1, so 3 and 2 are the first numbers
  // refused.
  start_headless("", {{"RADUVOD_MEMORIES", "3,2"}});
  EXPECT_EQ(user(315, {int_word(2)}), 0);
  EXPECT_EQ(user(315, {3}), -1);
  EXPECT_EQ(user(315, {-1}), -1);
  EXPECT_EQ(user(316, {int_word(1)}), 0);
  EXPECT_EQ(user(316, {2}), -1);
  EXPECT_EQ(user(316, {16}), -1);
  finish();
  start_headless("", {{"RADUVOD_MEMORIES", "0,0"}});
  EXPECT_EQ(user(315, {0}), -1);
  EXPECT_EQ(user(316, {0}), -1);
}

// ---- the gray picture under the planes ----

TEST_F(Memories, TheDisplayShowsTheSelectedGrayMemoryUnderItsPlanes) {
  const std::string s1 = scratch("under1.png"), s2 = scratch("under2.png"), s3 = scratch("under3.png"),
                    s4 = scratch("under4.png");
  // Four pairs of a capture and an idle line, one pair for each capture_now below.
  start_headless(capture_line(s1) + "\nidle 1\n" + capture_line(s2) + "\nidle 1\n" + capture_line(s3) +
                 "\nidle 1\n" + capture_line(s4) + "\nidle 1\n");
  uint8_t* g0 = gray(0);
  uint8_t* g1 = gray(1);
  ASSERT_TRUE(g0 && g1);
  for (int x = 0; x < kWidth; ++x) {
    // x / 2 runs from 0 to 255 over the 512 columns. Memory 1 holds the reverse, and the two
    // differ in every column, so a capture of the wrong memory cannot pass.
    g0[10 * kWidth + x] = static_cast<uint8_t>(x / 2);  // every level along row 10
    g1[10 * kWidth + x] = static_cast<uint8_t>(255 - x / 2);
  }
  g0[0] = 1;                             // the darkest level that is not black
  user(352, {5, 10, 1});                 // a dot of value 1 covers the picture
  user(359, {20, 10, 21, 10, 32, 1});    // so does the interface plane
  user(359, {30, 10, 30, 10, 0x01, 1});  // and an image plane with its own level
  // Hides the cursor, so that its sprite covers none of the pixels compared.
  user(1012);

  Image a = capture_now(s1);  // gray memory 0, as before any selection
  EXPECT_EQ(a.at(0, 0), gray_colour(1));
  for (int x : {0, 1, 100, 301, 510, 511}) {
    if (x == 5 || x == 20 || x == 21 || x == 30) continue;
    EXPECT_EQ(a.at(x, 10), gray_colour(static_cast<uint8_t>(x / 2))) << x;
  }
  EXPECT_EQ(a.at(5, 10), raduvod::kColourValue1);
  EXPECT_EQ(a.at(20, 10), raduvod::kColourInterface);
  // Plane 0 alone is level 1 of 31, and 255 / 31 is 8 in whole numbers. The memory holds 30 / 2 =
  // 15 there, so the two can be told apart.
  EXPECT_EQ(a.at(30, 10), gray_colour(255 / 31));
  EXPECT_EQ(a.at(0, 11), raduvod::kColourGround) << "a memory of zeros is black";

  EXPECT_EQ(user(315, {1}), 0);
  Image b = capture_now(s2);  // gray memory 1
  EXPECT_EQ(b.at(100, 10), gray_colour(255 - 50));
  EXPECT_EQ(b.at(5, 10), raduvod::kColourValue1);

  // The mask 0xA0 leaves planes 5 and 7 shown. The dot at x 5 gives way to memory 1, whose level
  // there is 255 - 5 / 2 = 253, while the interface plane still covers x 20.
  user(200, {32 | 128});  // plane 6 no longer shown: the picture shows through the dot
  Image c = capture_now(s3);
  EXPECT_EQ(c.at(5, 10), gray_colour(255 - 2));
  EXPECT_EQ(c.at(20, 10), raduvod::kColourInterface);

  // The pixel was 0 in the capture before, so a picture kept from then would still be black here.
  // Each capture has to read the memory anew.
  g1[200 * kWidth + 200] = 77;  // written through the address, no function called
  Image d = capture_now(s4);
  EXPECT_EQ(d.at(200, 200), gray_colour(77));
}

TEST_F(Memories, WithoutGrayMemoriesTheGroundIsBlack) {
  const std::string shot = scratch("none.png");
  start_headless(capture_line(shot) + "\nidle 1\n", {{"RADUVOD_MEMORIES", "0,4"}});
  // The dot shows that the planes are still drawn with no gray memory beneath them; the pixel
  // beside it is the ground.
  user(352, {5, 5, 1});
  Image image = capture_now(shot);
  EXPECT_EQ(image.at(5, 5), raduvod::kColourValue1);
  EXPECT_EQ(image.at(6, 5), raduvod::kColourGround);
}

TEST_F(Memories, ClearingTheImagePlanesLeavesTheMemories) {
  start_headless("");
  uint8_t* g0 = gray(0);
  std::memset(g0, 99, kPixels);
  // Sets planes 0 to 4 over the whole display, so that the clearing that follows has something to
  // clear.
  user(359, {0, 0, 511, 479, 0x1F, 1});
  EXPECT_EQ(user(454, {-1}), 0);
  for (std::size_t i = 0; i < kPixels; ++i) ASSERT_EQ(g0[i], 99);
}

// ---- pictures loaded at start ----

std::string write_png(const std::string& name, const png_fixture::Picture& picture) {
  const std::string path = scratch(name);
  write_file(path, png_fixture::encode(picture));
  return path;
}

TEST_F(Memories, APictureGoesIntoGrayMemoryZeroAndIsReported) {
  png_fixture::Picture small{PNG_COLOR_TYPE_RGB, 8, false, 3, 2, {}, {}};
  // Six RGB samples, row by row: white, black, red, then a dark gray of 10, green and blue.
  small.samples = {255, 255, 255, 0, 0, 0, 255, 0, 0, 10, 10, 10, 0, 255, 0, 0, 0, 255};
  const std::string path = write_png("small.png", small);
  const std::string transcript = scratch("image-transcript.txt");
  // A transcript from an earlier run must not be taken for this one's.
  std::remove(transcript.c_str());
  testing::internal::CaptureStderr();
  start_headless("", {{"RADUVOD_IMAGE", path}, {"RADUVOD_TRANSCRIPT", transcript}});
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string line = "image " + path + " 3x2 scale 1";
  EXPECT_EQ(said, "raduvod: " + line + "\n");
  const uint8_t* g0 = gray(0);
  ASSERT_NE(g0, nullptr);
  // Colours become gray by their brightness: 255 of red gives 0.299 * 255 = 76, of green 0.587 *
  // 255 = 150 and of blue 0.114 * 255 = 29, rounded. The fourth value lies to the right of the
  // picture, which is 3 wide, and stays 0.
  EXPECT_EQ((std::vector<uint8_t>{g0[0], g0[1], g0[2], g0[3]}), (std::vector<uint8_t>{255, 0, 76, 0}));
  EXPECT_EQ((std::vector<uint8_t>{g0[kWidth], g0[kWidth + 1], g0[kWidth + 2], g0[kWidth + 3]}),
            (std::vector<uint8_t>{10, 150, 29, 0}));
  std::size_t set = 0;
  for (std::size_t i = 0; i < kPixels; ++i) set += g0[i] != 0;
  // Six pixels were loaded but one of them is black, which cannot be told from an untouched pixel.
  EXPECT_EQ(set, 5u) << "the rest of the memory stays black";
  EXPECT_EQ(gray(1)[0], 0) << "only gray memory 0";
  // The session ends before the transcript is read and compared as a whole.
  finish();
  EXPECT_EQ(read_file(transcript), line + "\n");
}

TEST_F(Memories, ALargerPictureIsReducedAndItsFactorReported) {
  // The width asks for 2048 / 512 = 4 and the height only for 960 / 480 = 2. The stronger
  // reduction is used for both, which keeps the proportions and leaves the lower half of the
  // memory empty.
  png_fixture::Picture big{PNG_COLOR_TYPE_GRAY, 8, false, 2048, 960, {}, {}};
  big.samples.resize(std::size_t{2048} * 960);
  // The edge at column 1024 falls on 1024 / 4 = 256, between two groups of four columns, so no
  // reduced pixel mixes 40 with 200 and the levels can be compared exactly.
  for (std::size_t i = 0; i < big.samples.size(); ++i) big.samples[i] = (i % 2048) < 1024 ? 40 : 200;
  const std::string path = write_png("big.png", big);
  const std::string transcript = scratch("big-transcript.txt");
  std::remove(transcript.c_str());
  start_headless("", {{"RADUVOD_IMAGE", path}, {"RADUVOD_TRANSCRIPT", transcript}});
  const uint8_t* g0 = gray(0);
  // 2048 x 960 by 1/4: 512 x 240, the left half 40 and the right 200, and black below.
  EXPECT_EQ(g0[0], 40);
  EXPECT_EQ(g0[255], 40);
  EXPECT_EQ(g0[256], 200);
  EXPECT_EQ(g0[239 * kWidth + 511], 200);
  EXPECT_EQ(g0[240 * kWidth], 0);
  finish();
  EXPECT_EQ(read_file(transcript), "image " + path + " 2048x960 scale 0.25\n");
}

// A file name is the user's bytes, but the transcript is lines of UTF-8: a line feed in the name must not
// start a line of its own, nor a byte that is no UTF-8 make the transcript unreadable as UTF-8.
TEST_F(Memories, AnOddFileNameStaysOneLineOfUtf8InTheTranscript) {
  // The name holds a line feed, the byte FF, which UTF-8 never uses, a lead byte C3 with a space
  // where its second byte belongs, and one valid character of three bytes. The first three each
  // become U+FFFD, the bytes EF BF BD, and the valid character stays.
  const std::string name = "two\nlines \xff\xc3 \xe5\x86\x99.png";
  const std::string path = write_png(name, {PNG_COLOR_TYPE_GRAY, 8, false, 2, 2, {1, 2, 3, 4}, {}});
  const std::string transcript = scratch("odd-name-transcript.txt");
  std::remove(transcript.c_str());
  start_headless("", {{"RADUVOD_IMAGE", path}, {"RADUVOD_TRANSCRIPT", transcript}});
  finish();
  // The folder is expected unchanged; only the name's own part is spelled out with its
  // replacements.
  const std::string folder = path.substr(0, path.size() - name.size());
  EXPECT_EQ(
      read_file(transcript),
      "image " + folder + "two\xef\xbf\xbdlines \xef\xbf\xbd\xef\xbf\xbd \xe5\x86\x99.png 2x2 scale 1\n");
}

// The text as a pattern that matches it literally.
std::string literally(const std::string& text) {
  // EXPECT_EXIT takes a pattern, and a path such as cut.png has a dot that would match any
  // character. Here it becomes cut\.png.
  std::string out;
  for (char ch : text) {
    if (std::strchr("\\^$.|?*+()[]{}", ch) != nullptr) out += '\\';
    out += ch;
  }
  return out;
}

void start_with_picture(const std::string& path) { start_headless("", {{"RADUVOD_IMAGE", path}}); }

TEST(MemoriesDeath, ABadPictureStopsStartUpNamingTheFile) {
  const std::string good =
      png_fixture::encode({PNG_COLOR_TYPE_GRAY, 8, false, 40, 40, std::vector<uint16_t>(1600, 9), {}});
  const std::string text = scratch("notes.png"), cut = scratch("cut.png");
  write_file(text, "just some notes\n");
  write_file(cut, good.substr(0, good.size() / 2));
  struct Case {
    std::string path, message;
  } cases[] = {
      {"/nonexistent/photo.png", "raduvod: RADUVOD_IMAGE: cannot read the picture /nonexistent/photo.png: "},
      {text, "raduvod: RADUVOD_IMAGE: the picture " + text + " is not a PNG, JPEG or TIFF file"},
      {cut, "raduvod: RADUVOD_IMAGE: the picture " + cut + " is cut short"},
  };
  for (const Case& c : cases)
    EXPECT_EXIT(start_with_picture(c.path), ::testing::ExitedWithCode(1), literally(c.message)) << c.path;
}

// ---- saved display areas ----

TEST_F(Memories, AnAreaSavedIntoWorkMemoryComesBackInEveryPlaneOfItsMask) {
  const std::string before = scratch("area-before.png"), after = scratch("area-after.png");
  start_headless(capture_line(before) + "\nidle 1\n" + capture_line(after) + "\nidle 1\n");
  user(1012);
  user(359, {0, 0, 511, 479, 0x1F, 1});          // image planes
  user(358, {100, 100, 60, 30, 0, 1024, 1});     // plane 6
  user(354, {40, 60, 160, 140, -1});             // planes 6 and 7
  user(1065, {60, 90, addr(" SET DOTS "), 1});   // plane 5
  // Both corners belong to the area, which makes it 121 x 81 pixels. A row takes 121 / 8 + 1 = 16
  // bytes, and 16 * 81 + 20 is 1316.
  const SysWord size = (121 / 8 + 1) * 81 + 20;  // (40, 60) to (160, 140)
  SysWord block = user(320, {size});
  ASSERT_NE(block, 0);
  // The mask 0xE0 is planes 5, 6 and 7. The image planes filled above are outside it, and neither
  // the save nor the clearing touches them.
  EXPECT_EQ(user(361, {40, 60, 160, 140, 0xE0, block}), 0);
  Image a = capture_now(before);
  user(359, {40, 60, 160, 140, 0xE0, 0});      // what a save is followed by
  // Lies inside the saved area. Putting the area back must therefore also clear pixels that were
  // not set when it was saved, not just add the saved ones.
  user(358, {100, 100, 40, 40, 0, 1024, -1});  // something drawn over the hole
  EXPECT_EQ(user(365, {block}), 0);
  Image b = capture_now(after);
  // The whole pictures are compared, so a change outside the area would show too.
  EXPECT_EQ(a.rgb, b.rgb);
  EXPECT_EQ(user(321, {block}), 0);
  EXPECT_EQ(user(365, {block}), -1) << "the saved area went with its block";
  EXPECT_EQ(finish(), 0);
}

TEST_F(Memories, OnlyWorkMemoryTakesASavedArea) {
  start_headless("");
  // Ordinary memory of the program, filled with a known byte: the refusals must leave all 4096
  // bytes as they are.
  std::vector<uint8_t> stack(4096, 0x3C);
  EXPECT_EQ(user(361, {0, 0, 15, 9, 0xC0, addr(stack.data())}), -1);
  EXPECT_EQ(user(361, {0, 0, 15, 9, 0xC0, 0}), -1);
  EXPECT_EQ(stack, std::vector<uint8_t>(4096, 0x3C));
  EXPECT_EQ(user(365, {addr(stack.data())}), -1);
  EXPECT_EQ(user(365, {0}), -1);
  // A valid block of work memory, but 361 has saved nothing into it.
  SysWord block = user(320, {50});
  EXPECT_EQ(user(365, {block}), -1) << "a block that holds no saved area";
  EXPECT_EQ(user(321, {block}), 0);
}

// ---- the system record, the channel, the redraw ----

TEST_F(Memories, TheSystemRecordTellsTheMemoriesAndTheWorkMemory) {
  struct Case {
    std::map<std::string, std::string> vars;
    int32_t gray, binary, kib;
  } cases[] = {{{}, 4, 4, 16384}, {{{"RADUVOD_MEMORIES", "2,7"}, {"RADUVOD_WORKMEM", "1M"}}, 2, 7, 1024}};
  for (const Case& c : cases) {
    start_headless("", c.vars);
    uint8_t bytes[124 + 8];
    // The record is 31 words of 4 bytes, 124 in all, and 8 guard bytes follow. The filling also
    // exposes a checked word that was never written, which would read as 0xEEEEEEEE and not, for
    // instance, as the 0 expected in word 30.
    std::memset(bytes, 0xEE, sizeof bytes);
    EXPECT_EQ(ilvo(399, {addr(bytes)}), 0);
    int32_t words[31];
    std::memcpy(words, bytes, sizeof words);
    EXPECT_EQ(words[0], 0x20016);
    EXPECT_EQ(words[1], 512);
    EXPECT_EQ(words[2], 480);
    EXPECT_EQ(words[18], c.gray);
    EXPECT_EQ(words[19], c.binary);
    EXPECT_EQ(words[20], c.kib);
    // The size is told in units of 1024 bytes: the setting 1M gives 1024.
    EXPECT_EQ(words[30], 0);
    for (int k = 124; k < 132; ++k) EXPECT_EQ(bytes[k], 0xEE) << "byte " << k << " is beyond the record";
    EXPECT_EQ(ilvo(399, {0}), -1);
    finish();
  }
}

TEST_F(Memories, AChannelIsCheckedAndItsLevelSet) {
  start_headless("");
  auto* record = reinterpret_cast<uint8_t*>(user(2));
  // Each channel has 8 bytes, with its level in the second 4. Channel 5 starts at 0x24 + 40 =
  // 0x4C, so its level is at 0x50; channel 11 starts at 0x7FB8 + 88 = 0x8010, with its level at
  // 0x8014. The record is read in place, so every call sees the present level.
  auto level_of = [record](int channel) {
    const std::size_t at = channel >= 10  ? 0x7FB8 + 8 * channel
                           : channel >= 4 ? 0x24 + 8 * channel
                                          : 0x20 + 8 * channel;
    int32_t v;
    std::memcpy(&v, record + at + 4, 4);
    return v;
  };
  for (int32_t c = -2; c <= 13; ++c) {
    const bool valid = (c >= 0 && c <= 7) || c == 10 || c == 11;
    EXPECT_EQ(user(216, {int_word(c)}), valid ? 0 : -1) << c;
  }
  // The loop ended with 11 as the last channel accepted, so 5 has to be selected again.
  EXPECT_EQ(user(216, {5}), 0);
  EXPECT_EQ(user(212, {int_word(100)}), 0);
  EXPECT_EQ(level_of(5), 100);
  EXPECT_EQ(user(216, {8}), -1);  // refused: channel 5 stays selected
  // The level of channel 5 falls from 100 to 0, which shows that the refused 8 did not change the
  // selection.
  EXPECT_EQ(user(212, {0}), 0);
  EXPECT_EQ(level_of(5), 0);
  // Levels go from 0 to 255. The values just outside are refused and leave the 0 in place.
  EXPECT_EQ(user(212, {256}), -1);
  EXPECT_EQ(user(212, {-1}), -1);
  EXPECT_EQ(level_of(5), 0);
  EXPECT_EQ(user(216, {11}), 0);
  EXPECT_EQ(user(212, {255}), 0);
  EXPECT_EQ(level_of(11), 255);
  // Nothing here set a level for channel 0, so 255 is the one it started with.
  EXPECT_EQ(level_of(0), 255) << "the other channels keep theirs";
}

TEST_F(Memories, TheRedrawMayShowTheCursor) {
  start_headless("");
  user(1010);
  // The cursor is given a known position and then hidden by 1012, so that what 1015 answers
  // depends on the redraw alone.
  user(1011, {100, 120});
  user(1012);
  EXPECT_EQ(user(153, {0}), 0);
  EXPECT_EQ(user(1015), 0) << "w1 = 0 leaves the cursor hidden";
  EXPECT_EQ(user(153, {int_word(1)}), 0);
  EXPECT_EQ(user(1015), 1);
  int32_t x = 0, y = 0;
  // The position set before the cursor was hidden must still hold once the redraw shows it. Both
  // variables start at 0, so 100 and 120 can come only from this call.
  user(1074, {addr(&x), addr(&y)});
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 120);
}

}  // namespace
