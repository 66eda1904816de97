// Filling a parameter block: the helpers that every service routine is written over, so that a call site
// reads as name, number, arguments. Internal to the library.
#ifndef SYSLIB_CALL_H
#define SYSLIB_CALL_H

#include <cstdint>

#include "syslib/syslib.h"

namespace syslib {

// A byte value as the system takes and gives it: 0..255.
inline int32_t low_byte(int32_t value) { return int32_t{static_cast<uint8_t>(value)}; }

using Gate = int32_t (*)(ParamBlock*);

// Stores the function number and the arguments in words 1, 2, ... in order; nothing else is set.
template <typename... Args>
inline void fill(ParamBlock& block, int32_t function, Args... args) {
  static_assert(sizeof...(Args) <= PARAM_WORDS - 1, "a parameter block holds at most 14 arguments");
  block.w[0] = word(function);
  int k = 1;
  ((block.w[k++] = word(args)), ...);
}

// Makes the call and gives back the whole block as the system left it, for the routines that read
// more than word 0 or take a word whole.
template <typename... Args>
inline ParamBlock call(Gate gate, int32_t function, Args... args) {
  ParamBlock block;
  fill(block, function, args...);
  gate(&block);
  return block;
}

// Word-0 convention.
template <typename... Args>
inline int32_t call_w0(Gate gate, int32_t function, Args... args) {
  return low32(call(gate, function, args...).w[0]);
}

// Entry-value convention.
template <typename... Args>
inline int32_t call_ev(Gate gate, int32_t function, Args... args) {
  ParamBlock block;
  fill(block, function, args...);
  return gate(&block);
}

// The same over the gates of the two families.
template <typename... Args>
inline ParamBlock user_call(int32_t function, Args... args) {
  return call(Lib_usergate, function, args...);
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
inline ParamBlock ilvo_call(int32_t function, Args... args) {
  return call(Lib_ilvogate, function, args...);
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
