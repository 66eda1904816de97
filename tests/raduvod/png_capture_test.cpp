// Captures decode to the frame's own colours at every palette size the encoder picks a form for (1, 2, 4
// and 8 bits of index, and RGB past 256 colours), in short runs and in long ones, whether the encoder takes
// the rows from a whole frame or a band at a time; a display's capture, taken from its planes when nothing
// lies beneath them, decodes to its composed frame; and the device's capture shows a gray memory once the
// memory's pixels have been handed out.
#include "raduvod/png_capture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "raduvod/device.h"
#include "raduvod/dispatch.h"
#include "tests/support/scratch_folder.h"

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

namespace {

using raduvod::Display;

// A display state, built on a fresh display, with the ground it is composed over (null: black).
struct DisplayCase {
  const char* name;
  void (*build)(Display& d);
  const uint8_t* (*ground)();
};

// Menu buttons, dots, an ellipse, a cross and text (replacement boxes without a font) over the interface
// plane and the drawing planes, as a session leaves them.
void draw_result(Display& d) {
  d.button(0, 0, " SET DOTS ", 1);
  d.button(95, 0, " EXEC ", 2);
  for (int k = 0; k < 7; ++k) d.dot(170 + 25 * k, 290 - 15 * k, 1);
  d.ellipse(256, 240, 100, 50, 508, 889, 1);
  d.line(253, 240, 259, 240, 3);
  d.line(256, 237, 256, 243, 2);
  d.text(1, 28, "( 256.0, 240.1 )");
}

const uint8_t* no_ground() { return nullptr; }

// Levels that change along both axes: far more than 256 colours under the planes.
const uint8_t* shaded_ground() {
  static const std::vector<uint8_t> g = [] {
    std::vector<uint8_t> v(raduvod::kDisplayWidth * raduvod::kDisplayHeight);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i % 509 + i / 4093);
    return v;
  }();
  return g.data();
}

// Two levels in stripes: few colours, composed and indexed.
const uint8_t* striped_ground() {
  static const std::vector<uint8_t> g = [] {
    std::vector<uint8_t> v(raduvod::kDisplayWidth * raduvod::kDisplayHeight);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = i / raduvod::kDisplayWidth % 40 < 20 ? 0 : 90;
    return v;
  }();
  return g.data();
}

TEST(PngCapture, DisplayCaptureDecodesToTheComposedFrame) {
  const DisplayCase cases[] = {
      {"an empty display", [](Display&) {}, no_ground},
      {"an empty display with the cursor", [](Display& d) { d.cursor_on(100, 100); }, no_ground},
      {"the cursor over buttons, an ellipse and text",
       [](Display& d) {
         draw_result(d);
         d.cursor_on(60, 5);
       },
       no_ground},
      {"the cursor over the ellipse's edge with planes 5..7 enabled",
       [](Display& d) {
         draw_result(d);
         d.set_plane_enable(0xE0);
         d.cursor_on(150, 225);
       },
       no_ground},
      // Over white the sprite's whole outline shows, so a sprite larger than the box the capture composes
      // would differ; the rows below the sprite repeat the bytes of the rows above it, not their pixels.
      {"the cursor over a white area",
       [](Display& d) {
         d.fill(50, 50, 300, 300, 0xC0, 3);
         d.cursor_on(100, 120);
       },
       no_ground},
      {"the cursor partly off the right and bottom edges",
       [](Display& d) {
         draw_result(d);
         d.fill(0, 400, 511, 479, 0x20, 1);
         d.cursor_on(505, 470);
       },
       no_ground},
      {"the cursor partly off the left and top edges",
       [](Display& d) {
         d.fill(0, 0, 40, 40, 0xC0, 2);
         d.cursor_on(-5, -7);
       },
       no_ground},
      {"the cursor wholly off the display", [](Display& d) { d.cursor_on(-100, 900); }, no_ground},
      {"every gray level of planes 0..4 and a hidden plane",
       [](Display& d) {
         for (int level = 0; level < 32; ++level) d.fill(level * 16, 0, level * 16 + 15, 479, 0x1F, 0);
         for (int level = 0; level < 32; ++level)
           for (int bit = 0; bit < 5; ++bit)
             if ((level >> bit & 1) != 0) d.fill(level * 16, 0, level * 16 + 15, 479, 1 << bit, 1);
         draw_result(d);
         d.set_plane_enable(0xDF);  // the interface plane hidden: its pixels show what lies under them
         d.cursor_on(200, 200);
       },
       no_ground},
      {"a shaded picture beneath", draw_result, shaded_ground},
      {"a striped picture beneath, the cursor over it",
       [](Display& d) {
         draw_result(d);
         d.cursor_on(300, 15);
       },
       striped_ground},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto display = std::make_unique<Display>();
    c.build(*display);
    auto frame = std::make_unique<Frame>();
    display->compose(*frame, c.ground());
    std::string png, error;
    ASSERT_TRUE(raduvod::encode_png(*display, c.ground(), &png, &error)) << error;
    const std::vector<uint32_t> decoded = decode(png);
    ASSERT_EQ(decoded.size(), frame->size());
    const auto differ = std::mismatch(decoded.begin(), decoded.end(), frame->begin());
    EXPECT_TRUE(differ.first == decoded.end())
        << "first different pixel at x " << (differ.first - decoded.begin()) % raduvod::kDisplayWidth << ", y "
        << (differ.first - decoded.begin()) / raduvod::kDisplayWidth;
  }
}

