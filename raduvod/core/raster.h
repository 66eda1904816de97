// Pixel walks behind the drawing functions: a clipped straight line and the outline of a rotated
// ellipse. Each calls plot(x, y) for display pixels only, and its cost is bounded by the display, not by
// the coordinates, so values anywhere in the int32 range are safe.
#ifndef RADUVOD_CORE_RASTER_H
#define RADUVOD_CORE_RASTER_H

#include <algorithm>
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

// ---- the ellipse outline ----

// An ellipse in a canonical form: semi-axis a along (c, s) with c > 0 and s >= 0, b across it. Every
// description of the same ellipse (axes swapped with the direction turned by 90 degrees, the direction
// reversed) comes out as the same numbers, so the same ellipse always gives the same pixels.
struct Ellipse {
  double a, b, c, s;
};

// Semi-axes a along the unit direction (c, s) and b across it, in canonical form.
Ellipse canonical(double a, double b, double c, double s);

// The lattice points inside an ellipse centred on the origin, row by row. The interval of a row is
// computed so that row -y is exactly the mirror of row y, which makes the outline point-symmetric.
class EllipseRows {
 public:
  // Scaled by a^2 b^2: b^2 (x c + y s)^2 + a^2 (y c - x s)^2 <= a^2 b^2, so an ellipse along the axes
  // of display size is evaluated in exact integers and its extreme points are never lost to rounding.
  explicit EllipseRows(const Ellipse& e);
  // Inside points of row y are x in [lo, hi]; false when there are none.
  bool row(int64_t y, int64_t* lo, int64_t* hi) const;
  bool inside(int64_t x, int64_t y) const;
  // Inside with all four neighbours inside: not on the outline.
  bool interior(int64_t x, int64_t y) const;

 private:
  double A_, B_, C_, K_;
};

// The point a half-segment of length len along (c, s) ends at, rounded toward the centre or to nearest.
int64_t toward_zero(double v);
int64_t nearest(double v);

// The half-segment from the centre to (ex, ey) and its mirror through the centre. The mirror is the
// same walk seen through the mirrored window, so the two halves are exact reflections.
template <typename Plot>
void symmetric_segment(int64_t cx, int64_t cy, int64_t ex, int64_t ey, const Clip& clip, Plot&& plot) {
  line(0, 0, ex, ey, {clip.x0 - cx, clip.y0 - cy, clip.x1 - cx, clip.y1 - cy},
       [&](int64_t x, int64_t y) { plot(cx + x, cy + y); });
  line(0, 0, ex, ey, {cx - clip.x1, cy - clip.y1, cx - clip.x0, cy - clip.y0},
       [&](int64_t x, int64_t y) { plot(cx - x, cy - y); });
}

// The outline of e centred on (cx, cy): the lattice points inside that have a 4-neighbour outside. It
// is closed wherever the ellipse has an inside, and 8-connected. Where the ellipse is thinner than a
// pixel its inside points fall apart, so the major axis (shortened to stay inside) is laid in as well,
// minus the points it crosses in the interior. Only pixels within clip are plotted, each row once.
template <typename Plot>
void ellipse_outline(int64_t cx, int64_t cy, const Ellipse& e, const Clip& clip, Plot&& plot) {
  if (e.a == 0 || e.b == 0) {
    const double len = std::max(e.a, e.b);
    const double ex = e.a > 0 ? len * e.c : -len * e.s, ey = e.a > 0 ? len * e.s : len * e.c;
    symmetric_segment(cx, cy, nearest(ex), nearest(ey), clip, plot);
    return;
  }
  // Pixel centres within half a pixel beyond the curve count as inside, so the outline takes the pixels
  // nearest the curve: at a vertex on a whole pixel the rows beside it reach that column too, and no
  // lone pixel sticks out.
  const EllipseRows rows({e.a + 0.5, e.b + 0.5, e.c, e.s});
  for (int64_t py = clip.y0; py <= clip.y1; ++py) {
    const int64_t y = py - cy;
    int64_t lo, hi;
    if (!rows.row(y, &lo, &hi)) continue;
    // Interior of the row: strictly inside its own interval and inside both neighbouring rows.
    int64_t ilo = lo + 1, ihi = hi - 1, nlo, nhi;
    if (rows.row(y - 1, &nlo, &nhi)) {
      ilo = std::max(ilo, nlo), ihi = std::min(ihi, nhi);
    } else {
      ihi = ilo - 1;
    }
    if (rows.row(y + 1, &nlo, &nhi)) {
      ilo = std::max(ilo, nlo), ihi = std::min(ihi, nhi);
    } else {
      ihi = ilo - 1;
    }
    auto span = [&](int64_t from, int64_t to) {
      from = std::max(from + cx, clip.x0);
      to = std::min(to + cx, clip.x1);
      for (int64_t px = from; px <= to; ++px) plot(px, py);
    };
    if (ilo > ihi) {
      span(lo, hi);
    } else {
      span(lo, ilo - 1);
      span(ihi + 1, hi);
    }
  }
  const bool a_major = e.a >= e.b;
  const double len = a_major ? e.a : e.b;
  const double ex = a_major ? len * e.c : -len * e.s, ey = a_major ? len * e.s : len * e.c;
  symmetric_segment(cx, cy, toward_zero(ex), toward_zero(ey), clip, [&](int64_t px, int64_t py) {
    if (!rows.interior(px - cx, py - cy)) plot(px, py);
  });
}

}  // namespace raduvod::raster

#endif
