// The geometric fit: a minimum of the sum of squared orthogonal distances, free of the algebraic fit's
// bias on a partial arc, the fallback to the start, outlier flags, and standard errors that match the
// spread of repeated noisy fits. The start is the library's algebraic fit, run with work memory from the
// test double.
#include "measure/math/refine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "fit/fit.h"
#include "tests/support/recording_double.h"
#include "tests/support/work_memory.h"

namespace {

using measure::Ellipse;
using measure::GeometricFit;
using measure::Point2;
using std::numbers::pi;

// n dots on the arc [t0, t1] of e, each moved along the normal by Gaussian noise.
std::vector<Point2> dots_on(const Ellipse& e, int n, double t0, double t1, double noise,
                            std::mt19937& random) {
  std::normal_distribution<double> gauss(0.0, noise);
  std::vector<Point2> dots;
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  for (int i = 0; i < n; ++i) {
    const double t = t0 + (t1 - t0) * (i + 0.5) / n;
    const double u = e.a * std::cos(t), v = e.b * std::sin(t);
    double nu = std::cos(t) / e.a, nv = std::sin(t) / e.b;
    const double len = std::hypot(nu, nv);
    const double off = noise > 0 ? gauss(random) : 0.0;
    nu = nu / len * off, nv = nv / len * off;
    dots.push_back({e.cx + c * (u + nu) - s * (v + nv), e.cy + s * (u + nu) + c * (v + nv)});
  }
  return dots;
}

class RefineTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(memory.outstanding(), 0); }
  // The library's algebraic fit, as the program's start.
  std::optional<Ellipse> algebraic(const std::vector<Point2>& dots) {
    std::vector<FitPoint> points;
    for (const Point2& p : dots) points.push_back({p.x, p.y});
    double cx, cy, a, b, tilt;
    if (Lib_dcalelps(static_cast<int32_t>(points.size()), points.data(), &cx, &cy, &a, &b, &tilt) != 0)
      return std::nullopt;
    return measure::from_library_fit(cx, cy, a, b, tilt);
  }
  testing_support::RecordingDouble device;
  testing_support::WorkMemory memory{device};
};

double sum_of_squares(const Ellipse& e, const std::vector<Point2>& dots) {
  double sum = 0;
  for (const Point2& p : dots) {
    const double d = measure::orthogonal_distance(e, p);
    sum += d * d;
  }
  return sum;
}

// ---- The optimum ----

TEST_F(RefineTest, EndsAtAMinimumWithEveryResidualNormalToTheEllipse) {
  std::mt19937 random(11);
  const Ellipse truth{210.3, 160.8, 150, 80, 0.6};
  const std::vector<Point2> dots = dots_on(truth, 30, 0.2, 2 * pi + 0.2, 0.8, random);
  const auto start = algebraic(dots);
  ASSERT_TRUE(start);
  const GeometricFit fit = measure::refine_fit(dots, *start);
  ASSERT_TRUE(fit.converged);
  const Ellipse& e = fit.ellipse;
  EXPECT_GE(e.a, e.b);
  EXPECT_GE(e.angle, 0);
  EXPECT_LT(e.angle, pi);

  double sum = 0;
  ASSERT_EQ(fit.distances.size(), dots.size());
  for (std::size_t i = 0; i < dots.size(); ++i) {
    Point2 foot;
    const double d = measure::orthogonal_distance(e, dots[i], &foot);
    EXPECT_DOUBLE_EQ(fit.distances[i], d);
    sum += d * d;
    // The residual (dot minus foot) is along the ellipse's normal at the foot: no tangential part.
    const double c = std::cos(e.angle), s = std::sin(e.angle);
    const double u = c * (foot.x - e.cx) + s * (foot.y - e.cy),
                 v = -s * (foot.x - e.cx) + c * (foot.y - e.cy);
    const double tu = -u / (e.a * e.a) * 0 - v / (e.b * e.b),
                 tv = u / (e.a * e.a);  // the tangent, in the frame
    const double tx = c * tu - s * tv, ty = s * tu + c * tv;
    const double tangential = ((dots[i].x - foot.x) * tx + (dots[i].y - foot.y) * ty) / std::hypot(tx, ty);
    EXPECT_NEAR(tangential, 0.0, 1e-9);
  }
  EXPECT_NEAR(fit.rms, std::sqrt(sum / dots.size()), 1e-12);

  // No small step of any parameter, alone or with another, lowers the sum.
  const double steps[5] = {1e-3, 1e-3, 1e-3, 1e-3, 1e-5};
  for (int i = 0; i < 5; ++i)
    for (int j = i; j < 5; ++j)
      for (double si : {-1.0, 1.0})
        for (double sj : {-1.0, 1.0}) {
          double p[5] = {e.cx, e.cy, e.a, e.b, e.angle};
          p[i] += si * steps[i];
          if (j != i) p[j] += sj * steps[j];
          EXPECT_GE(sum_of_squares({p[0], p[1], p[2], p[3], p[4]}, dots), sum * (1 - 1e-12)) << i << " " << j;
        }
}

