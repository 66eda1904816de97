// How well the measuring program finds an ellipse in a picture, against the truth it was drawn from.
// Draws pictures of known ellipses (an edge blurred by a Gaussian of sigma 1.5 px, noise of sigma 4 gray
// levels on a contrast of 120, a textured ground, a small neighbouring object), replays 12 clicks per
// ellipse, each within 4 px of the true edge, and prints the median errors over the pictures of the
// snapped geometric fit, of the raw clicks fitted algebraically by the library on the headless device,
// and of OpenCV's cv::fitEllipse on the raw clicks where it was found; then how often the truth lies
// within the standard errors, and what happens when one click lands on the neighbour's edge. The times
// of a snap and of a fit with its refinement and errors follow as benchmarks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/device_start.h"
#include "bench/ratio_reporter.h"
#include "fit/fit.h"
#include "measure/math/edge.h"
#include "measure/math/ellipse.h"
#include "measure/math/refine.h"

#if OVALDEMO_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using measure::Ellipse;
using measure::Point2;
using std::numbers::pi;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kPictures = 40;
constexpr int kClicks = 12;
constexpr double kBlur = 1.5, kNoise = 4, kContrast = 120;
constexpr double kClickReach = 4;  // a click lands this close to the true edge
constexpr double kSnapRadius = 6;  // what the program passes at zoom 1: 6 display pixels
constexpr double kGap = 12, kNeighbourRadius = 25;

Point2 outward_normal(const Ellipse& e, double t) {
  const double nu = std::cos(t) / e.a, nv = std::sin(t) / e.b, len = std::hypot(nu, nv);
  return {(std::cos(e.angle) * nu - std::sin(e.angle) * nv) / len,
          (std::sin(e.angle) * nu + std::cos(e.angle) * nv) / len};
}

// The share of a Gaussian of sigma kBlur around p that the ellipse covers: the ellipse drawn and then
// blurred as a lens blurs it. Exactly along x (the chord of each row, through the error function), by
// quadrature along y.
double coverage(const Ellipse& e, Point2 p) {
  const double c = std::cos(e.angle), s = std::sin(e.angle);
  const double qa = c * c / (e.a * e.a) + s * s / (e.b * e.b);
  const double qb = 2 * c * s * (1 / (e.a * e.a) - 1 / (e.b * e.b));
  const double qc = s * s / (e.a * e.a) + c * c / (e.b * e.b);
  const double px = p.x - e.cx, py = p.y - e.cy;
  // Far from the outline the answer is 0 or 1: the ellipse scaled by k lies (k - 1) b or more away.
  const double k = std::sqrt(qa * px * px + qb * px * py + qc * py * py);
  if ((k - 1) * e.b > 7 * kBlur) return 0;
  if ((1 - k) * e.b > 7 * kBlur) return 1;
  constexpr int kNodes = 56;
  const double span = 7 * kBlur, step = 2 * span / kNodes;
  double sum = 0, weights = 0;
  for (int i = 0; i <= kNodes; ++i) {
    const double eta = -span + i * step, y = py + eta;
    const double w = std::exp(-eta * eta / (2 * kBlur * kBlur)) * (i == 0 || i == kNodes ? 0.5 : 1.0);
    weights += w;
    const double disc = qb * qb * y * y - 4 * qa * (qc * y * y - 1);
    if (disc <= 0) continue;
    const double x1 = (-qb * y - std::sqrt(disc)) / (2 * qa), x2 = (-qb * y + std::sqrt(disc)) / (2 * qa);
    const double root2 = std::sqrt(2.0) * kBlur;
    sum += w * 0.5 * (std::erfc(-(x2 - px) / root2) - std::erfc(-(x1 - px) / root2));
  }
  return sum / weights;
}

struct Scene {
  Ellipse truth;
  Ellipse neighbour;  // a small round object beside it
  std::vector<std::uint16_t> samples;
  std::vector<Point2> clicks;
  Point2 stray_click;  // a click on the neighbour's edge, for the outlier case
  int replaced = 0;    // the click that the stray one takes the place of
};

