// Drawing into the planes: values, lines, ellipses and fills, and their clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "raduvod/core/display.h"
#include "raduvod/core/prompt_dialog.h"

namespace raduvod {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels whose bits under mask are not zero.
Pixels pixels_of(const Display& d, uint8_t mask = kDrawPlanes) {
  Pixels out;
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x)
      if (d.pixel(x, y) & mask) out.insert({x, y});
  return out;
}

std::unique_ptr<Display> fresh() { return std::make_unique<Display>(); }

// ---- drawing values ----

TEST(DrawValue, BitsGoToPlanesSixAndSevenAndLeaveTheOthers) {
  struct Case {
    int32_t value;
    uint8_t bits;
  } cases[] = {{1, 0x40}, {-1, 0xC0}, {2, 0x80}, {3, 0xC0}, {0, 0x00}, {5, 0x40}};
  for (const Case& c : cases) {
    auto d = fresh();
    d->fill(0, 0, 511, 479, 0xFF, -1);  // every plane set
    d->dot(10, 20, c.value);
    EXPECT_EQ(d->pixel(10, 20), 0x3F | c.bits) << "value " << c.value;
    EXPECT_EQ(d->pixel(11, 20), 0xFF);
  }
}

TEST(DrawValue, DotsOutsideTheDisplayChangeNothing) {
  auto d = fresh();
  for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{
           {-1, 0}, {512, 0}, {0, -1}, {0, 480}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}})
    d->dot(x, y, -1);
  EXPECT_TRUE(pixels_of(*d, 0xFF).empty());
  d->dot(511, 479, -1);
  d->dot(0, 0, -1);
  EXPECT_EQ(pixels_of(*d), (Pixels{{0, 0}, {511, 479}}));
}

// ---- lines ----

// Reference: every major coordinate between the ends, the other coordinate rounded half up.
Pixels reference_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Pixels out;
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  if (!x_major) std::swap(x1, y1), std::swap(x2, y2);
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  for (int64_t a = x1; a <= x2; ++a) {
    int64_t b = y1;
    if (x2 != x1)
      b = y1 + static_cast<int64_t>(std::floor((2.0 * (a - x1) * (y2 - y1) + (x2 - x1)) / (2.0 * (x2 - x1))));
    const int64_t x = x_major ? a : b, y = x_major ? b : a;
    if (x >= 0 && x < kDisplayWidth && y >= 0 && y < kDisplayHeight) out.insert({int(x), int(y)});
  }
  return out;
}

TEST(Line, MatchesTheUnclippedReferenceAndIgnoresTheDirection) {
  const int32_t lines[][4] = {
      {10, 10, 40, 17},     {40, 17, 10, 10},     {5, 100, 8, 3},      {-300, -100, 900, 700},
      {600, -50, -90, 400}, {255, 239, 255, 239}, {0, 479, 511, 0},    {-1000, 5, 2000, 6},
      {3, -2000, 4, 3000},  {511, 479, 700, 600}, {-40, 200, 30, 190}, {100, 100, 100, 300},
  };
  for (const auto& l : lines) {
    auto d = fresh();
    d->line(l[0], l[1], l[2], l[3], -1);
    EXPECT_EQ(pixels_of(*d), reference_line(l[0], l[1], l[2], l[3]))
        << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
    auto back = fresh();
    back->line(l[2], l[3], l[0], l[1], -1);
    EXPECT_EQ(pixels_of(*back), pixels_of(*d));
  }
}

TEST(Line, FarEndsNearTheInt32LimitsStayExact) {
  auto d = fresh();
  d->line(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, -1);  // the main diagonal x == y
  Pixels diagonal;
  for (int k = 0; k < kDisplayHeight; ++k) diagonal.insert({k, k});
  EXPECT_EQ(pixels_of(*d), diagonal);

  auto h = fresh();
  h->line(INT32_MIN, 100, INT32_MAX, 100, 1);
  EXPECT_EQ(pixels_of(*h).size(), 512u);
  auto miss = fresh();
  miss->line(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, -1);
  miss->line(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, -1);
  EXPECT_TRUE(pixels_of(*miss, 0xFF).empty());
}

// ---- ellipses ----

struct EllipseArgs {
  int32_t cx, cy, a, b, sin1024, cos1024;
};