TEST_F(RefineTest, RemovesTheAlgebraicBiasOnAPartialArc) {
  // 100 dots on 150 degrees of the outline around one end, as when the rest of an object is hidden, with
  // 1 px of noise. The algebraic fit weighs each dot by its algebraic rather than its true distance and
  // comes out too small on average; the geometric one does not. Means over 40 sets of dots.
  const Ellipse truth{300.4, 250.7, 150, 80, 0.35};
  constexpr int kSets = 40;
  double algebraic_a = 0, algebraic_b = 0, geometric_a = 0, geometric_b = 0;
  for (unsigned seed = 1; seed <= kSets; ++seed) {
    std::mt19937 random(seed);
    const std::vector<Point2> dots = dots_on(truth, 100, 1.0, 3.6, 1.0, random);
    const auto start = algebraic(dots);
    ASSERT_TRUE(start);
    const GeometricFit fit = measure::refine_fit(dots, *start);
    ASSERT_TRUE(fit.converged) << seed;
    algebraic_a += (start->a - truth.a) / kSets;
    algebraic_b += (start->b - truth.b) / kSets;
    geometric_a += (fit.ellipse.a - truth.a) / kSets;
    geometric_b += (fit.ellipse.b - truth.b) / kSets;
  }
  EXPECT_LT(algebraic_a, -5.0);
  EXPECT_LT(algebraic_b, -3.0);
  EXPECT_LT(std::fabs(geometric_a), 1.5);
  EXPECT_LT(std::fabs(geometric_b), 1.0);
}

// ---- The fallback ----

TEST_F(RefineTest, KeepsTheStartWhenItDoesNotConverge) {
  const Ellipse start{50, 50, 30, 10, 0.2};
  struct Case {
    const char* name;
    std::vector<Point2> dots;
    Ellipse start;
  } cases[] = {
      // Dots on a line: the best "ellipse" flattens into the line, which describes no object.
      {"dots on a line", {{0, 0}, {20, 2}, {40, 4}, {60, 6}, {80, 8}, {100, 10}, {120, 12}}, start},
      {"too few dots", {{0, 0}, {20, 2}, {40, 8}, {60, 6}}, start},
      {"no start", {{0, 0}, {20, 2}, {40, 8}, {60, 6}, {3, 9}, {7, 7}}, {50, 50, NAN, 10, 0.2}},
      {"a dot that is not a number", {{20, 50}, {80, 50}, {50, 40}, {50, 60}, {NAN, 45}, {30, 44}}, start},
  };
  for (const Case& c : cases) {
    const GeometricFit fit = measure::refine_fit(c.dots, c.start);
    EXPECT_FALSE(fit.converged) << c.name;
    EXPECT_EQ(fit.ellipse.cx, c.start.cx) << c.name;
    EXPECT_TRUE(fit.ellipse.a == c.start.a || (std::isnan(fit.ellipse.a) && std::isnan(c.start.a))) << c.name;
    EXPECT_EQ(fit.ellipse.angle, c.start.angle) << c.name;
    EXPECT_TRUE(std::isnan(fit.se.cx)) << c.name << ": no error without a fit";
    EXPECT_EQ(fit.distances.size(), c.dots.size()) << c.name;
    EXPECT_EQ(fit.outlier.size(), c.dots.size()) << c.name;
  }
}

