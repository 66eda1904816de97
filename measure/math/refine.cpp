// The geometric fit: Levenberg-Marquardt over centre, semi-axes and angle on the dots' signed orthogonal
// distances. The distance's derivative with respect to a parameter is minus the outward normal at the
// foot times the foot's motion with its ellipse parameter held: the foot's own motion along the ellipse
// adds nothing at first order, since the foot is the nearest point.
#include "measure/math/refine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace measure {

namespace {

constexpr int kN = 5;
constexpr double kStationary = 1e-6;
// Bounds on the search, which a fit that converges stays far below (a few iterations, each of one or two
// evaluations of every dot's distance), so that no set of dots can take long.
constexpr int kMaxIterations = 100;
constexpr int kMaxEvaluations = 200;
using Vec = std::array<double, kN>;
using Mat = std::array<Vec, kN>;

Vec to_vec(const Ellipse& e) { return {e.cx, e.cy, e.a, e.b, e.angle}; }
Ellipse to_ellipse(const Vec& v) { return {v[0], v[1], v[2], v[3], v[4]}; }

bool is_ellipse(const Ellipse& e) {
  return std::isfinite(e.cx) && std::isfinite(e.cy) && std::isfinite(e.a) && std::isfinite(e.b) &&
         std::isfinite(e.angle) && e.a > 0 && e.b > 0;
}

// The larger semi-axis first and the angle in [0, pi).
Ellipse normalised(Ellipse e) {
  if (e.b > e.a) {
    std::swap(e.a, e.b);
    e.angle += std::numbers::pi / 2;
  }
  e.angle = std::fmod(e.angle, std::numbers::pi);
  if (e.angle < 0) e.angle += std::numbers::pi;
  if (e.angle >= std::numbers::pi) e.angle -= std::numbers::pi;
  return e;
}

// Fills each dot's signed distance and, when asked, J^T J and J^T d; returns the sum of squared distances.
double evaluate(std::span<const Point2> dots, const Ellipse& e, std::vector<double>& d, Mat* jtj, Vec* jtd) {
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  if (jtj) *jtj = Mat{};
  if (jtd) *jtd = Vec{};
  double sum = 0;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    Point2 foot;
    d[i] = orthogonal_distance(e, dots[i], &foot);
    sum += d[i] * d[i];
    if (!jtj) continue;
    const double dx = foot.x - e.cx, dy = foot.y - e.cy;
    const double u = c * dx + s * dy, v = -s * dx + c * dy;  // the foot in the ellipse's frame
    double nu = u / (e.a * e.a), nv = v / (e.b * e.b);
    const double len = std::hypot(nu, nv);
    if (len == 0) continue;
    nu /= len;
    nv /= len;
    const double nx = c * nu - s * nv, ny = s * nu + c * nv;
    const Vec row = {-nx, -ny, -nu * u / e.a, -nv * v / e.b, nx * dy - ny * dx};
    for (int r = 0; r < kN; ++r) {
      (*jtd)[r] += row[r] * d[i];
      for (int k = 0; k <= r; ++k) (*jtj)[r][k] += row[r] * row[k];
    }
  }
  if (jtj)
    for (int r = 0; r < kN; ++r)
      for (int k = r + 1; k < kN; ++k) (*jtj)[r][k] = (*jtj)[k][r];
  return sum;
}

// Solves m x = b for a symmetric positive definite m; false when m is not.
bool cholesky_solve(Mat m, Vec b, Vec* x) {
  for (int j = 0; j < kN; ++j) {
    double diag = m[j][j];
    for (int k = 0; k < j; ++k) diag -= m[j][k] * m[j][k];
    if (!(diag > 0)) return false;
    m[j][j] = std::sqrt(diag);
    for (int i = j + 1; i < kN; ++i) {
      double v = m[i][j];
      for (int k = 0; k < j; ++k) v -= m[i][k] * m[j][k];
      m[i][j] = v / m[j][j];
    }
  }
  for (int i = 0; i < kN; ++i) {
    for (int k = 0; k < i; ++k) b[i] -= m[i][k] * b[k];
    b[i] /= m[i][i];
  }
  for (int i = kN - 1; i >= 0; --i) {
    for (int k = i + 1; k < kN; ++k) b[i] -= m[k][i] * b[k];
    b[i] /= m[i][i];
  }
  *x = b;
  return true;
}

// The diagonal of the inverse of a symmetric positive semi-definite matrix, through its eigenvalues (cyclic
// Jacobi on the matrix scaled to a unit diagonal). A parameter that the data leave undetermined, such as
// the angle of a circle, gets infinity.
Vec inverse_diagonal(const Mat& m) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  Vec scale{}, out{};
  Mat a{}, v{};
  for (int i = 0; i < kN; ++i) scale[i] = m[i][i] > 0 ? 1 / std::sqrt(m[i][i]) : 0;
  for (int i = 0; i < kN; ++i)
    for (int k = 0; k < kN; ++k) a[i][k] = m[i][k] * scale[i] * scale[k];
  for (int i = 0; i < kN; ++i) v[i][i] = 1;
  for (int sweep = 0; sweep < 50; ++sweep) {
    double off = 0;
    for (int p = 0; p < kN; ++p)
      for (int q = p + 1; q < kN; ++q) off += a[p][q] * a[p][q];
    if (off < 1e-30) break;
    for (int p = 0; p < kN; ++p)
      for (int q = p + 1; q < kN; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < kN; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < kN; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < kN; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  for (int i = 0; i < kN; ++i) {
    if (scale[i] == 0) {
      out[i] = kInf;
      continue;
    }
    double sum = 0;
    for (int k = 0; k < kN; ++k) {
      const double w = v[i][k] * v[i][k];
      if (a[k][k] <= 1e-12) {
        if (w > 1e-9) sum = kInf;
      } else {
        sum += w / a[k][k];
      }
    }
    out[i] = sum * scale[i] * scale[i];
  }
  return out;
}

double median(std::vector<double> v) {
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + mid, v.end());
  if (v.size() % 2) return v[mid];
  return (v[mid] + *std::max_element(v.begin(), v.begin() + mid)) / 2;
}