Scene draw_scene(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::normal_distribution<double> gauss(0, kNoise);
  Scene s;
  s.truth = {kWidth / 2.0 + 20 * (unit(random) - 0.5), kHeight / 2.0 + 20 * (unit(random) - 0.5),
             145 + 10 * unit(random), 75 + 10 * unit(random), pi * unit(random)};
  const double t_neighbour = pi / 2 + 0.6 * (unit(random) - 0.5) + (unit(random) < 0.5 ? 0 : pi);
  const Point2 foot = measure::point_at(s.truth, t_neighbour), n = outward_normal(s.truth, t_neighbour);
  s.neighbour = {foot.x + (kGap + kNeighbourRadius) * n.x, foot.y + (kGap + kNeighbourRadius) * n.y,
                 kNeighbourRadius, kNeighbourRadius, 0};

  // The ground: gentle shading and a finer weave, with phases of its own in every picture.
  const double p1 = 2 * pi * unit(random), p2 = 2 * pi * unit(random), p3 = 2 * pi * unit(random);
  s.samples.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double ground = 60 + 10 * std::sin(x / 37.0 + y / 53.0 + p1) +
                            6 * std::sin(y / 19.0 - x / 29.0 + p2) +
                            4 * std::sin(x / 2.9 + p3) * std::sin(y / 3.3 + p1);
      const Point2 p{double(x), double(y)};
      const double cover = std::min(1.0, coverage(s.truth, p) + coverage(s.neighbour, p));
      const double v = ground + kContrast * cover + gauss(random);
      s.samples[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 255L));
    }

  // The clicks: spread round the outline, each on a whole pixel (a click at zoom 1) within reach of the
  // edge, none within reach of the neighbour.
  auto click_near = [&](Point2 target, const Ellipse& on) {
    for (;;) {
      const double r = kClickReach * std::sqrt(unit(random)), phi = 2 * pi * unit(random);
      const Point2 c{std::round(target.x + r * std::cos(phi)), std::round(target.y + r * std::sin(phi))};
      if (std::fabs(measure::orthogonal_distance(on, c)) <= kClickReach) return c;
    }
  };
  const double phase = 2 * pi * unit(random);
  double nearest = 10;
  for (int k = 0; k < kClicks; ++k) {
    const double t = phase + 2 * pi * k / kClicks + 0.4 * (unit(random) - 0.5);
    s.clicks.push_back(click_near(measure::point_at(s.truth, t), s.truth));
    const double gap = std::fabs(std::remainder(t - t_neighbour, 2 * pi));
    if (gap < nearest) nearest = gap, s.replaced = k;
  }
  // The stray click: on the neighbour's edge where it faces the ellipse.
  const Point2 facing{foot.x + kGap * n.x, foot.y + kGap * n.y};
  s.stray_click = click_near(facing, s.neighbour);
  return s;
}

std::optional<Ellipse> algebraic(const std::vector<Point2>& dots) {
  std::vector<FitPoint> points;
  for (const Point2& p : dots) points.push_back({p.x, p.y});
  double cx, cy, a, b, tilt;
  if (Lib_dcalelps(static_cast<int32_t>(points.size()), points.data(), &cx, &cy, &a, &b, &tilt) != 0)
    return std::nullopt;
  return measure::from_library_fit(cx, cy, a, b, tilt);
}

// The program's road: each click snapped (or left where it was), the algebraic fit, its refinement.
std::vector<Point2> snap_all(const Scene& s, const std::vector<Point2>& clicks) {
  const measure::Patch patch{0, 0, kWidth, kHeight, 8, s.samples.data()};
  std::vector<Point2> dots;
  for (const Point2& c : clicks) dots.push_back(measure::snap_to_edge(patch, c, kSnapRadius).value_or(c));
  return dots;
}
std::optional<measure::GeometricFit> fit_refined(const std::vector<Point2>& dots) {
  const auto start = algebraic(dots);
  if (!start) return std::nullopt;
  return measure::refine_fit(dots, *start);
}

