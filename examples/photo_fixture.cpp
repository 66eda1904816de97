// Draws the picture of examples/photo.txt.
#include "examples/photo_fixture.h"

#include <cmath>

namespace photo_fixture {

std::vector<std::uint8_t> draw() {
  constexpr double kPi = 3.14159265358979323846;
  const double c = std::cos(kTiltDegrees * kPi / 180), s = std::sin(kTiltDegrees * kPi / 180);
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
          kGroundLevel + 16 * std::sin(x / 23.0) * std::cos(y / 31.0) + 8 * std::sin((x + 2.0 * y) / 9.0);
      // The object: lit from the upper left.
      const double dx = x - kCentreX, dy = y - kCentreY;
      const double u = dx * c + dy * s, v = -dx * s + dy * c;  // along and across the major axis
      const double object = kObjectLevel + 20 * (-u / kMajor - v / kMinor) / 2;
      // Distance to the edge, about: (r - 1) times the radius of the ellipse in this direction.
      const double r = std::hypot(u / kMajor, v / kMinor);
      const double distance = r > 0 ? (r - 1) * std::hypot(u, v) / r : -kMinor;
      const double inside = 0.5 - 0.5 * std::tanh(distance / 1.5);
      const double level = ground + (object - ground) * inside + grain();
      out[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<std::uint8_t>(std::lround(level < 0     ? 0
                                                : level > 255 ? 255
                                                              : level));
    }
  }
  return out;
}

}  // namespace photo_fixture
