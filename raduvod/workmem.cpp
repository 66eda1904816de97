// The work-memory pool.
#include "raduvod/workmem.h"

#include <new>

namespace raduvod {

void* WorkMemory::allocate(std::int64_t bytes) {
  ++requests_;
  if (refused_.count(requests_) != 0 || bytes < 0) return nullptr;
  // Blocks are charged in whole units of the alignment; a request of 0 bytes still gets a block of its own.
  constexpr std::uint64_t kUnit = sizeof(Unit);
  std::uint64_t units = (static_cast<std::uint64_t>(bytes) + kUnit - 1) / kUnit;
  if (units == 0) units = 1;
  std::uint64_t charged = units * kUnit;
  if (charged > capacity_ - bytes_out_) return nullptr;
  std::unique_ptr<Unit[]> storage(new (std::nothrow) Unit[units]);
  if (!storage) return nullptr;
  void* address = storage.get();
  blocks_.emplace(address, Block{std::move(storage), charged, bytes, nullptr});
  bytes_out_ += charged;
  return address;
}

bool WorkMemory::release(void* block) {
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return false;
  bytes_out_ -= it->second.charged;
  blocks_.erase(it);
  return true;
}

std::int64_t WorkMemory::size_of(const void* block) const {
  auto it = blocks_.find(block);
  return it == blocks_.end() ? -1 : it->second.asked;
}

bool WorkMemory::attach(const void* block, std::unique_ptr<Attachment> attachment) {
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return false;
  it->second.attachment = std::move(attachment);
  return true;
}

WorkMemory::Attachment* WorkMemory::attachment(const void* block) const {
  auto it = blocks_.find(block);
  return it == blocks_.end() ? nullptr : it->second.attachment.get();
}

}  // namespace raduvod
