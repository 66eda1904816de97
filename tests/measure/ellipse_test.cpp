// The ellipse's geometry: the orthogonal distance and its foot against a dense search along the ellipse,
// for points everywhere (centre, axes, inside near the axes' ends, far away) on round and thin ellipses,
// and the tilt's convention.
#include "measure/math/ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using measure::Ellipse;
using measure::Point2;
using std::numbers::pi;

// The nearest point by brute force: a dense scan of the ellipse's parameter, then golden-section search
// around the best sample.
double nearest_by_search(const Ellipse& e, Point2 p, Point2* foot) {
  auto dist = [&](double t) {
    const Point2 q = measure::point_at(e, t);
    return std::hypot(q.x - p.x, q.y - p.y);
  };
  constexpr int kSamples = 20000;
  double best_t = 0, best = dist(0);
  for (int i = 1; i < kSamples; ++i)
    if (const double t = 2 * pi * i / kSamples, d = dist(t); d < best) best = d, best_t = t;
  double lo = best_t - 2 * pi / kSamples, hi = best_t + 2 * pi / kSamples;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 200; ++i) {
    const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (dist(m1) < dist(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  *foot = measure::point_at(e, (lo + hi) / 2);
  return dist((lo + hi) / 2);
}

// ---- Orthogonal distance ----

TEST(OrthogonalDistance, MatchesADenseSearchEverywhere) {
  const Ellipse ellipses[] = {
      {100, 80, 150, 80, 0.4},  // the benchmark's shape, tilted
      {0, 0, 10, 10, 0},        // a circle
      {-5, 7, 40, 2, 2.9},      // thin
      {3, 4, 20, 35, 1.0},      // a < b, as an iteration may pass it
  };
  for (const Ellipse& e : ellipses) {
    const double c = std::cos(e.angle), s = std::sin(e.angle);
    auto local = [&](double u, double v) { return Point2{e.cx + c * u - s * v, e.cy + s * u + c * v}; };
    const double big = std::max(e.a, e.b), small = std::min(e.a, e.b);
    const Point2 points[] = {
        local(0, 0.0),  // the centre
        local(0.3 * e.a, 0),
        local(0, 0.3 * e.b),  // on each axis, inside
        local(0.95 * e.a, 0.01),
        local(0.01, 0.9 * e.b),
        local(1.5 * e.a, 0),
        local(0, -2 * e.b),  // on each axis, outside
        local(-e.a * 0.6, e.b * 0.6),
        local(e.a * 0.7, -e.b * 0.69),
        local(3 * big, 2 * big),
        local(-small * 0.1, -small * 0.05),
        measure::point_at(e, 1.234),  // on the ellipse itself
    };
    for (const Point2& p : points) {
      Point2 foot{}, expected_foot{};
      const double d = measure::orthogonal_distance(e, p, &foot);
      const double expected = nearest_by_search(e, p, &expected_foot);
      SCOPED_TRACE(testing::Message()
                   << "ellipse a=" << e.a << " b=" << e.b << " point " << p.x << "," << p.y);
      EXPECT_NEAR(std::fabs(d), expected, 1e-7 * big);
      // The foot is on the ellipse and as far from p as |d|.
      EXPECT_NEAR(std::hypot(foot.x - p.x, foot.y - p.y), std::fabs(d), 1e-9 * big);
      const double fu = c * (foot.x - e.cx) + s * (foot.y - e.cy),
                   fv = -s * (foot.x - e.cx) + c * (foot.y - e.cy);
      EXPECT_NEAR(fu * fu / (e.a * e.a) + fv * fv / (e.b * e.b), 1.0, 1e-9);
      // Inside is negative.
      const double pu = c * (p.x - e.cx) + s * (p.y - e.cy), pv = -s * (p.x - e.cx) + c * (p.y - e.cy);
      const double level = pu * pu / (e.a * e.a) + pv * pv / (e.b * e.b);
      if (std::fabs(level - 1) > 1e-6) {
        EXPECT_EQ(d < 0, level < 1);
      }
    }
  }
}

// ---- Tilt ----

TEST(Tilt, IsCounterClockwiseOnTheScreen) {
  struct Case {
    double angle, tilt;
  } cases[] = {
      {0, 0},
      {pi / 6, 150},  // the axis points down-right in the picture: up-left turns are positive
      {pi / 2, 90},
      {5 * pi / 6, 30},  // up-right on the screen
      {pi - 1e-15, 0},   // just below pi is the x axis again, never 180
  };
  for (const Case& c : cases) {
    const double tilt = measure::tilt_degrees({0, 0, 2, 1, c.angle});
    EXPECT_NEAR(tilt, c.tilt, 1e-9) << c.angle;
    EXPECT_GE(tilt, 0);
    EXPECT_LT(tilt, 180);
  }
}

TEST(FromLibraryFit, TakesEveryTiltTheLibraryGives) {
  struct Case {
    double major, minor, tilt_deg;
    double a, b, angle;
  } cases[] = {
      {100, 50, 30, 100, 50, pi / 6},
      {100, 50, 210, 100, 50, pi / 6},                        // the same axis the other way round
      {100, 50, 359.9999999, 100, 50, pi - 1e-7 * pi / 180},  // along x, from just below 360
      {100, 50, 180, 100, 50, 0},
      {50, 100, 30, 100, 50, pi / 6 + pi / 2},  // axes in the other order
  };
  for (const Case& c : cases) {
    const Ellipse e = measure::from_library_fit(1, 2, c.major, c.minor, c.tilt_deg);
    EXPECT_EQ(e.a, c.a) << c.tilt_deg;
    EXPECT_EQ(e.b, c.b) << c.tilt_deg;
    EXPECT_NEAR(e.angle, c.angle, 1e-12) << c.tilt_deg;
    EXPECT_GE(e.angle, 0);
    EXPECT_LT(e.angle, pi);
  }
}

}  // namespace
