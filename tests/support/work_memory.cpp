// Work memory for tests: see the header.
#include "tests/support/work_memory.h"

#include <cstdlib>
#include <cstring>

namespace testing_support {

using syslib::low32;

namespace {
constexpr int32_t kAllocate = 320;
constexpr int32_t kRelease = 321;
}  // namespace

// Both handlers capture this, so the fixture must stay at one address while they are installed.
WorkMemory::WorkMemory(RecordingDouble& device) : device_(device) {
  device_.Handle(Entry::kUser, kAllocate, [this](ParamBlock& block) { OnRequest(block); });
  device_.Handle(Entry::kUser, kRelease, [this](ParamBlock& block) { OnRelease(block); });
}

WorkMemory::~WorkMemory() {
  for (auto& [address, bytes] : out_) std::free(const_cast<void*>(address));
  out_.clear();
  // The device may outlive the fixture; it must not reach back into it.
  device_.Handle(Entry::kUser, kAllocate, [](ParamBlock& block) { block.w[0] = 0; });
  device_.Handle(Entry::kUser, kRelease, [](ParamBlock&) {});
}

void WorkMemory::OnRequest(ParamBlock& block) {
  const int32_t bytes = low32(block.w[1]);
  // Counted before the decision, so a refused or negative request uses up a number too: after
  // RefuseRequest(2), a negative first request still leaves the second one refused.
  const int k = ++requests_;
  const bool refuse = bytes < 0 || refused_.count(k) != 0 || (refuse_from_ > 0 && k >= refuse_from_);
  // malloc(0) may return null, which would read as a refusal, so zero bytes become one; out_ still
  // records 0.
  void* address = refuse ? nullptr : std::malloc(bytes > 0 ? static_cast<size_t>(bytes) : 1);
  if (address) {
    std::memset(address, 0xFF, bytes > 0 ? static_cast<size_t>(bytes) : 1);
    out_[address] = bytes;
  }
  // A null from malloc itself is also logged as a refusal.
  events_.push_back({address ? Kind::kGrant : Kind::kRefuse, address, bytes});
  block.w[0] = reinterpret_cast<SysWord>(address);
}

void WorkMemory::OnRelease(ParamBlock& block) {
  const void* address = reinterpret_cast<const void*>(block.w[1]);
  auto it = out_.find(address);
  // Null, a foreign address or a second release ends here, counted but never passed to free.
  if (it == out_.end()) {
    ++bad_releases_;
    events_.push_back({Kind::kRelease, address, -1});
    return;
  }
  // The size is read through the iterator, so this must come before erase invalidates it.
  events_.push_back({Kind::kRelease, address, it->second});
  out_.erase(it);
  std::free(const_cast<void*>(address));
}

// An address may appear twice, since malloc can reuse a released block.
std::vector<const void*> WorkMemory::granted() const {
  std::vector<const void*> out;
  for (const Event& e : events_)
    if (e.kind == Kind::kGrant) out.push_back(e.address);
  return out;
}

std::vector<const void*> WorkMemory::released() const {
  std::vector<const void*> out;
  for (const Event& e : events_)
    if (e.kind == Kind::kRelease) out.push_back(e.address);
  return out;
}

int32_t WorkMemory::SizeOf(const void* block) const {
  auto it = out_.find(block);
  // 0 is a real size here, so a missing block needs -1.
  return it == out_.end() ? -1 : it->second;
}

}  // namespace testing_support
