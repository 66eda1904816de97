// The edge snap. The gradient is the slope of a Gaussian-weighted least-squares plane through the samples
// (a derivative of Gaussian, sigma 1.5 px), which can be taken at any point, not only at pixel centres.
// On the pixel grid the strongest ridge of the gradient's magnitude within the radius is found; from there
// the peak of the derivative across the edge is located by a three-point Gaussian interpolation along the
// gradient's direction, which is exact for the profile of a blurred straight edge, and corrected for the
// edge's curvature.
#include "measure/math/edge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace measure {

namespace {

constexpr double kSigma = 1.5;
constexpr int kHalf = 6;              // taps on each side of the point
constexpr int kTaps = 2 * kHalf + 2;  // enough for a point anywhere between two pixel centres
constexpr double kNoiseFactor = 6.0;  // an edge's gradient must stand this many noise deviations out
constexpr double kSameEdge = 0.8;     // ridge pixels this close to the strongest count as its edge
constexpr int kWalk = 2;              // steps up the slope from a ridge pixel to the peak
constexpr double kFlank = 3.0;        // px to either side where an edge's derivative has fallen off
constexpr double kAlong = 1.0;        // px along the edge on each side that the peak search averages
constexpr double kCurveReach = 3.0;   // px along the edge to either side where its turn is measured
constexpr double kMaxShift = 1.0;     // px; the most the correction for curvature moves a point
constexpr double kMaxRadius = 256;    // px; bounds the work of one snap at any zoom
constexpr int kNoiseReach = 16;       // px round the click whose differences measure the noise
// The farthest sample beyond the radius: two passes of walks and half-pixel offsets from a ridge pixel in
// the disc, the flank and the stretch along the edge, and the taps.
static_assert(kSnapMargin >= 2 * (kWalk + 0.5) + kFlank + kAlong + kHalf + 1);

// The smoothing and slope weights of the samples at whole positions around the coordinate q: the first
// sample sits at `first`. The slope weights sum to zero and give 1 on a unit ramp.
struct Weights {
  int first;
  std::array<double, kTaps> smooth, slope;
};

Weights weights_at(double q) {
  Weights w;
  w.first = static_cast<int>(std::floor(q)) - kHalf;
  double sum = 0, mean = 0;
  for (int i = 0; i < kTaps; ++i) {
    const double t = w.first + i - q;
    w.smooth[i] = std::exp(-t * t / (2 * kSigma * kSigma));
    sum += w.smooth[i];
    mean += t * w.smooth[i];
  }
  mean /= sum;
  double ramp = 0;
  for (int i = 0; i < kTaps; ++i) {
    const double t = w.first + i - q;
    w.slope[i] = (t - mean) * w.smooth[i];
    ramp += t * w.slope[i];
    w.smooth[i] /= sum;
  }
  for (double& s : w.slope) s /= ramp;
  return w;
}

class Sampler {
 public:
  explicit Sampler(const Patch& patch) : patch_(patch) {}
  // A sample by picture coordinates; beyond the patch its nearest border sample, which adds no edge.
  double at(int x, int y) const {
    const int col = std::clamp(x - patch_.x0, 0, patch_.width - 1);
    const int row = std::clamp(y - patch_.y0, 0, patch_.height - 1);
    return patch_.samples[static_cast<std::size_t>(row) * patch_.width + col];
  }
  // The smoothed gradient at any point.
  Point2 gradient(Point2 q) const {
    const Weights wx = weights_at(q.x), wy = weights_at(q.y);
    double gx = 0, gy = 0;
    for (int j = 0; j < kTaps; ++j) {
      double smooth = 0, slope = 0;
      for (int i = 0; i < kTaps; ++i) {
        const double v = at(wx.first + i, wy.first + j);
        smooth += wx.smooth[i] * v;
        slope += wx.slope[i] * v;
      }
      gx += wy.smooth[j] * slope;
      gy += wy.slope[j] * smooth;
    }
    return {gx, gy};
  }

 private:
  const Patch& patch_;
};

double median(std::vector<double>& v) {
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + mid, v.end());
  return v[mid];
}

// The derivative across the edge at p + t n, averaged over a short stretch along the edge, which lowers
// the noise and moves the peak of a curved edge by two thirds of the stretch's sagitta (0.008 px at a radius
// of curvature of 40 px).
double across(const Sampler& s, Point2 p, Point2 n, double t) {
  double sum = 0;
  for (double along = -kAlong; along <= kAlong; along += kAlong) {
    const Point2 g = s.gradient({p.x + t * n.x - along * n.y, p.y + t * n.y + along * n.x});
    sum += g.x * n.x + g.y * n.y;
  }
  return sum / 3;
}

}  // namespace

