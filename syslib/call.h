// Filling a parameter block: the helpers that every service routine is written over, so that a call site
// reads as name, number, arguments. Internal to the library.
#ifndef SYSLIB_CALL_H
#define SYSLIB_CALL_H

#include <cstdint>
#include <type_traits>

#include "syslib/syslib.h"

namespace syslib {

// An integer goes in sign-extended from int32; an address goes in whole.
inline SysWord word(int32_t value) { return static_cast<SysWord>(value); }
inline SysWord word(const void* address) { return reinterpret_cast<SysWord>(address); }

// The int32 that a word carries: its low 32 bits.
inline int32_t low32(SysWord w) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(w)));
}

// A byte value as the system takes and gives it: 0..255.
inline int32_t low_byte(int32_t value) { return int32_t{static_cast<uint8_t>(value)}; }

using Gate = int32_t (*)(ParamBlock*);

// Stores the function number and the arguments in words 1, 2, ... in order; nothing else is set.
template <typename... Args>
inline void fill(ParamBlock& block, int32_t function, Args... args) {
  block.w[0] = word(function);
  int k = 1;
  ((block.w[k++] = word(args)), ...);
}

// Word-0 convention.
template <typename... Args>
inline int32_t call_w0(Gate gate, int32_t function, Args... args) {
  ParamBlock block;
  fill(block, function, args...);
  gate(&block);
  return low32(block.w[0]);
}

// Entry-value convention.
template <typename... Args>
inline int32_t call_ev(Gate gate, int32_t function, Args... args) {
  ParamBlock block;
  fill(block, function, args...);
  return gate(&block);
}

template <typename... Args>
inline int32_t user_w0(int32_t function, Args... args) {
  return call_w0(Lib_usergate, function, args...);
}
template <typename... Args>
inline int32_t user_ev(int32_t function, Args... args) {
  return call_ev(Lib_usergate, function, args...);
}
template <typename... Args>
inline int32_t ilvo_w0(int32_t function, Args... args) {
  return call_w0(Lib_ilvogate, function, args...);
}
template <typename... Args>
inline int32_t ilvo_ev(int32_t function, Args... args) {
  return call_ev(Lib_ilvogate, function, args...);
}

}  // namespace syslib

#endif