Pixels ellipse_pixels(const EllipseArgs& e, int32_t* rc = nullptr) {
  auto d = fresh();
  int32_t r = d->ellipse(e.cx, e.cy, e.a, e.b, e.sin1024, e.cos1024, 1);
  if (rc) *rc = r;
  return pixels_of(*d);
}

const EllipseArgs kShapes[] = {
    {256, 240, 100, 50, 0, 1024},  {256, 240, 100, 50, 511, 886},  {200, 200, 37, 90, 300, -700},
    {300, 250, 120, 8, 1000, 200}, {250, 240, 60, 59, -611, 822},  {100, 90, 15, 4, 724, 724},
    {256, 240, 255, 239, 0, 1024}, {256, 240, 255, 239, 886, 511}, {260, 230, 3, 2, 400, 900},
    {256, 240, 200, 1, 300, 1000},
};

TEST(Ellipse, IsPointSymmetricAboutItsCentre) {
  for (const EllipseArgs& e : kShapes) {
    const Pixels p = ellipse_pixels(e);
    ASSERT_FALSE(p.empty());
    for (auto [x, y] : p) {
      const int mx = 2 * e.cx - x, my = 2 * e.cy - y;
      if (mx < 0 || mx >= kDisplayWidth || my < 0 || my >= kDisplayHeight) continue;
      EXPECT_TRUE(p.count({mx, my})) << "a " << e.a << " b " << e.b << " at " << x << "," << y;
    }
  }
}

TEST(Ellipse, TurnedByNinetyDegreesEqualsTheAxesSwapped) {
  for (const EllipseArgs& e : kShapes) {
    // (sin 1024, cos 0) is the swapped ellipse with (sin 0, cos 1024); the same holds for any tilt.
    const Pixels turned = ellipse_pixels({e.cx, e.cy, e.a, e.b, e.cos1024, -e.sin1024});
    const Pixels swapped = ellipse_pixels({e.cx, e.cy, e.b, e.a, e.sin1024, e.cos1024});
    EXPECT_EQ(turned, swapped) << "a " << e.a << " b " << e.b;
    const Pixels reversed = ellipse_pixels({e.cx, e.cy, e.a, e.b, -e.sin1024, -e.cos1024});
    EXPECT_EQ(reversed, ellipse_pixels(e));
  }
  EXPECT_EQ(ellipse_pixels({256, 240, 100, 40, 1024, 0}), ellipse_pixels({256, 240, 40, 100, 0, 1024}));
}

// Pixels 4-connected to (x, y) that are not in the outline; stops early when it reaches the border.
bool flood_reaches_border(const Pixels& wall, int x0, int y0) {
  std::vector<uint8_t> seen(kDisplayWidth * kDisplayHeight, 0);
  std::vector<std::pair<int, int>> stack{{x0, y0}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (x < 0 || x >= kDisplayWidth || y < 0 || y >= kDisplayHeight) return true;
    if (seen[y * kDisplayWidth + x] || wall.count({x, y})) continue;
    seen[y * kDisplayWidth + x] = 1;
    stack.push_back({x + 1, y}), stack.push_back({x - 1, y}), stack.push_back({x, y + 1}),
        stack.push_back({x, y - 1});
  }
  return false;
}

int components8(const Pixels& p) {
  Pixels left = p;
  int n = 0;
  while (!left.empty()) {
    ++n;
    std::vector<std::pair<int, int>> stack{*left.begin()};
    left.erase(left.begin());
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          auto it = left.find({x + dx, y + dy});
          if (it != left.end()) stack.push_back(*it), left.erase(it);
        }
    }
  }
  return n;
}

TEST(Ellipse, OutlineIsClosedConnectedAndOnePixelThin) {
  for (const EllipseArgs& e : kShapes) {
    // Only ellipses whose bounding box lies on the display.
    const double len = std::hypot(e.sin1024, e.cos1024), c = e.cos1024 / len, s = e.sin1024 / len;
    const double half_w = std::hypot(e.a * c, e.b * s), half_h = std::hypot(e.a * s, e.b * c);
    if (e.cx - half_w < 1 || e.cx + half_w > 510 || e.cy - half_h < 1 || e.cy + half_h > 478) continue;
    const Pixels p = ellipse_pixels(e);
    EXPECT_EQ(components8(p), 1) << "a " << e.a << " b " << e.b;
    if (std::min(e.a, e.b) >= 2) {
      EXPECT_FALSE(flood_reaches_border(p, e.cx, e.cy)) << "gap in a " << e.a << " b " << e.b;
    }
    if (std::min(e.a, e.b) >= 8) {
      for (auto [x, y] : p)
        EXPECT_FALSE(p.count({x + 1, y}) && p.count({x, y + 1}) && p.count({x + 1, y + 1}))
            << "2x2 block at " << x << "," << y << " in a " << e.a << " b " << e.b;
    }
  }
}

