// The parts of the ellipse walk that are plain arithmetic: the canonical form and the inside rows.
#include "raduvod/core/raster.h"

#include <cmath>
#include <utility>

namespace raduvod::raster {

Ellipse canonical(double a, double b, double c, double s) {
  if (a == b) return {a, b, 1.0, 0.0};  // a circle has no direction
  for (int turn = 0; turn < 4 && !(c > 0 && s >= 0); ++turn) {
    // a along (c, s) with b across is b along (-s, c) with a across.
    double t = c;
    c = -s;
    s = t;
    std::swap(a, b);
  }
  return {a, b, c, s + 0.0};  // + 0.0 turns -0 into +0
}

EllipseRows::EllipseRows(const Ellipse& e) {
  const double aa = e.a * e.a, bb = e.b * e.b;
  A_ = bb * (e.c * e.c) + aa * (e.s * e.s);
  B_ = 2.0 * e.c * e.s * (bb - aa);
  C_ = bb * (e.s * e.s) + aa * (e.c * e.c);
  K_ = aa * bb;
}

bool EllipseRows::row(int64_t y, int64_t* lo, int64_t* hi) const {
  const double fy = static_cast<double>(y);
  const double by = B_ * fy;
  const double d = by * by - 4.0 * A_ * (C_ * (fy * fy) - K_);
  if (!(d >= 0)) return false;
  const double root = std::sqrt(d), twice_a = 2.0 * A_;
  const double left = (-by - root) / twice_a, right = (-by + root) / twice_a;
  constexpr double kFar = 1e15;  // beyond any display coordinate, still exact as an integer
  const double l = std::ceil(std::clamp(left, -kFar, kFar)), r = std::floor(std::clamp(right, -kFar, kFar));
  if (l > r) return false;
  *lo = static_cast<int64_t>(l);
  *hi = static_cast<int64_t>(r);
  return true;
}

bool EllipseRows::inside(int64_t x, int64_t y) const {
  int64_t lo, hi;
  return row(y, &lo, &hi) && x >= lo && x <= hi;
}

bool EllipseRows::interior(int64_t x, int64_t y) const {
  int64_t lo, hi;
  if (!row(y, &lo, &hi) || x <= lo || x >= hi) return false;
  return inside(x, y - 1) && inside(x, y + 1);
}

int64_t toward_zero(double v) { return static_cast<int64_t>(std::trunc(std::clamp(v, -1e15, 1e15))); }
int64_t nearest(double v) { return static_cast<int64_t>(std::round(std::clamp(v, -1e15, 1e15))); }

}  // namespace raduvod::raster
