// The display model's hot paths: one composed frame, full-display ellipses, text rows and the font load
// that runs at every start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "raduvod/core/display.h"
#include "raduvod/core/font.h"

namespace {

const std::string& hex_text() {
  static const std::string text = [] {
    std::ifstream in("/usr/share/unifont/unifont_jp.hex", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return text;
}

void BM_ComposeFrame(benchmark::State& state) {
  auto d = std::make_unique<raduvod::Display>();
  d->button(0, 0, " SET DOTS ", 1);
  d->ellipse(256, 240, 200, 100, 511, 886, 1);
  d->fill(0, 0, 511, 479, 0x1F, 1);
  d->cursor_on(255, 239);
  auto frame = std::make_unique<raduvod::Frame>();
  for (auto _ : state) {
    d->compose(*frame);
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * raduvod::kDisplayWidth * raduvod::kDisplayHeight);
}
BENCHMARK(BM_ComposeFrame);

// The same over a gray image memory shown beneath the planes, as the device composes by default.
void BM_ComposeFrameOverGray(benchmark::State& state) {
  auto d = std::make_unique<raduvod::Display>();
  d->button(0, 0, " SET DOTS ", 1);
  d->ellipse(256, 240, 200, 100, 511, 886, 1);
  d->cursor_on(255, 239);
  std::vector<uint8_t> gray(raduvod::kDisplayWidth * raduvod::kDisplayHeight);
  for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<uint8_t>(i * 31 / 7);
  auto frame = std::make_unique<raduvod::Frame>();
  for (auto _ : state) {
    d->compose(*frame, gray.data());
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * raduvod::kDisplayWidth * raduvod::kDisplayHeight);
}
BENCHMARK(BM_ComposeFrameOverGray);

// The least any composition does: writing a whole frame, here as a copy of one already made. Composing
// is measured against it, with the goal of 50 us a frame in absolute terms.
void BM_CopyFrame(benchmark::State& state) {
  auto from = std::make_unique<raduvod::Frame>();
  from->fill(0x123456);
  auto frame = std::make_unique<raduvod::Frame>();
  for (auto _ : state) {
    std::memcpy(frame->data(), from->data(), sizeof(raduvod::Frame));
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * raduvod::kDisplayWidth * raduvod::kDisplayHeight);
}
BENCHMARK(BM_CopyFrame);

void BM_EllipseFullDisplay(benchmark::State& state) {
  auto d = std::make_unique<raduvod::Display>();
  const int32_t sin1024 = static_cast<int32_t>(state.range(0)),
                cos1024 = static_cast<int32_t>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(d->ellipse(256, 240, 255, 239, sin1024, cos1024, 1));
}
BENCHMARK(BM_EllipseFullDisplay)->Args({0, 1024})->Args({511, 886});

void BM_EllipseHuge(benchmark::State& state) {
  // Semi-axes in the millions crossing the display: bounded by the visible rows.
  auto d = std::make_unique<raduvod::Display>();
  for (auto _ : state) benchmark::DoNotOptimize(d->ellipse(256, -1000000, 1000240, 1000240, 0, 1024, 1));
}
BENCHMARK(BM_EllipseHuge);

void BM_LineFarEnds(benchmark::State& state) {
  auto d = std::make_unique<raduvod::Display>();
  for (auto _ : state) d->line(INT32_MIN, INT32_MIN + 7, INT32_MAX, INT32_MAX - 3, -1);
}
BENCHMARK(BM_LineFarEnds);

void BM_TextRow(benchmark::State& state) {
  static raduvod::Font font;
  std::string error;
  if (font.glyph_count() == 0 && !font.load_hex(hex_text(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto d = std::make_unique<raduvod::Display>(&font);
  // The centre line of a result: kanji and digits, 64 columns.
  const char* line = "\x92\x86\x90\x53\x8d\xc0\x95\x57 ( 256.0, 240.0 )                                ";
  for (auto _ : state) benchmark::DoNotOptimize(d->text(0, 28, line));
}
BENCHMARK(BM_TextRow);

void BM_FontLoad(benchmark::State& state) {
  const std::string& text = hex_text();
  if (text.empty()) {
    state.SkipWithError("no unifont_jp.hex");
    return;
  }
  for (auto _ : state) {
    raduvod::Font font;
    std::string error;
    if (!font.load_hex(text, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(font.glyph_count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FontLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"BM_ComposeFrame", "BM_ComposeFrameOverGray"}) {
    reporter.PrintRatio(name, "BM_CopyFrame");
    const double ns = reporter.Median(name);
    if (ns > 0) std::printf("compose %s %.1f us a frame, goal <= 50 us: %s\n", name, ns / 1000, ns <= 50000 ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
