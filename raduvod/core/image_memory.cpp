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
  std::uint8_t* p = pixels(gray_, gray_count_, n);
  if (p != nullptr) gray_written_ = static_cast<std::uint16_t>(gray_written_ | 1u << n);
  return p;
}

const std::uint8_t* ImageMemories::gray(std::int32_t n) const { return pixels(gray_, gray_count_, n); }

std::uint8_t* ImageMemories::binary(std::int32_t n) {
  std::uint8_t* p = pixels(binary_, binary_count_, n);
  if (p != nullptr) binary_written_ = static_cast<std::uint16_t>(binary_written_ | 1u << n);
  return p;
}

const std::uint8_t* ImageMemories::binary(std::int32_t n) const { return pixels(binary_, binary_count_, n); }

bool ImageMemories::select_gray(std::int32_t n) {
  if (!exists(n, gray_count_)) return false;
  selected_gray_ = n;
  return true;
}

bool ImageMemories::select_binary(std::int32_t n) {
  if (!exists(n, binary_count_)) return false;
  selected_binary_ = n;
  return true;
}

}  // namespace raduvod
