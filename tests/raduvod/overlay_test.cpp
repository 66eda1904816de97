// The overlay of our own in the display model: colour numbers in planes 0..4 shown in their colours over
// the gray ground and under planes 5..7, rectangles and polylines cut to the display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "raduvod/core/display.h"

namespace {

using raduvod::Display;
using raduvod::Frame;
using raduvod::kDisplayHeight;
using raduvod::kDisplayWidth;

int Overlay(const Display& d, int x, int y) { return d.pixel(x, y) & 0x1F; }

// The pixels whose planes 0..4 hold k.
int Count(const Display& d, int k) {
  int n = 0;
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) n += Overlay(d, x, y) == k;
  return n;
}

TEST(Overlay, ColoursShowOverTheGroundAndUnderTheOtherPlanes) {
  Display d;
  auto frame = std::make_unique<Frame>();
  std::vector<uint8_t> ground(kDisplayWidth * kDisplayHeight, 90);
  // Until a colour is set, planes 0..4 show the system's gray levels.
  d.overlay_rect(0, 0, 9, 9, 31);
  d.overlay_rect(20, 0, 29, 9, 3);
  d.compose(*frame, ground.data());
  EXPECT_EQ((*frame)[5], 0xFFFFFFu);
  EXPECT_EQ((*frame)[25], (3u * 255 / 31) * 0x010101u);
  d.set_overlay_colour(3, 0x12FF8000);  // the bits above the colour are not part of it
  d.fill(25, 5, 25, 5, 0xC0, 1);        // a dot of value 1 over the overlay
  const uint64_t before = d.generation();
  d.set_overlay_colour(31, 0x00FF00);
  EXPECT_NE(d.generation(), before);
  d.compose(*frame, ground.data());
  EXPECT_EQ((*frame)[5], 0x00FF00u);
  EXPECT_EQ((*frame)[20], 0xFF8000u);
  EXPECT_EQ((*frame)[5 * kDisplayWidth + 25], raduvod::kColourValue1);
  EXPECT_EQ((*frame)[40], 90u * 0x010101u);  // no overlay: the ground
  // Cleared, the ground shows again; out-of-range numbers change nothing.
  d.overlay_rect(0, 0, 9, 9, 0);
  d.set_overlay_colour(0, 0xFF0000);
  d.set_overlay_colour(32, 0xFF0000);
  d.compose(*frame, ground.data());
  EXPECT_EQ((*frame)[5], 90u * 0x010101u);
  EXPECT_EQ(d.overlay_colours()[0], 0u);
}

TEST(Overlay, PolylinesPutEachPointInTheNearestPixelAndCloseWhenAsked) {
  Display d;
  const std::vector<double> square = {10.4, 10.4, 20.0, 10.0, 20.0, 19.6, 9.6, 20.0};
  ASSERT_TRUE(d.overlay_polyline(square, true, 7));
  for (auto [x, y] : {std::pair{10, 10}, {15, 10}, {20, 10}, {20, 15}, {20, 20}, {15, 20}, {10, 20}, {10, 15}})
    EXPECT_EQ(Overlay(d, x, y), 7) << x << ", " << y;
  EXPECT_EQ(Overlay(d, 15, 15), 0);
  EXPECT_EQ(Count(d, 7), 40);  // the four sides of 11 pixels, corners shared
  // Open: the closing side is not drawn.
  Display open;
  ASSERT_TRUE(open.overlay_polyline(square, false, 7));
  EXPECT_EQ(Overlay(open, 10, 15), 0);
  EXPECT_EQ(Count(open, 7), 31);
  // Drawing with 0 erases.
  ASSERT_TRUE(d.overlay_polyline(square, true, 0));
  EXPECT_EQ(Count(d, 7), 0);
}

TEST(Overlay, FarPointsAreCutToTheDisplayAndBadOnesDrawNothing) {
  Display d;
  // A line from far left to far right through row 100, and one wholly outside.
  const std::vector<double> far = {-1e300, 100.2, 1e300, 100.2, 1e300, -1e300};
  ASSERT_TRUE(d.overlay_polyline(far, false, 5));
  EXPECT_EQ(Count(d, 5), kDisplayWidth);
  for (int x = 0; x < kDisplayWidth; ++x) ASSERT_EQ(Overlay(d, x, 100), 5) << x;
  const uint64_t before = d.generation();
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    const std::vector<double> xy = {0, 0, bad, 5, 30, 30};
    EXPECT_FALSE(d.overlay_polyline(xy, true, 6));
  }
  EXPECT_EQ(Count(d, 6), 0);
  EXPECT_EQ(d.generation(), before);
  // Rectangles are cut too, with any corners.
  d.overlay_rect(-5'000'000'000, 470, 5'000'000'000, 5'000'000'000, 9);
  EXPECT_EQ(Count(d, 9), 10 * kDisplayWidth);
}

}  // namespace
