// The least-squares ellipse fit: a conic with its u^2 coefficient fixed at 1 is fitted to the dots in
// coordinates centred on their mean, through 5 x 5 normal equations, and then turned to its principal axes
// to give centre, semi-axes and tilt. Three entries differ only in the dot type and the accepted count; all
// end in one core. The order of the arithmetic is part of the result and is kept as written.
#include <cmath>
#include <cstdint>

#include "fit/fit.h"
#include "syslib/syslib.h"

namespace {

constexpr int32_t kMinDots = 5;
constexpr int32_t kMaxDotsSmall = 32;
constexpr int32_t kMaxDots = 100;

// Below these the conic is not taken for an ellipse.
constexpr double kMinCoefficient = 1e-5;

// Used exactly as they stand: the tilt must come out the same bit for bit.
constexpr double kQuarterTurn = 1.570796326794895;
constexpr double kHalfTurn = 3.14159265358979;
constexpr double kFullTurn = 6.28318530717958;
constexpr double kInversePi = 0.318309886183791;

// Two doubles side by side. Each operation on a pair is the same IEEE operation on each of its two
// halves, so a sum kept in one half is added up in the same order, to the same bits, as a lone double;
// pairing the thirteen sums lets the processor add two of them at a time.
using Pair = double __attribute__((vector_size(16)));

// The thirteen sums over the centred dots, in pairs: (u, v), (uu, uv), (uv, vv), (uuu, uuv), (uvv, vvv),
// (uuuv, uuvv), (uvvv, vvvv). Every product is formed left to right from the one before it, as
// u * u * u * v is ((u * u) * u) * v.
struct Sums {
  double u, v, uu, uv, vv, uuu, uuv, uvv, vvv, uuuv, uuvv, uvvv, vvvv;
};

Sums centred_sums(int32_t count, const FitPoint* dots, double mx, double my) {
  const Pair mean = {mx, my};
  Pair s1 = {0, 0}, s2 = {0, 0}, s2b = {0, 0}, s3 = {0, 0}, s3b = {0, 0}, s4 = {0, 0}, s4b = {0, 0};
  for (int32_t i = 0; i < count; ++i) {
    const Pair d = Pair{dots[i].x, dots[i].y} - mean;  // (u, v)
    const Pair uu = {d[0], d[0]};
    const Pair vv = {d[1], d[1]};
    const Pair p2 = uu * d;   // (uu, uv)
    const Pair p2b = d * vv;  // (uv, vv)
    const Pair p3 = Pair{p2[0], p2[0]} * d;
    const Pair p3b = p2b * vv;
    const Pair p4 = p3 * vv;
    const Pair p4b = p3b * vv;
    s1 += d;
    s2 += p2;
    s2b += p2b;
    s3 += p3;
    s3b += p3b;
    s4 += p4;
    s4b += p4b;
  }
  return {s1[0], s1[1], s2[0], s2[1], s2b[1], s3[0], s3[1], s3b[0], s3b[1], s4[0], s4[1], s4b[0], s4b[1]};
}

// The fit itself, given the sums of the dots' x and y; the outputs are written only when it gives 0. Work
// memory: G, p and h, released on every way out in the order h, p, G.
int32_t fit_core(int32_t count, const FitPoint* dots, double sum_x, double sum_y, double* cx, double* cy,
                 double* major, double* minor, double* tilt) {
  Matrix g = Lib_matalloc(5, 5);
  if (!g) return -3;
  Vector p = Lib_vecalloc(5);
  if (!p) {
    Lib_matfree(g);
    return -3;
  }
  Vector h = Lib_vecalloc(5);
  if (!h) {
    Lib_vecfree(p);
    Lib_matfree(g);
    return -3;
  }

  const double n = count;
  const double reciprocal = 1.0 / n;
  const double mx = sum_x * reciprocal;
  const double my = sum_y * reciprocal;
  const Sums s = centred_sums(count, dots, mx, my);

  // Normal equations over the basis (uv, v^2, u, v, 1) for the coefficients (A, B, C, D, E).
  const double table[5][5] = {
      {s.uuvv, s.uvvv, s.uuv, s.uvv, s.uv},
      {s.uvvv, s.vvvv, s.uvv, s.vvv, s.vv},
      {s.uuv, s.uvv, s.uu, s.uv, s.u},
      {s.uvv, s.vvv, s.uv, s.vv, s.v},
      {s.uv, s.vv, s.u, s.v, n},
  };
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) g[i][j] = table[i][j];
  h[0] = -s.uuuv;
  h[1] = -s.uuvv;
  h[2] = -s.uuu;
  h[3] = -s.uuv;
  h[4] = -s.uu;

