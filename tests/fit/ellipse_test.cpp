// The ellipse fit: the dot sets whose answers are known, agreement with an independent long-double model
// of the fit on many more, the accepted counts of each entry, and work memory refused at every request in
// turn with everything given back in order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fit/fit.h"
#include "tests/support/recording_double.h"
#include "tests/support/work_memory.h"

namespace {

using testing_support::RecordingDouble;
using testing_support::WorkMemory;
using Dots = std::vector<DotPos>;

// The five outputs, each starting as a value that the fit never gives, so that a write shows.
struct Outputs {
  static constexpr double kUntouched = -12345.5;
  double cx = kUntouched, cy = kUntouched, major = kUntouched, minor = kUntouched, tilt = kUntouched;
  bool Untouched() const {
    return cx == kUntouched && cy == kUntouched && major == kUntouched && minor == kUntouched &&
           tilt == kUntouched;
  }
};

using IntegerEntry = int32_t (*)(int32_t, const DotPos*, double*, double*, double*, double*, double*);

int32_t Fit(IntegerEntry entry, const Dots& dots, Outputs& out) {
  return entry(static_cast<int32_t>(dots.size()), dots.data(), &out.cx, &out.cy, &out.major, &out.minor,
               &out.tilt);
}
int32_t FitDouble(const std::vector<FitPoint>& dots, Outputs& out) {
  return Lib_dcalelps(static_cast<int32_t>(dots.size()), dots.data(), &out.cx, &out.cy, &out.major,
                      &out.minor, &out.tilt);
}

std::vector<FitPoint> ToPoints(const Dots& dots) {
  std::vector<FitPoint> points;
  for (const DotPos& d : dots) points.push_back({double(d.x), double(d.y)});
  return points;
}

// How far apart two directions are, as axes (modulo 180 degrees).
double AxisDistance(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 180.0);
  return std::fmin(d, 180.0 - d);
}

class FitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(memory.outstanding(), 0) << "blocks left allocated";
    EXPECT_EQ(memory.bad_releases(), 0) << "a release of a block that was not out";
  }
  RecordingDouble device;
  WorkMemory memory{device};
};

// ---- Dot sets with known answers ----

enum class Tilt { kExact, kAlongX, kMeaningless };

struct KnownCase {
  const char* name;
  Dots dots;
  int32_t result;
  double cx = 0, cy = 0, major = 0, minor = 0, tilt = 0;
  double tolerance = 0;
  Tilt tilt_check = Tilt::kExact;
};

void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }

class KnownDots : public FitTest, public ::testing::WithParamInterface<KnownCase> {};

TEST_P(KnownDots, AllEntriesGiveTheKnownAnswer) {
  const KnownCase& c = GetParam();
  Outputs small, large, doubles;
  EXPECT_EQ(Fit(Lib_fcalelps, c.dots, small), c.result);
  EXPECT_EQ(Fit(Lib_fcalelps100, c.dots, large), c.result);
  EXPECT_EQ(FitDouble(ToPoints(c.dots), doubles), c.result);
  if (c.result != 0) {
    EXPECT_TRUE(small.Untouched());
    EXPECT_TRUE(large.Untouched());
    EXPECT_TRUE(doubles.Untouched());
    return;
  }
  for (const Outputs* out : {&small, &large, &doubles}) {
    EXPECT_NEAR(out->cx, c.cx, c.tolerance);
    EXPECT_NEAR(out->cy, c.cy, c.tolerance);
    EXPECT_NEAR(out->major, c.major, c.tolerance);
    EXPECT_NEAR(out->minor, c.minor, c.tolerance);
    EXPECT_LE(out->minor, out->major);
    EXPECT_GE(out->tilt, 0.0);
    EXPECT_LT(out->tilt, 360.0);
    if (c.tilt_check == Tilt::kExact) {
      EXPECT_NEAR(out->tilt, c.tilt, c.tolerance);
    } else if (c.tilt_check == Tilt::kAlongX) {
      EXPECT_LT(AxisDistance(out->tilt, 0.0), 1e-6) << out->tilt;
    }
  }
  // The three entries run the same core on the same values.
  EXPECT_EQ(small.tilt, doubles.tilt);
  EXPECT_EQ(large.major, doubles.major);
}

