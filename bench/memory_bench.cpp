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

#include "bench/ratio_reporter.h"
#include "syslib/syslib.h"

namespace {

constexpr int32_t kWidth = 512, kHeight = 480;

template <typename F>
SysHostRoutine routine(F f) {
  return reinterpret_cast<SysHostRoutine>(f);
}

// Starts the device once, headless, on a script that the benchmarks never reach.
bool StartDevice() {
  static const bool started = [] {
    char script[] = "/tmp/ovaldemo-memory-bench-XXXXXX";
    const int fd = mkstemp(script);
    if (fd < 0) return false;
    if (write(fd, "idle 1\n", 7) != 7) return false;
    close(fd);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_INPUT", script, 1);
    using fopen_t = FILE* (*)(const char*, const char*);
    using getenv_t = char* (*)(const char*);
    DLL_Initialize2(routine(&std::malloc), routine(&std::realloc), routine(&std::free),
                    routine(static_cast<fopen_t>(&std::fopen)), routine(&std::fclose),
                    routine(static_cast<getenv_t>(&std::getenv)), routine(&std::exit), routine(&std::fwrite),
                    routine(&std::fread));
    DLL_InitSystem();
    std::remove(script);
    return Lib_workarea() != nullptr && Lib_u302(0) != nullptr;
  }();
  return started;
}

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
