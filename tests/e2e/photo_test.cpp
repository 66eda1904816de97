// The photograph session: examples/photo.txt replayed on the picture the build draws. The capture
// shows the photograph under the fitted ellipse and its cross, and the fit measures the object that
// the picture holds.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "examples/photo_fixture.h"
#include "tests/support/program_output.h"

using program_output::Picture;
using program_output::ReadFile;
using program_output::ReadPng;

namespace {

namespace fixture = photo_fixture;
constexpr double kPi = 3.14159265358979323846;

struct Replayed {
  int status = -1;
  std::string transcript, errors, dir;
};

Replayed ReplayPhoto() {
  Replayed run;
  char dir[] = "/tmp/ovaldemo-photo-XXXXXX";
  if (!mkdtemp(dir)) return run;
  run.dir = dir;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir) != 0) _exit(126);
    for (const char* name : {"RADUVOD_RECORD", "RADUVOD_WORKMEM", "RADUVOD_WORKMEM_FAIL", "RADUVOD_MEMORIES"})
      unsetenv(name);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_INPUT", OVALDEMO_EXAMPLES "/photo.txt", 1);
    setenv("RADUVOD_IMAGE", PHOTO_PICTURE, 1);
    setenv("RADUVOD_TRANSCRIPT", "transcript.txt", 1);
    setenv("RADUVOD_LANG", "en", 1);
    if (!freopen("stderr.txt", "w", stderr) || !freopen("stdout.txt", "w", stdout)) _exit(126);
    execl(OVALDEMO_EXE, OVALDEMO_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus))
    run.status = WEXITSTATUS(wstatus);
  run.transcript = ReadFile(run.dir + "/transcript.txt");
  run.errors = ReadFile(run.dir + "/stderr.txt");
  return run;
}

// The object as the picture holds it: the pixels brighter than halfway between ground and object,
// with their centre and the semi-axes of the ellipse of the same second moments.
struct Moments {
  double cx, cy, major, minor;
};
Moments MeasureObject(const Picture& p) {
  const int threshold = (fixture::kObjectLevel + fixture::kGroundLevel) / 2;
  double n = 0, sx = 0, sy = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) > threshold) n += 1, sx += x, sy += y;
  const double cx = sx / n, cy = sy / n;
  double xx = 0, yy = 0, xy = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) > threshold)
        xx += (x - cx) * (x - cx), yy += (y - cy) * (y - cy), xy += (x - cx) * (y - cy);
  xx /= n, yy /= n, xy /= n;
  const double mean = (xx + yy) / 2, spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
  // A filled ellipse with semi-axes a and b has variances a^2 / 4 and b^2 / 4 along its axes.
  return {cx, cy, 2 * std::sqrt(mean + spread), 2 * std::sqrt(mean - spread)};
}

TEST(Photo, ThePictureHoldsTheObjectItsProgramDrew) {
  Picture photo;
  ASSERT_TRUE(ReadPng(PHOTO_PICTURE, &photo, PNG_FORMAT_GRAY)) << PHOTO_PICTURE;
  ASSERT_EQ(photo.width, fixture::kWidth);
  ASSERT_EQ(photo.height, fixture::kHeight);
  EXPECT_EQ(photo.bytes, fixture::draw()) << "the picture is the one the program draws";
  const Moments m = MeasureObject(photo);
  EXPECT_NEAR(m.cx, fixture::kCentreX, 0.5);
  EXPECT_NEAR(m.cy, fixture::kCentreY, 0.5);
  EXPECT_NEAR(m.major, fixture::kMajor, 0.5);
  EXPECT_NEAR(m.minor, fixture::kMinor, 0.5);
}