INSTANTIATE_TEST_SUITE_P(
    Fit, KnownDots,
    ::testing::Values(
        KnownCase{"FiveDotsOnAnEllipse",
                  {{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}},
                  0,
                  256,
                  240,
                  100,
                  50,
                  0,
                  1e-9,
                  Tilt::kAlongX},
        KnownCase{"TiltedHalfEllipse",
                  {{343, 290}, {318, 305}, {278, 302}, {231, 283}, {191, 252}, {168, 218}, {169, 190}},
                  0,
                  255.962,
                  240.051,
                  100.368,
                  49.511,
                  29.794,
                  5e-4,
                  Tilt::kExact},
        KnownCase{
            "EightDots",
            {{356, 240}, {156, 240}, {256, 290}, {256, 190}, {316, 280}, {196, 280}, {316, 200}, {196, 200}},
            0,
            256,
            240,
            100,
            50,
            0,
            1e-9,
            Tilt::kAlongX},
        KnownCase{
            "Circle",
            {{306, 240}, {206, 240}, {256, 290}, {256, 190}, {286, 280}, {226, 280}, {286, 200}, {226, 200}},
            0,
            256,
            240,
            50,
            50,
            0,
            1e-9,
            Tilt::kMeaningless},
        // A hyperbola passes the ellipse tests; the semi-axis with no real points comes out as 0.
        KnownCase{"Hyperbola",
                  {{276, 340}, {296, 290}, {316, 273}, {336, 265}, {226, 173}, {206, 200}},
                  0,
                  256.221,
                  238.816,
                  62.768,
                  0.0,
                  45.825,
                  5e-4,
                  Tilt::kExact},
        // x^2 - y^2 = 2500 about (256, 240): the v^2 coefficient is negative and the tests reject it.
        KnownCase{
            "HyperbolaWithNegativeSquareTerm",
            {{334, 180}, {178, 180}, {310, 220}, {202, 220}, {306, 240}, {206, 240}, {314, 270}, {170, 310}},
            -2},
        KnownCase{"Collinear", {{100, 100}, {110, 110}, {120, 120}, {130, 130}, {140, 140}}, -2},
        KnownCase{"TwoPositions", {{10, 20}, {30, 40}, {10, 20}, {30, 40}, {10, 20}}, -2},
        KnownCase{"FiveTimesOneDot", {{7, 9}, {7, 9}, {7, 9}, {7, 9}, {7, 9}}, -2},
        KnownCase{"Parabola", {{140, 172}, {170, 118}, {200, 100}, {230, 118}, {260, 172}, {290, 262}}, -2}),
    [](const auto& info) { return info.param.name; });

// The conjugate of a hyperbola like the one above: the quotient of the other axis is the negative one,
// so there is no exchange and the tilt is the turn itself. Dots exactly on u^2 + 3uv + v^2 = 2500.
TEST_F(FitTest, ConjugateHyperbolaGivesZeroMinorWithoutExchange) {
  std::vector<FitPoint> dots;
  for (double v : {-40.0, -20.0, -5.0, 10.0, 30.0, 50.0})
    for (double sign : {-1.0, 1.0})
      dots.push_back({256 + (-3 * v + sign * std::sqrt(5 * v * v + 10000)) / 2, 240 + v});
  Outputs out;
  ASSERT_EQ(FitDouble(dots, out), 0);
  EXPECT_NEAR(out.cx, 256, 1e-9);
  EXPECT_NEAR(out.cy, 240, 1e-9);
  EXPECT_NEAR(out.major, std::sqrt(1000.0), 1e-9);
  EXPECT_EQ(out.minor, 0.0);
  EXPECT_NEAR(out.tilt, 45, 1e-9);
}

// ---- Agreement with an independent model ----

// The fit as a reference: the normal equations built from the design rows of each dot and solved by
// elimination with partial pivoting, all in long double, then turned to the principal axes by the same
// formulas.
struct Model {
  bool ellipse;
  long double cx, cy, major, minor, tilt;
};

