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
  void* p = std::calloc(1, static_cast<std::size_t>(count) * ImageMemories::kPixels + ImageMemories::kPlacing);
  if (p == nullptr) throw std::bad_alloc();
  return ImageMemories::Pixels(static_cast<std::uint8_t*>(p));
}

std::uint8_t* first_memory(const ImageMemories::Pixels& block) {
  if (!block) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(block.get());
  return block.get() + (ImageMemories::first_placed(at) - at);
}

}  // namespace

ImageMemories::ImageMemories(int gray_count, int binary_count)
    : gray_count_(clamp_count(gray_count)),
      binary_count_(clamp_count(binary_count)),
      gray_block_(zeroed(gray_count_)),
      binary_block_(zeroed(binary_count_)),
      gray_(first_memory(gray_block_)),
      binary_(first_memory(binary_block_)) {}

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
