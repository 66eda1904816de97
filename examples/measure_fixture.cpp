// Draws the picture of examples/measure.txt.
#include "examples/measure_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace measure_fixture {

namespace {

// A wave of period 1 between -1 and 1, shaped like a sine: two parabolic arches.
double wave(double t) {
  const double u = t - std::floor(t);
  return u < 0.5 ? 16 * u * (0.5 - u) : -16 * (u - 0.5) * (1 - u);
}

// The part of a pixel at signed distance d (positive outside) from an edge blurred by a Gaussian of
// sigma 1.5 pixels that the inside covers.
double coverage(double d) { return 0.5 * std::erfc(d / (1.5 * std::numbers::sqrt2)); }

// Signed distance of (x, y) from the object's outline, closely enough near it: the radial distance scaled
// by the gradient of the ellipse's implicit function.
double distance(const Object& o, double x, double y) {
  const double angle = (180 - o.tilt) * std::numbers::pi / 180;  // from +x towards +y in the picture
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = x - o.cx, dy = y - o.cy;
  const double u = dx * c + dy * s, v = -dx * s + dy * c;
  const double f = (u / o.a) * (u / o.a) + (v / o.b) * (v / o.b);
  const double gu = 2 * u / (o.a * o.a), gv = 2 * v / (o.b * o.b);
  const double g = std::sqrt(gu * gu + gv * gv);
  if (g < 1e-12) return -o.b;
  // Newton's step on sqrt(f) - 1, whose gradient is g / (2 sqrt f): exact on a circle, close near the edge.
  const double r = std::sqrt(f);
  return (r - 1) * 2 * r / g;
}

}  // namespace

std::vector<std::uint16_t> draw() {
  std::vector<std::uint16_t> out(static_cast<std::size_t>(kWidth) * kHeight);
  std::uint32_t seed = 20261230;
  auto grain = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 16777216.0 * 2 - 1;  // -1 .. 1
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double level = 70 + 14 * wave(x / 233.0) * wave(y / 171.0 + 0.25) + 6 * wave((x + 2.0 * y) / 61.0);
      for (const Object& o : kObjects) {
        const double inside = coverage(distance(o, x, y));
        level += (195 - level) * inside;
      }
      const double bar = coverage(std::abs(y - kBarY) - kBarHalfHeight) *
                         coverage(std::max(kBarX0 - x, x - kBarX1));
      level += (240 - level) * bar;
      level += 4 * grain();
      out[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<std::uint16_t>(std::lround(std::clamp(level, 0.0, 255.0) * 257));
    }
  }
  return out;
}

}  // namespace measure_fixture
