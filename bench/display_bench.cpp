// The display model's hot paths: one composed frame, a capture, full-display ellipses, text rows and the
// font load that runs at every start.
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
#include "raduvod/host.h"
#include "raduvod/png_capture.h"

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

// The display as the program leaves it after a fit: the menu bar's buttons in the interface plane with
// their labels cut out, seven dots, the fitted ellipse and its centre's cross, three lines of result text
// with kanji, the cursor at the side; only planes 5..7 enabled, as the program enables them. Built once.
const raduvod::Display& result_display() {
  static const std::unique_ptr<raduvod::Display> display = [] {
    static raduvod::Font font;
    std::string error;
    if (!hex_text().empty()) font.load_hex(hex_text(), &error);  // without the glyph file: replacement boxes
    auto d = std::make_unique<raduvod::Display>(&font);
    d->set_plane_enable(0xE0);
    d->button(0, 0, " SET DOTS ", 1);
    d->button(95, 0, " EXEC ", 1);
    d->button(380, 0, " HELP ", 1);
    d->button(430, 0, " \x8a\x6d\x94\x46 ", 1);  // the confirm button
    const raduvod::Point dots[] = {{343, 290}, {318, 305}, {278, 302}, {231, 283}, {191, 252}, {168, 218}, {169, 190}};
    for (const raduvod::Point& p : dots) d->dot(p.x, p.y, 1);
    d->ellipse(256, 240, 100, 50, 508, 889, 1);
    d->line(253, 240, 259, 240, 1);
    d->line(256, 237, 256, 243, 1);
    d->text(1, 28, "\x92\x86\x90\x53\x8d\xc0\x95\x57 ( 256.0, 240.1 )");
    d->text(1, 29, "\x8e\xe5\x8e\xb2\x94\xbc\x8c\x61 = 100.4,  \x95\x9b\x8e\xb2\x94\xbc\x8c\x61 =  49.5");
    d->text(1, 30, "\x8e\xe5\x8e\xb2\x8c\x58\x8e\xce\x8a\x70 =  29.8 (\x93\x78)");
    d->cursor_on(500, 300);
    return d;
  }();
  return *display;
}

// A picture for the gray memory beneath: smooth shading with fine detail, no two neighbouring chunks alike.
const std::vector<uint8_t>& gray_picture() {
  static const std::vector<uint8_t> gray = [] {
    std::vector<uint8_t> g(raduvod::kDisplayWidth * raduvod::kDisplayHeight);
    for (int y = 0; y < raduvod::kDisplayHeight; ++y)
      for (int x = 0; x < raduvod::kDisplayWidth; ++x)
        g[static_cast<std::size_t>(y * raduvod::kDisplayWidth + x)] = static_cast<uint8_t>((x + y) / 4 + (x * y) % 7);
    return g;
  }();
  return gray;
}

// Every pixel of the frame composed, each time.
void compose_loop(benchmark::State& state, const uint8_t* ground) {
  const raduvod::Display& d = result_display();
  auto frame = std::make_unique<raduvod::Frame>();
  for (auto _ : state) {
    d.compose(*frame, ground);
    benchmark::DoNotOptimize(frame->data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * raduvod::kDisplayWidth * raduvod::kDisplayHeight);
}

void BM_ComposeFrame(benchmark::State& state) { compose_loop(state, nullptr); }
BENCHMARK(BM_ComposeFrame);

// The same over a gray image memory shown beneath the planes, as the device composes by default.
void BM_ComposeFrameOverGray(benchmark::State& state) { compose_loop(state, gray_picture().data()); }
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

// The capture of the result as a session writes it at its end: from the planes without an image beneath
// (the session's own case), and composed over the gray picture (an RGB file).
void capture_loop(benchmark::State& state, const uint8_t* ground) {
  const raduvod::Display& d = result_display();
  std::string png, error;
  for (auto _ : state) {
    if (!raduvod::encode_png(d, ground, &png, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["file_bytes"] = static_cast<double>(png.size());
}

void BM_CaptureResult(benchmark::State& state) { capture_loop(state, nullptr); }
BENCHMARK(BM_CaptureResult)->Unit(benchmark::kMicrosecond);

void BM_CaptureResultOverGray(benchmark::State& state) { capture_loop(state, gray_picture().data()); }
BENCHMARK(BM_CaptureResultOverGray)->Unit(benchmark::kMicrosecond);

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

// The font as the device loads it at a start without its glyphs kept: the file read a piece at a time,
// each piece's glyphs taken.
void BM_FontReadAndLoad(benchmark::State& state) {
  const std::string path = "/usr/share/unifont/unifont_jp.hex";
  std::string error;
  std::size_t bytes = 0;
  for (auto _ : state) {
    raduvod::HexFontReader reader;
    raduvod::Font font;
    bytes = 0;
    const bool read = raduvod::host_read_pieces(path, &error, SIZE_MAX, nullptr, [&](std::string_view piece) {
      bytes += piece.size();
      reader.add(piece);
    });
    if (!read || !reader.finish(&font, &error)) {
      state.SkipWithError(read ? error.c_str() : "no unifont_jp.hex");
      return;
    }
    benchmark::DoNotOptimize(font.glyph_count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FontReadAndLoad)->Unit(benchmark::kMillisecond);

// The glyphs taken from their compact block, as at every start with the cache warm: its checksum and
// range checks. The block is in memory, so no page faults count here.
void BM_CompactLoad(benchmark::State& state) {
  static const std::string block = [] {
    raduvod::Font font;
    std::string error;
    return font.load_hex(hex_text(), &error) ? font.save_compact("bench") : std::string();
  }();
  if (block.empty()) {
    state.SkipWithError("no unifont_jp.hex");
    return;
  }
  auto words = std::make_shared<std::vector<uint64_t>>((block.size() + 7) / 8);  // starting on a multiple of 8
  std::memcpy(words->data(), block.data(), block.size());
  const std::string_view bytes(reinterpret_cast<const char*>(words->data()), block.size());
  for (auto _ : state) {
    raduvod::Font font;
    if (!font.load_compact(words, bytes, "bench")) state.SkipWithError("the block was refused");
    benchmark::DoNotOptimize(font.glyph_count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_CompactLoad)->Unit(benchmark::kMicrosecond);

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
