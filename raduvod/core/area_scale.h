// Fitting a picture into a bounded size: a picture larger than the bounds is scaled down, keeping its
// aspect, by area averaging: each output pixel is the mean of the source area it covers, partly covered
// source pixels weighed by the part they cover. A picture within the bounds keeps its size (factor 1).
// The arithmetic is exact: the factor is the ratio of two whole numbers and the sums are integers, so an
// integer factor gives the plain mean of each block, rounded to nearest.
//
// Source pixels arrive one at a time or a row at a time, in any order (an interlaced picture delivers
// them pass by pass); each is added exactly once.
#ifndef RADUVOD_CORE_AREA_SCALE_H
#define RADUVOD_CORE_AREA_SCALE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raduvod {

class AreaScaler {
 public:
  // A source of width x height pixels (each at least 1) to fit into max_width x max_height.
  AreaScaler(std::uint32_t width, std::uint32_t height, int max_width, int max_height);

  int out_width() const { return out_width_; }
  int out_height() const { return out_height_; }
  // The factor from source to output pixels, scale_num / scale_den (1 / 1 when the picture fits).
  std::uint64_t scale_num() const { return den_; }
  std::uint64_t scale_den() const { return num_; }
  double scale() const { return static_cast<double>(den_) / static_cast<double>(num_); }

  // Source row y, pixels x = first, first + step, ... (count of them), 16-bit levels (0..65535).
  void add_row(std::uint32_t y, const std::uint16_t* levels, std::uint32_t first, std::uint32_t step,
               std::uint32_t count);
  // The same with 8-bit levels, level v counting as the 16-bit level 257 v.
  void add_row8(std::uint32_t y, const std::uint8_t* levels, std::uint32_t first, std::uint32_t step,
                std::uint32_t count);

  // The output, out_width x out_height 8-bit levels row by row: each the covered mean, scaled from
  // 0..65535 to 0..255 and rounded to nearest.
  std::vector<std::uint8_t> result() const;

 private:
  // Where one source column (or row) falls: its share `first_weight` of output index `first`, the rest
  // of the source pixel (total weight den_) in first + 1.
  struct Span {
    std::uint32_t first;
    std::uint32_t first_weight;
  };
  static std::vector<Span> spans(std::uint32_t source, std::uint64_t num, std::uint64_t den);
  template <typename Level>
  void add(std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step, std::uint32_t count,
           std::uint64_t unit);
  std::uint64_t coverage(std::uint32_t index, std::uint32_t source) const;

  std::uint32_t width_, height_;
  // Source pixels per output pixel, num_ / den_ (at least 1).
  std::uint64_t num_ = 1, den_ = 1;
  int out_width_ = 0, out_height_ = 0;
  std::vector<Span> columns_, rows_;
  __extension__ typedef unsigned __int128 Sum;
  std::vector<Sum> sums_;
  // One source row's levels weighed along the row, for each output column (one more, never read, for a
  // column's share that falls past the last): at most 65535 x num_, well within 64 bits.
  std::vector<std::uint64_t> row_sums_;
};

}  // namespace raduvod

#endif