std::optional<Point2> snap_to_edge(const Patch& patch, Point2 click, double radius) {
  if (!patch.samples || patch.width <= 0 || patch.height <= 0 || !std::isfinite(click.x) ||
      !std::isfinite(click.y) || !(radius > 0) || std::fabs(click.x) > 1e9 || std::fabs(click.y) > 1e9)
    return std::nullopt;
  radius = std::min(radius, kMaxRadius);
  // The grid of pixel centres around the disc, one more on each side for the ridge test, inside the patch.
  const int gx0 = std::max(patch.x0, static_cast<int>(std::floor(click.x - radius)) - 1);
  const int gy0 = std::max(patch.y0, static_cast<int>(std::floor(click.y - radius)) - 1);
  const int gx1 = std::min(patch.x0 + patch.width - 1, static_cast<int>(std::ceil(click.x + radius)) + 1);
  const int gy1 = std::min(patch.y0 + patch.height - 1, static_cast<int>(std::ceil(click.y + radius)) + 1);
  if (gx1 - gx0 < 2 || gy1 - gy0 < 2) return std::nullopt;
  const int w = gx1 - gx0 + 1, h = gy1 - gy0 + 1;
  const Sampler sampler(patch);

  // The noise: the spread of the differences between neighbouring samples, which few edge pixels move,
  // over at most kNoiseReach pixels round the click (enough samples for the median at any radius).
  const int nx0 = std::max(gx0, static_cast<int>(click.x) - kNoiseReach);
  const int nx1 = std::min(gx1, static_cast<int>(click.x) + kNoiseReach);
  const int ny0 = std::max(gy0, static_cast<int>(click.y) - kNoiseReach);
  const int ny1 = std::min(gy1, static_cast<int>(click.y) + kNoiseReach);
  std::vector<double> steps;
  for (int y = ny0; y <= ny1; ++y)
    for (int x = nx0; x <= nx1; ++x) {
      if (x < nx1) steps.push_back(std::fabs(sampler.at(x + 1, y) - sampler.at(x, y)));
      if (y < ny1) steps.push_back(std::fabs(sampler.at(x, y + 1) - sampler.at(x, y)));
    }
  if (steps.empty()) return std::nullopt;
  // Never below the rounding of the samples themselves.
  const double noise = std::max(1.4826 * median(steps) / std::sqrt(2.0), 0.3);
  const Weights centred = weights_at(0);
  double smooth_norm = 0, slope_norm = 0;
  for (int i = 0; i < kTaps; ++i) {
    smooth_norm += centred.smooth[i] * centred.smooth[i];
    slope_norm += centred.slope[i] * centred.slope[i];
  }
  const double threshold = kNoiseFactor * noise * std::sqrt(smooth_norm * slope_norm);

  // The gradient on the grid, separably: first along x (smoothed and sloped) over the rows that the
  // y taps reach, then along y.
  const int rows = h + kTaps;
  std::vector<double> smooth_x(static_cast<std::size_t>(rows) * w), slope_x(smooth_x.size());
  const int ry0 = gy0 + centred.first;
  std::vector<double> row(static_cast<std::size_t>(w) + kTaps);
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < w + kTaps; ++i) row[i] = sampler.at(gx0 + centred.first + i, ry0 + r);
    for (int c = 0; c < w; ++c) {
      double sm = 0, sl = 0;
      for (int i = 0; i < kTaps; ++i) {
        sm += centred.smooth[i] * row[c + i];
        sl += centred.slope[i] * row[c + i];
      }
      smooth_x[static_cast<std::size_t>(r) * w + c] = sm;
      slope_x[static_cast<std::size_t>(r) * w + c] = sl;
    }
  }
  std::vector<double> gxs(static_cast<std::size_t>(w) * h), gys(gxs.size()), mag(gxs.size());
  for (int r = 0; r < h; ++r) {
    double* gx = &gxs[static_cast<std::size_t>(r) * w];
    double* gy = &gys[static_cast<std::size_t>(r) * w];
    for (int j = 0; j < kTaps; ++j) {
      const double* slope_row = &slope_x[static_cast<std::size_t>(r + j) * w];
      const double* smooth_row = &smooth_x[static_cast<std::size_t>(r + j) * w];
      for (int c = 0; c < w; ++c) {
        gx[c] += centred.smooth[j] * slope_row[c];
        gy[c] += centred.slope[j] * smooth_row[c];
      }
    }
  }
  for (std::size_t k = 0; k < mag.size(); ++k) mag[k] = std::sqrt(gxs[k] * gxs[k] + gys[k] * gys[k]);

  // The ridge pixels in the disc: magnitude above the noise and at least that of both neighbours across
  // the edge. Of those on the strongest edge (within a margin of the strongest magnitude, which noise and
  // curvature vary along one edge), the one nearest the click: a dot moves across the edge, not along it.
  struct Ridge {
    int k;
    double magnitude, distance2;
  };
  std::vector<Ridge> ridges;
  double strongest = threshold;
  for (int r = 1; r < h - 1; ++r)
    for (int c = 1; c < w - 1; ++c) {
      const std::size_t k = static_cast<std::size_t>(r) * w + c;
      if (mag[k] <= threshold) continue;
      const double dx = gx0 + c - click.x, dy = gy0 + r - click.y;
      if (dx * dx + dy * dy > radius * radius) continue;
      const int sx = static_cast<int>(std::lround(gxs[k] / mag[k]));
      const int sy = static_cast<int>(std::lround(gys[k] / mag[k]));
      if (mag[k] < mag[static_cast<std::size_t>(r + sy) * w + (c + sx)] ||
          mag[k] < mag[static_cast<std::size_t>(r - sy) * w + (c - sx)])
        continue;
      ridges.push_back({static_cast<int>(k), mag[k], dx * dx + dy * dy});
      strongest = std::max(strongest, mag[k]);
    }
  int best = -1;
  double best_distance2 = 0;
  for (const Ridge& ridge : ridges)
    if (ridge.magnitude >= kSameEdge * strongest && (best < 0 || ridge.distance2 < best_distance2)) {
      best = ridge.k;
      best_distance2 = ridge.distance2;
    }
  if (best < 0) return std::nullopt;

  // Along the gradient's direction to the peak of the derivative across the edge, twice: the second pass
  // takes the direction at the first estimate.
  Point2 p{static_cast<double>(gx0 + best % w), static_cast<double>(gy0 + best / w)};
  double width2 = 0;  // the squared width of the derivative's profile across the edge
  for (int pass = 0; pass < 2; ++pass) {
    const Point2 g = sampler.gradient(p);
    const double len = std::hypot(g.x, g.y);
    if (!(len > 0)) return std::nullopt;
    const Point2 n{g.x / len, g.y / len};
    double lo = across(sampler, p, n, -1), mid = across(sampler, p, n, 0), hi = across(sampler, p, n, 1);
    // Walk up the slope while the peak lies beyond a neighbour (a ridge pixel is within one step of it).
    for (int walk = 0; walk < kWalk && (lo > mid || hi > mid); ++walk) {
      const double t = hi > lo ? 1 : -1;
      p = {p.x + t * n.x, p.y + t * n.y};
      if (t > 0) {
        lo = mid, mid = hi, hi = across(sampler, p, n, 1);
      } else {
        hi = mid, mid = lo, lo = across(sampler, p, n, -1);
      }
    }
    if (lo > mid || hi > mid) return std::nullopt;
    double offset;
    if (lo > 0 && hi > 0) {
      const double llo = std::log(lo), lmid = std::log(mid), lhi = std::log(hi);
      const double curve = llo - 2 * lmid + lhi;
      offset = curve < 0 ? (llo - lhi) / (2 * curve) : 0;
      width2 = curve < 0 ? -1 / curve : 0;
    } else {
      width2 = 0;
      const double curve = lo - 2 * mid + hi;
      offset = curve < 0 ? (lo - hi) / (2 * curve) : 0;
    }
    offset = std::clamp(offset, -0.5, 0.5);
    p = {p.x + offset * n.x, p.y + offset * n.y};
  }
  const double dx = p.x - click.x, dy = p.y - click.y;
  if (dx * dx + dy * dy > (radius + 1) * (radius + 1)) return std::nullopt;
  // An edge is a peak of the derivative across it, not a slope that goes on (a ramp of shading): the peak
  // must stand above the derivative a few pixels to either side by more than the noise.
  const Point2 g = sampler.gradient(p);
  const double len = std::hypot(g.x, g.y);
  if (!(len > 0)) return std::nullopt;
  const Point2 n{g.x / len, g.y / len};
  const double peak = across(sampler, p, n, 0);
  const double flank = std::max(across(sampler, p, n, -kFlank), across(sampler, p, n, kFlank));
  if (peak - flank <= threshold) return std::nullopt;
  // The smoothing, the picture's own and ours, moves the peak of a curved edge towards its centre of
  // curvature by (w^2 / 2 + kAlong^2 / 3) / r, w^2 the squared width of the derivative's profile across
  // the edge and r the radius of curvature, which the turn of the gradient along the edge gives. Put back.
  if (width2 > 0) {
    const Point2 t{-n.y, n.x};
    const Point2 ahead = sampler.gradient({p.x + kCurveReach * t.x, p.y + kCurveReach * t.y});
    const Point2 behind = sampler.gradient({p.x - kCurveReach * t.x, p.y - kCurveReach * t.y});
    const double turn =
        std::atan2(behind.x * ahead.y - behind.y * ahead.x, behind.x * ahead.x + behind.y * ahead.y);
    const double curvature = turn / (2 * kCurveReach);
    const double shift = std::clamp((width2 / 2 + kAlong * kAlong / 3) * curvature, -kMaxShift, kMaxShift);
    p = {p.x + shift * n.x, p.y + shift * n.y};
  }
  return p;
}

}  // namespace measure
