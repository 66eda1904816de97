// Captures decode to the frame's own colours at every palette size the encoder picks a form for (1, 2, 4
// and 8 bits of index, and RGB past 256 colours), in short runs and in long ones, whether the encoder takes
// the rows from a whole frame or a band at a time.
#include "raduvod/png_capture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using raduvod::Frame;

// The frame's rows a band at a time through one reused buffer. The memory just before the band holds a
// copy of the band's first row, not the row above it, so an encoder that looked there for the row above
// would take a changed row for a repeated one.
class ReusedBand final : public raduvod::RowSource {
 public:
  explicit ReusedBand(const Frame& frame) : frame_(frame) {}
  const uint32_t* rows(int first, int count) override {
    constexpr int kW = raduvod::kDisplayWidth;
    EXPECT_TRUE(first == next_ || first == 0);  // in order; the second pass starts again at 0
    EXPECT_EQ(count, std::min(raduvod::kCaptureBand, raduvod::kDisplayHeight - first));
    next_ = first + count;
    std::copy_n(frame_.begin() + first * kW, count * kW, buffer_ + kW);
    std::copy_n(buffer_ + kW, kW, buffer_);
    return buffer_ + kW;
  }

 private:
  const Frame& frame_;
  int next_ = 0;
  uint32_t buffer_[(raduvod::kCaptureBand + 1) * raduvod::kDisplayWidth];
};

std::vector<uint32_t> decode(const std::string& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (image.width != raduvod::kDisplayWidth || image.height != raduvod::kDisplayHeight ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    return {};
  std::vector<uint32_t> out(rgb.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  return out;
}

TEST(PngCapture, DecodesToTheFramesColoursAtEveryPaletteSize) {
  // Colours that change at nearly every pixel, inside every block the encoder compares at once; colours in
  // runs of uneven lengths up to 29 pixels, which make whole blocks of one colour and runs that go on across
  // the end of a row; and pairs of equal rows, each pair unlike the one above it in the last pixel alone or
  // (every third pair) in every pixel. Each colour has all three channels different.
  struct Pattern {
    const char* name;
    std::size_t (*colour_number)(std::size_t x, std::size_t y);
  };
  constexpr std::size_t kW = raduvod::kDisplayWidth;
  const Pattern patterns[] = {
      {"short runs", [](std::size_t x, std::size_t y) { return (y * kW + x) / 7 + (y * kW + x) % 3; }},
      {"long runs", [](std::size_t x, std::size_t y) { return (y * kW + x) / 29 + (y * kW + x) / 61; }},
      {"pairs of equal rows",
       [](std::size_t x, std::size_t y) { return x / 23 + y / 6 * 7 + (x == kW - 1 ? y / 2 : 0); }},
  };
  for (const Pattern& pattern : patterns) {
    for (int colours : {1, 2, 3, 4, 5, 16, 17, 255, 256, 257, 5000}) {
      SCOPED_TRACE(testing::Message() << pattern.name << ", " << colours << " colours");
      auto frame = std::make_unique<Frame>();
      for (std::size_t i = 0; i < frame->size(); ++i) {
        const uint32_t k = static_cast<uint32_t>(pattern.colour_number(i % kW, i / kW) % colours);
        (*frame)[i] = (k * 2654435761u) & 0xFFFFFFu;
      }
      std::string png, error;
      ASSERT_TRUE(raduvod::encode_png(*frame, &png, &error)) << error;
      const std::vector<uint32_t> decoded = decode(png);
      ASSERT_EQ(decoded.size(), frame->size());
      EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), frame->begin()));
      // Taken a band at a time from a source that reuses its memory: the same file.
      auto source = std::make_unique<ReusedBand>(*frame);
      std::string banded;
      ASSERT_TRUE(raduvod::encode_png(*source, &banded, &error)) << error;
      EXPECT_TRUE(banded == png);
      // The form: an indexed colour type (3) up to 256 colours at the fewest bits that hold an index, RGB (2)
      // of 8 bits past them; bytes 24 and 25 of the file.
      ASSERT_GT(png.size(), 25u);
      EXPECT_EQ(png[24], colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8);
      EXPECT_EQ(png[25], colours <= 256 ? 3 : 2);
    }
  }
}

}  // namespace
