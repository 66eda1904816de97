// The edge snap on drawn edges whose position is known to a small fraction of a pixel: straight edges at
// several angles and sub-pixel offsets, in 8 and 16 bits, with and without noise, at the radii the program
// passes at different zooms; a curved edge; the stronger of two edges; and the clicks it must leave alone.
#include "measure/math/edge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

using measure::Patch;
using measure::Point2;

// A picture drawn from a function of picture coordinates, kept as the patch [x0, x0 + w) x [y0, y0 + h).
struct Picture {
  int x0, y0, w, h, bits;
  std::vector<std::uint16_t> samples;
  Patch patch() const { return {x0, y0, w, h, bits, samples.data()}; }
};

// Gray levels of an 8-bit picture; a 16-bit one has them times 257.
Picture draw(int x0, int y0, int w, int h, int bits, double noise, unsigned seed,
             const std::function<double(double, double)>& level) {
  Picture p{x0, y0, w, h, bits, std::vector<std::uint16_t>(static_cast<std::size_t>(w) * h)};
  std::mt19937 random(seed);
  std::normal_distribution<double> gauss(0.0, noise);
  const double scale = bits == 16 ? 257.0 : 1.0, top = bits == 16 ? 65535.0 : 255.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double v = (level(x0 + x, y0 + y) + (noise > 0 ? gauss(random) : 0.0)) * scale;
      p.samples[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, long(top)));
    }
  return p;
}

// A step of the given contrast blurred by a Gaussian of sigma 1.5 px, as a function of signed distance.
double blurred_step(double distance, double low, double contrast) {
  return low + contrast * 0.5 * std::erfc(-distance / (1.5 * std::sqrt(2.0)));
}

// ---- Straight edges ----

struct StraightCase {
  double angle_deg;  // of the edge's normal, from the picture's x axis towards y
  double click_off;  // the click's distance from the edge, along the normal
  double radius;     // as the program passes it: a small one when zoomed in, a large one zoomed out
};

TEST(SnapToEdge, FindsStraightEdgesAtTheirSubPixelPosition) {
  const StraightCase cases[] = {
      {0, 3, 6},     {17, -3, 6},  {45, 2.5, 6}, {90, -4, 6},
      {133, 3.5, 6}, {200, -2, 6}, {301, 1, 6},  {60, 1.5, 2},  // zoomed far in
      {250, 10, 24},                                            // zoomed out
  };
  const Point2 through{140.37, 230.81};  // a point of every edge, off the pixel grid
  for (int bits : {8, 16})
    for (double noise : {0.0, 4.0})
      for (const StraightCase& c : cases) {
        const double a = c.angle_deg * std::numbers::pi / 180;
        const Point2 n{std::cos(a), std::sin(a)};
        auto signed_distance = [&](double x, double y) {
          return (x - through.x) * n.x + (y - through.y) * n.y;
        };
        const Picture pic =
            draw(100, 190, 81, 83, bits, noise, 7 + static_cast<unsigned>(c.angle_deg),
                 [&](double x, double y) { return blurred_step(signed_distance(x, y), 60, 120); });
        // The click, off the edge along the normal and a little along the edge.
        const Point2 click{through.x + c.click_off * n.x - 0.7 * n.y,
                           through.y + c.click_off * n.y + 0.7 * n.x};
        SCOPED_TRACE(testing::Message() << bits << " bits, noise " << noise << ", normal at " << c.angle_deg
                                        << " deg, click " << c.click_off << " off, radius " << c.radius);
        const auto snapped = measure::snap_to_edge(pic.patch(), click, c.radius);
        ASSERT_TRUE(snapped.has_value());
        EXPECT_NEAR(signed_distance(snapped->x, snapped->y), 0.0, noise > 0 ? 0.2 : 0.02);
        // It moves across the edge, hardly along it.
        const double along = (snapped->x - click.x) * -n.y + (snapped->y - click.y) * n.x;
        EXPECT_LT(std::fabs(along), 1.5);
      }
}

// ---- Curved edges and choices ----

// The share of a Gaussian of sigma 1.5 round (x, y) that a disc covers, as a lens blurs a round object:
// exact along x (each row's chord through the error function), by quadrature along y.
double blurred_disc(double x, double y, Point2 centre, double r) {
  constexpr double kSigma = 1.5, kSpan = 7 * kSigma;
  constexpr int kNodes = 70;
  double sum = 0, weights = 0;
  for (int i = 0; i <= kNodes; ++i) {
    const double eta = -kSpan + 2 * kSpan * i / kNodes, row = y + eta - centre.y;
    const double w = std::exp(-eta * eta / (2 * kSigma * kSigma));
    weights += w;
    if (row * row >= r * r) continue;
    const double half = std::sqrt(r * r - row * row), root2 = std::sqrt(2.0) * kSigma;
    sum += w * 0.5 * (std::erfc((centre.x - half - x) / root2) - std::erfc((centre.x + half - x) / root2));
  }
  return sum / weights;
}

TEST(SnapToEdge, FindsCirclesAllRound) {
  // Round objects, bright on dark and dark on bright, small and large: the blur of the picture and the
  // snap's own smoothing pull the gradient's peak towards the centre (by 0.26 px at a radius of 10),
  // which the snap puts back.
  const Point2 centre{60.4, 59.8};
  for (double r : {10.0, 18.0, 40.0})
    for (double contrast : {150.0, -150.0})
      for (int bits : {8, 16}) {
        const Picture pic = draw(0, 0, 120, 120, bits, 0, 1, [&](double x, double y) {
          return (contrast > 0 ? 40 : 200) + contrast * blurred_disc(x, y, centre, r);
        });
        for (int k = 0; k < 12; ++k) {
          const double t = k * std::numbers::pi / 6 + 0.1;
          const double off = k % 2 ? 3.0 : -3.0;
          const Point2 click{centre.x + (r + off) * std::cos(t), centre.y + (r + off) * std::sin(t)};
          const auto snapped = measure::snap_to_edge(pic.patch(), click, 6);
          ASSERT_TRUE(snapped.has_value()) << r << " " << contrast << " " << bits << " " << k;
          EXPECT_NEAR(std::hypot(snapped->x - centre.x, snapped->y - centre.y), r, 0.02)
              << "radius " << r << ", contrast " << contrast << ", " << bits << " bits, click " << k;
        }
      }
}

