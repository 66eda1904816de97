// Fitting a picture into a bounded size: a picture larger than the bounds is scaled down, keeping its
// aspect, by area averaging: each output pixel is the mean of the source area it covers, partly covered
// source pixels weighed by the part they cover. A picture within the bounds keeps its size (factor 1).
// The arithmetic is exact: the factor is the ratio of two whole numbers and the sums are integers, so an
// integer factor gives the plain mean of each block, rounded to nearest.
//
// Source pixels arrive a row at a time, in any order (an interlaced picture delivers them pass by pass);
// each is added exactly once. A scaler told that the rows come in order, top to bottom, keeps only the band
// of source rows under one output row (and the next): each output row is finished when the rows below it
// begin, and no sum of the whole output is held.
#ifndef RADUVOD_CORE_AREA_SCALE_H
#define RADUVOD_CORE_AREA_SCALE_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace raduvod {

class AreaScaler {
 public:
  // A source of width x height pixels (each at least 1) to fit into max_width x max_height.
  AreaScaler(std::uint32_t width, std::uint32_t height, int max_width, int max_height, bool rows_in_order = false);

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
  // Whole source rows y, y + 1, ... (rows of them) of 8-bit levels, each row `stride` levels after the
  // one before: as add_row8 of each, with the rows that lie in one output row summed together.
  void add_rows8(std::uint32_t y, const std::uint8_t* levels, std::size_t stride, std::uint32_t rows);

  // The output, out_width x out_height 8-bit levels row by row: each the covered mean, scaled from
  // 0..65535 to 0..255 and rounded to nearest. Called once, after every row.
  std::vector<std::uint8_t> result();

 private:
  // Where one source column (or row) falls: its share `first_weight` of output index `first`, the rest
  // of the source pixel (total weight den_) in first + 1.
  struct Span {
    std::uint32_t first;
    std::uint32_t first_weight;
  };
  // The source columns [begin, end) that start in one output column; the last of them reaches `spill`
  // (of den_) into the next column.
  struct Column {
    std::uint32_t begin, end;
    std::uint32_t spill;
  };
  static std::vector<Span> spans(std::uint32_t source, std::uint64_t num, std::uint64_t den);
  template <typename Level>
  void add(std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step, std::uint32_t count,
           std::uint64_t unit);
  template <typename Level>
  std::pair<std::uint32_t, std::uint32_t> weigh_row(const Level* levels, std::uint32_t first, std::uint32_t step,
                                                    std::uint32_t count);
  template <typename Level>
  void weigh_whole_row(const Level* levels, std::uint64_t* row) const;
  template <std::uint32_t M, typename Level>
  std::uint64_t weigh_columns(const Level* levels, std::uint64_t* row, int count) const;
  template <typename Level>
  void weigh_part_row(const Level* levels, std::uint32_t first, std::uint32_t step, std::uint32_t count,
                      std::uint32_t low, std::uint32_t high);
  template <typename Total>
  void add_to(std::vector<Total>& sums, std::uint32_t y, std::uint32_t low, std::uint32_t end, std::uint64_t unit);
  template <typename Total>
  std::vector<std::uint8_t> means(const std::vector<Total>& sums) const;
  template <typename Level>
  void add_in_order(std::uint32_t y, const Level* levels, std::uint32_t first, std::uint32_t step,
                    std::uint32_t count, std::uint32_t unit);
  void finish_band();
  void add_whole_rows8(const std::uint8_t* levels, std::size_t stride, std::uint32_t rows);
  template <typename Total>
  void total_columns(Total* totals) const;
  template <typename Total>
  void put_out_row(const std::vector<Total>& totals);
  static std::uint8_t mean_level(std::uint64_t total, std::uint64_t weight);
  std::uint64_t coverage(std::uint32_t index, std::uint32_t source) const;

  std::uint32_t width_, height_;
  // Source pixels per output pixel, num_ / den_ (at least 1).
  std::uint64_t num_ = 1, den_ = 1;
  int out_width_ = 0, out_height_ = 0;
  std::vector<Span> columns_, rows_;
  std::vector<Column> out_columns_;
  // The weighed sums of each output pixel: an output pixel's total is at most 65535 num_^2, which 64 bits
  // hold for any factor up to about 2^23; beyond it (a strip millions of pixels long) they are 128 bits.
  __extension__ typedef unsigned __int128 Wide;
  std::vector<std::uint64_t> sums_;
  std::vector<Wide> wide_sums_;
  // One source row's levels weighed along the row, for each output column (one more, never read, for a
  // column's share that falls past the last): at most 65535 x num_, well within 64 bits.
  std::vector<std::uint64_t> row_sums_;
  // Rows in order, for output row band_row_: in each source column, the plain sum of the levels of the
  // rows that lie wholly in the output row (each of weight den_; 8-bit levels as they are, in 16 bits
  // while a band holds at most 257 rows, and others as 16-bit levels in 32 bits); the rows it shares with
  // the output rows above and below, as 16-bit levels, with their shares of it; each source column's
  // total over the band, in 32 bits where 65535 num_ fits them; and the output rows finished so far.
  bool in_order_ = false;
  bool narrow_whole_ = false;
  bool whole8_used_ = false;
  bool whole_used_ = false;
  bool narrow_totals_ = false;
  // An output pixel's mean found in 32 bits.
  bool narrow_means_ = false;
  std::uint32_t band_row_ = 0;
  std::vector<std::uint16_t> whole8_;
  std::vector<std::uint32_t> whole_;
  std::vector<std::uint16_t> top_row_, bottom_row_;
  // 16 bits (den_ is less than 65536 here): read as such, the products with 16-bit levels are widening
  // ones, which SSE2 has.
  std::uint16_t den16_ = 1, top_weight_ = 0, bottom_weight_ = 0;
  std::vector<std::uint32_t> totals_;
  std::vector<std::uint64_t> wide_totals_;
  std::vector<std::uint8_t> out_;
};

}  // namespace raduvod

#endif
