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
  in_order_ = rows_in_order && num_ < (std::uint64_t{1} << 23) && num_ / den_ < 65000 && den_ < 65536;
  if (in_order_) {
    den16_ = static_cast<std::uint16_t>(den_);
    whole_.assign(width_, 0);
    // A band holds at most num_ / den_ + 1 whole rows; 257 of 255 fit 16 bits.
    narrow_whole_ = num_ / den_ < 256;
    if (narrow_whole_) whole8_.assign(width_, 0);
    top_row_.assign(width_, 0);
    bottom_row_.assign(width_, 0);
    // A source column's total over a band is at most 65535 num_: its rows' weights add up to num_.
    narrow_totals_ = num_ * 65535 < (std::uint64_t{1} << 32);
    if (narrow_totals_) {
      totals_.assign(width_, 0);
    } else {
      wide_totals_.assign(width_, 0);
    }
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
// less the part of its last one that spills into the next column, which carries over there. A column
// that the source fills holds m = num_ / den_ or m + 1 source columns: the m are summed in two chains,
// and the one more is added or not without a branch, which the columns' irregular pattern would
// mispredict. For the counts of any usual fit (m up to 16) the m are summed in straight code made for
// that count, which a loop of m steps in every column would cost twice. The last two columns, which the
// source may not fill, are summed one by one.
template <typename Level>
void AreaScaler::weigh_whole_row(const Level* levels, std::uint64_t* row) const {
  const auto m = static_cast<std::uint32_t>(num_ / den_);
  const int filled = out_width_ > 2 ? out_width_ - 2 : 0;
  // weigh_columns<m> where 1 <= m <= 16, and weigh_columns<0> (any m) otherwise.
  const auto weigh = [&]<std::uint32_t... M>(std::integer_sequence<std::uint32_t, M...>) {
    std::uint64_t spill = 0;
    const bool made = ((m == M + 1 && (spill = weigh_columns<M + 1>(levels, row, filled), true)) || ...);
    return made ? spill : weigh_columns<0>(levels, row, filled);
  };
  std::uint64_t carry = weigh(std::make_integer_sequence<std::uint32_t, 16>{});
  const std::uint64_t den = den_;
  for (int i = filled; i < out_width_; ++i) {
    const Column c = out_columns_[i];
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

// The first `count` output columns of a whole row, each of m = num_ / den_ or m + 1 source columns, where
// M is m, or 0 for an m known only here. Answers the part that the last spills into the next.
template <std::uint32_t M, typename Level>
std::uint64_t AreaScaler::weigh_columns(const Level* levels, std::uint64_t* row, int count) const {
  const std::uint64_t den = den_;
  const auto m = M != 0 ? M : static_cast<std::uint32_t>(num_ / den_);
  std::uint64_t carry = 0;
  const Column* column = out_columns_.data();
  for (int i = 0; i < count; ++i) {
    const Column c = column[i];
    const Level* p = levels + c.begin;
    std::uint64_t even = 0, odd = 0;
    std::uint32_t j = 0;
    for (; j + 2 <= m; j += 2) {
      even += p[j];
      odd += p[j + 1];
    }
    if (j < m) even += p[j];
    // p[m] lies in the row: it is this column's last or the next one's first.
    const std::uint64_t one_more = 0 - std::uint64_t{c.end - c.begin - m};
    const std::uint64_t sum = even + odd + (std::uint64_t{p[m]} & one_more);
    const std::uint64_t spill = std::uint64_t{levels[c.end - 1]} * c.spill;
    row[i] = sum * den - spill + carry;
    carry = spill;
  }
  return carry;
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
// it shares with the next is kept as it is, with its share of each. The band's output row is finished
// when a row below it comes: each source column's rows are weighed together, and the totals along the
// row, once for the band.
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
        if (first == 0 && step == 1 && count == width_) {
          add_whole_rows8(levels, width_, 1);
          return;
        }
        // Part of a row: the band's first clears the sums, which still hold the band before's.
        if (!whole8_used_) {
          std::fill(whole8_.begin(), whole8_.end(), std::uint16_t{0});
          whole8_used_ = true;
        }
        std::uint16_t* whole = whole8_.data() + first;
        for (std::uint32_t k = 0; k < count; ++k)
          whole[k * stride] = static_cast<std::uint16_t>(whole[k * stride] + levels[k]);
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
  // The one row that this output row shares with the next (each pixel comes once).
  bottom_weight_ = static_cast<std::uint16_t>(span.first_weight);
  std::uint16_t* row = bottom_row_.data() + first;
  if (step == 1) {
    for (std::uint32_t k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(levels[k] * unit);
  } else {
    for (std::uint32_t k = 0; k < count; ++k) row[k * stride] = static_cast<std::uint16_t>(levels[k] * unit);
  }
}

// Whole rows that lie in the band's output row, into its plain sums a column at a time: four, two or one
// rows to a pass, so that the sums are read and written once for several rows. The band's first rows are
// stored rather than added, so that the sums need no clearing between bands.
void AreaScaler::add_whole_rows8(const std::uint8_t* levels, std::size_t stride, std::uint32_t rows) {
  std::uint16_t* whole = whole8_.data();
  const std::size_t w = width_;
  const std::uint8_t* p = levels;
  if (!whole8_used_) {
    whole8_used_ = true;
    if (rows == 1) {
      std::copy(p, p + w, whole);
      return;
    }
    const std::uint8_t* q = p + stride;
    for (std::size_t x = 0; x < w; ++x) whole[x] = static_cast<std::uint16_t>(p[x] + q[x]);
    p += 2 * stride, rows -= 2;
  }
  for (; rows >= 4; rows -= 4, p += 4 * stride) {
    const std::uint8_t *q = p + stride, *r = q + stride, *t = r + stride;
    for (std::size_t x = 0; x < w; ++x)
      whole[x] = static_cast<std::uint16_t>(whole[x] + ((p[x] + q[x]) + (r[x] + t[x])));
  }
  if (rows >= 2) {
    const std::uint8_t* q = p + stride;
    for (std::size_t x = 0; x < w; ++x) whole[x] = static_cast<std::uint16_t>(whole[x] + (p[x] + q[x]));
    p += 2 * stride, rows -= 2;
  }
  if (rows == 1)
    for (std::size_t x = 0; x < w; ++x) whole[x] = static_cast<std::uint16_t>(whole[x] + p[x]);
}

void AreaScaler::add_rows8(std::uint32_t y, const std::uint8_t* levels, std::size_t stride,
                           std::uint32_t rows) {
  if (y >= height_) return;
  if (rows > height_ - y) rows = height_ - y;
  for (std::uint32_t k = 0; k < rows;) {
    const Span span = rows_[y + k];
    const std::uint8_t* row = levels + k * stride;
    if (!in_order_ || !narrow_whole_ || span.first_weight != den_) {
      add_row8(y + k, row, 0, 1, width_);
      ++k;
      continue;
    }
    // The run of rows that lie wholly in this one's output row.
    std::uint32_t n = 1;
    while (k + n < rows && rows_[y + k + n].first == span.first && rows_[y + k + n].first_weight == den_) ++n;
    while (band_row_ < span.first) finish_band();
    add_whole_rows8(row, stride, n);
    k += n;
  }
}

// Each source column's total over the band, in 16-bit levels times units of 1/den_ of a row.
template <typename Total>
void AreaScaler::total_columns(Total* totals) const {
  const std::size_t w = width_;
  const std::uint16_t* above = top_row_.data();
  const std::uint16_t* below = bottom_row_.data();
  if (whole8_used_) {
    const std::uint16_t* whole = whole8_.data();
    for (std::size_t x = 0; x < w; ++x)
      totals[x] =
          Total{top_weight_} * above[x] + Total{bottom_weight_} * below[x] + Total{den16_} * whole[x] * 257;
  } else {
    for (std::size_t x = 0; x < w; ++x)
      totals[x] = Total{top_weight_} * above[x] + Total{bottom_weight_} * below[x];
  }
  if (whole_used_) {
    const std::uint32_t* whole = whole_.data();
    for (std::size_t x = 0; x < w; ++x) totals[x] += Total{den16_} * whole[x];
  }
}

// The band's output row: each source column's total, weighed along the row, put out as levels; the next
// band takes its place, with the row shared between them at the top.
void AreaScaler::finish_band() {
  if (band_row_ >= static_cast<std::uint32_t>(out_height_)) return;
  if (narrow_totals_) {
    total_columns(totals_.data());
    put_out_row(totals_);
  } else {
    total_columns(wide_totals_.data());
    put_out_row(wide_totals_);
  }
  if (whole_used_) std::fill(whole_.begin(), whole_.end(), std::uint32_t{0});
  whole8_used_ = whole_used_ = false;
  top_row_.swap(bottom_row_);
  if (top_weight_ != 0) std::fill(bottom_row_.begin(), bottom_row_.end(), std::uint16_t{0});
  top_weight_ = static_cast<std::uint16_t>(bottom_weight_ != 0 ? den16_ - bottom_weight_ : 0);
  bottom_weight_ = 0;
  ++band_row_;
}

template <typename Total>
void AreaScaler::put_out_row(const std::vector<Total>& totals) {
  const std::size_t w = static_cast<std::size_t>(out_width_);
  std::uint64_t* row = row_sums_.data();
  weigh_whole_row(totals.data(), row);
  const std::uint64_t cover_y = coverage(band_row_, height_);
  std::uint8_t* out = out_.data() + std::size_t{band_row_} * w;
  if (narrow_means_) {
    // Dividing a 32-bit n by d (at least 2) is taking the high half of n times ceil(2^64 / d), exactly.
    // Every column but the last is covered whole, so d changes only there.
    std::uint32_t divisor = 0;
    std::uint64_t inverse = 0;
    for (std::size_t i = 0; i < w; ++i) {
      const auto weight = static_cast<std::uint32_t>(
          i + 1 < w ? cover_y * num_ : cover_y * coverage(static_cast<std::uint32_t>(i), width_));
      if (2 * weight != divisor) {
        divisor = 2 * weight;
        inverse = UINT64_MAX / divisor + 1;
      }
      const std::uint32_t n = 2 * static_cast<std::uint32_t>(row[i]) + weight;
      const auto mean = static_cast<std::uint32_t>((static_cast<Wide>(inverse) * n) >> 64);
      out[i] = static_cast<std::uint8_t>((mean * 255 + 32767) / 65535);
    }
  } else {
    for (std::size_t i = 0; i < w; ++i) {
      out[i] = mean_level(row[i], cover_y * coverage(static_cast<std::uint32_t>(i), width_));
    }
  }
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