#if OVALDEMO_BENCH_OPENCV
std::optional<Ellipse> opencv_fit(const std::vector<Point2>& dots) {
  std::vector<cv::Point2f> points;
  for (const Point2& p : dots) points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  const cv::RotatedRect r = cv::fitEllipse(points);
  // The box's width lies along its angle (degrees from x towards y, as ours).
  double a = r.size.width / 2.0, b = r.size.height / 2.0, angle = r.angle * pi / 180;
  if (b > a) std::swap(a, b), angle += pi / 2;
  angle = std::fmod(angle, pi);
  if (angle < 0) angle += pi;
  return Ellipse{r.center.x, r.center.y, a, b, angle};
}
#endif

struct Errors {
  double centre, a, b, tilt_deg;
};
Errors errors_of(const Ellipse& fit, const Ellipse& truth) {
  double gap = std::fmod(std::fabs(fit.angle - truth.angle), pi);
  gap = std::min(gap, pi - gap);
  return {std::hypot(fit.cx - truth.cx, fit.cy - truth.cy), std::fabs(fit.a - truth.a),
          std::fabs(fit.b - truth.b), gap * 180 / pi};
}

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Column {
  std::vector<double> centre, a, b, tilt;
  int failed = 0;
  void add(const std::optional<Ellipse>& fit, const Ellipse& truth) {
    if (!fit) {
      ++failed;
      return;
    }
    const Errors e = errors_of(*fit, truth);
    centre.push_back(e.centre), a.push_back(e.a), b.push_back(e.b), tilt.push_back(e.tilt_deg);
  }
  double med(int k) const { return median(k == 0 ? centre : k == 1 ? a : k == 2 ? b : tilt); }
};