TEST(SnapToEdge, NeedsNoMoreOfThePictureThanItsMargin) {
  // A patch of ceil(radius) + kSnapMargin round the click, as the program reads it, snaps exactly as the
  // whole picture does.
  const Picture whole = draw(0, 0, 160, 140, 16, 4, 2, [](double x, double y) {
    return blurred_step(std::hypot(x - 80.3, y - 69.6) - 45, 50, 120) + 5 * std::sin(x / 4.0);
  });
  for (double radius : {2.0, 6.0, 20.0}) {
    const Point2 click{80.3 + 47 * std::cos(0.7), 69.6 + 47 * std::sin(0.7)};
    const int reach = static_cast<int>(std::ceil(radius)) + measure::kSnapMargin;
    const int x0 = static_cast<int>(std::lround(click.x)) - reach,
              y0 = static_cast<int>(std::lround(click.y)) - reach;
    const int size = 2 * reach + 1;
    std::vector<std::uint16_t> cut;
    for (int y = y0; y < y0 + size; ++y)
      for (int x = x0; x < x0 + size; ++x)
        cut.push_back(whole.samples[static_cast<std::size_t>(y) * whole.w + x]);
    const auto from_whole = measure::snap_to_edge(whole.patch(), click, radius);
    const auto from_cut = measure::snap_to_edge({x0, y0, size, size, 16, cut.data()}, click, radius);
    ASSERT_TRUE(from_whole) << radius;
    ASSERT_TRUE(from_cut) << radius;
    EXPECT_EQ(from_whole->x, from_cut->x) << radius;
    EXPECT_EQ(from_whole->y, from_cut->y) << radius;
  }
}

TEST(SnapToEdge, TakesTheStrongerOfTwoEdgesInReach) {
  // Two vertical edges, at x = 47.5 (40 levels) and x = 53.5 (120 levels); the click between them, nearer
  // the weak one.
  const Picture pic = draw(0, 0, 100, 100, 8, 2, 3, [](double x, double) {
    return blurred_step(x - 47.5, 30, 40) + blurred_step(x - 53.5, 0, 120);
  });
  const auto snapped = measure::snap_to_edge(pic.patch(), {49, 50}, 6);
  ASSERT_TRUE(snapped.has_value());
  EXPECT_NEAR(snapped->x, 53.5, 0.1);
}

TEST(SnapToEdge, LeavesClicksWithoutAClearEdgeAlone) {
  struct Case {
    const char* name;
    double noise;
    std::function<double(double, double)> level;
    Point2 click;
    double radius;
  } cases[] = {
      {"flat and noisy", 4, [](double, double) { return 100.0; }, {50.2, 49.6}, 6},
      {"flat and noisy, zoomed out", 4, [](double, double) { return 100.0; }, {50, 50}, 30},
      {"flat without noise", 0, [](double, double) { return 100.0; }, {50, 50}, 6},
      {"a gentle ramp", 1, [](double x, double) { return 50 + 0.8 * x; }, {50, 50}, 6},
      {"the edge beyond the radius",
       4,
       [](double x, double) { return blurred_step(x - 60.5, 60, 120); },
       {50, 50},
       6},
      {"a faint edge in strong noise",
       12,
       [](double x, double) { return blurred_step(x - 50.5, 60, 8); },
       {50, 50},
       6},
  };
  for (const Case& c : cases)
    for (int bits : {8, 16})
      for (unsigned seed = 1; seed <= 5; ++seed) {
        const Picture pic = draw(0, 0, 100, 100, bits, c.noise, seed, c.level);
        EXPECT_FALSE(measure::snap_to_edge(pic.patch(), c.click, c.radius).has_value())
            << c.name << ", " << bits << " bits, seed " << seed;
      }
}

TEST(SnapToEdge, RefusesWhatItCannotSearch) {
  const Picture pic =
      draw(10, 10, 40, 40, 8, 0, 1, [](double x, double) { return blurred_step(x - 30.5, 60, 120); });
  Patch empty = pic.patch();
  empty.samples = nullptr;
  EXPECT_FALSE(measure::snap_to_edge(empty, {30, 30}, 6));
  EXPECT_FALSE(measure::snap_to_edge(pic.patch(), {NAN, 30}, 6));
  EXPECT_FALSE(measure::snap_to_edge(pic.patch(), {30, 30}, 0));
  EXPECT_FALSE(measure::snap_to_edge(pic.patch(), {500, 30}, 6));  // far outside the patch
  EXPECT_FALSE(measure::snap_to_edge(pic.patch(), {1e300, 30}, 6));
  // A radius far beyond the patch searches the patch, and finds its one edge.
  const auto everywhere = measure::snap_to_edge(pic.patch(), {20, 30}, 1e300);
  ASSERT_TRUE(everywhere);
  EXPECT_NEAR(everywhere->x, 30.5, 0.02);
  // Near the patch's border the edge is still found.
  const auto near_border = measure::snap_to_edge(pic.patch(), {31, 10.2}, 6);
  ASSERT_TRUE(near_border);
  EXPECT_NEAR(near_border->x, 30.5, 0.02);
}

}  // namespace