TEST(Ellipse, ThinAndTiltedStaysInOnePiece) {
  // Ellipses narrower than a pixel over part of their length: the inside points fall apart there.
  for (int32_t b : {1, 2, 3, 5}) {
    for (int32_t s = -1024; s <= 1024; s += 128) {
      const int32_t c = static_cast<int32_t>(std::lround(std::sqrt(1024.0 * 1024 - 1.0 * s * s)));
      const Pixels p = ellipse_pixels({256, 240, 230, b, s, c});
      EXPECT_EQ(components8(p), 1) << "b " << b << " sin " << s;
    }
  }
}

TEST(Ellipse, CircleLiesOnItsRadius) {
  for (int32_t r : {1, 5, 20, 100, 239}) {
    const Pixels p = ellipse_pixels({256, 240, r, r, 300, 977});
    for (auto [x, y] : p) {
      const double dist = std::hypot(x - 256.0, y - 240.0);
      // The pixels nearest the curve: within half a pixel of it.
      EXPECT_LE(dist, r + 0.5) << "r " << r;
      EXPECT_GT(dist, r - 0.5) << "r " << r;
    }
    // Where the circle meets its horizontal and vertical axes.
    for (auto pt : {std::pair{256 + r, 240}, {256 - r, 240}, {256, 240 + r}, {256, 240 - r}})
      EXPECT_TRUE(p.count(pt)) << "r " << r;
  }
}

TEST(Ellipse, VerticesOnWholePixelsHaveNoSpike) {
  // Beside a vertex the curve lies a fraction of a pixel inside it, so the rows next to the vertex end
  // in the vertex's column as well, and the column beyond stays empty.
  const Pixels p = ellipse_pixels({256, 240, 100, 50, 0, 1024});
  for (int dy : {-1, 0, 1}) {
    EXPECT_TRUE(p.count({356, 240 + dy})) << dy;
    EXPECT_TRUE(p.count({156, 240 + dy})) << dy;
    EXPECT_FALSE(p.count({357, 240 + dy})) << dy;
  }
  for (int dx : {-1, 0, 1}) EXPECT_TRUE(p.count({256 + dx, 290})) << dx;
  EXPECT_FALSE(p.count({256, 291}));
}

TEST(Ellipse, ZeroSemiAxesDrawADotOrASegment) {
  EXPECT_EQ(ellipse_pixels({100, 50, 0, 0, 0, 1024}), (Pixels{{100, 50}}));
  Pixels segment;
  for (int x = 90; x <= 110; ++x) segment.insert({x, 50});
  EXPECT_EQ(ellipse_pixels({100, 50, 10, 0, 0, 1024}), segment);
  EXPECT_EQ(ellipse_pixels({100, 50, 0, 10, 1024, 0}), segment);  // across a vertical direction
  Pixels vertical;
  for (int y = 40; y <= 60; ++y) vertical.insert({100, y});
  EXPECT_EQ(ellipse_pixels({100, 50, 0, 10, 0, 1024}), vertical);
}

TEST(Ellipse, UndrawableParametersAnswerNonZeroAndDrawNothing) {
  const EllipseArgs bad[] = {
      {256, 240, -1, 10, 0, 1024},
      {256, 240, 10, -1, 0, 1024},
      {256, 240, 10, 10, 0, 0},
      {256, 240, INT32_MIN, INT32_MIN, 0, 1024},
  };
  for (const EllipseArgs& e : bad) {
    int32_t rc = 0;
    EXPECT_TRUE(ellipse_pixels(e, &rc).empty());
    EXPECT_NE(rc, 0) << e.a << " " << e.b << " " << e.sin1024 << " " << e.cos1024;
  }
}

