// Work memory: a bounded pool that hands out blocks, counts what is out, and can be told to refuse
// chosen requests so that every failure path of a caller can be reached.
#ifndef RADUVOD_WORKMEM_H
#define RADUVOD_WORKMEM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace raduvod {

class WorkMemory {
 public:
  // What the device keeps beside a block for as long as the block is out (a saved display area keeps
  // there what does not fit into its block). It goes when the block is given back.
  struct Attachment {
    virtual ~Attachment() = default;
  };

  explicit WorkMemory(std::uint64_t capacity);
  ~WorkMemory();
  WorkMemory(const WorkMemory&) = delete;
  WorkMemory& operator=(const WorkMemory&) = delete;

  // A block of at least `bytes` bytes, aligned for any type; null when the request is refused: a negative
  // size, more than is free, or a request chosen with refuse_request.
  void* allocate(std::int64_t bytes);
  // Gives a block back; false (and nothing changes) for an address that is not a block handed out.
  bool release(void* block);

  // The number of bytes asked for when the block at this address was handed out; -1 when the address is
  // not a block that is out.
  std::int64_t size_of(const void* block) const;
  // Ties an attachment to a block that is out, in place of any earlier one; false (and the attachment is
  // dropped) for an address that is not a block.
  bool attach(const void* block, std::unique_ptr<Attachment> attachment);
  // The block's attachment; null when it has none or is not a block.
  Attachment* attachment(const void* block) const;

  // Makes request number n (1 is the first allocate call of the pool's life) answer null.
  void refuse_request(std::uint64_t n) { refused_.insert(n); }

  std::uint64_t capacity() const { return capacity_; }
  std::uint64_t bytes_out() const { return bytes_out_; }
  std::size_t blocks_out() const { return blocks_.size(); }
  std::uint64_t requests() const { return requests_; }

 private:
  // The unit blocks are made of and charged in: the alignment of any type.
  struct alignas(std::max_align_t) Unit {
    unsigned char bytes[alignof(std::max_align_t)];
  };
  struct Block {
    const void* address;
    std::unique_ptr<Unit[]> storage;
    std::uint64_t charged;
    std::int64_t asked;
    std::unique_ptr<Attachment> attachment;
  };
  // The blocks out are kept densely in blocks_ and found by address through index_, an open-addressing
  // table (linear probing, a power of two long, at most half full) of positions in blocks_ plus one, 0 for
  // a free entry. A request and a release cost a few probes and no heap traffic of their own.
  static std::size_t hash(const void* address, std::size_t mask);
  // The entry of index_ that holds this address, or npos.
  std::size_t find_entry(const void* address) const;
  void insert_entry(std::size_t position);
  void erase_entry(std::size_t entry);
  void grow_index();
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Storage of up to kKeptUnits units (4 KiB) that was given back is kept, at most kKeptPerSize of a size,
  // to be handed out again to a request of the same size without a trip to the heap. A sanitizer build
  // keeps none, so that a use after release is still caught there.
  static constexpr std::size_t kKeptUnits = 256;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::size_t kKeptPerSize = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr std::size_t kKeptPerSize = 0;
#else
  static constexpr std::size_t kKeptPerSize = 32;
#endif
#else
  static constexpr std::size_t kKeptPerSize = 32;
#endif
  std::uint64_t capacity_;
  std::uint64_t bytes_out_ = 0;
  std::uint64_t requests_ = 0;
  std::set<std::uint64_t> refused_;
  std::vector<Block> blocks_;
  std::vector<std::uint32_t> index_;
  std::vector<std::unique_ptr<Unit[]>> kept_[kKeptUnits + 1];
};

}  // namespace raduvod

#endif