// The accuracy table; returns whether every goal was met.
bool print_accuracy() {
  Column snapped, raw, peer, refit;
  int coverage_hits[5] = {}, covered_fits = 0, not_converged = 0, stray_flagged = 0, false_flags = 0,
      clean_flags = 0;
  for (int i = 0; i < kPictures; ++i) {
    const Scene s = draw_scene(1000 + i);
    const auto fit = fit_refined(snap_all(s, s.clicks));
    if (fit && !fit->converged) ++not_converged;
    snapped.add(fit ? std::optional<Ellipse>(fit->ellipse) : std::nullopt, s.truth);
    raw.add(algebraic(s.clicks), s.truth);
#if OVALDEMO_BENCH_OPENCV
    peer.add(opencv_fit(s.clicks), s.truth);
#endif
    if (fit && fit->converged) {
      clean_flags += fit->outliers;
      ++covered_fits;
      const Ellipse& e = fit->ellipse;
      const double err[5] = {std::fabs(e.cx - s.truth.cx), std::fabs(e.cy - s.truth.cy),
                             std::fabs(e.a - s.truth.a), std::fabs(e.b - s.truth.b),
                             errors_of(e, s.truth).tilt_deg};
      const double allow[5] = {3 * fit->se.cx + 0.05, 3 * fit->se.cy + 0.05, 3 * fit->se.a + 0.05,
                               3 * fit->se.b + 0.05, 3 * fit->se.angle * 180 / pi + 0.05};
      for (int k = 0; k < 5; ++k) coverage_hits[k] += err[k] <= allow[k];
    }
    // One click on the neighbour's edge instead of the ellipse's: flagged, and the refit without the
    // flagged dots.
    std::vector<Point2> clicks = s.clicks;
    clicks[s.replaced] = s.stray_click;
    const std::vector<Point2> dots = snap_all(s, clicks);
    const auto stray = fit_refined(dots);
    std::optional<Ellipse> refitted;
    if (stray) {
      stray_flagged += stray->outlier[s.replaced];
      std::vector<Point2> kept;
      for (std::size_t k = 0; k < dots.size(); ++k) {
        if (!stray->outlier[k]) kept.push_back(dots[k]);
        if (stray->outlier[k] && static_cast<int>(k) != s.replaced) ++false_flags;
      }
      if (const auto again = fit_refined(kept); again) refitted = again->ellipse;
    }
    refit.add(refitted, s.truth);
  }

  std::printf(
      "\nprecision: %d pictures %dx%d, ellipses of semi-axes 145..155 and 75..85 px, edge blur %.1f px, "
      "noise %.0f "
      "on a contrast of %.0f, %d clicks each within %.0f px of the edge, snap radius %.0f px\n",
      kPictures, kWidth, kHeight, kBlur, kNoise, kContrast, kClicks, kClickReach, kSnapRadius);
  std::printf("%-34s %10s %10s %10s %10s\n", "median error", "centre px", "major px", "minor px", "tilt deg");
  auto row = [](const char* name, const Column& c) {
    if (c.centre.empty()) return;
    std::printf("%-34s %10.3f %10.3f %10.3f %10.3f", name, c.med(0), c.med(1), c.med(2), c.med(3));
    if (c.failed) std::printf("  (%d failed)", c.failed);
    std::printf("\n");
  };
  row("snapped, geometric fit", snapped);
  row("raw clicks, Lib_dcalelps", raw);
  row("raw clicks, cv::fitEllipse", peer);
  row("one stray click, refit", refit);
  const double goals[4] = {0.1, 0.15, 0.15, 0.2};
  bool met = snapped.failed == 0 && refit.failed == 0;
  std::printf("%-34s", "raw / snapped");
  for (int k = 0; k < 4; ++k) {
    const double ratio = raw.med(k) / snapped.med(k);
    std::printf(" %9.1fx", ratio);
    met = met && ratio >= 10 && snapped.med(k) <= goals[k] && refit.med(k) <= goals[k];
  }
  std::printf("\n%-34s %10.1f %10.2f %10.2f %10.1f\n", "goal (and raw / snapped >= 10x)", goals[0], goals[1],
              goals[2], goals[3]);
  std::printf("not converged: %d of %d\n", not_converged, kPictures);
  std::printf(
      "truth within 3 SE + 0.05 (px, deg):  cx %d%%  cy %d%%  major %d%%  minor %d%%  tilt %d%%  (goal >= "
      "90%%)\n",
      100 * coverage_hits[0] / std::max(covered_fits, 1), 100 * coverage_hits[1] / std::max(covered_fits, 1),
      100 * coverage_hits[2] / std::max(covered_fits, 1), 100 * coverage_hits[3] / std::max(covered_fits, 1),
      100 * coverage_hits[4] / std::max(covered_fits, 1));
  for (int k = 0; k < 5; ++k) met = met && coverage_hits[k] * 10 >= 9 * kPictures;
  std::printf(
      "stray click on the neighbour flagged: %d of %d; other dots flagged with it: %d; flagged without a "
      "stray click: %d\n",
      stray_flagged, kPictures, false_flags, clean_flags);
  met = met && stray_flagged == kPictures;
  std::printf("accuracy goals %s\n\n", met ? "met" : "MISSED");
  return met;
}

// ---- Times ----

const Scene& timing_scene() {
  static const Scene scene = draw_scene(7);
  return scene;
}

// At the radius of zoom 1, and at that of a picture shown at 1/8.
void BM_Snap(benchmark::State& state) {
  const Scene& s = timing_scene();
  const measure::Patch patch{0, 0, kWidth, kHeight, 8, s.samples.data()};
  const double radius = static_cast<double>(state.range(0));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(measure::snap_to_edge(patch, s.clicks[k], radius));
    k = (k + 1) % s.clicks.size();
  }
}
BENCHMARK(BM_Snap)->Arg(6)->Arg(48);

