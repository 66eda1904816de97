// The image memories: sixteen gray and sixteen binary memories of 512 x 480 one-byte pixels, of which
// the first few of each kind exist (a device setting). The store owns their pixels, which stay where
// they are for the whole session, since the program reaches them through the addresses it is given. It
// also keeps which gray and which binary memory later functions work on; the gray one is the memory the
// display shows under its planes.
//
// Anything in the device that reads or writes a memory's pixels (text into a memory, a picture loaded
// at start) does it through gray() and binary(): a pointer to width x height bytes, row after row. The
// store keeps which memories were ever handed out writable (the program gets their addresses that way
// too); a memory that never was still holds the zeros it started with, so its pages need not be read.
//
// Every memory's address is kPlaced bytes past a multiple of kPlacing, so its low 32 bits are never 0: a
// program's library keeps only those bits of a binary memory's address (function 303's answer) and takes
// 0 for a memory that does not exist.
#ifndef RADUVOD_CORE_IMAGE_MEMORY_H
#define RADUVOD_CORE_IMAGE_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace raduvod {

class ImageMemories {
 public:
  static constexpr int kCount = 16;  // of each kind; memories are numbered 0..15
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 480;
  static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;
  static constexpr std::size_t kPlacing = 64, kPlaced = 32;
  static_assert(kPixels % kPlacing == 0, "each memory starts where the one before it did, modulo kPlacing");

  // Where the first memory goes in a block at address block of kPlacing bytes more than the memories: the
  // first address from block on that is kPlaced past a multiple of kPlacing.
  static constexpr std::uintptr_t first_placed(std::uintptr_t block) {
    return block + (kPlaced + kPlacing - block % kPlacing) % kPlacing;
  }

  // Gray memories 0..gray_count-1 and binary memories 0..binary_count-1 exist (each count is taken
  // into 0..16), every pixel 0. Gray memory 0 and binary memory 0 are selected.
  ImageMemories(int gray_count, int binary_count);

  int gray_count() const { return gray_count_; }
  int binary_count() const { return binary_count_; }

  // The pixels of memory n (kWidth bytes a row, kHeight rows); null when memory n does not exist. The
  // writable forms count memory n as written from then on; the const ones do not.
  std::uint8_t* gray(std::int32_t n);
  const std::uint8_t* gray(std::int32_t n) const;
  std::uint8_t* binary(std::int32_t n);
  const std::uint8_t* binary(std::int32_t n) const;

  // Whether memory n may hold anything but zeros: false until its pixels are first handed out writable
  // (and for a memory that does not exist).
  bool gray_written(std::int32_t n) const { return exists(n, gray_count_) && (gray_written_ >> n & 1) != 0; }
  bool binary_written(std::int32_t n) const {
    return exists(n, binary_count_) && (binary_written_ >> n & 1) != 0;
  }

  // The memory later functions work on. Selecting a memory that does not exist answers false and keeps
  // the selection as it was.
  bool select_gray(std::int32_t n);
  bool select_binary(std::int32_t n);
  std::int32_t selected_gray() const { return selected_gray_; }
  std::int32_t selected_binary() const { return selected_binary_; }

  // What the display shows under its planes: the selected gray memory, null when it does not exist
  // (the display then shows black there).
  const std::uint8_t* shown() const { return gray(selected_gray_); }
  // The same for composing: also null when the shown memory is known to be all zero, since level 0 is
  // the same black as no memory at all.
  const std::uint8_t* shown_ground() const { return gray_written(selected_gray_) ? shown() : nullptr; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };

 public:
  using Pixels = std::unique_ptr<std::uint8_t[], Free>;

 private:
  static bool exists(std::int32_t n, int count) { return n >= 0 && n < count; }
  static std::uint8_t* pixels(std::uint8_t* first, int count, std::int32_t n) {
    return exists(n, count) ? first + static_cast<std::size_t>(n) * kPixels : nullptr;
  }

  int gray_count_;
  int binary_count_;
  // One allocation for all memories of a kind, kPixels bytes each from the first, never moved.
  Pixels gray_block_;
  Pixels binary_block_;
  std::uint8_t* gray_;
  std::uint8_t* binary_;
  std::int32_t selected_gray_ = 0;
  std::int32_t selected_binary_ = 0;
  // Bit n: memory n was handed out writable.
  std::uint16_t gray_written_ = 0;
  std::uint16_t binary_written_ = 0;
};

}  // namespace raduvod

#endif
