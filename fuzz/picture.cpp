// The picture readers on arbitrary bytes: the fitted read for the image memories, from memory and from a
// file, and the read at full resolution. The file is an in-memory one rewritten for every input. Whatever
// the bytes, the readers must agree with each other (the same answer, the same message, the same
// pixels), and every decoder must keep its promise to the sink: one begin, then rows inside the picture,
// rows that come whole and top to bottom when it said they would, and every pixel once when it succeeds.
// A picture over kFuzzPixels is refused at begin and read no further: decoding one of the largest the
// readers take lasts seconds in this build, and the readers would do it four times over.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/device_double.h"
#include "raduvod/codec_libraries.h"
#include "raduvod/core/image_memory.h"
#include "raduvod/picture_file.h"
#include "raduvod/picture_rows.h"
#include "raduvod/png_image.h"

using fuzzing::Check;

namespace {

constexpr std::uint64_t kFuzzPixels = std::uint64_t{1} << 22;

int file = -1;
std::string file_path;

// Keeps nothing of the picture: checks each call against what the decoder said at begin.
class ContractSink : public raduvod::RowSink {
 public:
  bool begin(std::uint32_t width, std::uint32_t height, int bits, bool rows_in_order, std::string* error) override {
    Check(!begun_, "begin twice");
    Check(bits == 8 || bits == 16, "a depth other than 8 or 16");
    Check(width > 0 && height > 0, "an empty picture");
    Check(std::uint64_t{width} * height <= raduvod::kMaxPicturePixels, "a picture over the pixel bound");
    begun_ = true;
    width_ = width;
    height_ = height;
    in_order_ = rows_in_order;
    if (std::uint64_t{width} * height > kFuzzPixels) {
      refused_ = true;
      *error = "refused by the sink";
      return false;
    }
    // Each pixel once, checked pixel by pixel where the map is small.
    if (std::uint64_t{width} * height <= (std::uint64_t{1} << 22)) seen_.assign(std::size_t{width} * height, false);
    return true;
  }
  void row(std::uint32_t y, const std::uint16_t*, std::uint32_t first, std::uint32_t step,
           std::uint32_t count) override {
    take(y, first, step, count);
  }
  void row8(std::uint32_t y, const std::uint8_t*, std::uint32_t first, std::uint32_t step,
            std::uint32_t count) override {
    take(y, first, step, count);
  }
  bool begun() const { return begun_; }
  bool refused() const { return refused_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  bool whole() const { return pixels_ == std::uint64_t{width_} * height_; }

 private:
  void take(std::uint32_t y, std::uint32_t first, std::uint32_t step, std::uint32_t count) {
    Check(begun_, "a row before begin");
    Check(!refused_, "a row after the sink refused the picture");
    Check(y < height_, "a row below the picture");
    Check(count > 0 && step > 0, "a row of no pixels");
    Check(first < width_ && std::uint64_t{count - 1} * step < width_ - first, "a row past the picture's side");
    if (in_order_) {
      Check(first == 0 && step == 1 && count == width_, "a part of a row where rows come whole");
      Check(y == next_row_, "a row out of order where rows come in order");
      ++next_row_;
    }
    if (!seen_.empty()) {
      for (std::uint32_t k = 0; k < count; ++k) {
        const std::size_t at = std::size_t{y} * width_ + first + std::size_t{k} * step;
        Check(!seen_[at], "a pixel sent twice");
        seen_[at] = true;
      }
    }
    pixels_ += count;
    Check(pixels_ <= std::uint64_t{width_} * height_, "more pixels than the picture has");
  }

  bool begun_ = false, refused_ = false, in_order_ = false;
  std::uint32_t width_ = 0, height_ = 0, next_row_ = 0;
  std::uint64_t pixels_ = 0;
  std::vector<bool> seen_;
};

bool Same(const raduvod::GrayPicture& a, const raduvod::GrayPicture& b) {
  return a.source_width == b.source_width && a.source_height == b.source_height && a.width == b.width &&
         a.height == b.height && a.scale == b.scale && a.pixels == b.pixels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A fuzz run that cannot load the JPEG or TIFF library would pass those formats over unseen.
  std::string why;
  if (raduvod::jpeg_library(&why) == nullptr || raduvod::tiff_library(&why) == nullptr) {
    std::fprintf(stderr, "fuzz_picture: a picture file %s\n", why.c_str());
    std::exit(1);
  }
  file = memfd_create("picture", 0);
  if (file < 0) {
    std::perror("fuzz_picture: memfd_create");
    std::exit(1);
  }
  file_path = "/proc/self/fd/" + std::to_string(file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using raduvod::ImageMemories;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  ContractSink contract;
  raduvod::ByteSource memory(bytes);
  std::string contract_error;
  const bool decoded = raduvod::decode_picture(memory, contract, &contract_error);
  Check(decoded || !contract_error.empty(), "a failure without a reason");
  if (contract.refused()) {
    Check(!decoded && contract_error == "refused by the sink", "success or another message after a refusal");
    return 0;
  }
  if (decoded) Check(contract.begun() && contract.whole(), "success without every pixel");

  std::string fitted_error;
  const auto fitted =
      raduvod::decode_fitted_picture(bytes, ImageMemories::kWidth, ImageMemories::kHeight, &fitted_error);
  Check(fitted.has_value() == decoded, "the fitted read and the plain decode disagree");
  if (!fitted) Check(fitted_error == contract_error, "the fitted read fails with another message");

  Check(ftruncate(file, 0) == 0 && pwrite(file, data, size, 0) == static_cast<ssize_t>(size),
        "the picture file cannot be written");
  std::string loaded_error;
  raduvod::LoadFailure failure{};
  const auto loaded = raduvod::load_picture(file_path, ImageMemories::kWidth, ImageMemories::kHeight,
                                            UINT64_MAX, &loaded_error, &failure);
  Check(loaded.has_value() == fitted.has_value(), "the file and the bytes in memory read differently");
  if (loaded) {
    Check(Same(*loaded, *fitted), "the file and the bytes in memory give different pictures");
    Check(loaded->width >= 1 && loaded->width <= ImageMemories::kWidth && loaded->height >= 1 &&
              loaded->height <= ImageMemories::kHeight &&
              loaded->pixels.size() == static_cast<std::size_t>(loaded->width) * loaded->height,
          "a fitted picture outside the bounds or of the wrong size");
  } else {
    Check(failure == raduvod::LoadFailure::kContent && loaded_error == fitted_error,
          "the file and the bytes in memory fail differently");
  }

  std::string full_error;
  const auto full = raduvod::read_full_picture(file_path, &full_error);
  Check(full.has_value() == decoded, "the full read and the plain decode disagree");
  if (full) {
    Check(full->width == contract.width() && full->height == contract.height(), "the full read's size differs");
    const std::size_t pixels = std::size_t{full->width} * full->height;
    Check(full->bits == 8 ? full->samples8.size() == pixels && full->samples16.empty()
                          : full->bits == 16 && full->samples16.size() == pixels && full->samples8.empty(),
          "the full read's samples do not match its size and depth");
    Check(fitted->source_width == full->width && fitted->source_height == full->height,
          "the fitted read names another source size");
  } else {
    Check(full_error == contract_error, "the full read fails with another message");
  }
  return 0;
}
