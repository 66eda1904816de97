// The image memory store.
#include "raduvod/core/image_memory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace raduvod {
namespace {

int clamp_count(int n) { return std::clamp(n, 0, ImageMemories::kCount); }

// calloc rather than a cleared new[]: memories this large come as fresh pages the system hands out
// zeroed when first touched, so a memory the session never uses costs neither the clearing nor the pages.
ImageMemories::Pixels zeroed(int count) {
  if (count == 0) return nullptr;
  void* p = std::calloc(static_cast<std::size_t>(count), ImageMemories::kPixels);
  if (p == nullptr) throw std::bad_alloc();
  return ImageMemories::Pixels(static_cast<std::uint8_t*>(p));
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
