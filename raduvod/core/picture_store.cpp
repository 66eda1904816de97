// The kept picture: contrast levels, reductions, reads at full depth and views.
#include "raduvod/core/picture_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace raduvod {
namespace {

// How many picture pixels of a row (or column) of `size` sample j of a plane of `scale` covers.
std::uint64_t covered(std::uint32_t j, std::uint32_t scale, std::uint32_t size) {
  const std::uint64_t start = std::uint64_t{j} * scale;
  return std::min<std::uint64_t>(scale, size - start);
}

// The first sample of a plane of `scale` (and `size` samples) whose centre lies at or after the picture
// coordinate u, clamped to 0..size: the edge between the samples of two neighbouring display pixels.
std::uint32_t edge(double u, std::uint32_t scale, std::uint32_t size) {
  const double j = std::ceil((u - (scale - 1) / 2.0) / scale);
  if (!(j > 0)) return 0;
  if (j >= size) return size;
  return static_cast<std::uint32_t>(j);
}

// The sum of a display pixel's samples of a plane, or of a part of them: at most 4 x 4 samples (a few more
// should the rounding of its edges widen a box by one), which 16 bits hold for 8-bit levels (up to 257 of
// them) and 32 bits for 16-bit ones.
template <typename T>
using BoxSum = std::conditional_t<sizeof(T) == 1, std::uint16_t, std::uint32_t>;

// The sums down `rows` rows of a plane (each `stride` samples after the one before) of its `span` samples
// from `row`, into sums, in one pass whatever the count of rows.
template <typename T, typename S>
void column_sums(const T* row, std::size_t stride, std::uint32_t rows, std::uint32_t span, S* sums) {
  const T* a = row;
  const T* b = a + stride;
  const T* c = b + stride;
  const T* d = c + stride;
  switch (rows) {
    case 1:
      for (std::uint32_t j = 0; j < span; ++j) sums[j] = a[j];
      return;
    case 2:
      for (std::uint32_t j = 0; j < span; ++j) sums[j] = static_cast<S>(S{a[j]} + b[j]);
      return;
    case 3:
      for (std::uint32_t j = 0; j < span; ++j) sums[j] = static_cast<S>(S{a[j]} + b[j] + c[j]);
      return;
    default:
      for (std::uint32_t j = 0; j < span; ++j) sums[j] = static_cast<S>(S{a[j]} + b[j] + c[j] + d[j]);
      for (std::uint32_t r = 4; r < rows; ++r) {
        d += stride;
        for (std::uint32_t j = 0; j < span; ++j) sums[j] = static_cast<S>(sums[j] + d[j]);
      }
  }
}

std::uint8_t shown(float level, float offset, float gain) {
  const float v = (level - offset) * gain + 0.5f;
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v);
}

}  // namespace

void PictureStore::clear() {
  width_ = height_ = 0;
  bits_ = 8;
  black_ = white_ = 0;
  picture8_ = {};
  picture16_ = {};
  reductions8_.clear();
  reductions16_.clear();
  stretch_.clear();
}

template <typename T>
void PictureStore::make_reductions(const Plane<T>& picture, std::vector<Plane<T>>* reductions) {
  reductions->clear();
  const std::uint32_t w = picture.width, h = picture.height;
  // Reduction 2 from the picture: the rounded mean of each 4 x 4 block (or what of it lies inside).
  Plane<T> first;
  first.scale = 4;
  first.width = (w + 3) / 4;
  first.height = (h + 3) / 4;
  first.samples.resize(std::size_t{first.width} * first.height);
  std::vector<std::uint32_t> sums(first.width);
  for (std::uint32_t r = 0; r < first.height; ++r) {
    std::fill(sums.begin(), sums.end(), 0u);
    const std::uint32_t y0 = r * 4, y1 = std::min(h, y0 + 4);
    for (std::uint32_t y = y0; y < y1; ++y) {
      const T* row = picture.samples.data() + std::size_t{y} * w;
      std::uint32_t x = 0;
      for (std::uint32_t j = 0; j + 1 < first.width; ++j, x += 4)
        sums[j] += std::uint32_t{row[x]} + row[x + 1] + row[x + 2] + row[x + 3];
      for (; x < w; ++x) sums[first.width - 1] += row[x];
    }
    T* out = first.samples.data() + std::size_t{r} * first.width;
    for (std::uint32_t j = 0; j < first.width; ++j) {
      const std::uint32_t n = static_cast<std::uint32_t>(covered(j, 4, w) * (y1 - y0));
      out[j] = static_cast<T>((sums[j] + n / 2) / n);
    }
  }
  reductions->push_back(std::move(first));
  // Each further one from the one before: 2 x 2 samples, each weighed by the picture pixels it covers.
  while (reductions->back().width > 1 || reductions->back().height > 1) {
    const Plane<T>& from = reductions->back();
    Plane<T> next;
    next.scale = from.scale * 2;
    next.width = (from.width + 1) / 2;
    next.height = (from.height + 1) / 2;
    next.samples.resize(std::size_t{next.width} * next.height);
    for (std::uint32_t r = 0; r < next.height; ++r) {
      for (std::uint32_t c = 0; c < next.width; ++c) {
        std::uint64_t sum = 0, n = 0;
        for (std::uint32_t i = 2 * r; i < std::min(from.height, 2 * r + 2); ++i) {
          for (std::uint32_t j = 2 * c; j < std::min(from.width, 2 * c + 2); ++j) {
            const std::uint64_t weight = covered(j, from.scale, w) * covered(i, from.scale, h);
            sum += weight * from.samples[std::size_t{i} * from.width + j];
            n += weight;
          }
        }
        next.samples[std::size_t{r} * next.width + c] = static_cast<T>((sum + n / 2) / n);
      }
    }
    reductions->push_back(std::move(next));
  }
}

