// Pictures read at their own resolution: the file's depth kept, the luminance the demo shows, and the
// message for each kind of file that cannot be read.
#include "raduvod/picture_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "raduvod/png_image.h"
#include "tests/raduvod/png_fixtures.h"

namespace raduvod {
namespace {

class PictureFile : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "picture_file_" + std::to_string(::getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    paths_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const auto& path : paths_) std::remove(path.c_str());
  }

 private:
  std::vector<std::string> paths_;
};

png_fixture::Picture random_picture(int color_type, int depth, std::uint32_t w, std::uint32_t h, unsigned seed) {
  png_fixture::Picture s{color_type, depth, false, w, h, {}, {}};
  std::mt19937 random(seed);
  const std::size_t n = std::size_t{w} * h * png_fixture::channels_of(color_type);
  for (std::size_t i = 0; i < n; ++i) s.samples.push_back(static_cast<std::uint16_t>(random() % (1u << depth)));
  return s;
}

TEST_F(PictureFile, An8BitPictureKeepsTheLevelsTheDemoShowsAtItsOwnSize) {
  for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
    SCOPED_TRACE(type);
    const std::string png = png_fixture::encode(random_picture(type, 8, 97, 61, type + 1u));
    std::string error;
    auto full = read_full_picture(write("eight.png", png), &error);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->width, 97u);
    EXPECT_EQ(full->height, 61u);
    EXPECT_EQ(full->bits, 8);
    EXPECT_TRUE(full->samples16.empty());
    auto shown = decode_png_picture(png, 512, 480, &error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(full->samples8, shown->pixels);
  }
}

TEST_F(PictureFile, A16BitPictureKeepsItsSixteenBits) {
  png_fixture::Picture gray = random_picture(PNG_COLOR_TYPE_GRAY, 16, 33, 20, 5);
  std::string error;
  auto full = read_full_picture(write("gray16.png", png_fixture::encode(gray)), &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->bits, 16);
  EXPECT_TRUE(full->samples8.empty());
  EXPECT_EQ(full->samples16, gray.samples);

  // Colour and alpha at 16 bits: the luminance of the stored values over black, to within a level.
  png_fixture::Picture rgba{PNG_COLOR_TYPE_RGB_ALPHA, 16, true, 3, 1, {}, {}};
  rgba.samples = {65535, 0, 0, 65535, 1000, 60000, 30000, 65535, 40000, 40000, 40000, 32768};
  full = read_full_picture(write("rgba16.png", png_fixture::encode(rgba)), &error);
  ASSERT_TRUE(full) << error;
  ASSERT_EQ(full->samples16.size(), 3u);
  const double want[] = {0.299 * 65535, 0.299 * 1000 + 0.587 * 60000 + 0.114 * 30000, 40000 * 32768 / 65535.0};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(full->samples16[i], want[i], 1.0) << i;
}

TEST_F(PictureFile, AFileThatCannotBeReadSaysWhy) {
  const std::string good = png_fixture::encode(random_picture(PNG_COLOR_TYPE_GRAY, 8, 64, 64, 9));
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"text", "P5 1 1 255\n", "is not a PNG, JPEG or TIFF file"},
      {"empty", "", "is not a PNG, JPEG or TIFF file"},
      {"cut", good.substr(0, good.size() / 2), "is cut short"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(read_full_picture(write("bad", c.bytes), &error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
  std::string error;
  EXPECT_FALSE(read_full_picture(::testing::TempDir() + "no-such-picture.png", &error));
  EXPECT_EQ(error, "cannot be opened: No such file or directory");
}

}  // namespace
}  // namespace raduvod
