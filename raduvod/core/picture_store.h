// The picture a program of ours measures in, kept at its own resolution and depth (8 or 16 bits of
// luminance) in the device's own memory, and the views of it that the display shows through a gray memory.
//
// A view is a zoom Z (display pixels per picture pixel) and an origin (OX, OY): the centre of display
// pixel (x, y) shows the picture point (OX + (x + 0.5) / Z - 0.5, OY + (y + 0.5) / Z - 0.5), with picture
// pixel centres at whole numbers. Display pixel x so covers the picture interval
// [OX + x / Z - 0.5, OX + (x + 1) / Z - 0.5), and likewise in y.
//
//  - Z >= 1: each display pixel shows the picture pixel nearest the point at its centre.
//  - Z < 1: each display pixel shows the mean of the picture pixels whose centres its area covers (every
//    picture pixel counts towards exactly one display pixel). Below Z = 1/4 the mean is taken over a
//    reduction of the picture instead: reduction k holds the mean of each 2^k x 2^k block, and the view
//    uses the largest k with 2^k <= 1/Z, so a display pixel averages one to four reduction pixels and its
//    box follows the reduction's block edges. The reductions start at k = 2, so together they take a
//    twelfth of the picture's own memory.
//  - Either way the level goes through the contrast stretch: `black` shows as 0, `white` as 255, linearly
//    between, clipped. Display pixels that cover no picture pixel are 0.
//
// The store is plain memory and arithmetic: no files, no device.
#ifndef RADUVOD_CORE_PICTURE_STORE_H
#define RADUVOD_CORE_PICTURE_STORE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace raduvod {

class PictureStore {
 public:
  // The zooms a view may have.
  static constexpr double kMinZoom = 1.0 / 4096;
  static constexpr double kMaxZoom = 16;
  // The most samples one read gives in each direction.
  static constexpr std::int32_t kMaxRead = 256;

  // Keeps the picture of width x height samples (each at least 1), replacing the one kept: samples8 when
  // bits is 8, samples16 when it is 16 (the other empty), row by row. Finds the contrast levels (the
  // 0.5 % and 99.5 % points of the levels) and makes the reductions.
  void keep(std::uint32_t width, std::uint32_t height, int bits, std::vector<std::uint8_t> samples8,
            std::vector<std::uint16_t> samples16);
  void clear();
  bool has_picture() const { return width_ > 0; }

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  int bits() const { return bits_; }
  // The levels shown as black and as white: the least level that at least 0.5 % (99.5 %) of the samples
  // do not exceed. Equal for a picture of one level; that picture is then shown as it is (level / 257 for
  // 16 bits) instead of stretched.
  std::int32_t black() const { return black_; }
  std::int32_t white() const { return white_; }

  // The w x h samples (each 1..kMaxRead) whose top left is picture pixel (x, y), row by row, at the
  // picture's own depth; a sample outside the picture is that of the nearest pixel inside. False, nothing
  // written, when no picture is kept or a size is out of range.
  bool read(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t* out) const;

  // The view into out: out_width x out_height bytes, row by row. False, nothing written, when no picture
  // is kept or the zoom is not within kMinZoom..kMaxZoom (or is not a number, or the origin is not finite).
  bool view(double zoom, double origin_x, double origin_y, std::uint8_t* out, int out_width,
            int out_height) const;

  // The memory the store holds: the picture, its reductions and its tables.
  std::size_t bytes() const;

  // A level plane: a picture or one of its reductions, `scale` picture pixels a side per sample.
  template <typename T>
  struct Plane {
    std::uint32_t width = 0, height = 0;
    std::uint32_t scale = 1;
    std::vector<T> samples;
  };

 private:
  template <typename T>
  void make_reductions(const Plane<T>& picture, std::vector<Plane<T>>* reductions);
  template <typename T>
  void render(const Plane<T>& picture, const std::vector<Plane<T>>& reductions, double zoom, double ox,
              double oy, std::uint8_t* out, int out_width, int out_height) const;

  std::uint32_t width_ = 0, height_ = 0;
  int bits_ = 8;
  std::int32_t black_ = 0, white_ = 0;
  Plane<std::uint8_t> picture8_;
  Plane<std::uint16_t> picture16_;
  std::vector<Plane<std::uint8_t>> reductions8_;
  std::vector<Plane<std::uint16_t>> reductions16_;
  // The contrast stretch of each level (256 or 65536 of them), and the same as a line for means.
  std::vector<std::uint8_t> stretch_;
  float offset_ = 0, gain_ = 1;  // shown = (level - offset) x gain, clipped to 0..255
};

}  // namespace raduvod

#endif
