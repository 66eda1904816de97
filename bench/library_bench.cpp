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

// The three conversions the program prints most, each through ours and the host's: a count, a coordinate
// and a timing line. The values change every round so that no two calls format the same thing.
template <int kCase, bool kOurs>
void FormatCase(benchmark::State& state) {
  char line[64];
  int32_t i = 0;
  double v = 255.962;
  for (auto _ : state) {
    int32_t r;
    if constexpr (kCase == 0) {
      r = kOurs ? Lib_snprintf(line, sizeof line, "%d", i * 7919 - 400000)
                : std::snprintf(line, sizeof line, "%d", i * 7919 - 400000);
    } else if constexpr (kCase == 1) {
      r = kOurs ? Lib_snprintf(line, sizeof line, "%5.1f", v) : std::snprintf(line, sizeof line, "%5.1f", v);
    } else {
      r = kOurs ? Lib_snprintf(line, sizeof line, "%10s %4d(msec)", "fit", i & 4095)
                : std::snprintf(line, sizeof line, "%10s %4d(msec)", "fit", i & 4095);
    }
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(line);
    ++i;
    v += 0.37;
  }
}
void BM_FormatIntOurs(benchmark::State& s) { FormatCase<0, true>(s); }
void BM_FormatIntHost(benchmark::State& s) { FormatCase<0, false>(s); }
void BM_FormatFixedOurs(benchmark::State& s) { FormatCase<1, true>(s); }
void BM_FormatFixedHost(benchmark::State& s) { FormatCase<1, false>(s); }
void BM_FormatTimingOurs(benchmark::State& s) { FormatCase<2, true>(s); }
void BM_FormatTimingHost(benchmark::State& s) { FormatCase<2, false>(s); }
BENCHMARK(BM_FormatIntOurs);
BENCHMARK(BM_FormatIntHost);
BENCHMARK(BM_FormatFixedOurs);
BENCHMARK(BM_FormatFixedHost);
BENCHMARK(BM_FormatTimingOurs);
BENCHMARK(BM_FormatTimingHost);

// %g and %e of a value near 10^exponent (the argument), ours and the host's: without a precision %g takes
// the exponent form, whose text ours must make no slower than %e's. The value moves in its last digits.
template <char kLetter, bool kOurs>
void FormatMagnitude(benchmark::State& state) {
  char line[64];
  const double base = std::pow(10.0, static_cast<double>(state.range(0)));
  const char* format = kLetter == 'g' ? "%g" : "%e";
  int32_t i = 0;
  for (auto _ : state) {
    const double v = base * (1.0 + (i & 1023) * 1e-6);
    benchmark::DoNotOptimize(kOurs ? Lib_snprintf(line, sizeof line, format, v)
                                   : std::snprintf(line, sizeof line, format, v));
    benchmark::DoNotOptimize(line);
    ++i;
  }
}
void BM_FormatGeneralOurs(benchmark::State& s) { FormatMagnitude<'g', true>(s); }
void BM_FormatGeneralHost(benchmark::State& s) { FormatMagnitude<'g', false>(s); }
void BM_FormatExponentOurs(benchmark::State& s) { FormatMagnitude<'e', true>(s); }
constexpr int kMagnitudes[] = {-300, 0, 15, 300};
BENCHMARK(BM_FormatGeneralOurs)->Arg(-300)->Arg(0)->Arg(15)->Arg(300);
BENCHMARK(BM_FormatGeneralHost)->Arg(-300)->Arg(0)->Arg(15)->Arg(300);
BENCHMARK(BM_FormatExponentOurs)->Arg(-300)->Arg(0)->Arg(15)->Arg(300);

// A line of 160 literal characters with one %d in it.
constexpr char kLiteralLine[] =
    "The fit of the dots placed along the edge of the object gave the ellipse drawn above; its centre is "
    "marked by a cross, %d dots, and the axes are in pixels here.";
static_assert(sizeof kLiteralLine - 1 == 160, "160 characters, the %d among them");
template <bool kOurs>
void FormatLiteral(benchmark::State& state) {
  char line[200];
  int32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kOurs ? Lib_snprintf(line, sizeof line, kLiteralLine, i & 31)
                                   : std::snprintf(line, sizeof line, kLiteralLine, i & 31));
    benchmark::DoNotOptimize(line);
    ++i;
  }
}
void BM_FormatLiteralOurs(benchmark::State& s) { FormatLiteral<true>(s); }
void BM_FormatLiteralHost(benchmark::State& s) { FormatLiteral<false>(s); }
BENCHMARK(BM_FormatLiteralOurs);
BENCHMARK(BM_FormatLiteralHost);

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
  reporter.PrintSpeedup("BM_FormatIntOurs", "BM_FormatIntHost", 2.5);
  reporter.PrintSpeedup("BM_FormatFixedOurs", "BM_FormatFixedHost", 2.5);
  reporter.PrintSpeedup("BM_FormatTimingOurs", "BM_FormatTimingHost", 2.5);
  for (int e : kMagnitudes) {
    // Not "/" + ...: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    const std::string arg = std::string("/").append(std::to_string(e));
    reporter.PrintSpeedup("BM_FormatGeneralOurs" + arg, "BM_FormatGeneralHost" + arg, 2.0);
    reporter.PrintRatio(("BM_FormatGeneralOurs" + arg).c_str(), ("BM_FormatExponentOurs" + arg).c_str());
  }
  reporter.PrintSpeedup("BM_FormatLiteralOurs", "BM_FormatLiteralHost", 2.0);
  benchmark::Shutdown();
  return 0;
}