// The largest |J^T d| component against the lengths of its column and of d: zero at a stationary point.
double stationarity(const Mat& jtj, const Vec& jtd, double sum) {
  double worst = 0;
  for (int i = 0; i < kN; ++i) {
    const double norm = std::sqrt(jtj[i][i] * sum);
    if (norm > 0) worst = std::max(worst, std::fabs(jtd[i]) / norm);
  }
  return worst;
}

}  // namespace

GeometricFit refine_fit(std::span<const Point2> dots, const Ellipse& start) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  GeometricFit fit;
  fit.ellipse = start;
  fit.se = {kNaN, kNaN, kNaN, kNaN, kNaN};
  const std::size_t n = dots.size();
  // Without a start or with a dot that is not a number there is nothing to measure: every distance
  // unknown, no dot flagged.
  bool measurable = is_ellipse(start);
  for (const Point2& p : dots) measurable = measurable && std::isfinite(p.x) && std::isfinite(p.y);
  if (!measurable) {
    fit.distances.assign(n, kNaN);
    fit.rms = kNaN;
    fit.outlier.assign(n, false);
    return fit;
  }
  std::vector<double> d(n);

  double extent = 1;  // how large an ellipse these dots can honestly describe
  if (n > 0) {
    double x0 = dots[0].x, x1 = x0, y0 = dots[0].y, y1 = y0;
    for (const Point2& p : dots) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    extent = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
  }

  bool converged = false;
  Ellipse best = start;
  if (n >= 5) {
    Vec p = to_vec(start);
    Mat jtj;
    Vec jtd;
    double sum = evaluate(dots, start, d, &jtj, &jtd);
    double lambda = 1e-3;
    int evaluations = 1;
    for (int iteration = 0; iteration < kMaxIterations && !converged; ++iteration) {
      // Converged: the residuals are orthogonal to every parameter's column to one part in a million,
      // which leaves the parameters within about 1e-6 px of the minimum.
      if (sum <= 1e-24 * extent * extent * n || stationarity(jtj, jtd, sum) < kStationary) {
        converged = true;
        break;
      }
      double floor = 0;
      for (int i = 0; i < kN; ++i) floor = std::max(floor, jtj[i][i]);
      floor *= 1e-12;
      bool stepped = false;
      while (lambda < 1e16 && evaluations < kMaxEvaluations) {
        Mat m = jtj;
        for (int i = 0; i < kN; ++i) m[i][i] += lambda * std::max(jtj[i][i], floor);
        Vec minus_g, delta;
        for (int i = 0; i < kN; ++i) minus_g[i] = -jtd[i];
        Vec q = p;
        if (cholesky_solve(m, minus_g, &delta))
          for (int i = 0; i < kN; ++i) q[i] += delta[i];
        const Ellipse trial = to_ellipse(q);
        Mat trial_jtj;
        Vec trial_jtd;
        if (q != p && is_ellipse(trial)) {
          const double trial_sum = evaluate(dots, trial, d, &trial_jtj, &trial_jtd);
          ++evaluations;
          if (trial_sum < sum) {
            const double gain = sum - trial_sum;
            p = q, jtj = trial_jtj, jtd = trial_jtd, sum = trial_sum;
            lambda = std::max(lambda / 10, 1e-12);
            stepped = true;
            // A step that no longer changes the sum at the precision of the distances ends the search.
            if (gain <= 1e-15 * sum) converged = stationarity(jtj, jtd, sum) < kStationary;
            break;
          }
        }
        lambda *= 10;
      }
      // No step lowers the sum: at a minimum to within rounding, or stuck where the model breaks down.
      if (!stepped) {
        converged = stationarity(jtj, jtd, sum) < kStationary;
        break;
      }
    }
    best = normalised(to_ellipse(p));
    // An ellipse that has run off to a line or to infinity describes no object.
    if (!is_ellipse(best) || best.b < 1e-4 * best.a || best.a > 1e4 * extent) converged = false;
  }

  Mat jtj;
  Vec jtd;
  if (converged) {
    fit.ellipse = best;
    fit.converged = true;
  }
  const double sum = evaluate(dots, fit.ellipse, d, converged ? &jtj : nullptr, &jtd);
  fit.distances = d;
  fit.rms = n ? std::sqrt(sum / n) : 0;
  if (converged && n > kN) {
    const Vec inv = inverse_diagonal(jtj);
    const double variance = sum / (n - kN);
    Vec se;
    for (int i = 0; i < kN; ++i) se[i] = std::sqrt(variance * inv[i]);
    fit.se = to_ellipse(se);
  }

  fit.outlier.assign(n, false);
  if (n > 0) {
    const double med = median(d);
    std::vector<double> spread(n);
    for (std::size_t i = 0; i < n; ++i) spread[i] = std::fabs(d[i] - med);
    const double limit = std::max(3 * 1.4826 * median(spread), 1.0);
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(d[i]) > limit) {
        fit.outlier[i] = true;
        ++fit.outliers;
      }
  }
  return fit;
}

}  // namespace measure
