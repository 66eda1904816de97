// Area-averaging reduction. Coordinates are measured in units of 1/den_ of a source pixel: source pixel
// x covers [x den, (x + 1) den) and output pixel i covers [i num, (i + 1) num). Since num >= den, a
// source pixel meets at most two output pixels along each axis.
#include "raduvod/core/area_scale.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace raduvod {

AreaScaler::AreaScaler(std::uint32_t width, std::uint32_t height, int max_width, int max_height, bool rows_in_order)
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
  const std::size_t pixels = static_cast<std::size_t>(out_width_) * out_height_;
  // In 32 bits a band's whole rows sum at most 65535 (num_ / den_ + 1).
  in_order_ = rows_in_order && num_ < (std::uint64_t{1} << 23) && num_ / den_ < 65000;
  if (in_order_) {
    whole_.assign(width_, 0);
    // A band holds at most num_ / den_ + 1 whole rows; 257 of 255 fit 16 bits.
    narrow_whole_ = num_ / den_ < 256;
    if (narrow_whole_) whole8_.assign(width_, 0);
    whole_sums_.assign(static_cast<std::size_t>(out_width_), 0);
    shared_.assign(static_cast<std::size_t>(out_width_) + 1, 0);
    next_shared_.assign(static_cast<std::size_t>(out_width_) + 1, 0);
    // An output pixel's mean in 32 bits while twice its total, at most 65535 num_^2, and its weight fit.
    narrow_means_ = num_ * num_ * 131071 < (std::uint64_t{1} << 32);
    out_.assign(pixels, 0);
  } else if (num_ < (std::uint64_t{1} << 23)) {
    sums_.assign(pixels, 0);
  } else {
    wide_sums_.assign(pixels, 0);
  }
  row_sums_.assign(static_cast<std::size_t>(out_width_) + 1, 0);
  out_columns_.assign(static_cast<std::size_t>(out_width_), Column{0, 0, 0});
  for (std::uint32_t x = width_; x-- > 0;) {
    Column& c = out_columns_[columns_[x].first];
    if (c.end == 0) c.end = x + 1, c.spill = static_cast<std::uint32_t>(den_ - columns_[x].first_weight);
    c.begin = x;
  }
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
  if (in_order_) {
    add_in_order(y, levels, first, step, count, static_cast<std::uint32_t>(unit));
    return;
  }
  const auto [low, end] = weigh_row(levels, first, step, count);
  if (wide_sums_.empty()) {
    add_to(sums_, y, low, end, unit);
  } else {
    add_to(wide_sums_, y, low, end, unit);
  }
}

// A row's pixels weighed along it into row_sums_; the output columns [low, end) that they reach.
template <typename Level>
std::pair<std::uint32_t, std::uint32_t> AreaScaler::weigh_row(const Level* levels, std::uint32_t first,
                                                              std::uint32_t step, std::uint32_t count) {
  const auto width = static_cast<std::uint32_t>(out_width_);
  if (first == 0 && step == 1 && count == width_) {
    weigh_whole_row(levels, row_sums_.data());
    return {0, width};
  }
  const std::uint32_t low = columns_[first].first;
  const std::uint32_t high = columns_[first + (count - 1) * step].first + 1;
  weigh_part_row(levels, first, step, count, low, high);
  return {low, high < width ? high + 1 : high};
}

// A whole row, output column by output column: the plain sum of the source columns that start in it,
// less the part of its last one that spills into the next column, which carries over there.
template <typename Level>
void AreaScaler::weigh_whole_row(const Level* levels, std::uint64_t* row) const {
  const std::uint64_t den = den_;
  std::uint64_t carry = 0;
  const Column* column = out_columns_.data();
  for (int i = 0; i < out_width_; ++i) {
    const Column c = column[i];
    if (c.begin == c.end) {  // a last column that only the one before reaches into
      row[i] = carry;
      carry = 0;
      continue;
    }
    std::uint64_t sum = 0;
    for (std::uint32_t x = c.begin; x < c.end; ++x) sum += levels[x];
    const std::uint64_t spill = std::uint64_t{levels[c.end - 1]} * c.spill;
    row[i] = sum * den - spill + carry;
    carry = spill;
  }
}

// Some of a row's pixels (an interlaced pass's, every step-th from first), each weighed on its own.
template <typename Level>
void AreaScaler::weigh_part_row(const Level* levels, std::uint32_t first, std::uint32_t step, std::uint32_t count,
                                std::uint32_t low, std::uint32_t high) {
  std::uint64_t* row = row_sums_.data();
  std::fill(row + low, row + high + 1, std::uint64_t{0});
  const std::uint64_t den = den_;
  std::uint64_t x = first;
  for (std::uint32_t k = 0; k < count; ++k, x += step) {
    const Span column = columns_[x];
    const std::uint64_t level = levels[k];
    const std::uint64_t left = level * column.first_weight;
    row[column.first] += left;
    row[column.first + 1] += level * den - left;
  }
}