Model FitModel(const std::vector<FitPoint>& dots) {
  using L = long double;
  L mx = 0, my = 0;
  for (const FitPoint& d : dots) {
    mx += d.x;
    my += d.y;
  }
  mx /= dots.size();
  my /= dots.size();
  L g[5][6] = {};
  for (const FitPoint& d : dots) {
    const L u = d.x - mx, v = d.y - my;
    const L basis[5] = {u * v, v * v, u, v, 1};
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 5; ++j) g[i][j] += basis[i] * basis[j];
      g[i][5] += basis[i] * -(u * u);
    }
  }
  for (int k = 0; k < 5; ++k) {
    int best = k;
    for (int i = k + 1; i < 5; ++i)
      if (std::fabs(g[i][k]) > std::fabs(g[best][k])) best = i;
    for (int j = 0; j < 6; ++j) std::swap(g[k][j], g[best][j]);
    for (int i = 0; i < 5; ++i) {
      if (i == k) continue;
      const L f = g[i][k] / g[k][k];
      for (int j = 0; j < 6; ++j) g[i][j] -= f * g[k][j];
    }
  }
  L coef[5];
  for (int i = 0; i < 5; ++i) coef[i] = g[i][5] / g[i][i];
  const L a = coef[0], b = coef[1], c = coef[2], d = coef[3], e = coef[4];
  const L theta = 0.5L * std::atan2(a, 1 - b);
  const L s = std::sin(theta), co = std::cos(theta);
  const L p = co * co + a * s * co + b * s * s;
  const L q = s * s - a * s * co + b * co * co;
  const L r = c * co + d * s;
  const L t = d * co - c * s;
  if (!(std::fabs(p) > 1e-5L && std::fabs(q) > 1e-5L && b > 1e-5L)) return {false, 0, 0, 0, 0, 0};
  const L k = r * r / (4 * p) - e + t * t / (4 * q);
  const L uc = -r / (2 * p), vc = -t / (2 * q);
  const L a1 = k / p < 0 ? 0 : std::sqrt(k / p), a2 = k / q < 0 ? 0 : std::sqrt(k / q);
  const L angle = (a1 < a2 ? theta + std::acos(-1.0L) / 2 : theta) * 180 / std::acos(-1.0L);
  return {true, mx + co * uc - s * vc, my + s * uc + co * vc, std::fmax(a1, a2), std::fmin(a1, a2), angle};
}

// Dots near an ellipse: `count` positions spread over `arc` degrees, rounded to whole pixels when
// `integer`, otherwise moved by a small deterministic wobble.
std::vector<FitPoint> NearEllipse(int count, double cx, double cy, double a, double b, double tilt_deg,
                                  double arc_deg, bool integer) {
  const double pi = std::acos(-1.0), phi = tilt_deg * pi / 180;
  std::vector<FitPoint> dots;
  uint32_t seed = 12345u + static_cast<uint32_t>(count);
  for (int i = 0; i < count; ++i) {
    const double w = arc_deg * pi / 180 * i / count;
    const double x = a * std::cos(w), y = b * std::sin(w);
    FitPoint p{cx + x * std::cos(phi) - y * std::sin(phi), cy + x * std::sin(phi) + y * std::cos(phi)};
    if (integer) {
      p = {std::round(p.x), std::round(p.y)};
    } else {
      seed = seed * 1664525u + 1013904223u;
      p.x += (seed >> 8) / double(1 << 24) - 0.5;
      seed = seed * 1664525u + 1013904223u;
      p.y += (seed >> 8) / double(1 << 24) - 0.5;
    }
    dots.push_back(p);
  }
  return dots;
}

void ExpectAgreesWithModel(const std::vector<FitPoint>& dots, const Outputs& out) {
  const Model m = FitModel(dots);
  ASSERT_TRUE(m.ellipse);
  auto rel = [](long double expected) { return 1e-7 * std::fmax(1.0, std::fabs(double(expected))); };
  EXPECT_NEAR(out.cx, double(m.cx), rel(m.cx));
  EXPECT_NEAR(out.cy, double(m.cy), rel(m.cy));
  EXPECT_NEAR(out.major, double(m.major), rel(m.major));
  EXPECT_NEAR(out.minor, double(m.minor), rel(m.major));
  EXPECT_LT(AxisDistance(out.tilt, double(m.tilt)), 1e-5) << out.tilt << " against " << double(m.tilt);
}

