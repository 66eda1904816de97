// Pixel walks behind the drawing functions: a clipped straight line and the outline of a rotated
// ellipse. Each calls plot(x, y) for display pixels only, and its cost is bounded by the display, not by
// the coordinates, so values anywhere in the int32 range are safe.
#ifndef RADUVOD_CORE_RASTER_H
#define RADUVOD_CORE_RASTER_H

#include <cstdint>

namespace raduvod::raster {

// The display-relative clip window, inclusive.
struct Clip {
  int64_t x0, y0, x1, y1;
};

__extension__ typedef __int128 Wide;

inline int64_t floor_div(Wide num, Wide den) {  // den > 0
  Wide q = num / den;
  if ((num % den != 0) && (num < 0)) --q;
  return static_cast<int64_t>(q);
}

// The line from (x1, y1) to (x2, y2), both ends included: along its major axis one pixel per step, the
// other coordinate rounded to nearest (halves upward). The walk always goes from the smaller major
// coordinate, so swapping the ends draws the same pixels.
template <typename Plot>
void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Clip& clip, Plot&& plot) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  // Work in (major, minor) coordinates.
  int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  int64_t a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  const int64_t amin = x_major ? clip.x0 : clip.y0, amax = x_major ? clip.x1 : clip.y1;
  const int64_t bmin = x_major ? clip.y0 : clip.x0, bmax = x_major ? clip.y1 : clip.x1;
  if (a1 > a2) {
    int64_t t = a1;
    a1 = a2, a2 = t;
    t = b1, b1 = b2, b2 = t;
  }
  auto emit = [&](int64_t a, int64_t b) {
    if (b < bmin || b > bmax) return;
    if (x_major)
      plot(a, b);
    else
      plot(b, a);
  };
  const int64_t da = a2 - a1, db = b2 - b1;
  if (da == 0) {
    if (a1 >= amin && a1 <= amax) emit(a1, b1);
    return;
  }
  const int64_t start = a1 > amin ? a1 : amin;
  const int64_t stop = a2 < amax ? a2 : amax;
  if (start > stop) return;
  // b(a) = b1 + floor((2 (a - a1) db + da) / (2 da)); the remainder r walks in [0, 2 da).
  const Wide den = static_cast<Wide>(2) * da;
  const Wide num = static_cast<Wide>(2) * (start - a1) * db + da;
  int64_t q = floor_div(num, den);
  int64_t r = static_cast<int64_t>(num - static_cast<Wide>(q) * den);
  const int64_t twice_da = 2 * da, twice_db = 2 * db;
  int64_t b = b1 + q;
  for (int64_t a = start; a <= stop; ++a) {
    emit(a, b);
    r += twice_db;
    if (r >= twice_da) {
      r -= twice_da;
      ++b;
    } else if (r < 0) {
      r += twice_da;
      --b;
    }
  }
}

}  // namespace raduvod::raster

#endif
