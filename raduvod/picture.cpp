// Decoded pictures into image memories, and the reduction factor as the device reports it. Apart from
// the decoders, so that a build with other decoders (the page's) shares them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "raduvod/core/area_scale.h"
#include "raduvod/png_image.h"

namespace raduvod {
namespace {

// Rows into the area scaler, which fits the picture into the bounds as they arrive.
class FitSink : public RowSink {
 public:
  FitSink(int max_width, int max_height) : max_width_(max_width), max_height_(max_height) {}

  bool begin(std::uint32_t width, std::uint32_t height, int, std::string* error) override {
    try {
      scaler_ = std::make_unique<AreaScaler>(width, height, max_width_, max_height_);
    } catch (const std::bad_alloc&) {
      *error = "cannot be read: no memory to fit it";
      return false;
    }
    width_ = width;
    height_ = height;
    return true;
  }

  void row(std::uint32_t y, const std::uint16_t* levels, std::uint32_t first, std::uint32_t step,
           std::uint32_t count) override {
    scaler_->add_row(y, levels, first, step, count);
  }

  GrayPicture result() const {
    GrayPicture picture;
    picture.source_width = width_;
    picture.source_height = height_;
    picture.width = scaler_->out_width();
    picture.height = scaler_->out_height();
    picture.scale = scaler_->scale();
    picture.pixels = scaler_->result();
    return picture;
  }

 private:
  int max_width_, max_height_;
  std::uint32_t width_ = 0, height_ = 0;
  std::unique_ptr<AreaScaler> scaler_;
};

}  // namespace

std::optional<GrayPicture> decode_png_picture(std::string_view bytes, int max_width, int max_height,
                                              std::string* error) {
  ByteSource source(bytes);
  FitSink sink(max_width, max_height);
  if (!decode_picture(source, sink, error)) return std::nullopt;
  return sink.result();
}

void put_picture(const GrayPicture& picture, std::uint8_t* memory, int width, int height) {
  std::fill(memory, memory + static_cast<std::size_t>(width) * height, std::uint8_t{0});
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