TEST_F(FitTest, AgreesWithTheModelOnNoisyEllipses) {
  struct Shape {
    int count;
    double cx, cy, a, b, tilt, arc;
  };
  const Shape shapes[] = {
      {5, 256, 240, 100, 50, 10, 300},  {7, 200, 300, 80, 30, 135, 180},    {12, 256, 240, 150, 140, 60, 360},
      {20, 100, 100, 40, 10, 100, 270}, {32, 256, 240, 200, 120, 170, 360}, {33, 300, 200, 90, 60, 75, 200},
      {64, 250, 250, 60, 55, 45, 360},  {100, 256, 240, 230, 100, 20, 360},
  };
  for (const Shape& s : shapes) {
    for (bool integer : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << s.count << " dots, tilt " << s.tilt << (integer ? ", pixels" : ""));
      const std::vector<FitPoint> dots = NearEllipse(s.count, s.cx, s.cy, s.a, s.b, s.tilt, s.arc, integer);
      Outputs out;
      if (integer) {
        Dots pixels;
        for (const FitPoint& p : dots) pixels.push_back({int32_t(p.x), int32_t(p.y)});
        ASSERT_EQ(Fit(Lib_fcalelps100, pixels, out), 0);
      } else {
        ASSERT_EQ(FitDouble(dots, out), 0);
      }
      ExpectAgreesWithModel(dots, out);
      EXPECT_LT(AxisDistance(out.tilt, s.tilt), 3.0);  // and the model is near the shape it came from
    }
  }
}

TEST_F(FitTest, KnownSetsAgreeWithTheModel) {
  const Dots tilted = {{343, 290}, {318, 305}, {278, 302}, {231, 283}, {191, 252}, {168, 218}, {169, 190}};
  const Dots hyperbola = {{276, 340}, {296, 290}, {316, 273}, {336, 265}, {226, 173}, {206, 200}};
  for (const Dots* dots : {&tilted, &hyperbola}) {
    Outputs out;
    ASSERT_EQ(Fit(Lib_fcalelps, *dots, out), 0);
    ExpectAgreesWithModel(ToPoints(*dots), out);
  }
}

// ---- The order of the arithmetic ----

// The fit written out once more in double precision, step by step in the order that fixes its rounding:
// the means through the reciprocal of the count, the sums in input order, Gauss-Jordan on the diagonal
// with true divisions, the turn through atan2(A, 1 - B) and the exchange with its own constants. The
// library must agree with it bit for bit; any change of order shows in the last bits of some output.
struct Steps {
  bool ellipse;
  double cx, cy, major, minor, tilt;
};