TEST(Ellipse, DirectionIsNormalisedByItsLength) {
  // The fit's words are rounded (1023 instead of 1024); any multiple of a direction is that direction.
  EXPECT_EQ(ellipse_pixels({256, 240, 90, 30, 3, 4}), ellipse_pixels({256, 240, 90, 30, 3000, 4000}));
  EXPECT_EQ(ellipse_pixels({256, 240, 90, 30, 1023, 0}), ellipse_pixels({256, 240, 90, 30, 1024, 0}));
  EXPECT_EQ(ellipse_pixels({256, 240, 90, 30, 0, INT32_MAX}), ellipse_pixels({256, 240, 90, 30, 0, 1}));
  EXPECT_EQ(ellipse_pixels({256, 240, 90, 30, INT32_MIN, 0}), ellipse_pixels({256, 240, 90, 30, -1, 0}));
}

TEST(Ellipse, AbsurdParametersFinishAndKeepToTheDisplay) {
  const EllipseArgs absurd[] = {
      {256, 240, INT32_MAX, INT32_MAX, 0, 1024},   {256, 240, INT32_MAX, 1, 511, 886},
      {INT32_MIN, INT32_MIN, 5, 5, 0, 1024},       {INT32_MAX, 240, INT32_MAX, INT32_MAX, 1, 1},
      {INT32_MIN, INT32_MAX, INT32_MAX, 3, -5, 7}, {256, -1000000, 1000240, 1000240, 0, 1024},
      {256, 240, 3000000, 2000000, 1000, 10},      {INT32_MAX, INT32_MIN, 0, INT32_MAX, 1024, 1024},
  };
  for (const EllipseArgs& e : absurd) {
    int32_t rc = -1;
    const Pixels p = ellipse_pixels(e, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_LE(p.size(), static_cast<std::size_t>(kDisplayWidth * kDisplayHeight));
  }
  // A circle of a million pixels whose arc crosses the display near row 240.
  const Pixels arc = ellipse_pixels({256, -1000000, 1000240, 1000240, 0, 1024});
  ASSERT_FALSE(arc.empty());
  for (auto [x, y] : arc) EXPECT_NEAR(y, 240, 1) << x;
  // Far centres put nothing on the display.
  EXPECT_TRUE(ellipse_pixels({INT32_MIN, INT32_MIN, 5, 5, 0, 1024}).empty());
}

TEST(Ellipse, ClipsAtTheEdgesOfTheDisplay) {
  // Centred on a corner: the quarter inside is exactly what a centred copy shows of that quarter.
  const Pixels centred = ellipse_pixels({256, 240, 40, 25, 200, 1000});
  for (auto [cx, cy] : {std::pair{0, 0}, {511, 479}, {0, 479}, {511, 0}}) {
    const Pixels edge = ellipse_pixels({cx, cy, 40, 25, 200, 1000});
    Pixels expected;
    for (auto [x, y] : centred) {
      const int ex = x - 256 + cx, ey = y - 240 + cy;
      if (ex >= 0 && ex < kDisplayWidth && ey >= 0 && ey < kDisplayHeight) expected.insert({ex, ey});
    }
    EXPECT_EQ(edge, expected) << cx << "," << cy;
  }
}

// ---- fills ----

TEST(Fill, CornersInAnyOrderAreIncluded) {
  const int32_t corners[][4] = {{10, 20, 13, 22}, {13, 22, 10, 20}, {10, 22, 13, 20}, {13, 20, 10, 22}};
  for (const auto& c : corners) {
    auto d = fresh();
    d->fill(c[0], c[1], c[2], c[3], kDrawPlanes, 1);
    Pixels expected;
    for (int y = 20; y <= 22; ++y)
      for (int x = 10; x <= 13; ++x) expected.insert({x, y});
    EXPECT_EQ(pixels_of(*d), expected);
  }
}

TEST(Fill, MaskAndValueChooseThePlanes) {
  struct Case {
    int32_t mask, value;
    uint8_t before, after;
  } cases[] = {
      {192, 0, 0xFF, 0x3F},  // the application's clear of the drawing planes
      {192, 1, 0x00, 0x40}, {192, -1, 0x00, 0xC0},  {64, -1, 0x00, 0x40},  {32, 1, 0x00, 0x20},
      {32, 0, 0xFF, 0xDF},  {0xFF, -1, 0x00, 0xFF}, {0x1F, 7, 0x00, 0x1F}, {0, -1, 0x12, 0x12},
  };
  for (const Case& c : cases) {
    auto d = fresh();
    d->fill(0, 0, 511, 479, 0xFF, c.before ? -1 : 0);
    d->fill(0, 0, 511, 479, static_cast<uint8_t>(~c.before), 0);
    ASSERT_EQ(d->pixel(7, 7), c.before);
    d->fill(0, 0, 511, 479, c.mask, c.value);
    EXPECT_EQ(d->pixel(7, 7), c.after) << "mask " << c.mask << " value " << c.value;
    EXPECT_EQ(d->pixel(511, 479), c.after);
  }
}

TEST(Fill, ClipsToTheDisplay) {
  auto d = fresh();
  d->fill(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 32, 1);
  EXPECT_EQ(pixels_of(*d, 32).size(), static_cast<std::size_t>(kDisplayWidth * kDisplayHeight));
  auto e = fresh();
  e->fill(500, 470, 600, 600, 192, -1);
  EXPECT_EQ(pixels_of(*e).size(), 12u * 10u);
  auto f = fresh();
  f->fill(-10, -10, -1, 100, 192, -1);
  f->fill(512, 0, 900, 479, 192, -1);
  EXPECT_TRUE(pixels_of(*f).empty());
}

}  // namespace
}  // namespace raduvod

