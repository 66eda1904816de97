// Area-averaging reduction. Coordinates are measured in units of 1/den_ of a source pixel: source pixel
// x covers [x den, (x + 1) den) and output pixel i covers [i num, (i + 1) num). Since num >= den, a
// source pixel meets at most two output pixels along each axis.
#include "raduvod/core/area_scale.h"

#include <algorithm>
#include <numeric>

namespace raduvod {

AreaScaler::AreaScaler(std::uint32_t width, std::uint32_t height, int max_width, int max_height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {
  const std::uint64_t mw = max_width < 1 ? 1 : static_cast<std::uint64_t>(max_width);
  const std::uint64_t mh = max_height < 1 ? 1 : static_cast<std::uint64_t>(max_height);
  if (width_ > mw || height_ > mh) {
    // The factor is the larger of width / mw and height / mh, compared without division.
    if (width_ * mh >= height_ * mw) {
      num_ = width_, den_ = mw;
    } else {
      num_ = height_, den_ = mh;
    }
    const std::uint64_t g = std::gcd(num_, den_);
    num_ /= g, den_ /= g;
  }
  // Output pixels until the source is covered; the last may be covered only in part.
  out_width_ = static_cast<int>((width_ * den_ + num_ - 1) / num_);
  out_height_ = static_cast<int>((height_ * den_ + num_ - 1) / num_);
  columns_ = spans(width_, num_, den_);
  rows_ = spans(height_, num_, den_);
  sums_.assign(static_cast<std::size_t>(out_width_) * out_height_, 0);
  row_sums_.assign(static_cast<std::size_t>(out_width_) + 1, 0);
}

std::vector<AreaScaler::Span> AreaScaler::spans(std::uint32_t source, std::uint64_t num, std::uint64_t den) {
  std::vector<Span> out(source);
  for (std::uint32_t x = 0; x < source; ++x) {
    const std::uint64_t start = std::uint64_t{x} * den;
    const std::uint64_t first = start / num;
    const std::uint64_t boundary = (first + 1) * num;
    const std::uint64_t end = start + den;
    out[x] = {static_cast<std::uint32_t>(first),
              static_cast<std::uint32_t>(end <= boundary ? den : boundary - start)};
  }
  return out;
}

// A row is weighed along itself first, in 64 bits, for each output column it meets; those sums are then
// weighed by the row's share of the one or two output rows it falls in.
template <typename Level>
void AreaScaler::add(std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step,
                     std::uint32_t count, std::uint64_t unit) {
  if (y >= height_ || first >= width_ || count == 0) return;
  if (step == 0) step = 1;
  const std::uint64_t last = first + std::uint64_t{count - 1} * step;
  if (last >= width_) count = static_cast<std::uint32_t>((width_ - 1 - first) / step + 1);
  const std::uint32_t low = columns_[first].first;
  const std::uint32_t high = columns_[first + (count - 1) * step].first + 1;
  std::uint64_t* row = row_sums_.data();
  std::fill(row + low, row + high + 1, std::uint64_t{0});
  const std::uint64_t den = den_;
  if (step == 1) {
    const Span* column = columns_.data() + first;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint64_t level = levels[k];
      const std::uint64_t left = level * column[k].first_weight;
      row[column[k].first] += left;
      row[column[k].first + 1] += level * den - left;
    }
  } else {
    std::uint64_t x = first;
    for (std::uint32_t k = 0; k < count; ++k, x += step) {
      const Span column = columns_[x];
      const std::uint64_t level = levels[k];
      const std::uint64_t left = level * column.first_weight;
      row[column.first] += left;
      row[column.first + 1] += level * den - left;
    }
  }
  const Span span = rows_[y];
  const std::uint64_t upper_weight = span.first_weight * unit, lower_weight = (den_ - span.first_weight) * unit;
  const std::size_t w = static_cast<std::size_t>(out_width_);
  Sum* upper = &sums_[span.first * w];
  const std::uint32_t end = high < static_cast<std::uint32_t>(out_width_) ? high + 1 : high;
  for (std::uint32_t i = low; i < end; ++i) upper[i] += Sum{row[i]} * upper_weight;
  if (lower_weight != 0) {
    Sum* lower = upper + w;
    for (std::uint32_t i = low; i < end; ++i) lower[i] += Sum{row[i]} * lower_weight;
  }
}

void AreaScaler::add_row(std::uint32_t y, const std::uint16_t* levels, std::uint32_t first, std::uint32_t step,
                         std::uint32_t count) {
  add(y, levels, first, step, count, 1);
}

void AreaScaler::add_row8(std::uint32_t y, const std::uint8_t* levels, std::uint32_t first, std::uint32_t step,
                          std::uint32_t count) {
  add(y, levels, first, step, count, 257);
}

// The part of output pixel `index` (along one axis) that the source covers, in units of 1/den_.
std::uint64_t AreaScaler::coverage(std::uint32_t index, std::uint32_t source) const {
  const std::uint64_t start = std::uint64_t{index} * num_;
  const std::uint64_t end = start + num_;
  const std::uint64_t limit = std::uint64_t{source} * den_;
  return (end < limit ? end : limit) - start;
}

std::vector<std::uint8_t> AreaScaler::result() const {
  std::vector<std::uint8_t> out(sums_.size());
  for (int j = 0; j < out_height_; ++j) {
    const Sum cover_y = coverage(static_cast<std::uint32_t>(j), height_);
    for (int i = 0; i < out_width_; ++i) {
      const Sum weight = cover_y * coverage(static_cast<std::uint32_t>(i), width_);
      const std::size_t at = static_cast<std::size_t>(j) * out_width_ + i;
      // The mean as a 16-bit level, rounded, then 0..65535 onto 0..255, rounded.
      const std::uint64_t mean = static_cast<std::uint64_t>((2 * sums_[at] + weight) / (2 * weight));
      out[at] = static_cast<std::uint8_t>((mean * 255 + 32767) / 65535);
    }
  }
  return out;
}

}  // namespace raduvod