Steps FitSteps(const std::vector<FitPoint>& dots) {
  const double n = static_cast<double>(dots.size());
  double sx = 0, sy = 0;
  for (const FitPoint& d : dots) sx += d.x;
  for (const FitPoint& d : dots) sy += d.y;
  const double inv = 1.0 / n;
  const double mx = sx * inv, my = sy * inv;
  double su = 0, sv = 0, suu = 0, suv = 0, svv = 0, suuu = 0, suuv = 0, suvv = 0, svvv = 0, suuuv = 0,
         suuvv = 0, suvvv = 0, svvvv = 0;
  for (const FitPoint& d : dots) {
    const double u = d.x - mx, v = d.y - my;
    su += u;
    sv += v;
    suu += u * u;
    suv += u * v;
    svv += v * v;
    suuu += u * u * u;
    suuv += u * u * v;
    suvv += u * v * v;
    svvv += v * v * v;
    suuuv += u * u * u * v;
    suuvv += u * u * v * v;
    suvvv += u * v * v * v;
    svvvv += v * v * v * v;
  }
  double g[5][5] = {{suuvv, suvvv, suuv, suvv, suv},
                    {suvvv, svvvv, suvv, svvv, svv},
                    {suuv, suvv, suu, suv, su},
                    {suvv, svvv, suv, svv, sv},
                    {suv, svv, su, sv, n}};
  const double h[5] = {-suuuv, -suuvv, -suuu, -suuv, -suu};
  for (int k = 0; k < 5; ++k) {
    const double p = g[k][k];
    if (!(std::fabs(p) >= 1e-9)) return {false, 0, 0, 0, 0, 0};
    for (int j = 0; j < 5; ++j) g[k][j] /= p;
    g[k][k] = 1 / p;
    for (int i = 0; i < 5; ++i) {
      if (i == k) continue;
      const double f = g[i][k];
      for (int j = 0; j < 5; ++j)
        if (j != k) g[i][j] -= g[k][j] * f;
      g[i][k] = -f / p;
    }
  }
  double coef[5];
  for (int i = 0; i < 5; ++i) {
    coef[i] = 0;
    for (int j = 0; j < 5; ++j) coef[i] += g[i][j] * h[j];
  }
  const double a = coef[0], b = coef[1], c = coef[2], d = coef[3], e = coef[4];
  const double theta = 0.5 * std::atan2(a, 1 - b);
  const double s = std::sin(theta), co = std::cos(theta);
  const double p = co * co + a * s * co + b * (s * s);
  const double q = s * s - a * s * co + b * (co * co);
  const double r = 2 * (c / 2 * co + d / 2 * s);
  const double t = 2 * (d / 2 * co - c / 2 * s);
  if (!(std::fabs(p) > 1e-5) || !(std::fabs(q) > 1e-5) || !(b > 1e-5)) return {false, 0, 0, 0, 0, 0};
  const double k = r * r / (4 * p) - e + t * t / (4 * q);
  const double uc = -r / (2 * p), vc = -t / (2 * q);
  double a1 = k / p, a2 = k / q;
  a1 = a1 < 0 ? 0.0 : std::sqrt(a1);
  a2 = a2 < 0 ? 0.0 : std::sqrt(a2);
  double major = a1, minor = a2, turn = theta;
  if (a1 < a2) {
    major = a2;
    minor = a1;
    turn += 1.570796326794895;
    if (turn > 3.14159265358979) turn += -6.28318530717958;
  }
  if (turn < 0) turn += 6.28318530717958;
  return {true, mx + co * uc - s * vc, my + s * uc + co * vc, major, minor, turn * 180.0 * 0.318309886183791};
}

TEST_F(FitTest, FollowsItsStepsBitForBit) {
  std::vector<std::vector<FitPoint>> sets = {
      ToPoints({{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}}),
      ToPoints({{343, 290}, {318, 305}, {278, 302}, {231, 283}, {191, 252}, {168, 218}, {169, 190}}),
      ToPoints(
          {{306, 240}, {206, 240}, {256, 290}, {256, 190}, {286, 280}, {226, 280}, {286, 200}, {226, 200}}),
      ToPoints({{276, 340}, {296, 290}, {316, 273}, {336, 265}, {226, 173}, {206, 200}}),
      // Seven dots whose sums divided by the count round otherwise than multiplied by its reciprocal.
      ToPoints({{101, 33}, {250, 417}, {388, 129}, {60, 301}, {471, 250}, {199, 88}, {333, 460}}),
  };
  for (int count : {5, 6, 9, 13, 21, 32, 45, 77, 100})
    for (bool integer : {true, false})
      sets.push_back(NearEllipse(count, 250 + count, 240 - count / 3.0, 30 + 2 * count, 20 + count,
                                 7.0 * count, 360 - count, integer));
  int compared = 0;
  for (const std::vector<FitPoint>& dots : sets) {
    SCOPED_TRACE(::testing::Message()
                 << dots.size() << " dots from (" << dots[0].x << ", " << dots[0].y << ")");
    const Steps expected = FitSteps(dots);
    Outputs out;
    const int32_t result = FitDouble(dots, out);
    ASSERT_EQ(result, expected.ellipse ? 0 : -2);
    if (!expected.ellipse) continue;
    ++compared;
    EXPECT_EQ(out.cx, expected.cx);
    EXPECT_EQ(out.cy, expected.cy);
    EXPECT_EQ(out.major, expected.major);
    EXPECT_EQ(out.minor, expected.minor);
    EXPECT_EQ(out.tilt, expected.tilt);
  }
  EXPECT_GE(compared, 10);
}