// ---- Outliers ----

TEST_F(RefineTest, FlagsAPlantedBadDotAndNoGoodOne) {
  std::mt19937 random(5);
  const Ellipse truth{200, 150, 150, 80, 1.1};
  std::vector<Point2> dots = dots_on(truth, 12, 0.1, 2 * pi + 0.1, 0.3, random);
  GeometricFit clean = measure::refine_fit(dots, *algebraic(dots));
  ASSERT_TRUE(clean.converged);
  EXPECT_EQ(clean.outliers, 0);
  // Dot 4 moved 15 px outwards, as a click on a neighbouring object.
  const double dx = dots[4].x - truth.cx, dy = dots[4].y - truth.cy, len = std::hypot(dx, dy);
  dots[4] = {dots[4].x + 15 * dx / len, dots[4].y + 15 * dy / len};
  const GeometricFit fit = measure::refine_fit(dots, *algebraic(dots));
  ASSERT_TRUE(fit.converged);
  EXPECT_EQ(fit.outliers, 1);
  ASSERT_EQ(fit.outlier.size(), dots.size());
  EXPECT_TRUE(fit.outlier[4]);
}

// ---- Standard errors ----

TEST_F(RefineTest, StandardErrorsMatchTheSpreadOfRepeatedTrials) {
  const Ellipse truth{250.2, 200.9, 150, 80, 0.5};
  constexpr int kTrials = 300;
  double sum[5] = {}, sum_sq[5] = {}, se[5] = {};
  for (int trial = 0; trial < kTrials; ++trial) {
    std::mt19937 random(1000 + trial);
    const std::vector<Point2> dots = dots_on(truth, 20, 0.3, 2 * pi + 0.3, 0.7, random);
    const GeometricFit fit = measure::refine_fit(dots, *algebraic(dots));
    ASSERT_TRUE(fit.converged);
    const double err[5] = {fit.ellipse.cx - truth.cx, fit.ellipse.cy - truth.cy, fit.ellipse.a - truth.a,
                           fit.ellipse.b - truth.b, fit.ellipse.angle - truth.angle};
    const double errs[5] = {fit.se.cx, fit.se.cy, fit.se.a, fit.se.b, fit.se.angle};
    for (int k = 0; k < 5; ++k) {
      sum[k] += err[k];
      sum_sq[k] += err[k] * err[k];
      se[k] += errs[k] / kTrials;
    }
  }
  const char* names[5] = {"cx", "cy", "a", "b", "angle"};
  for (int k = 0; k < 5; ++k) {
    const double mean = sum[k] / kTrials;
    const double spread = std::sqrt(sum_sq[k] / kTrials - mean * mean);
    EXPECT_NEAR(se[k] / spread, 1.0, 0.15)
        << names[k] << ": mean standard error " << se[k] << ", spread " << spread;
  }
}

TEST_F(RefineTest, ACircleHasNoTiltToSpeakOf) {
  // A coin: the centre and radius are well determined, the direction of the major axis is not.
  for (double noise : {0.0, 0.3}) {
    std::mt19937 random(9);
    const std::vector<Point2> dots = dots_on({120.5, 99.25, 40, 40, 0}, 16, 0, 2 * pi, noise, random);
    const GeometricFit fit = measure::refine_fit(dots, *algebraic(dots));
    ASSERT_TRUE(fit.converged) << noise;
    EXPECT_NEAR(fit.ellipse.cx, 120.5, 0.3) << noise;
    EXPECT_NEAR(fit.ellipse.a, 40, 0.3) << noise;
    EXPECT_LT(fit.se.cx, 0.2) << noise;
    EXPECT_LT(fit.se.a, 0.2) << noise;
    EXPECT_GT(fit.se.angle, 0.1) << noise << ": the tilt of a circle is not known to 6 degrees";
  }
}

}  // namespace
