// Loading a photograph: a 4000 x 3000 RGB picture as PNG (plain and interlaced) and as JPEG, read from its
// file as RADUVOD_IMAGE does at start-up (decoded to luminance and fitted into 512 x 480) and as a picture
// at its own size, each against the bare decode of the same file by its library: libpng's rows of RGB,
// and libjpeg-turbo's own decode to gray. A 4096 x 3072 JPEG shows the fit through the DCT scaling.
//
// `image_bench --write-pictures DIR` writes the pictures (photo.png, photo.jpg, photo-4096.jpg) and exits,
// for bench/picture_session.sh.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bare_decode.h"
#include "bench/ratio_reporter.h"
#include "raduvod/picture_file.h"
#include "raduvod/png_image.h"
#include "tests/raduvod/picture_fixtures.h"
#include "tests/raduvod/png_fixtures.h"

namespace {

// A photograph-like picture: smooth shading in three colours with grain, which compresses about as a
// photograph does.
std::vector<std::uint8_t> photo_samples(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> s(std::size_t{w} * h * 3);
  std::mt19937 random(1);
  std::size_t i = 0;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const double shade = 0.5 + 0.25 * std::sin(x / 300.0) + 0.2 * std::cos(y / 170.0);
      for (int c = 0; c < 3; ++c) {
        const int v = static_cast<int>(255 * shade * (0.7 + 0.1 * c)) + static_cast<int>(random() % 9) - 4;
        s[i++] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  }
  return s;
}

std::string photo_png(bool interlaced) {
  const auto samples = photo_samples(4000, 3000);
  png_fixture::Picture s{PNG_COLOR_TYPE_RGB, 8, interlaced, 4000, 3000, {}, {}};
  s.samples.assign(samples.begin(), samples.end());
  return png_fixture::encode(s);
}

std::string photo_jpeg(std::uint32_t w, std::uint32_t h) {
  return picture_fixture::encode_jpeg(photo_samples(w, h), w, h, 3, 90);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The pictures as files, made once, in the temporary folder.
struct Files {
  std::string png, png_interlaced, jpeg, jpeg_4096;
  Files() {
    const std::string dir = "/tmp/image_bench-" + std::to_string(::getpid());
    png = dir + ".png", png_interlaced = dir + "-adam7.png", jpeg = dir + ".jpg", jpeg_4096 = dir + "-4096.jpg";
    write_file(png, photo_png(false));
    write_file(png_interlaced, photo_png(true));
    write_file(jpeg, photo_jpeg(4000, 3000));
    write_file(jpeg_4096, photo_jpeg(4096, 3072));
  }
  ~Files() {
    for (const auto* p : {&png, &png_interlaced, &jpeg, &jpeg_4096}) std::remove(p->c_str());
  }
  const std::string& pick(int which) const {
    switch (which) {
      case 0: return png;
      case 1: return png_interlaced;
      case 2: return jpeg;
      default: return jpeg_4096;
    }
  }
};

const Files& files() {
  static const Files f;
  return f;
}

// ---- ours ----

// The demo's picture: the file fitted into an image memory.
void BM_PictureFitOurs(benchmark::State& state) {
  const std::string& path = files().pick(static_cast<int>(state.range(0)));
  std::string error;
  raduvod::LoadFailure failure{};
  for (auto _ : state) {
    auto picture = raduvod::load_picture(path, 512, 480, UINT64_MAX, &error, &failure);
    if (!picture) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(picture->pixels.data());
  }
}
BENCHMARK(BM_PictureFitOurs)->ArgName("file")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The picture at its own size.
void BM_PictureFullOurs(benchmark::State& state) {
  const std::string& path = files().pick(static_cast<int>(state.range(0)));
  std::string error;
  for (auto _ : state) {
    auto picture = raduvod::read_full_picture(path, &error);
    if (!picture) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(picture->samples8.data());
  }
}
BENCHMARK(BM_PictureFullOurs)->ArgName("file")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// ---- peers ----

// The same file decoded by its library alone (bench/bare_decode.c).
void BM_PictureBareDecode(benchmark::State& state) {
  const std::string& path = files().pick(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (bare_decode(path.c_str()) != 0) state.SkipWithError("the peer failed");
  }
}
BENCHMARK(BM_PictureBareDecode)->ArgName("file")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// "picture NAME ours peer ratio goal met" lines for tools/bench, the goal the most that ours may take as
// a multiple of the peer's time.
void print_goal(const bench::RatioReporter& reporter, const std::string& name, const std::string& ours,
                const std::string& peer, double goal) {
  const double a = reporter.Median(ours), b = reporter.Median(peer);
  if (a <= 0 || b <= 0) return;
  std::printf("picture %s %.2f %.2f %.3f goal<=%.2fx %s\n", name.c_str(), a, b, a / b, goal,
              a / b <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-pictures") == 0) {
    const std::string dir = argv[2];
    write_file(dir + "/photo.png", photo_png(false));
    write_file(dir + "/photo.jpg", photo_jpeg(4000, 3000));
    write_file(dir + "/photo-4096.jpg", photo_jpeg(4096, 3072));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_goal(reporter, "fit-png", "BM_PictureFitOurs/file:0", "BM_PictureBareDecode/file:0", 1.15);
  print_goal(reporter, "fit-png-interlaced", "BM_PictureFitOurs/file:1", "BM_PictureBareDecode/file:1", 1.15);
  print_goal(reporter, "fit-jpeg", "BM_PictureFitOurs/file:2", "BM_PictureBareDecode/file:2", 1.15);
  print_goal(reporter, "fit-jpeg-4096-dct", "BM_PictureFitOurs/file:3", "BM_PictureBareDecode/file:3", 1.15);
  print_goal(reporter, "full-png", "BM_PictureFullOurs/file:0", "BM_PictureBareDecode/file:0", 1.15);
  print_goal(reporter, "full-jpeg", "BM_PictureFullOurs/file:2", "BM_PictureBareDecode/file:2", 1.15);
  benchmark::Shutdown();
  return 0;
}
