// Where the display sits in a window and how window positions map back to device pixels.
#include "raduvod/frontends/sdl/placement.h"

#include <gtest/gtest.h>

namespace raduvod {
namespace {

TEST(Placement, WholeScaleCentredInTheWindow) {
  struct Case {
    int out_w, out_h, scale, x, y;
  } cases[] = {
      {512, 480, 1, 0, 0},      {1024, 960, 2, 0, 0},     {1100, 960, 2, 38, 0},
      {1023, 959, 1, 255, 239}, {2000, 1000, 2, 488, 20}, {100, 100, 1, -206, -190},
  };
  for (const Case& c : cases) {
    const Placement p = place_display(c.out_w, c.out_h);
    EXPECT_EQ(p.scale, c.scale) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(p.x, c.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(p.y, c.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(p.w, 512 * c.scale);
    EXPECT_EQ(p.h, 480 * c.scale);
  }
}

TEST(Placement, WindowPositionsMapToDisplayPixelsExactly) {
  // A 1100 x 960 window: scale 2, a letterbox of 38 pixels on either side.
  struct Case {
    int wx, wy, x, y;
  } cases[] = {
      {38, 0, 0, 0},         {39, 1, 0, 0},         {40, 2, 1, 1},
      {1061, 959, 511, 479}, {1062, 959, 511, 479}, {0, 500, 0, 250},
      {1099, 500, 511, 250}, {37, -5, 0, 0},        {38 + 2 * 300 + 1, 2 * 200 + 1, 300, 200},
  };
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    window_to_display(c.wx, c.wy, 1100, 960, 1100, 960, &x, &y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
  }
}

TEST(Placement, HighDensityWindowUnitsAreConvertedFirst) {
  // The window says 512 x 480 units but draws 1024 x 960 pixels: one unit is one display pixel.
  int32_t x = -1, y = -1;
  window_to_display(300, 200, 512, 480, 1024, 960, &x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
}

}  // namespace
}  // namespace raduvod