void PictureStore::keep(std::uint32_t width, std::uint32_t height, int bits, std::vector<std::uint8_t> samples8,
                        std::vector<std::uint16_t> samples16) {
  clear();
  width_ = width;
  height_ = height;
  bits_ = bits == 16 ? 16 : 8;
  const std::size_t levels = bits_ == 16 ? 65536 : 256;
  const std::uint64_t n = std::uint64_t{width} * height;

  std::vector<std::uint64_t> histogram(levels);
  if (bits_ == 16) {
    picture16_ = {width, height, 1, std::move(samples16)};
    for (const std::uint16_t v : picture16_.samples) ++histogram[v];
    make_reductions(picture16_, &reductions16_);
  } else {
    picture8_ = {width, height, 1, std::move(samples8)};
    for (const std::uint8_t v : picture8_.samples) ++histogram[v];
    make_reductions(picture8_, &reductions8_);
  }
  // The least level that at least 0.5 % (99.5 %) of the samples do not exceed.
  std::uint64_t below = 0;
  bool black_found = false;
  for (std::size_t v = 0; v < levels; ++v) {
    below += histogram[v];
    if (!black_found && below * 1000 >= n * 5) {
      black_ = static_cast<std::int32_t>(v);
      black_found = true;
    }
    if (below * 1000 >= n * 995) {
      white_ = static_cast<std::int32_t>(v);
      break;
    }
  }
  if (white_ > black_) {
    offset_ = static_cast<float>(black_);
    gain_ = 255.0f / static_cast<float>(white_ - black_);
  } else {
    offset_ = 0;
    gain_ = 255.0f / static_cast<float>(levels - 1);
  }
  stretch_.resize(levels);
  for (std::size_t v = 0; v < levels; ++v) stretch_[v] = shown(static_cast<float>(v), offset_, gain_);
}

bool PictureStore::read(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t* out) const {
  if (!has_picture() || out == nullptr || w < 1 || w > kMaxRead || h < 1 || h > kMaxRead) return false;
  const auto clamp_to = [](std::int64_t v, std::uint32_t size) {
    return static_cast<std::size_t>(std::clamp<std::int64_t>(v, 0, std::int64_t{size} - 1));
  };
  for (std::int32_t i = 0; i < h; ++i) {
    const std::size_t row = clamp_to(std::int64_t{y} + i, height_) * width_;
    for (std::int32_t j = 0; j < w; ++j) {
      const std::size_t at = row + clamp_to(std::int64_t{x} + j, width_);
      out[std::size_t(i) * w + j] = bits_ == 16 ? picture16_.samples[at] : picture8_.samples[at];
    }
  }
  return true;
}

