// The fuzz targets' device double: see the header.
#include "fuzz/support/device_double.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzing {

using syslib::low32;
using syslib::word;

namespace {
// The request numbers that User looks for in the first word of a parameter block; a number not
// listed here is answered with 0.
constexpr int32_t kWorkArea = 2;
constexpr int32_t kMemWidth = 317;
constexpr int32_t kMemHeight = 318;
constexpr int32_t kAllocate = 320;
constexpr int32_t kRelease = 321;
constexpr int32_t kDispWidth = 326;
constexpr int32_t kDispHeight = 327;
constexpr int32_t kPutchar = 563;

int32_t NoLifecycle(SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine,
                    SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine) {
  return 0;
}
int32_t NoInit() { return 0; }
int32_t NoFinish(int32_t) { return 0; }
}  // namespace

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

DeviceDouble* DeviceDouble::active_ = nullptr;

// The bound handlers are static functions that find their object through active_, so it is set
// before Lib_bind can lead to a call, and only one double can serve at a time.
DeviceDouble::DeviceDouble() {
  active_ = this;
  const SyslibBinding binding = {NoLifecycle, NoInit, NoFinish, OnUser, OnOther, OnOther};
  Lib_bind(&binding);
}

// Unbinds before clearing active_, since OnUser dereferences it unchecked. Leftover blocks are
// freed before the check, which aborts if there were any.
DeviceDouble::~DeviceDouble() {
  Lib_bind(nullptr);
  active_ = nullptr;
  const bool all_back = out_.empty();
  for (auto& [block, bytes] : out_) std::free(block);
  Check(all_back, "a block of work memory was not given back");
}

int32_t DeviceDouble::OnUser(ParamBlock* block) {
  active_->User(*block);
  return 0;
}

int32_t DeviceDouble::OnOther(ParamBlock* block) {
  block->w[0] = 0;
  return 0;
}

void DeviceDouble::User(ParamBlock& block) {
  switch (low32(block.w[0])) {
    case kAllocate: {
      const int32_t bytes = low32(block.w[1]);
      // Refused and negative requests count too, so bit k of refuse_mask_ always means the k-th
      // request from zero: a mask of 5 refuses requests 0 and 2. From request 64 on the mask has
      // no say.
      const int k = requests_++;
      void* address = nullptr;
      if (bytes >= 0 && !(k < 64 && (refuse_mask_ >> k & 1))) {
        // A request for 0 bytes gets a block of one, because malloc(0) may return null, which
        // would read as a refusal.
        const std::size_t size = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
        address = std::malloc(size);
        // A caller that counts on cleared memory finds words of -1 instead of zeros.
        std::memset(address, 0xFF, size);
        out_[address] = size;
      }
      block.w[0] = word(address);
      return;
    }
    case kRelease: {
      void* address = reinterpret_cast<void*>(block.w[1]);
      auto it = out_.find(address);
      // A second release of the same block fails here too, as the first one erased its entry.
      Check(it != out_.end(), "a release of a block that was not out");
      out_.erase(it);
      std::free(address);
      block.w[0] = 0;
      return;
    }
    case kPutchar:
      console_.push_back(static_cast<char>(low32(block.w[1])));
      block.w[0] = 0;
      return;
    case kWorkArea:
      block.w[0] = word(record_);
      return;
    case kDispWidth:
    case kMemWidth:
      block.w[0] = 512;
      return;
    case kDispHeight:
    case kMemHeight:
      block.w[0] = 480;
      return;
    default:
      block.w[0] = 0;
  }
}

double Bytes::f64() {
  switch (u8() % 8) {
    case 0:
      return static_cast<double>(i32());
    case 1:
      return static_cast<double>(i32()) / 1024.0;
    case 2: {  // a power of ten with a mantissa: reaches the ends of the range
      const int exponent = static_cast<int>(u8() % 160) * 2 - 160;
      return static_cast<double>(static_cast<int16_t>(u32())) * std::pow(10.0, exponent);
    }
    default: {  // any bit pattern, NaNs and infinities included
      const uint64_t bits = u64();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
  }
}

int32_t Bytes::edgy() {
  const uint8_t kind = u8();
  switch (kind % 4) {
    case 0:
      return static_cast<int8_t>(u8());
    case 1: {
      const int shift = u8() % 32;
      // The remainder keeps its sign, so delta is -2 to 2. The sum is unsigned to wrap without
      // overflow: shift 31 with delta -1 gives INT32_MAX.
      const int32_t delta = static_cast<int8_t>(u8()) % 3;
      return static_cast<int32_t>((uint32_t{1} << shift) + static_cast<uint32_t>(delta));
    }
    case 2:
      // The top bit of kind picks the end: INT32_MAX - 31 to INT32_MAX, or INT32_MIN + 1 to
      // INT32_MIN + 32.
      return -static_cast<int32_t>(u8() % 32) + (kind >> 7 ? INT32_MAX : INT32_MIN + 32);
    default:
      return i32();
  }
}

// A NUL ends the text and is consumed, so the result never holds one and may be shorter than max.
std::string Bytes::text(std::size_t max) {
  std::string s;
  while (s.size() < max && !empty()) {
    const char c = static_cast<char>(u8());
    if (c == '\0') break;
    s.push_back(c);
  }
  return s;
}

}  // namespace fuzzing
