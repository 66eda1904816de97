// The overlay of our own: colour numbers in planes 0..4, their colours, rectangles and polylines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "raduvod/core/display.h"

namespace raduvod {
namespace {

constexpr uint8_t kOverlayPlanes = 0x1F;

// The part of the segment from a to b within [xlo, xhi] x [ylo, yhi] (Liang-Barsky): false when none of
// it is; otherwise a and b are moved onto the part. A point moved onto an edge is put there exactly and
// its other coordinate found from the edge, so a level or upright segment stays exact however far its
// ends lie.
bool clip_segment(double* ax, double* ay, double* bx, double* by, double xlo, double xhi, double ylo, double yhi) {
  const double dx = *bx - *ax, dy = *by - *ay;
  double t0 = 0, t1 = 1;
  int edge0 = -1, edge1 = -1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {*ax - xlo, xhi - *ax, *ay - ylo, yhi - *ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0 && t > t0) {
      t0 = t;
      edge0 = i;
    } else if (p[i] > 0 && t < t1) {
      t1 = t;
      edge1 = i;
    }
    if (t0 > t1) return false;
  }
  const double edges[4] = {xlo, xhi, ylo, yhi};
  const double x0 = *ax, y0 = *ay;
  auto onto = [&](int edge, double* x, double* y) {
    if (edge < 2) {
      *x = edges[edge];
      *y = y0 + (*x - x0) * (dy / dx);
    } else {
      *y = edges[edge];
      *x = x0 + (*y - y0) * (dx / dy);
    }
    *x = std::clamp(*x, xlo, xhi);
    *y = std::clamp(*y, ylo, yhi);
  };
  if (edge1 >= 0) onto(edge1, bx, by);
  if (edge0 >= 0) onto(edge0, ax, ay);
  return true;
}

int32_t pixel_of(double v, int32_t size) {
  return static_cast<int32_t>(std::clamp(std::floor(v + 0.5), 0.0, static_cast<double>(size - 1)));
}

}  // namespace

void Display::put_overlay(int32_t x, int32_t y, uint8_t k) {
  uint8_t& held = row_bits_[static_cast<std::size_t>(y)];
  uint8_t& p = planes_[static_cast<std::size_t>(y) * kDisplayWidth + static_cast<std::size_t>(x)];
  if (k == 0 && (held & kOverlayPlanes) == 0) return;  // clearing what the row cannot hold
  p = static_cast<uint8_t>((p & ~kOverlayPlanes) | k);
  held |= k;
}

void Display::set_overlay_colour(int k, uint32_t rgb) {
  if (k < 1 || k > 31) return;
  overlay_colours_[static_cast<std::size_t>(k)] = rgb & 0xFFFFFFu;
  set_plane_enable(plane_enable_);  // the palette again, and a new frame
}

void Display::overlay_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t k) {
  const Rect r = clip_rect(x0, y0, x1, y1);
  if (r.empty()) return;
  ++generation_;
  write_rect(r, kOverlayPlanes, static_cast<uint8_t>(k & kOverlayPlanes));
}

bool Display::overlay_polyline(std::span<const double> xy, bool closed, uint8_t k) {
  const std::size_t n = xy.size() / 2;
  if (n == 0) return true;
  for (const double v : xy.first(2 * n))
    if (!std::isfinite(v)) return false;
  k &= kOverlayPlanes;
  ++generation_;
  const std::size_t segments = closed && n > 2 ? n : n - 1;
  for (std::size_t s = 0; s < std::max<std::size_t>(segments, 1); ++s) {
    const std::size_t next = n == 1 ? 0 : (s + 1) % n;
    double ax = xy[2 * s], ay = xy[2 * s + 1], bx = xy[2 * next], by = xy[2 * next + 1];
    // Cut to the pixels' area, so that the walk below is bounded by the display.
    if (!clip_segment(&ax, &ay, &bx, &by, -0.5, kDisplayWidth - 0.5, -0.5, kDisplayHeight - 0.5)) continue;
    const double steps = std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)));
    const auto count = static_cast<int32_t>(steps);
    for (int32_t i = 0; i <= count; ++i) {
      const double t = count == 0 ? 0 : static_cast<double>(i) / count;
      put_overlay(pixel_of(ax + (bx - ax) * t, kDisplayWidth), pixel_of(ay + (by - ay) * t, kDisplayHeight), k);
    }
  }
  return true;
}

}  // namespace raduvod
