// The ellipse fit on the real device, headless, with every work-memory request going through the gate,
// against OpenCV's fastest ellipse fit (cv::fitEllipseDirect) on the same dots, at 5, 32 and 100 dots.
// A build without OpenCV runs our side alone and says so.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/device_start.h"
#include "bench/ratio_reporter.h"
#include "fit/fit.h"
#include "syslib/syslib.h"

#if OVALDEMO_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// n dots around an ellipse of semi-axes 100 and 50 tilted by 0.5 radians, rounded to whole pixels.
std::vector<DotPos> TiltedDots(int n) {
  std::vector<DotPos> dots;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n, c = std::cos(0.5), s = std::sin(0.5);
    const double u = 100 * std::cos(t), v = 50 * std::sin(t);
    dots.push_back({static_cast<int32_t>(std::lround(256 + c * u - s * v)),
                    static_cast<int32_t>(std::lround(240 + s * u + c * v))});
  }
  return dots;
}

void BM_FitOurs(benchmark::State& state) {
  if (!bench::StartDevice()) return state.SkipWithError("the device did not start");
  const int n = static_cast<int>(state.range(0));
  const std::vector<DotPos> dots = TiltedDots(n);
  auto fit = n <= 32 ? Lib_fcalelps : Lib_fcalelps100;
  double cx, cy, a, b, t;
  if (fit(n, dots.data(), &cx, &cy, &a, &b, &t) != 0) return state.SkipWithError("the dots do not fit");
  for (auto _ : state) {
    benchmark::DoNotOptimize(fit(n, dots.data(), &cx, &cy, &a, &b, &t));
    benchmark::DoNotOptimize(cx);
  }
}
BENCHMARK(BM_FitOurs)->Arg(5)->Arg(32)->Arg(100);

#if OVALDEMO_BENCH_OPENCV
void BM_FitOpenCV(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<cv::Point> points;
  for (const DotPos& d : TiltedDots(n)) points.emplace_back(d.x, d.y);
  for (auto _ : state) {
    cv::RotatedRect r = cv::fitEllipseDirect(points);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FitOpenCV)->Arg(5)->Arg(32)->Arg(100);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
#if OVALDEMO_BENCH_OPENCV
  for (const char* n : {"5", "32", "100"})
    reporter.PrintSpeedup(std::string("BM_FitOurs/") + n, std::string("BM_FitOpenCV/") + n, 5.5);
#else
  std::printf("OpenCV (libopencv-imgproc-dev) was not found when this was built: the comparison with "
              "cv::fitEllipseDirect is skipped\n");
#endif
  benchmark::Shutdown();
  if (bench::StartDevice()) DLL_FinishSystem(0);
  return 0;
}
