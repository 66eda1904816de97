// Dots, lines and ellipse outlines in the drawing planes, over the pixel walks of raster.h.
#include <cmath>

#include "raduvod/core/display.h"
#include "raduvod/core/raster.h"

namespace raduvod {
namespace {

constexpr raster::Clip kScreenClip{kScreen.x0, kScreen.y0, kScreen.x1, kScreen.y1};

}  // namespace

void Display::dot(int32_t x, int32_t y, int32_t value) {
  // Advances even when the dot then falls off screen, so a new generation does not prove that a
  // pixel changed.
  ++generation_;
  if (x < 0 || x >= kDisplayWidth || y < 0 || y >= kDisplayHeight) return;
  put_draw(x, y, draw_bits(value));
}

void Display::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  ++generation_;
  const uint8_t bits = draw_bits(value);
  // Unlike dot, nothing here tests the coordinates before put_draw; keeping to the screen is left
  // to the clip.
  raster::line(x1, y1, x2, y2, kScreenClip, [&](int64_t x, int64_t y) { put_draw(x, y, bits); });
}

int32_t Display::ellipse(int32_t cx, int32_t cy, int32_t axis1, int32_t axis2, int32_t sin1024,
                         int32_t cos1024, int32_t value) {
  if (axis1 < 0 || axis2 < 0) return -1;
  // A zero direction would make len 0 and the divisions below 0/0. Both refusals come before
  // generation_ moves.
  if (sin1024 == 0 && cos1024 == 0) return -2;
  ++generation_;
  // Only the direction counts, not its scale: sin1024 = 512 with cos1024 = 0 gives 1 and 0, just
  // as 1024 would.
  const double len = std::hypot(static_cast<double>(cos1024), static_cast<double>(sin1024));
  const raster::Ellipse e = raster::canonical(axis1, axis2, cos1024 / len, sin1024 / len);
  const uint8_t bits = draw_bits(value);
  raster::ellipse_outline(cx, cy, e, kScreenClip, [&](int64_t x, int64_t y) { put_draw(x, y, bits); });
  return 0;
}

}  // namespace raduvod