TEST(Photo, TheFitMeasuresTheObjectAndTheCaptureShowsThePhotographUnderIt) {
  const Replayed run = ReplayPhoto();
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.transcript.find("image " PHOTO_PICTURE " 512x480 scale 1\n"), std::string::npos)
      << run.transcript;
  EXPECT_EQ(run.errors, "raduvod: image " PHOTO_PICTURE " 512x480 scale 1\n");

  // The result lines: centre, semi-axes, tilt.
  std::smatch m;
  const std::regex centre(R"(text 1 28 [^(]*\(\s*([-0-9.]+),\s*([-0-9.]+)\s*\))");
  const std::regex axes(R"(text 1 29 [^=]*=\s*([-0-9.]+),[^=]*=\s*([-0-9.]+))");
  const std::regex tilt(R"(text 1 30 [^=]*=\s*([-0-9.]+))");
  ASSERT_TRUE(std::regex_search(run.transcript, m, centre)) << run.transcript;
  const double cx = std::stod(m[1]), cy = std::stod(m[2]);
  ASSERT_TRUE(std::regex_search(run.transcript, m, axes)) << run.transcript;
  const double major = std::stod(m[1]), minor = std::stod(m[2]);
  ASSERT_TRUE(std::regex_search(run.transcript, m, tilt)) << run.transcript;
  const double degrees = std::stod(m[1]);
  EXPECT_NEAR(cx, fixture::kCentreX, 1.0);
  EXPECT_NEAR(cy, fixture::kCentreY, 1.0);
  EXPECT_NEAR(major, fixture::kMajor, 1.0);
  EXPECT_NEAR(minor, fixture::kMinor, 1.0);
  EXPECT_NEAR(degrees, fixture::kTiltDegrees, 1.0);

  Picture shot, photo;
  ASSERT_TRUE(ReadPng(run.dir + "/photo-result.png", &shot, PNG_FORMAT_RGB));
  ASSERT_TRUE(ReadPng(PHOTO_PICTURE, &photo, PNG_FORMAT_GRAY));
  ASSERT_EQ(shot.width, 512);
  ASSERT_EQ(shot.height, 480);

  // The photograph: every pixel below the menu bar and above the result lines that nothing covers
  // shows its own level, inside the object and out.
  auto shows_photo = [&](int x, int y) {
    const auto level = static_cast<uint8_t>(photo.at(x, y));
    return shot.at(x, y) == uint32_t{level} * 0x010101u;
  };
  int inside = 0, inside_shown = 0, outside = 0, outside_shown = 0;
  const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  auto radius = [&](double x, double y) {  // 1 on the fitted ellipse
    const double u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
    return std::hypot(u / major, v / minor);
  };
  for (int y = 30; y < 400; ++y) {
    for (int x = 0; x < 512; ++x) {
      const double r = radius(x, y);
      if (r < 0.9) {
        ++inside;
        inside_shown += shows_photo(x, y);
      } else if (r > 1.1) {
        ++outside;
        outside_shown += shows_photo(x, y);
      }
    }
  }
  EXPECT_GT(inside, 20000);
  // Inside, only the cross covers the picture (13 pixels).
  EXPECT_GE(inside_shown, inside - 13);
  // Outside, only the cursor.
  EXPECT_GE(outside_shown, outside - 200);

  // The ellipse over it, as the program draws it: from the fit's values cut to whole numbers and its
  // direction in 1024ths. Yellow within a pixel of every point of that curve.
  const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
  const double cw = std::trunc(c * 1024) / 1024, sw = std::trunc(s * 1024) / 1024;
  const double ia = std::trunc(major), ib = std::trunc(minor);
  for (int k = 0; k < 90; ++k) {
    const double t = 2 * kPi * k / 90;
    const double x = ix + ia * std::cos(t) * cw - ib * std::sin(t) * sw;
    const double y = iy + ia * std::cos(t) * sw + ib * std::sin(t) * cw;
    bool yellow = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        yellow |= shot.at(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) ==
                  0xFFFF00;
    EXPECT_TRUE(yellow) << "no ellipse near (" << x << ", " << y << ")";
  }
  // And the cross at its centre, white on the bright object, the photograph just beyond its arms.
  for (int d = -3; d <= 3; ++d) {
    EXPECT_EQ(shot.at(ix + d, iy), 0xFFFFFFu) << d;
    EXPECT_EQ(shot.at(ix, iy + d), 0xFFFFFFu) << d;
  }
  EXPECT_TRUE(shows_photo(ix + 4, iy) && shows_photo(ix, iy - 4) && shows_photo(ix + 1, iy + 1));

  // The README shows this capture: it must stay what the session gives.
  Picture shown;
  ASSERT_TRUE(ReadPng(OVALDEMO_EXAMPLES "/photo-result.png", &shown, PNG_FORMAT_RGB));
  EXPECT_TRUE(shown.bytes == shot.bytes) << "examples/photo-result.png differs from the capture in "
                                         << run.dir << ": copy photo-result.png from there";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(run.dir);
}

}  // namespace
