// Service routines of the ilvo family, numbers 0 to 99: the settings as set/get pairs. A set routine puts
// 0 in word 1 and its arguments from word 2 on; a get routine puts 1 in word 1 and reads word 2 back.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// A setting's reading call: word 1 says "get", any arguments follow from word 2 on; the value comes
// back in word 2.
template <typename... Args>
int32_t get_word2(int32_t function, Args... args) {
  return low32(ilvo_call(function, ilvo::kGet, args...).w[2]);
}

// A setting read back as two words, 2 and 3, written through the caller's addresses; word 0 is the result.
int32_t get_pair(int32_t function, int32_t* first, int32_t* second) {
  const ParamBlock block = ilvo_call(function, ilvo::kGet);
  *first = low32(block.w[2]);
  *second = low32(block.w[3]);
  return low32(block.w[0]);
}

}  // namespace

extern "C" {

int32_t Lib_i0set(int32_t value) { return ilvo_w0(0, ilvo::kSet, value); }
int32_t Lib_i0get(void) { return get_word2(0); }
int32_t Lib_i1set(int32_t value) { return ilvo_w0(1, ilvo::kSet, value); }
int32_t Lib_i1get(void) { return get_word2(1); }
int32_t Lib_i2set(int32_t value) { return ilvo_w0(2, ilvo::kSet, value); }
int32_t Lib_i2get(void) { return get_word2(2); }
int32_t Lib_i3set(int32_t value) { return ilvo_w0(3, ilvo::kSet, value); }
int32_t Lib_i3get(void) { return get_word2(3); }

// Both of 4 hand back the entry value; the reading call passes its argument and a 0 after it.
int32_t Lib_i4set(int32_t a, int32_t b) { return ilvo_ev(4, ilvo::kSet, a, b); }
int32_t Lib_i4get(int32_t a) { return ilvo_ev(4, ilvo::kGet, a, int32_t{0}); }

int32_t Lib_i6set(int32_t value) { return ilvo_w0(6, ilvo::kSet, value); }
int32_t Lib_i6get(void) { return get_word2(6); }
int32_t Lib_i6setalt(int32_t value) { return Lib_i6set(value); }
int32_t Lib_i6getalt(void) { return Lib_i6get(); }

// No set/get word: the function number alone.
int32_t Lib_i9(void) { return ilvo_w0(9); }

int32_t Lib_i10set(int32_t value) { return ilvo_ev(10, ilvo::kSet, value); }
int32_t Lib_i10get(void) { return get_word2(10); }
int32_t Lib_i20set(int32_t value) { return ilvo_ev(20, ilvo::kSet, value); }
int32_t Lib_i20get(void) { return get_word2(20); }

// The system keeps the inverse of the caller's flag.
int32_t Lib_i21set(int32_t on) { return ilvo_ev(21, ilvo::kSet, on == 0 ? int32_t{1} : int32_t{0}); }
int32_t Lib_i21get(void) { return get_word2(21); }

int32_t Lib_i22set(int32_t value) { return ilvo_w0(22, ilvo::kSet, value); }
int32_t Lib_i22get(void) { return get_word2(22); }
int32_t Lib_i23set(int32_t value) { return ilvo_w0(23, ilvo::kSet, value); }
int32_t Lib_i23get(void) { return get_word2(23); }
int32_t Lib_i50set(int32_t a, int32_t b) { return ilvo_w0(50, ilvo::kSet, a, b); }
int32_t Lib_i50get(int32_t* a, int32_t* b) { return get_pair(50, a, b); }
int32_t Lib_i51set(int32_t a, int32_t b) { return ilvo_w0(51, ilvo::kSet, a, b); }
int32_t Lib_i51get(int32_t* a, int32_t* b) { return get_pair(51, a, b); }
int32_t Lib_i98set(int32_t value) { return ilvo_ev(98, ilvo::kSet, value); }
int32_t Lib_i98get(void) { return get_word2(98); }

}  // extern "C"
