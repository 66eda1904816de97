// Redrawing a view of a 24-megapixel picture (6000 x 4000) into a 512 x 480 gray memory, at zooms from the
// whole picture to 16 display pixels a picture pixel, in 8 and 16 bits. The goal is at most 2 ms a redraw
// at any zoom, so that dragging follows the hand. Peers: the same fitted view as a plain full-area filter
// over every picture pixel (what the reductions save), and a plain copy of a 512 x 480 frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "raduvod/core/picture_store.h"

namespace {

constexpr std::uint32_t kPictureWidth = 6000, kPictureHeight = 4000;
constexpr int kW = 512, kH = 480;

// Grain over a slow ramp: every level in use, nothing the view could pass over.
// Levels of 8 bits, or spread over 16 (level x 257).
template <typename T>
std::vector<T> Samples() {
  std::vector<T> s(std::size_t{kPictureWidth} * kPictureHeight);
  std::uint32_t state = 12345;
  for (std::uint32_t y = 0; y < kPictureHeight; ++y)
    for (std::uint32_t x = 0; x < kPictureWidth; ++x) {
      state = state * 1664525u + 1013904223u;
      const std::uint32_t level = (x / 30 + y / 20 + (state >> 26)) & 0xFF;
      s[std::size_t{y} * kPictureWidth + x] = static_cast<T>(sizeof(T) == 2 ? level * 257 : level);
    }
  return s;
}

const raduvod::PictureStore& Store(int bits) {
  static raduvod::PictureStore store8, store16;
  raduvod::PictureStore& store = bits == 16 ? store16 : store8;
  if (!store.has_picture()) {
    if (bits == 16) {
      store.keep(kPictureWidth, kPictureHeight, 16, {}, Samples<std::uint16_t>());
    } else {
      store.keep(kPictureWidth, kPictureHeight, 8, Samples<std::uint8_t>(), {});
    }
  }
  return store;
}

// The zooms timed: the whole picture fitted, the most picture pixels a display pixel the picture itself
// is filtered over (just above 1/4) and over a reduction (just above 1/8), 1/2, 1, 4 and 16.
const double kZooms[] = {512.0 / kPictureWidth, 0.26, 0.13, 0.5, 1, 4, 16};
const char* const kZoomNames[] = {"fitted", "0.26", "0.13", "0.5", "1", "4", "16"};

void BM_View(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const double zoom = kZooms[state.range(1)];
  const raduvod::PictureStore& store = Store(bits);
  std::vector<std::uint8_t> out(kW * kH);
  // Centred on the picture, a little off the grid, as after a zoom around the cursor.
  const double ox = kPictureWidth / 2.0 - kW / 2.0 / zoom + 0.37, oy = kPictureHeight / 2.0 - kH / 2.0 / zoom + 0.21;
  for (auto _ : state) {
    if (!store.view(zoom, ox, oy, out.data(), kW, kH)) state.SkipWithError("view refused");
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(bits) + "-bit, Z " + kZoomNames[state.range(1)]);
}
BENCHMARK(BM_View)
    ->ArgsProduct({{8, 16}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"bits", "zoom"})
    ->Unit(benchmark::kMicrosecond);

// The peer: the fitted view of the 8-bit picture as a plain area filter, every picture pixel summed into
// the display pixel that covers its centre.
void BM_ViewFullArea(benchmark::State& state) {
  static const std::vector<std::uint8_t> samples = Samples<std::uint8_t>();
  const double zoom = kZooms[0];
  std::vector<std::uint8_t> out(kW * kH);
  std::vector<std::uint32_t> sums(kW), counts(kW);
  std::vector<int> column_of(kPictureWidth), row_of(kPictureHeight);
  for (std::uint32_t c = 0; c < kPictureWidth; ++c) column_of[c] = static_cast<int>(std::floor((c + 0.5) * zoom));
  for (std::uint32_t r = 0; r < kPictureHeight; ++r) row_of[r] = static_cast<int>(std::floor((r + 0.5) * zoom));
  for (auto _ : state) {
    std::memset(out.data(), 0, out.size());
    std::uint32_t r = 0;
    for (int y = 0; y < kH && r < kPictureHeight; ++y) {
      std::fill(sums.begin(), sums.end(), 0u);
      std::fill(counts.begin(), counts.end(), 0u);
      for (; r < kPictureHeight && row_of[r] == y; ++r) {
        const std::uint8_t* row = samples.data() + std::size_t{r} * kPictureWidth;
        for (std::uint32_t c = 0; c < kPictureWidth; ++c) {
          sums[column_of[c]] += row[c];
          ++counts[column_of[c]];
        }
      }
      for (int x = 0; x < kW; ++x)
        if (counts[x] > 0) out[y * kW + x] = static_cast<std::uint8_t>((sums[x] + counts[x] / 2) / counts[x]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ViewFullArea)->Unit(benchmark::kMicrosecond);

// The peer: a plain copy of a 512 x 480 frame of bytes.
void BM_CopyGrayFrame(benchmark::State& state) {
  std::vector<std::uint8_t> from(kW * kH, 7), to(kW * kH);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyGrayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double slowest = -1;
  std::string which;
  for (int bits : {8, 16}) {
    for (int z = 0; z < 7; ++z) {
      const std::string name = "BM_View/bits:" + std::to_string(bits) + "/zoom:" + std::to_string(z);
      const double us = reporter.Median(name);
      if (us > slowest) {
        slowest = us;
        which = std::to_string(bits) + "-bit/Z=" + kZoomNames[z];
      }
    }
  }
  reporter.PrintRatio("BM_View/bits:8/zoom:0", "BM_ViewFullArea");
  reporter.PrintRatio("BM_View/bits:8/zoom:0", "BM_CopyGrayFrame");
  if (slowest > 0) {
    // One line for tools/bench: the slowest redraw of all zooms and depths, which one, and the goal.
    std::printf("view slowest %.1f us %s goal<=2000us %s\n", slowest, which.c_str(), slowest <= 2000 ? "met" : "MISSED");
  }
  const std::size_t picture = std::size_t{kPictureWidth} * kPictureHeight;
  std::printf("view memory: 8-bit picture %zu bytes, kept with its reductions %zu bytes (+%.2f MB)\n", picture,
              Store(8).bytes(), (Store(8).bytes() - picture) / 1e6);
  std::printf("view memory: 16-bit picture %zu bytes, kept with its reductions %zu bytes (+%.2f MB)\n", 2 * picture,
              Store(16).bytes(), (Store(16).bytes() - 2 * picture) / 1e6);
  benchmark::Shutdown();
  return 0;
}