namespace raduvod {
namespace {

// Composition writes uniform stretches whole: every pixel still comes out as the palette (or the ground
// beneath it) gives it, with stretches of every kind next to pixels of their own, at each plane mask.
TEST(Compose, EqualsThePaletteOfEveryPixelWithAndWithoutGround) {
  auto d = std::make_unique<Display>();
  d->fill(0, 0, 100, 479, 0x1F, 1);            // a gray level over whole chunks
  d->fill(200, 10, 511, 20, 0xFF, 1);          // every plane at once
  d->ellipse(256, 240, 200, 100, 511, 886, 2);  // single pixels of a value
  d->fill(300, 300, 300, 300, 0x20, 1);        // one interface pixel alone
  // Rows of every byte value, in runs of 1 to 40 pixels, so that chunks hold any mixture.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int32_t y = 400; y < 440; ++y)
    for (int32_t x = 0; x < kDisplayWidth;) {
      const int32_t run = static_cast<int32_t>(1 + next() % (y % 2 ? 40 : 3));
      d->fill(x, y, x + run - 1, y, 0xFF, 0);
      d->fill(x, y, x + run - 1, y, static_cast<int32_t>(next() & 0xFF), -1);
      x += run;
    }
  std::vector<uint8_t> ground(kDisplayWidth * kDisplayHeight);
  for (std::size_t i = 0; i < ground.size(); ++i) ground[i] = static_cast<uint8_t>(i * 37 + i / 512);
  auto frame = std::make_unique<Frame>();
  auto band = std::make_unique<Frame>();
  for (int32_t mask : {0xFF, 0x00, 0x1F, 0xC0, 0x20, 0x41, 0xE0, 0x9A}) {
    SCOPED_TRACE(mask);
    d->set_plane_enable(mask);
    const std::array<uint32_t, 256> lut = d->palette();
    for (const uint8_t* under : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(ground.data())}) {
      frame->fill(0xDEADBEEF);
      d->compose(*frame, under);
      int wrong = 0;
      for (std::size_t i = 0; i < frame->size(); ++i) {
        const uint8_t p = d->planes()[i];
        const uint32_t want = under != nullptr && (p & mask) == 0 ? uint32_t{under[i]} * 0x010101u : lut[p];
        wrong += (*frame)[i] != want;
      }
      EXPECT_EQ(wrong, 0) << (under ? "over the ground" : "without ground");
      if (mask != 0xFF && mask != 0xE0 && mask != 0x9A) continue;
      // A band of rows is those rows of the whole picture, the cursor cut at the band's edges; nothing
      // past the band is written.
      for (const Point cursor : {Point{-1000, 0}, Point{500, 390}, Point{-5, -5}, Point{3, 470}}) {
        SCOPED_TRACE(::testing::Message() << "cursor " << cursor.x << "," << cursor.y);
        if (cursor.x == -1000)
          d->cursor_off();
        else
          d->cursor_on(cursor.x, cursor.y);
        d->compose(*frame, under);
        for (const auto& [first, rows] : {std::pair{0, 16}, std::pair{392, 16}, std::pair{400, 13},
                                         std::pair{464, 16}, std::pair{479, 1}, std::pair{0, kDisplayHeight}}) {
          SCOPED_TRACE(::testing::Message() << "rows " << first << " + " << rows);
          band->fill(0xDEADBEEF);
          d->compose_rows(band->data(), first, rows, under);
          const std::size_t n = static_cast<std::size_t>(rows) * kDisplayWidth;
          EXPECT_TRUE(std::equal(band->begin(), band->begin() + n, frame->begin() + first * kDisplayWidth));
          EXPECT_TRUE(std::all_of(band->begin() + n, band->end(), [](uint32_t w) { return w == 0xDEADBEEF; }));
        }
      }
      d->cursor_off();
    }
  }
}

// ---- the row masks ----

// Every row's bits are within row_bits(), and a picture composed with rows skipped by it is the one the
// palette gives each pixel.
void expect_rows_true(const Display& d, const std::vector<uint8_t>& ground, Frame& frame) {
  int loose = 0;
  for (int y = 0; y < kDisplayHeight; ++y) {
    uint8_t bits = 0;
    for (int x = 0; x < kDisplayWidth; ++x) bits |= d.pixel(x, y);
    loose += (bits & ~d.row_bits(y)) != 0;
  }
  EXPECT_EQ(loose, 0) << "rows with bits outside their mask";
  Display& shown = const_cast<Display&>(d);
  const int32_t enable = d.plane_enable();
  struct Way {
    int32_t enable;
    bool ground;
  };
  for (const Way& w : {Way{0xFF, true}, Way{0xFF, false}, Way{0xC0, false}, Way{0x20, true}, Way{0x1F, false}}) {
    shown.set_plane_enable(w.enable);
    const uint8_t* under = w.ground ? ground.data() : nullptr;
    d.compose(frame, under);
    int wrong = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const uint8_t p = d.planes()[i];
      const uint32_t want = under != nullptr && (p & w.enable) == 0 ? uint32_t{under[i]} * 0x010101u : d.palette()[p];
      wrong += frame[i] != want;
    }
    EXPECT_EQ(wrong, 0) << "planes " << w.enable;
  }
  shown.set_plane_enable(enable);
}

