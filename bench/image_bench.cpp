// Loading a photograph into an image memory: a 4000 x 3000 PNG (RGB, and the same picture
// interlaced) decoded to luminance and reduced to 512 x 384 by area averaging, as RADUVOD_IMAGE does
// at start-up.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "raduvod/png_image.h"
#include "tests/raduvod/png_fixtures.h"

namespace {

// A photograph-like picture: smooth shading in three colours with grain, which compresses about as a
// photograph does.
const std::string& photo(bool interlaced) {
  static const auto make = [](bool adam7) {
    png_fixture::Picture s{PNG_COLOR_TYPE_RGB, 8, adam7, 4000, 3000, {}, {}};
    s.samples.resize(std::size_t{4000} * 3000 * 3);
    std::mt19937 random(1);
    std::size_t i = 0;
    for (int y = 0; y < 3000; ++y) {
      for (int x = 0; x < 4000; ++x) {
        const double shade = 0.5 + 0.25 * std::sin(x / 300.0) + 0.2 * std::cos(y / 170.0);
        for (int c = 0; c < 3; ++c) {
          const int v = static_cast<int>(255 * shade * (0.7 + 0.1 * c)) + static_cast<int>(random() % 9) - 4;
          s.samples[i++] = static_cast<std::uint16_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
    return png_fixture::encode(s);
  };
  static const std::string plain = make(false), adam7 = make(true);
  return interlaced ? adam7 : plain;
}

void BM_LoadPhotograph(benchmark::State& state) {
  const std::string& png = photo(state.range(0) != 0);
  std::string error;
  for (auto _ : state) {
    auto picture = raduvod::decode_fitted_picture(png, 512, 480, &error);
    if (!picture || picture->width != 512 || picture->height != 384) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(picture->pixels.data());
  }
  state.counters["file_MB"] = static_cast<double>(png.size()) / 1e6;
  state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_LoadPhotograph)->ArgName("interlaced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