  int32_t result = -2;
  if (Lib_matinv(g) == 0) {
    Lib_matmulvec(p, g, h);
    const double a = p[0], b = p[1], c_ = p[2], d = p[3], e = p[4];

    // Turn the frame so that the cross term vanishes.
    const double theta = 0.5 * std::atan2(a, 1.0 - b);
    const double sn = std::sin(theta);
    const double cs = std::cos(theta);
    const double pp = cs * cs + a * sn * cs + b * (sn * sn);
    const double qq = sn * sn - a * sn * cs + b * (cs * cs);
    const double rr = 2.0 * ((c_ / 2.0) * cs + (d / 2.0) * sn);
    const double tt = 2.0 * ((d / 2.0) * cs - (c_ / 2.0) * sn);

    // Each test is written so that a NaN fails it.
    const bool ellipse =
        std::fabs(pp) > kMinCoefficient && std::fabs(qq) > kMinCoefficient && b > kMinCoefficient;
    if (ellipse) {
      const double k = rr * rr / (4.0 * pp) - e + tt * tt / (4.0 * qq);
      const double uc = -rr / (2.0 * pp);
      const double vc = -tt / (2.0 * qq);
      const double centre_x = mx + cs * uc - sn * vc;
      const double centre_y = my + sn * uc + cs * vc;

      // A conic without real points along an axis (a hyperbola, or K of the wrong sign) gives that
      // semi-axis as 0.
      const double q1 = k / pp;
      const double q2 = k / qq;
      const double a1 = q1 < 0.0 ? 0.0 : std::sqrt(q1);
      const double a2 = q2 < 0.0 ? 0.0 : std::sqrt(q2);
      double big = a1, small = a2, t = theta;
      if (a1 < a2) {
        big = a2;
        small = a1;
        t += kQuarterTurn;
        if (t > kHalfTurn) t += -kFullTurn;
      }
      if (t < 0.0) t += kFullTurn;
      const double degrees = t * 180.0 * kInversePi;

      // Dots far enough out overflow the sums or the size: an ellipse that cannot be stated in finite
      // numbers is no ellipse.
      if (std::isfinite(centre_x) && std::isfinite(centre_y) && std::isfinite(big) && std::isfinite(small) &&
          std::isfinite(degrees)) {
        *cx = centre_x;
        *cy = centre_y;
        *major = big;
        *minor = small;
        *tilt = degrees;
        result = 0;
      }
    }
  }

  Lib_vecfree(h);
  Lib_vecfree(p);
  Lib_matfree(g);
  return result;
}

// The integer entries: the dots are converted into a block of work memory of their own, which goes back
// after the core has run.
int32_t fit_integer_dots(int32_t limit, int32_t count, const DotPos* dots, double* cx, double* cy,
                         double* major, double* minor, double* tilt) {
  if (count < kMinDots || count > limit) return -1;
  auto* points = static_cast<FitPoint*>(Lib_workalloc(count * static_cast<int32_t>(sizeof(FitPoint))));
  if (!points) return -1;
  // Whole numbers add up exactly in a double while the total stays below 2^53, which 100 dots of 32 bits
  // never reach: the sums are taken here in integers, as the dots are converted, and are the very sums that
  // adding the converted dots one after another would give.
  int64_t sum_x = 0, sum_y = 0;
  for (int32_t i = 0; i < count; ++i) {
    points[i].x = dots[i].x;
    points[i].y = dots[i].y;
    sum_x += dots[i].x;
    sum_y += dots[i].y;
  }
  const int32_t result = fit_core(count, points, static_cast<double>(sum_x), static_cast<double>(sum_y), cx,
                                  cy, major, minor, tilt);
  Lib_workfree(points);
  return result;
}

}  // namespace

extern "C" {

int32_t Lib_fcalelps(int32_t count, const DotPos* dots, double* cx, double* cy, double* major, double* minor,
                     double* tilt) {
  return fit_integer_dots(kMaxDotsSmall, count, dots, cx, cy, major, minor, tilt);
}

int32_t Lib_fcalelps100(int32_t count, const DotPos* dots, double* cx, double* cy, double* major,
                        double* minor, double* tilt) {
  return fit_integer_dots(kMaxDots, count, dots, cx, cy, major, minor, tilt);
}

int32_t Lib_dcalelps(int32_t count, const FitPoint* dots, double* cx, double* cy, double* major,
                     double* minor, double* tilt) {
  if (count < kMinDots || count > kMaxDots) return -1;
  double sum_x = 0, sum_y = 0;
  for (int32_t i = 0; i < count; ++i) {
    sum_x += dots[i].x;
    sum_y += dots[i].y;
  }
  return fit_core(count, dots, sum_x, sum_y, cx, cy, major, minor, tilt);
}

}  // extern "C"