const Dots kFiveDots = {{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}};

// ---- Results that are not finite ----

// The known five-dot ellipse with two of its dots moved far out along x. Up to about 1e77 the fit still
// finds finite values; beyond, the sums overflow and the steps come out with infinite semi-axes, or give
// up. No entry may report an ellipse with a centre, semi-axis or tilt that is not finite; the finite
// ones stay exactly what the steps give.
TEST_F(FitTest, DotsFarOutGiveNoEllipseUnlessEveryResultIsFinite) {
  int overflowed = 0, finite = 0;
  for (double far : {1e40, 1e70, 1e77, 1e78, 1e80, 1e83, 1e85, 1e100, 1e200}) {
    SCOPED_TRACE(::testing::Message() << "dots out to " << far);
    std::vector<FitPoint> dots = ToPoints(kFiveDots);
    dots[1].x *= far / 256;
    dots[3].x *= far / 256;
    const Steps steps = FitSteps(dots);
    const bool all_finite = steps.ellipse && std::isfinite(steps.cx) && std::isfinite(steps.cy) &&
                            std::isfinite(steps.major) && std::isfinite(steps.minor) &&
                            std::isfinite(steps.tilt);
    Outputs out;
    const int32_t result = FitDouble(dots, out);
    if (all_finite) {
      ++finite;
      ASSERT_EQ(result, 0);
      EXPECT_EQ(out.cx, steps.cx);
      EXPECT_EQ(out.major, steps.major);
      EXPECT_EQ(out.tilt, steps.tilt);
    } else {
      overflowed += steps.ellipse;
      EXPECT_EQ(result, -2);
      EXPECT_TRUE(out.Untouched());
    }
  }
  // The table must keep reaching both sides.
  EXPECT_GE(finite, 2);
  EXPECT_GE(overflowed, 3);
}

// Dots that are not numbers, or infinite, never make an ellipse.
TEST_F(FitTest, DotsThatAreNotFiniteGiveNoEllipse) {
  const double inf = INFINITY, nan = NAN;
  for (const FitPoint bad : {FitPoint{inf, 0}, FitPoint{0, -inf}, FitPoint{nan, 5}, FitPoint{1e308, 1e308}}) {
    std::vector<FitPoint> dots = ToPoints(kFiveDots);
    dots[2] = bad;
    Outputs out;
    EXPECT_EQ(FitDouble(dots, out), -2) << bad.x << ", " << bad.y;
    EXPECT_TRUE(out.Untouched());
  }
}

// ---- Accepted counts ----

TEST_F(FitTest, EachEntryAcceptsItsCountsOnly) {
  struct CountCase {
    const char* entry;
    int count;
    int32_t result;
  };
  const CountCase cases[] = {
      {"fcalelps", 4, -1},    {"fcalelps", 5, 0},     {"fcalelps", 32, 0},     {"fcalelps", 33, -1},
      {"fcalelps100", 4, -1}, {"fcalelps100", 33, 0}, {"fcalelps100", 100, 0}, {"fcalelps100", 101, -1},
      {"dcalelps", 4, -1},    {"dcalelps", 5, 0},     {"dcalelps", 100, 0},    {"dcalelps", 101, -1},
      {"fcalelps", 0, -1},    {"fcalelps", -5, -1},   {"dcalelps", -1, -1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entry << " with " << c.count << " dots");
    const std::vector<FitPoint> points = NearEllipse(std::max(c.count, 5), 256, 240, 120, 70, 30, 360, true);
    Dots pixels;
    for (const FitPoint& p : points) pixels.push_back({int32_t(p.x), int32_t(p.y)});
    Outputs out;
    const int before = memory.requests();
    const std::string entry = c.entry;
    int32_t result;
    if (entry == "dcalelps")
      result = Lib_dcalelps(c.count, points.data(), &out.cx, &out.cy, &out.major, &out.minor, &out.tilt);
    else
      result = (entry == "fcalelps" ? Lib_fcalelps : Lib_fcalelps100)(
          c.count, pixels.data(), &out.cx, &out.cy, &out.major, &out.minor, &out.tilt);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_NEAR(out.major, 120, 1.0);
      EXPECT_NEAR(out.minor, 70, 1.0);
    } else {
      EXPECT_TRUE(out.Untouched());
      EXPECT_EQ(memory.requests(), before) << "work memory asked for a count that is refused";
    }
  }
}