// A capture from the planes is always indexed: at every plane mask the palette (with colours of its own
// for planes 0..4) and the cursor's two colours are at most 256, and a display holding every byte value
// under the cursor decodes to its frame.
TEST(PngCapture, PlaneCapturesAlwaysFitAPalette) {
  auto display = std::make_unique<Display>();
  for (int b = 0; b < 256; ++b) {
    const int x = b % 64 * 8, y = b / 64 * 8;
    display->fill(x, y, x + 7, y + 7, b, -1);
  }
  display->cursor_on(20, 3);
  for (int k = 1; k < 32; ++k) display->set_overlay_colour(k, 0x010203u * static_cast<uint32_t>(k) + 0x400000);
  auto frame = std::make_unique<Frame>();
  for (int mask = 0; mask < 256; ++mask) {
    display->set_plane_enable(mask);
    std::vector<uint32_t> colours(display->palette().begin(), display->palette().end());
    colours.push_back(raduvod::kColourCursorEdge);
    colours.push_back(raduvod::kColourCursorFill);
    std::sort(colours.begin(), colours.end());
    EXPECT_LE(std::unique(colours.begin(), colours.end()) - colours.begin(), 256) << mask;
    if (mask % 37 != 0) continue;
    display->compose(*frame);
    std::string png, error;
    ASSERT_TRUE(raduvod::encode_png(*display, nullptr, &png, &error)) << error;
    EXPECT_EQ(png[25], 3) << "indexed, planes " << mask;
    const std::vector<uint32_t> decoded = decode(png);
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), frame->begin(), frame->end())) << mask;
  }
}

// The device captures its shown gray memory once the program has its address, which is how the program
// writes into it; before that the memory is all zero and the capture black under the planes.
TEST(PngCapture, DeviceCaptureShowsAGrayMemoryHandedOut) {
  struct NoFrontend : raduvod::Frontend {
    std::optional<raduvod::MouseReport> poll_mouse(int) override { return std::nullopt; }
    std::optional<raduvod::KeyInput> poll_keys(int) override { return std::nullopt; }
    void present(const Frame&) override {}
    std::uint32_t ticks() override { return 0; }
  };
  std::string error;
  auto device = raduvod::Device::start_with(
      raduvod::Settings{}, nullptr, [](const raduvod::FrontendContext&) { return std::make_unique<NoFrontend>(); },
      &error);
  ASSERT_TRUE(device) << error;
  const auto folder = scratch_folder::Make("png-capture");
  const std::string path = folder.path + "/capture.png";
  const auto captured = [&] {
    std::string why;
    EXPECT_TRUE(device->write_capture(path, &why)) << why;
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
      std::fclose(f);
    }
    return decode(bytes);
  };
  device->display().dot(10, 10, 1);
  std::vector<uint32_t> picture = captured();
  ASSERT_EQ(picture.size(), std::size_t{raduvod::kDisplayWidth} * raduvod::kDisplayHeight);
  EXPECT_EQ(picture[10 * raduvod::kDisplayWidth + 10], raduvod::kColourValue1);
  EXPECT_EQ(picture[20 * raduvod::kDisplayWidth + 20], 0x000000u);

  ParamBlock b{};
  b.w[0] = 302;  // the address of gray memory 0, the one shown
  b.w[1] = 0;
  raduvod::dispatch(device.get(), raduvod::Family::kUser, &b);
  auto* pixels = reinterpret_cast<uint8_t*>(b.w[0]);
  ASSERT_NE(pixels, nullptr);
  pixels[20 * raduvod::kDisplayWidth + 20] = 0x7F;
  pixels[479 * raduvod::kDisplayWidth + 511] = 0xFF;
  picture = captured();
  ASSERT_EQ(picture.size(), std::size_t{raduvod::kDisplayWidth} * raduvod::kDisplayHeight);
  EXPECT_EQ(picture[10 * raduvod::kDisplayWidth + 10], raduvod::kColourValue1);
  EXPECT_EQ(picture[20 * raduvod::kDisplayWidth + 20], 0x7F7F7Fu);
  EXPECT_EQ(picture[479 * raduvod::kDisplayWidth + 511], 0xFFFFFFu);
  EXPECT_EQ(picture[21 * raduvod::kDisplayWidth + 20], 0x000000u);
  device->finish();
}

}  // namespace
