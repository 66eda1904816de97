// Draws the picture of examples/photo.txt.
#include "examples/photo_fixture.h"

#include <algorithm>
#include <cmath>

namespace photo_fixture {

namespace {

// Only the four operations and the square root, all rounded exactly in IEEE arithmetic, so the picture
// comes out the same bytes with any C library.

// cos and sin of kTiltDegrees (24), to the double nearest.
constexpr double kCos = 0.9135454576426009;
constexpr double kSin = 0.40673664307580015;
static_assert(kTiltDegrees == 24.0, "kCos and kSin are those of 24 degrees");

// A wave of period 1 between -1 and 1, shaped like a sine: two parabolic arches.
double wave(double t) {
  const double u = t - std::floor(t);
  return u < 0.5 ? 16 * u * (0.5 - u) : -16 * (u - 0.5) * (1 - u);
}

// 1 well inside, 0 well outside, a smooth step over the four pixels across the edge.
double coverage(double distance) {
  const double t = std::clamp((2 - distance) / 4, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace

std::vector<std::uint8_t> draw() {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight);
  std::uint32_t seed = 20261224;  // a fixed generator, so the grain is the same everywhere
  auto grain = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 24) % (2 * kGrain + 1) - kGrain;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The ground: a slow weave with a finer ripple across it.
      const double ground =
          kGroundLevel + 16 * wave(x / 144.0) * wave(y / 195.0 + 0.25) + 8 * wave((x + 2.0 * y) / 56.0);
      // The object: lit from the upper left.
      const double dx = x - kCentreX, dy = y - kCentreY;
      const double u = dx * kCos + dy * kSin, v = -dx * kSin + dy * kCos;  // along and across the major axis
      const double object = kObjectLevel + 20 * (-u / kMajor - v / kMinor) / 2;
      // Distance to the edge, about: (r - 1) times the radius of the ellipse in this direction.
      const double r = std::sqrt((u / kMajor) * (u / kMajor) + (v / kMinor) * (v / kMinor));
      const double distance = r > 0 ? (r - 1) * std::sqrt(u * u + v * v) / r : -kMinor;
      const double level = ground + (object - ground) * coverage(distance) + grain();
      out[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<std::uint8_t>(std::lround(level < 0     ? 0
                                                : level > 255 ? 255
                                                              : level));
    }
  }
  return out;
}

}  // namespace photo_fixture