using Planes = std::vector<uint8_t>;

Planes planes_copy(const Display& d) { return Planes(d.planes(), d.planes() + kDisplayWidth * kDisplayHeight); }

// What fill() does to each pixel, pixel by pixel.
void fill_model(Planes& p, Rect r, uint8_t mask, int32_t value) {
  const uint8_t set = static_cast<uint8_t>(mask & (((value & 1) ? 0x40 : 0) | ((value & 2) ? 0x80 : 0) |
                                                   (value != 0 ? 0x3F : 0)));
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      uint8_t& b = p[static_cast<std::size_t>(y * kDisplayWidth + x)];
      b = static_cast<uint8_t>((b & ~mask) | set);
    }
}

void restore_model(Planes& p, const SavedArea& a) {
  for (int y = a.rect.y0; y <= a.rect.y1; ++y)
    for (int x = a.rect.x0; x <= a.rect.x1; ++x)
      p[static_cast<std::size_t>(y * kDisplayWidth + x)] =
          a.bytes[static_cast<std::size_t>((y - a.rect.y0) * a.rect.width() + (x - a.rect.x0))];
}

Planes bytes_of(const Planes& p, Rect r) {
  Planes out;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) out.push_back(p[static_cast<std::size_t>(y * kDisplayWidth + x)]);
  return out;
}

