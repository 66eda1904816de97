// Orthogonal distance from a point to an ellipse: the point is taken into the ellipse's own frame and
// folded into the first quadrant, where the foot is found by bisection on the root of a monotone function
// of one variable, which converges for every point, on an axis or at the centre included.
#include "measure/math/ellipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace measure {

double tilt_degrees(const Ellipse& e) {
  // The screen's y axis points up where the picture's points down: the tilt runs the other way.
  double tilt = std::fmod(180.0 - e.angle * (180.0 / std::numbers::pi), 180.0);
  if (tilt < 0) tilt += 180.0;
  if (tilt >= 180.0) tilt -= 180.0;
  return tilt;
}

Ellipse from_library_fit(double cx, double cy, double major, double minor, double tilt_deg) {
  double angle = tilt_deg * (std::numbers::pi / 180);
  if (minor > major) {
    std::swap(major, minor);
    angle += std::numbers::pi / 2;
  }
  angle = std::fmod(angle, std::numbers::pi);
  if (angle < 0) angle += std::numbers::pi;
  if (angle >= std::numbers::pi) angle -= std::numbers::pi;
  return {cx, cy, major, minor, angle};
}

namespace {

// The root t > 0 of (r0 z0 / (t + r0 - 1))^2 + (z1 / t)^2 = 1, where r0 = (e0 / e1)^2 >= 1 and
// z0, z1 > 0; g is the function's value at t = 1, whose sign brackets the root. The unknown is kept as t
// (not t - 1) so that a point next to the major axis, where the root is about z1, keeps its precision.
double bisect_root(double r0, double z0, double z1, double g) {
  const double n0 = r0 * z0;
  double t0 = z1;
  double t1 = g < 0 ? 1.0 : std::hypot(n0, z1);
  double t = 0;
  for (int i = 0; i < 2200; ++i) {
    t = 0.5 * (t0 + t1);
    if (t == t0 || t == t1) break;
    const double ratio0 = n0 / (t + (r0 - 1.0)), ratio1 = z1 / t;
    const double value = ratio0 * ratio0 + ratio1 * ratio1 - 1.0;
    if (value > 0) {
      t0 = t;
    } else if (value < 0) {
      t1 = t;
    } else {
      break;
    }
  }
  return t;
}

// The nearest point (x0, x1) to (y0, y1) on the ellipse with semi-axes e0 >= e1 > 0 along the
// coordinate axes, for y0, y1 >= 0.
void nearest_in_quadrant(double e0, double e1, double y0, double y1, double* x0, double* x1) {
  if (y1 > 0) {
    if (y0 > 0) {
      const double z0 = y0 / e0, z1 = y1 / e1;
      const double g = z0 * z0 + z1 * z1 - 1.0;
      if (g != 0) {
        const double r0 = (e0 / e1) * (e0 / e1);
        const double t = bisect_root(r0, z0, z1, g);
        *x0 = r0 * y0 / (t + (r0 - 1.0));
        *x1 = y1 / t;
      } else {
        *x0 = y0;
        *x1 = y1;
      }
    } else {
      *x0 = 0;
      *x1 = e1;
    }
    return;
  }
  // On the major axis: inside the evolute's cusp the foot lies off the axis.
  const double numer0 = e0 * y0, denom0 = e0 * e0 - e1 * e1;
  if (numer0 < denom0) {
    const double xde0 = numer0 / denom0;
    *x0 = e0 * xde0;
    *x1 = e1 * std::sqrt(std::max(0.0, 1.0 - xde0 * xde0));
  } else {
    *x0 = e0;
    *x1 = 0;
  }
}

}  // namespace

Point2 point_at(const Ellipse& e, double t) {
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double u = e.a * std::cos(t), v = e.b * std::sin(t);
  return {e.cx + u * c - v * s, e.cy + u * s + v * c};
}

double orthogonal_distance(const Ellipse& e, Point2 p, Point2* foot) {
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double dx = p.x - e.cx, dy = p.y - e.cy;
  // Into the ellipse's frame, then (the larger semi-axis first) into the first quadrant.
  double u = c * dx + s * dy, v = -s * dx + c * dy;
  double e0 = e.a, e1 = e.b;
  const bool swapped = e1 > e0;
  if (swapped) {
    std::swap(e0, e1);
    std::swap(u, v);
  }
  double x0 = 0, x1 = 0;
  nearest_in_quadrant(e0, e1, std::fabs(u), std::fabs(v), &x0, &x1);
  x0 = std::copysign(x0, u);
  x1 = std::copysign(x1, v);
  const double distance = std::hypot(u - x0, v - x1);
  const double level = (u / e0) * (u / e0) + (v / e1) * (v / e1);
  if (swapped) std::swap(x0, x1);
  if (foot) *foot = {e.cx + c * x0 - s * x1, e.cy + s * x0 + c * x1};
  return level < 1.0 ? -distance : distance;
}

}  // namespace measure
