// The image memory store.
#include "raduvod/core/image_memory.h"

#include <algorithm>

namespace raduvod {
namespace {

int clamp_count(int n) { return std::clamp(n, 0, ImageMemories::kCount); }

std::unique_ptr<std::uint8_t[]> zeroed(int count) {
  if (count == 0) return nullptr;
  return std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count) * ImageMemories::kPixels);
}

}  // namespace

ImageMemories::ImageMemories(int gray_count, int binary_count)
    : gray_count_(clamp_count(gray_count)),
      binary_count_(clamp_count(binary_count)),
      gray_(zeroed(gray_count_)),
      binary_(zeroed(binary_count_)) {}

std::uint8_t* ImageMemories::gray(std::int32_t n) {
  return n >= 0 && n < gray_count_ ? gray_.get() + static_cast<std::size_t>(n) * kPixels : nullptr;
}

const std::uint8_t* ImageMemories::gray(std::int32_t n) const {
  return const_cast<ImageMemories*>(this)->gray(n);
}

std::uint8_t* ImageMemories::binary(std::int32_t n) {
  return n >= 0 && n < binary_count_ ? binary_.get() + static_cast<std::size_t>(n) * kPixels : nullptr;
}

const std::uint8_t* ImageMemories::binary(std::int32_t n) const {
  return const_cast<ImageMemories*>(this)->binary(n);
}

bool ImageMemories::select_gray(std::int32_t n) {
  if (gray(n) == nullptr) return false;
  selected_gray_ = n;
  return true;
}

bool ImageMemories::select_binary(std::int32_t n) {
  if (binary(n) == nullptr) return false;
  selected_binary_ = n;
  return true;
}

}  // namespace raduvod
