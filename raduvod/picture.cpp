// Decoded pictures into image memories, and the reduction factor as the device reports it. Apart from
// the decoders, so that a build with other decoders (the page's) shares them.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "raduvod/core/area_scale.h"
#include "raduvod/host.h"
#include "raduvod/png_image.h"

namespace raduvod {
namespace {

// Rows into the area scaler, which fits the picture into the bounds as they arrive.
class FitSink : public RowSink {
 public:
  FitSink(int max_width, int max_height) : max_width_(max_width), max_height_(max_height) {}

  int reduction(std::uint32_t width, std::uint32_t height) override {
    reduction_ = fit_reduction(width, height, max_width_, max_height_);
    return reduction_;
  }

  bool begin(std::uint32_t width, std::uint32_t height, int, bool rows_in_order, std::string* error) override {
    try {
      scaler_ = std::make_unique<AreaScaler>(width, height, max_width_, max_height_, rows_in_order);
    } catch (const std::bad_alloc&) {
      *error = "cannot be read: no memory to fit it";
      return false;
    }
    width_ = width * static_cast<std::uint32_t>(reduction_);
    height_ = height * static_cast<std::uint32_t>(reduction_);
    return true;
  }

  void row(std::uint32_t y, const std::uint16_t* levels, std::uint32_t first, std::uint32_t step,
           std::uint32_t count) override {
    scaler_->add_row(y, levels, first, step, count);
  }
  void row8(std::uint32_t y, const std::uint8_t* levels, std::uint32_t first, std::uint32_t step,
            std::uint32_t count) override {
    scaler_->add_row8(y, levels, first, step, count);
  }
  void rows8(std::uint32_t y, const std::uint8_t* levels, std::size_t stride, std::uint32_t rows,
             std::uint32_t) override {
    scaler_->add_rows8(y, levels, stride, rows);
  }

  GrayPicture result() {
    GrayPicture picture;
    picture.source_width = width_;
    picture.source_height = height_;
    picture.width = scaler_->out_width();
    picture.height = scaler_->out_height();
    // The reduction is a power of two, so the quotient is exactly the factor of the whole way.
    picture.scale = scaler_->scale() / reduction_;
    picture.pixels = scaler_->result();
    return picture;
  }

 private:
  int max_width_, max_height_;
  int reduction_ = 1;
  std::uint32_t width_ = 0, height_ = 0;
  std::unique_ptr<AreaScaler> scaler_;
};

}  // namespace

int fit_reduction(std::uint32_t width, std::uint32_t height, int max_width, int max_height) {
  const std::uint64_t mw = max_width < 1 ? 1 : static_cast<std::uint64_t>(max_width);
  const std::uint64_t mh = max_height < 1 ? 1 : static_cast<std::uint64_t>(max_height);
  for (std::uint32_t k = 8; k > 1; k /= 2) {
    // The reduced picture must cover exactly the file's pixels, and must go into the bounds by a whole
    // factor (the factor decided by the side the fit decides by, as the area scaler takes it).
    if (width % k != 0 || height % k != 0) continue;
    const std::uint64_t w = width / k, h = height / k;
    const bool by_width = w * mh >= h * mw;
    if ((by_width ? w % mw : h % mh) == 0) return static_cast<int>(k);
  }
  return 1;
}

std::optional<GrayPicture> decode_fitted_picture(std::string_view bytes, int max_width, int max_height,
                                              std::string* error) {
  ByteSource source(bytes);
  FitSink sink(max_width, max_height);
  if (!decode_picture(source, sink, error)) return std::nullopt;
  return sink.result();
}

std::optional<GrayPicture> load_picture(const std::string& path, int max_width, int max_height,
                                        std::uint64_t max_bytes, std::string* error, LoadFailure* failure) {
  errno = 0;
  std::FILE* file = host_fopen(path, "rb");
  if (file == nullptr) {
    *failure = LoadFailure::kOpen;
    *error = errno != 0 ? std::strerror(errno) : "cannot open";
    return std::nullopt;
  }
  ByteSource source(file, max_bytes);
  // A regular file is refused from its size, unread; another kind when the bound is passed.
  if (source.size() && *source.size() > max_bytes) {
    *failure = LoadFailure::kTooLarge;
    return std::nullopt;
  }
  FitSink sink(max_width, max_height);
  const bool ok = decode_picture(source, sink, error);
  if (source.over_bound()) {
    *failure = LoadFailure::kTooLarge;
    return std::nullopt;
  }
  if (!ok) {
    *failure = LoadFailure::kContent;
    return std::nullopt;
  }
  return sink.result();
}

void put_picture(const GrayPicture& picture, std::uint8_t* memory, int width, int height, bool black) {
  if (!black) std::fill(memory, memory + static_cast<std::size_t>(width) * height, std::uint8_t{0});
  const int w = std::min(picture.width, width), h = std::min(picture.height, height);
  for (int y = 0; y < h; ++y) {
    std::memcpy(memory + static_cast<std::size_t>(y) * width,
                picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                static_cast<std::size_t>(w));
  }
}

std::string scale_text(double scale) {
  if (scale == 1.0) return "1";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", scale);
  return text;
}

}  // namespace raduvod
