// A small device for the fuzz targets, bound in place of the system: work memory whose requests can be
// refused one by one, a console that keeps every byte written to it, the settings record at an address
// of the target's choosing, and the display's size. Every other numbered function answers 0. Unlike the
// test suite's recording double it keeps no history, so that millions of inputs run in constant memory.
#ifndef FUZZ_SUPPORT_DEVICE_DOUBLE_H
#define FUZZ_SUPPORT_DEVICE_DOUBLE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "syslib/syslib.h"

namespace fuzzing {

// Stops the process with a message that names the broken promise; libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what);
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

class DeviceDouble {
 public:
  // Binds the double; the destructor binds the system again and checks that every block came back.
  DeviceDouble();
  ~DeviceDouble();
  DeviceDouble(const DeviceDouble&) = delete;
  DeviceDouble& operator=(const DeviceDouble&) = delete;

  // Work memory: request k (counting from 0) is refused when bit k of the mask is set; requests from 64
  // on are granted. A granted block has exactly the bytes asked for (at least one), filled with 0xFF.
  void RefuseRequests(uint64_t mask) { refuse_mask_ = mask; }
  int requests() const { return requests_; }
  std::size_t outstanding() const { return out_.size(); }

  std::string& console() { return console_; }
  void SetWorkArea(void* record) { record_ = record; }

 private:
  static int32_t OnUser(ParamBlock* block);
  static int32_t OnOther(ParamBlock* block);
  void User(ParamBlock& block);

  static DeviceDouble* active_;
  std::map<void*, std::size_t> out_;
  uint64_t refuse_mask_ = 0;
  int requests_ = 0;
  std::string console_;
  void* record_ = nullptr;
};

// Reads the fuzzer's bytes in order; past the end every read gives zeros.
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::size_t left() const { return empty() ? 0 : size_ - at_; }
  uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{u8()} << (8 * i);
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint64_t u64() { return uint64_t{u32()} | uint64_t{u32()} << 32; }
  double f64();
  // An int32 that is often near an edge: a small number, a power of two and its neighbours, or any word.
  int32_t edgy();
  // Up to max bytes, ended by a NUL in the input or by the end.
  std::string text(std::size_t max);

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzzing

#endif