#if OVALDEMO_BENCH_OPENCV
// The first step of a snap done with OpenCV: the window's Gaussian-smoothed gradient, nothing more.
void BM_SnapGradientOpenCV(benchmark::State& state) {
  const Scene& s = timing_scene();
  cv::Mat picture(kHeight, kWidth, CV_16U, const_cast<std::uint16_t*>(s.samples.data()));
  const int half = static_cast<int>(kSnapRadius) + 12;
  std::size_t k = 0;
  cv::Mat smooth, gx, gy;
  for (auto _ : state) {
    const Point2 c = s.clicks[k];
    const cv::Rect window(static_cast<int>(c.x) - half, static_cast<int>(c.y) - half, 2 * half + 1,
                          2 * half + 1);
    cv::GaussianBlur(picture(window & cv::Rect(0, 0, kWidth, kHeight)), smooth, cv::Size(0, 0), 1.5);
    cv::Sobel(smooth, gx, CV_32F, 1, 0);
    cv::Sobel(smooth, gy, CV_32F, 0, 1);
    benchmark::DoNotOptimize(gx.data);
    benchmark::DoNotOptimize(gy.data);
    k = (k + 1) % s.clicks.size();
  }
}
BENCHMARK(BM_SnapGradientOpenCV);
#endif

// 100 dots round the ellipse, snapped as the program snaps them.
const std::vector<Point2>& hundred_dots() {
  static const std::vector<Point2> dots = [] {
    const Scene& s = timing_scene();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<Point2> clicks;
    for (int k = 0; k < 100; ++k) {
      const Point2 p = measure::point_at(s.truth, 2 * pi * k / 100);
      clicks.push_back({std::round(p.x + 2 * unit(random)), std::round(p.y + 2 * unit(random))});
    }
    return snap_all(s, clicks);
  }();
  return dots;
}

void BM_FitRefined(benchmark::State& state) {
  if (!bench::StartDevice()) return state.SkipWithError("the device did not start");
  const std::vector<Point2>& dots = hundred_dots();
  for (auto _ : state) benchmark::DoNotOptimize(fit_refined(dots));
}
BENCHMARK(BM_FitRefined);

void BM_FitAlgebraic(benchmark::State& state) {
  if (!bench::StartDevice()) return state.SkipWithError("the device did not start");
  const std::vector<Point2>& dots = hundred_dots();
  for (auto _ : state) benchmark::DoNotOptimize(algebraic(dots));
}
BENCHMARK(BM_FitAlgebraic);

#if OVALDEMO_BENCH_OPENCV
void BM_FitOpenCVAlgebraic(benchmark::State& state) {
  const std::vector<Point2>& dots = hundred_dots();
  for (auto _ : state) benchmark::DoNotOptimize(opencv_fit(dots));
}
BENCHMARK(BM_FitOpenCVAlgebraic);
#endif

// "limit NAME us goal-us met|MISSED": a time that must stay under a bound.
void print_limit(const bench::RatioReporter& reporter, const char* name, double goal_us) {
  const double ns = reporter.Median(name);
  if (ns < 0) return;
  std::printf("limit %s %.1f %.0f %s\n", name, ns / 1000, goal_us, ns / 1000 <= goal_us ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench::StartDevice()) {
    std::fprintf(stderr, "precision_bench: the headless device did not start\n");
    return 1;
  }
#if !OVALDEMO_BENCH_OPENCV
  std::printf(
      "OpenCV (libopencv-imgproc-dev) was not found when this was built: cv::fitEllipse is not compared\n");
#endif
  print_accuracy();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_limit(reporter, "BM_Snap/6", 1000);
  print_limit(reporter, "BM_Snap/48", 1000);
  print_limit(reporter, "BM_FitRefined", 1000);
  reporter.PrintRatio("BM_FitRefined", "BM_FitAlgebraic");
#if OVALDEMO_BENCH_OPENCV
  reporter.PrintRatio("BM_Snap/6", "BM_SnapGradientOpenCV");
  reporter.PrintRatio("BM_FitRefined", "BM_FitOpenCVAlgebraic");
#endif
  benchmark::Shutdown();
  DLL_FinishSystem(0);
  return 0;
}
