// The library's computations against their peers in the host's C library: a result line through our
// formatter and through snprintf, and the ellipse fit of a full dot list. Each pair runs in this one
// process and the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "fit/fit.h"
#include "syslib/syslib.h"
#include "text/text.h"

namespace {

// ---- the formatter ----

void BM_LibSnprintfResultLine(benchmark::State& state) {
  char line[64];
  double v = 255.962;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lib_snprintf(line, sizeof line, "centre ( %5.1f, %5.1f ) %d", v, v + 1, 42));
    v += 0.001;
  }
}
BENCHMARK(BM_LibSnprintfResultLine);

void BM_HostSnprintfResultLine(benchmark::State& state) {
  char line[64];
  double v = 255.962;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(line, sizeof line, "centre ( %5.1f, %5.1f ) %d", v, v + 1, 42));
    v += 0.001;
  }
}
BENCHMARK(BM_HostSnprintfResultLine);

// ---- the fit, with work memory from the host's heap ----

int32_t HeapCall(ParamBlock* b) {
  const int32_t function = static_cast<int32_t>(b->w[0]);
  if (function == 320) {
    b->w[0] = reinterpret_cast<SysWord>(std::malloc(static_cast<size_t>(static_cast<int32_t>(b->w[1]))));
  } else if (function == 321) {
    std::free(reinterpret_cast<void*>(b->w[1]));
    b->w[0] = 0;
  } else {
    b->w[0] = NotImplemented;
  }
  return static_cast<int32_t>(b->w[0]);
}

void BindHeap() {
  SyslibBinding binding = *Lib_binding();
  binding.user_call = HeapCall;
  Lib_bind(&binding);
}

std::vector<DotPos> TiltedDots(int n) {
  std::vector<DotPos> dots;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n, c = std::cos(0.5), s = std::sin(0.5);
    const double u = 100 * std::cos(t), v = 50 * std::sin(t);
    dots.push_back({static_cast<int32_t>(256 + c * u - s * v), static_cast<int32_t>(240 + s * u + c * v)});
  }
  return dots;
}

void BM_Fcalelps32Dots(benchmark::State& state) {
  BindHeap();
  const std::vector<DotPos> dots = TiltedDots(32);
  double cx, cy, a, b, t;
  if (Lib_fcalelps(32, dots.data(), &cx, &cy, &a, &b, &t) != 0) state.SkipWithError("the dots do not fit");
  for (auto _ : state) benchmark::DoNotOptimize(Lib_fcalelps(32, dots.data(), &cx, &cy, &a, &b, &t));
  Lib_bind(nullptr);
}
BENCHMARK(BM_Fcalelps32Dots);

void BM_Fcalelps100Dots(benchmark::State& state) {
  BindHeap();
  const std::vector<DotPos> dots = TiltedDots(100);
  double cx, cy, a, b, t;
  if (Lib_fcalelps100(100, dots.data(), &cx, &cy, &a, &b, &t) != 0)
    state.SkipWithError("the dots do not fit");
  for (auto _ : state) benchmark::DoNotOptimize(Lib_fcalelps100(100, dots.data(), &cx, &cy, &a, &b, &t));
  Lib_bind(nullptr);
}
BENCHMARK(BM_Fcalelps100Dots);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_LibSnprintfResultLine", "BM_HostSnprintfResultLine");
  benchmark::Shutdown();
  return 0;
}