// Rows in order: a row that lies wholly in its output row is added to the band's plain sums; one that
// it shares with the next is weighed along itself into output columns, and those sums by its share of
// each output row. The band's output row is finished when a row below it comes.
template <typename Level>
void AreaScaler::add_in_order(std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step,
                              std::uint32_t count, std::uint32_t) {
  constexpr std::uint32_t unit = sizeof(Level) == 1 ? 257 : 1;  // 8-bit levels count as 16-bit ones
  const Span span = rows_[y];
  while (band_row_ < span.first) finish_band();
  const std::size_t stride = step;
  if (span.first_weight == den_) {
    if constexpr (sizeof(Level) == 1) {
      if (narrow_whole_) {
        std::uint16_t* whole = whole8_.data() + first;
        if (step == 1) {
          for (std::uint32_t k = 0; k < count; ++k) whole[k] = static_cast<std::uint16_t>(whole[k] + levels[k]);
        } else {
          for (std::uint32_t k = 0; k < count; ++k) whole[k * stride] = static_cast<std::uint16_t>(whole[k * stride] + levels[k]);
        }
        return;
      }
    }
    whole_used_ = true;
    std::uint32_t* whole = whole_.data() + first;
    if (step == 1) {
      for (std::uint32_t k = 0; k < count; ++k) whole[k] += std::uint32_t{levels[k]} * unit;
    } else {
      for (std::uint32_t k = 0; k < count; ++k) whole[k * stride] += std::uint32_t{levels[k]} * unit;
    }
    return;
  }
  const auto [low, end] = weigh_row(levels, first, step, count);
  const std::uint64_t upper = span.first_weight * unit;
  const std::uint64_t lower = (den_ - span.first_weight) * unit;
  const std::uint64_t* row = row_sums_.data();
  std::uint64_t* shared = shared_.data();
  std::uint64_t* next = next_shared_.data();
  for (std::uint32_t i = low; i < end; ++i) shared[i] += row[i] * upper;
  for (std::uint32_t i = low; i < end; ++i) next[i] += row[i] * lower;
}

// The band's output row: its plain sums weighed along the columns, with the weighed sums of its shared
// rows, put out as levels; the next band takes its place.
void AreaScaler::finish_band() {
  if (band_row_ >= static_cast<std::uint32_t>(out_height_)) return;
  const std::uint64_t den = den_;
  const std::size_t w = static_cast<std::size_t>(out_width_);
  std::uint64_t* row = row_sums_.data();
  if (narrow_whole_) {
    weigh_whole_row(whole8_.data(), row);
    for (std::size_t i = 0; i < w; ++i) row[i] *= 257;
    std::fill(whole8_.begin(), whole8_.end(), std::uint16_t{0});
  } else {
    std::fill(row, row + w, std::uint64_t{0});
  }
  if (whole_used_) {
    std::uint64_t* whole = whole_sums_.data();
    weigh_whole_row(whole_.data(), whole);
    for (std::size_t i = 0; i < w; ++i) row[i] += whole[i];
    std::fill(whole_.begin(), whole_.end(), std::uint32_t{0});
    whole_used_ = false;
  }
  const std::uint64_t* shared = shared_.data();
  for (std::size_t i = 0; i < w; ++i) row[i] = row[i] * den + shared[i];
  const std::uint64_t cover_y = coverage(band_row_, height_);
  std::uint8_t* out = out_.data() + std::size_t{band_row_} * w;
  if (narrow_means_) {
    for (std::size_t i = 0; i < w; ++i) {
      const auto weight = static_cast<std::uint32_t>(cover_y * coverage(static_cast<std::uint32_t>(i), width_));
      const std::uint32_t mean = (2 * static_cast<std::uint32_t>(row[i]) + weight) / (2 * weight);
      out[i] = static_cast<std::uint8_t>((mean * 255 + 32767) / 65535);
    }
  } else {
    for (std::size_t i = 0; i < w; ++i) {
      out[i] = mean_level(row[i], cover_y * coverage(static_cast<std::uint32_t>(i), width_));
    }
  }
  shared_.swap(next_shared_);
  std::fill(next_shared_.begin(), next_shared_.end(), std::uint64_t{0});
  ++band_row_;
}

std::uint8_t AreaScaler::mean_level(std::uint64_t total, std::uint64_t weight) {
  // The mean as a 16-bit level, rounded, then 0..65535 onto 0..255, rounded.
  const std::uint64_t mean = (2 * total + weight) / (2 * weight);
  return static_cast<std::uint8_t>((mean * 255 + 32767) / 65535);
}

template <typename Total>
void AreaScaler::add_to(std::vector<Total>& sums, std::uint32_t y, std::uint32_t low, std::uint32_t end,
                        std::uint64_t unit) {
  const Span span = rows_[y];
  const std::uint64_t upper_weight = span.first_weight * unit, lower_weight = (den_ - span.first_weight) * unit;
  const std::size_t w = static_cast<std::size_t>(out_width_);
  const std::uint64_t* row = row_sums_.data();
  Total* upper = &sums[span.first * w];
  for (std::uint32_t i = low; i < end; ++i) upper[i] += Total{row[i]} * upper_weight;
  if (lower_weight != 0) {
    Total* lower = upper + w;
    for (std::uint32_t i = low; i < end; ++i) lower[i] += Total{row[i]} * lower_weight;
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

std::vector<std::uint8_t> AreaScaler::result() {
  if (in_order_) {
    while (band_row_ < static_cast<std::uint32_t>(out_height_)) finish_band();
    return std::move(out_);
  }
  return wide_sums_.empty() ? means(sums_) : means(wide_sums_);
}

template <typename Total>
std::vector<std::uint8_t> AreaScaler::means(const std::vector<Total>& sums) const {
  std::vector<std::uint8_t> out(sums.size());
  for (int j = 0; j < out_height_; ++j) {
    const Total cover_y = coverage(static_cast<std::uint32_t>(j), height_);
    for (int i = 0; i < out_width_; ++i) {
      const Total weight = cover_y * coverage(static_cast<std::uint32_t>(i), width_);
      const std::size_t at = static_cast<std::size_t>(j) * out_width_ + i;
      // The mean as a 16-bit level, rounded, then 0..65535 onto 0..255, rounded.
      const std::uint64_t mean = static_cast<std::uint64_t>((2 * sums[at] + weight) / (2 * weight));
      out[at] = static_cast<std::uint8_t>((mean * 255 + 32767) / 65535);
    }
  }
  return out;
}

}  // namespace raduvod
