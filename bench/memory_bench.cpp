// The library's image-memory work on the real device, headless: clearing a bit of every pixel of a whole
// gray memory against the host's memset of the same bytes (ratio printed at the end), and saving and
// restoring the whole display in all three planes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/device_start.h"
#include "bench/ratio_reporter.h"
#include "syslib/syslib.h"

namespace {

constexpr int32_t kWidth = 512, kHeight = 480;

// The device runs headless, with gray memory 0 for the benchmarks to work on.
bool StartDevice() { return bench::StartDevice() && Lib_u302(0) != nullptr; }

void BM_LibClearbitsWholeMemory(benchmark::State& state) {
  if (!StartDevice()) return state.SkipWithError("the device did not start with a gray memory 0");
  for (auto _ : state) {
    benchmark::DoNotOptimize(Lib_clearbits(0, 0x01));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_LibClearbitsWholeMemory);

void BM_MemsetWholeMemory(benchmark::State& state) {
  if (!StartDevice()) return state.SkipWithError("the device did not start with a gray memory 0");
  uint8_t* pixels = Lib_u302(0);
  for (auto _ : state) {
    std::memset(pixels, 0, kWidth * kHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_MemsetWholeMemory);

void BM_AreaSaveRestoreFullDisplay(benchmark::State& state) {
  if (!StartDevice()) return state.SkipWithError("the device did not start");
  Lib_areareset();
  for (int32_t k = 0; k < kHeight; k += 4) Lib_u354(0, k, kWidth - 1, kHeight - 1 - k, k % 3 + 1);
  for (auto _ : state) {
    const int32_t slot = Lib_areasave(0, 0, kWidth - 1, kHeight - 1, 224);
    if (slot < 0) return state.SkipWithError("the save was refused");
    Lib_arearestore(slot);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_AreaSaveRestoreFullDisplay);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_LibClearbitsWholeMemory", "BM_MemsetWholeMemory");
  benchmark::Shutdown();
  if (StartDevice()) DLL_FinishSystem(0);
  return 0;
}