template <typename T>
void PictureStore::render(const Plane<T>& picture, const std::vector<Plane<T>>& reductions, double zoom,
                          double ox, double oy, std::uint8_t* out, int out_width, int out_height) const {
  const auto ow = static_cast<std::size_t>(out_width);
  if (zoom >= 1) {
    // The nearest picture pixel to each display pixel's centre: floor(O + (x + 0.5) / Z).
    std::vector<std::int32_t> columns(ow);
    for (std::size_t x = 0; x < ow; ++x) {
      const double c = std::floor(ox + (static_cast<double>(x) + 0.5) / zoom);
      columns[x] = c >= 0 && c < picture.width ? static_cast<std::int32_t>(c) : -1;
    }
    for (int y = 0; y < out_height; ++y) {
      std::uint8_t* line = out + static_cast<std::size_t>(y) * ow;
      const double r = std::floor(oy + (y + 0.5) / zoom);
      if (!(r >= 0 && r < picture.height)) {
        std::memset(line, 0, ow);
        continue;
      }
      const T* row = picture.samples.data() + static_cast<std::size_t>(r) * picture.width;
      for (std::size_t x = 0; x < ow; ++x) line[x] = columns[x] < 0 ? 0 : stretch_[row[columns[x]]];
    }
    return;
  }
  // The plane the box is taken over: the picture up to 4 picture pixels a display pixel, beyond that the
  // largest reduction whose blocks are no wider than a display pixel.
  const Plane<T>* plane = &picture;
  for (const Plane<T>& r : reductions) {
    if (r.scale <= 1 / zoom) plane = &r;
  }
  const std::uint32_t scale = plane->scale;
  // Edges: display pixel x takes the samples [cols[x], cols[x + 1]), and likewise in y.
  std::vector<std::uint32_t> cols(ow + 1), rows(static_cast<std::size_t>(out_height) + 1);
  for (std::size_t x = 0; x <= ow; ++x) cols[x] = edge(ox + static_cast<double>(x) / zoom - 0.5, scale, plane->width);
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = edge(oy + static_cast<double>(y) / zoom - 0.5, scale, plane->height);
  std::vector<float> per_column(ow);
  for (std::size_t x = 0; x < ow; ++x)
    per_column[x] = cols[x + 1] > cols[x] ? 1.0f / static_cast<float>(cols[x + 1] - cols[x]) : 0.0f;
  const std::uint32_t first = cols[0], span = cols[ow] - cols[0];
  // A display row's band of plane rows is summed down each column into runs[0, span), with a 0 after
  // them, and the sums of each two neighbouring columns into runs[span + 1, 2 span + 1). A display pixel's
  // run of columns (0 to 4 of them) is then two of these: its first one or two columns and its next one
  // or two, an absent part taking the 0. A longer run, which only the rounding of its edges could make, adds
  // its further columns one by one.
  using S = BoxSum<T>;
  std::vector<S> runs(2 * std::size_t{span} + 1);
  const std::uint32_t pairs = span + 1, none = span;
  std::vector<std::uint32_t> head(ow), tail(ow), longer;
  for (std::size_t x = 0; x < ow; ++x) {
    const std::uint32_t c = cols[x] - first, n = cols[x + 1] - cols[x];
    head[x] = n == 0 ? none : n == 1 ? c : pairs + c;
    tail[x] = n <= 2 ? none : n == 3 ? c + 2 : pairs + c + 2;
    if (n > 4) longer.push_back(static_cast<std::uint32_t>(x));
  }
  std::vector<std::int32_t> pixel_sums(ow);
  const float lowest = -offset_ * gain_ + 0.5f;
  for (int y = 0; y < out_height; ++y) {
    std::uint8_t* line = out + static_cast<std::size_t>(y) * ow;
    const std::uint32_t r0 = rows[y], r1 = rows[y + 1];
    if (r0 == r1 || span == 0) {
      std::memset(line, 0, ow);
      continue;
    }
    S* const sums = runs.data();
    column_sums(plane->samples.data() + std::size_t{r0} * plane->width + first, plane->width, r1 - r0, span,
                sums);
    S* const two = sums + pairs;
    for (std::uint32_t c = 0; c < span; ++c) two[c] = static_cast<S>(sums[c] + sums[c + 1]);
    for (std::size_t x = 0; x < ow; ++x) pixel_sums[x] = static_cast<S>(sums[head[x]] + sums[tail[x]]);
    for (const std::uint32_t x : longer) {
      for (std::uint32_t c = cols[x] + 4; c < cols[x + 1]; ++c) pixel_sums[x] += sums[c - first];
    }
    // (mean - offset) x gain + 0.5, clipped; a display pixel without columns has a mean of 0 and so
    // shows 0 (offset is not negative).
    const float per_row = gain_ / static_cast<float>(r1 - r0);
    for (std::size_t x = 0; x < ow; ++x) {
      const float v = static_cast<float>(pixel_sums[x]) * per_column[x] * per_row + lowest;
      line[x] = static_cast<std::uint8_t>(static_cast<std::int32_t>(std::min(std::max(v, 0.0f), 255.0f)));
    }
  }
}

bool PictureStore::view(double zoom, double origin_x, double origin_y, std::uint8_t* out, int out_width,
                        int out_height) const {
  if (!has_picture() || out == nullptr || out_width < 1 || out_height < 1) return false;
  if (!(zoom >= kMinZoom && zoom <= kMaxZoom) || !std::isfinite(origin_x) || !std::isfinite(origin_y)) return false;
  if (bits_ == 16) {
    render(picture16_, reductions16_, zoom, origin_x, origin_y, out, out_width, out_height);
  } else {
    render(picture8_, reductions8_, zoom, origin_x, origin_y, out, out_width, out_height);
  }
  return true;
}

std::size_t PictureStore::bytes() const {
  std::size_t total = picture8_.samples.size() + 2 * picture16_.samples.size() + stretch_.size();
  for (const auto& r : reductions8_) total += r.samples.size();
  for (const auto& r : reductions16_) total += 2 * r.samples.size();
  return total;
}

}  // namespace raduvod
