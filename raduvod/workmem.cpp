// The work-memory pool.
#include "raduvod/workmem.h"

#include <new>

namespace raduvod {

// The index starts with 64 entries, a power of two as the masks need. The 32 reserved blocks fill
// it exactly to half; the 33rd makes it double, since 2 * 33 > 64.
WorkMemory::WorkMemory(std::uint64_t capacity) : capacity_(capacity), index_(64, 0) { blocks_.reserve(32); }

WorkMemory::~WorkMemory() = default;

std::size_t WorkMemory::hash(const void* address, std::size_t mask) {
  // Blocks are aligned, so the low address bits are the same for each; the division drops them.
  const auto a = reinterpret_cast<std::uintptr_t>(address) / alignof(std::max_align_t);
  // The high half of the product is used, where the multiplication mixes the address bits best.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15u) >> 32) & mask;
}

std::size_t WorkMemory::find_entry(const void* address) const {
  const std::size_t mask = index_.size() - 1;
  // The loop has no bound of its own: it ends because the table is at most half full, so a free
  // entry is met.
  for (std::size_t e = hash(address, mask);; e = (e + 1) & mask) {
    const std::uint32_t slot = index_[e];
    if (slot == 0) return npos;
    if (blocks_[slot - 1].address == address) return e;
  }
}

void WorkMemory::insert_entry(std::size_t position) {
  const std::size_t mask = index_.size() - 1;
  std::size_t e = hash(blocks_[position].address, mask);
  while (index_[e] != 0) e = (e + 1) & mask;
  index_[e] = static_cast<std::uint32_t>(position + 1);
}

// Backward-shift deletion: the entries after the freed one that would no longer be reached move up.
void WorkMemory::erase_entry(std::size_t entry) {
  const std::size_t mask = index_.size() - 1;
  std::size_t hole = entry;
  index_[hole] = 0;
  for (std::size_t e = (hole + 1) & mask; index_[e] != 0; e = (e + 1) & mask) {
    const std::size_t home = hash(blocks_[index_[e] - 1].address, mask);
    // The entry stays when its home lies cyclically in (hole, e].
    const bool stays = hole <= e ? (home > hole && home <= e) : (home > hole || home <= e);
    // With hole 62 and e 1 in a table of 64, a home of 63 or 0 stays, while a home of 62 moves, as
    // the hole would cut it off.
    if (stays) continue;
    index_[hole] = index_[e];
    index_[e] = 0;
    hole = e;
  }
}

void WorkMemory::grow_index() {
  // Homes depend on the mask, so old entries are useless after doubling and are rebuilt from
  // blocks_.
  index_.assign(index_.size() * 2, 0);
  for (std::size_t i = 0; i < blocks_.size(); ++i) insert_entry(i);
}

void* WorkMemory::allocate(std::int64_t bytes) {
  ++requests_;
  // Counting comes first, so refused and negative requests use up a number too.
  if (bytes < 0 || (!refused_.empty() && refused_.count(requests_) != 0)) return nullptr;
  // Blocks are charged in whole units of the alignment; a request of 0 bytes still gets a block of its own.
  constexpr std::uint64_t kUnit = sizeof(Unit);
  // Rounds up: with units of 16 bytes, 20 bytes take 2 units and are charged as 32.
  std::uint64_t units = (static_cast<std::uint64_t>(bytes) + kUnit - 1) / kUnit;
  if (units == 0) units = 1;
  std::uint64_t charged = units * kUnit;
  // bytes_out_ never exceeds capacity_, so the subtraction cannot wrap, as adding charged to
  // bytes_out_ could.
  if (charged > capacity_ - bytes_out_) return nullptr;
  if (blocks_.size() >= UINT32_MAX - 1) return nullptr;
  std::unique_ptr<Unit[]> storage;
  if (units <= kKeptUnits && !kept_[units].empty()) {
    storage = std::move(kept_[units].back());
    kept_[units].pop_back();
  } else {
    storage.reset(new (std::nothrow) Unit[units]);
    if (!storage) return nullptr;
  }
  // Must precede push_back: grow_index enters all of blocks_, and the new block would be entered
  // twice.
  if (2 * (blocks_.size() + 1) > index_.size()) grow_index();
  void* address = storage.get();
  blocks_.push_back(Block{address, std::move(storage), charged, bytes, nullptr});
  insert_entry(blocks_.size() - 1);
  bytes_out_ += charged;
  return address;
}

bool WorkMemory::release(void* block) {
  const std::size_t entry = find_entry(block);
  if (entry == npos) return false;
  const std::size_t position = index_[entry] - 1;
  // position is read beforehand because this clears or refills the entry.
  erase_entry(entry);
  Block gone = std::move(blocks_[position]);
  const std::size_t last = blocks_.size() - 1;
  if (position != last) {
    // The last block takes the freed place; its entry follows it.
    blocks_[position] = std::move(blocks_[last]);
    // Still found through its old position: the move leaves the plain address in blocks_[last]
    // until pop_back.
    index_[find_entry(blocks_[position].address)] = static_cast<std::uint32_t>(position + 1);
  }
  blocks_.pop_back();
  bytes_out_ -= gone.charged;
  // The attachment's destructor runs with the block already off the books but its storage still
  // alive.
  gone.attachment.reset();
  const std::uint64_t units = gone.charged / sizeof(Unit);
  if (units <= kKeptUnits && kept_[units].size() < kKeptPerSize) kept_[units].push_back(std::move(gone.storage));
  return true;
}

std::int64_t WorkMemory::size_of(const void* block) const {
  const std::size_t entry = find_entry(block);
  // Returns the size asked for, not the charged one, so 0 is a real answer for a block of 0 bytes.
  return entry == npos ? -1 : blocks_[index_[entry] - 1].asked;
}

bool WorkMemory::attach(const void* block, std::unique_ptr<Attachment> attachment) {
  const std::size_t entry = find_entry(block);
  if (entry == npos) return false;
  blocks_[index_[entry] - 1].attachment = std::move(attachment);
  return true;
}

WorkMemory::Attachment* WorkMemory::attachment(const void* block) const {
  const std::size_t entry = find_entry(block);
  return entry == npos ? nullptr : blocks_[index_[entry] - 1].attachment.get();
}

}  // namespace raduvod