// Drawing, clearing, saving and putting back in an order that leaves rows of every kind (never written,
// cleared again, holding some planes) under the next step. The steps whose every pixel is easily said
// are checked against that; after every step the masks and the pictures composed with them must hold.
TEST(RowBits, EveryWriteKeepsThemTrue) {
  auto d = std::make_unique<Display>();  // no font: text shows as boxes
  std::vector<uint8_t> ground(kDisplayWidth * kDisplayHeight);
  for (std::size_t i = 0; i < ground.size(); ++i) ground[i] = static_cast<uint8_t>(i * 29 + i / 512 + 1);
  auto frame = std::make_unique<Frame>();
  SavedArea drawn, blank;
  PromptDialog prompt;
  prompt.set_prompt("Name?");
  prompt.place(200, 300, 5, 5);
  prompt.type("a");
  const Rect drawn_rect{0, 150, 511, 320}, blank_rect{40, 400, 300, 470};
  struct Step {
    const char* name;
    std::function<void()> run;
    std::function<void(Planes&)> model;  // what the planes become, where a step's every pixel is easily said
  };
  auto fill = [&](const char* name, Rect r, uint8_t mask, int32_t value) {
    return Step{name, [=, &d] { d->fill(r.x0, r.y0, r.x1, r.y1, mask, value); },
                [=](Planes& p) { fill_model(p, r, mask, value); }};
  };
  // Drawing is checked elsewhere; here only that it changes nothing but the drawing planes.
  const auto drawing = [&](Planes& p) {
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((p[i] & ~kDrawPlanes) | (d->planes()[i] & kDrawPlanes));
  };
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, [](Planes&) {}},
      {"a dot", [&] { d->dot(5, 7, 1); }, drawing},
      {"a line", [&] { d->line(-20, 30, 600, 200, 2); }, drawing},
      {"an ellipse", [&] { d->ellipse(256, 240, 150, 60, 300, 900, 3); }, drawing},
      fill("part of rows cleared", {0, 100, 300, 250}, kDrawPlanes, 0),
      fill("part of rows set in every plane", {100, 260, 120, 270}, 0xFF, 1),
      fill("a level over part of rows", {200, 0, 511, 200}, 0x1F, 1),
      fill("a level over whole rows", {0, 190, 511, 210}, 0x01, 1),
      fill("planes cleared that some rows hold", {150, 0, 511, 479}, 0x1E, 0),
      fill("rows of the interface plane alone", {0, 316, 511, 320}, kInterfacePlane, 1),
      {"text", [&] { d->text(2, 10, "AB\x8a\x6d"); }, drawing},
      {"a raised button", [&] { d->button(0, 0, " SET ", 1); }, {}},
      {"a pressed button", [&] { d->button(0, 0, " SET ", 2); }, {}},
      {"saved", [&] { drawn = d->save(drawn_rect), blank = d->save(blank_rect); },
       [&](Planes& p) {
         EXPECT_EQ(drawn.bytes, bytes_of(p, drawn_rect));
         EXPECT_EQ(blank.bytes, bytes_of(p, blank_rect));
       }},
      {"a message box", [&] { d->msgbox(30, 400, "Title", "one\ntwo"); }, {}},
      {"a prompt", [&] { d->prompt_dialog(prompt); }, {}},
      fill("the drawing planes cleared", kScreen, kDrawPlanes, 0),
      {"zeros put back over the boxes", [&] { d->restore(blank); }, [&](Planes& p) { restore_model(p, blank); }},
      {"the button taken away", [&] { d->button(0, 0, " SET ", 0); }, {}},
      {"the rows of the ellipse put back", [&] { d->restore(drawn); }, [&](Planes& p) { restore_model(p, drawn); }},
      {"cleared", [&] { d->clear(); }, [](Planes& p) { std::fill(p.begin(), p.end(), 0); }},
      {"the ellipse put back into empty rows", [&] { d->restore(drawn); },
       [&](Planes& p) { restore_model(p, drawn); }},
      fill("every plane set over part of them", {10, 140, 20, 479}, 0xFF, -1),
      fill("and a store over whole rows", {0, 200, 511, 220}, 0xFF, 2),
      {"a line over every plane", [&] { d->line(0, 150, 511, 479, 1); }, drawing},
      {"text over it", [&] { d->text(0, 12, "0123456789"); }, drawing},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Planes want = planes_copy(*d);
    step.run();
    if (step.model) {
      step.model(want);
      EXPECT_TRUE(planes_copy(*d) == want) << "the planes are not what the step writes";
    }
    expect_rows_true(*d, ground, *frame);
  }
  // Clearing planes over whole rows takes them out of the masks, so the rows are skipped again.
  d->fill(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, kDrawPlanes, 0);
  for (int y = 0; y < kDisplayHeight; ++y) EXPECT_EQ(d->row_bits(y) & kDrawPlanes, 0) << "row " << y;
  d->clear();
  for (int y = 0; y < kDisplayHeight; ++y) EXPECT_EQ(d->row_bits(y), 0) << "row " << y;
}

}  // namespace
}  // namespace raduvod