// ---- Work memory ----

TEST_F(FitTest, IntegerEntryTakesDotsMatrixAndVectorsAndGivesThemBackInOrder) {
  Outputs out;
  ASSERT_EQ(Fit(Lib_fcalelps, kFiveDots, out), 0);
  // dots, the pointer array of G, its five rows, p, h
  const auto granted = memory.granted();
  ASSERT_EQ(granted.size(), 9u);
  const auto& events = memory.events();
  EXPECT_EQ(events[0].bytes, 5 * 16);
  EXPECT_EQ(events[1].bytes, static_cast<int32_t>(6 * sizeof(double*)));
  for (int i = 2; i < 9; ++i) EXPECT_EQ(events[i].bytes, 40);
  // h, p, the rows of G in order, its pointer array, then the dots
  const std::vector<const void*> expected = {granted[8], granted[7], granted[2], granted[3], granted[4],
                                             granted[5], granted[6], granted[1], granted[0]};
  EXPECT_EQ(memory.released(), expected);
}

TEST_F(FitTest, NoEllipseGivesBackEverythingInOrder) {
  const Dots line = {{100, 100}, {110, 110}, {120, 120}, {130, 130}, {140, 140}};
  Outputs out;
  ASSERT_EQ(Fit(Lib_fcalelps, line, out), -2);
  const auto granted = memory.granted();
  ASSERT_EQ(granted.size(), 9u);
  const std::vector<const void*> expected = {granted[8], granted[7], granted[2], granted[3], granted[4],
                                             granted[5], granted[6], granted[1], granted[0]};
  EXPECT_EQ(memory.released(), expected);
}

// For each refused request of Lib_fcalelps (1: the dot block, 2: the pointer array of G, 3..7: its rows,
// 8: p, 9: h), the blocks given back, as indices into the blocks granted before the refusal.
const std::vector<std::vector<int>> kReleasesAfterRefusal = {
    {},                        // dot block
    {0},                       // pointer array of G: the dots
    {1, 0},                    // row 0: the array, the dots
    {2, 1, 0},                 // row 1: rows downwards, the array, the dots
    {3, 2, 1, 0},              // row 2
    {4, 3, 2, 1, 0},           // row 3
    {5, 4, 3, 2, 1, 0},        // row 4
    {2, 3, 4, 5, 6, 1, 0},     // p: G (rows upwards, the array), the dots
    {7, 2, 3, 4, 5, 6, 1, 0},  // h: p, then G, the dots
};

TEST_F(FitTest, RefusalAtEachRequestGivesBackAllThatWasTaken) {
  for (const bool integer : {true, false}) {
    // Lib_dcalelps has no dot block: its requests are those of Lib_fcalelps from the second on.
    const int skip = integer ? 0 : 1;
    for (int k = 1; k + skip <= 9; ++k) {
      SCOPED_TRACE(::testing::Message()
                   << (integer ? "Lib_fcalelps" : "Lib_dcalelps") << ", request " << k << " refused");
      RecordingDouble local_device;
      WorkMemory local{local_device};
      local.RefuseRequest(k);
      Outputs out;
      const int32_t result =
          integer ? Fit(Lib_fcalelps, kFiveDots, out) : FitDouble(ToPoints(kFiveDots), out);
      EXPECT_EQ(result, integer && k == 1 ? -1 : -3);
      EXPECT_TRUE(out.Untouched());
      EXPECT_EQ(local.requests(), k) << "asked again after a refusal";
      EXPECT_EQ(local.outstanding(), 0);
      EXPECT_EQ(local.bad_releases(), 0);
      const auto granted = local.granted();
      std::vector<const void*> expected;
      for (int index : kReleasesAfterRefusal[k - 1 + skip])
        if (index - skip >= 0) expected.push_back(granted.at(index - skip));
      EXPECT_EQ(local.released(), expected);
    }
  }
}

}  // namespace
