// Service routines of the ilvo family, numbers 300 to 399. Written out: the routines that read words
// other than word 0 back, and the modes of 311 and 312, which pass or return a value as its low byte.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// 311 and 312 choose what they do by word 2.
constexpr int32_t kMode0 = 0;
constexpr int32_t kMode1 = 1;
constexpr int32_t kMode2 = 2;
constexpr int32_t kMode3 = 3;

// A value from word 2 written through an int32 address; word 0 is the result.
int32_t mode1_word2(int32_t function, int32_t a, int32_t* out) {
  const ParamBlock block = ilvo_call(function, a, kMode1);
  *out = low32(block.w[2]);
  return low32(block.w[0]);
}

}  // namespace

extern "C" {

// Four values come back in words 1 to 4; no word goes in but the function number.
void Lib_i300(int32_t* a, int32_t* b, int32_t* c, int32_t* d) {
  const ParamBlock block = ilvo_call(300);
  *a = low32(block.w[1]);
  *b = low32(block.w[2]);
  *c = low32(block.w[3]);
  *d = low32(block.w[4]);
}

int32_t Lib_i310(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(310, a, b, c, d, e, f);
}

// 311 in mode 0 answers a byte: the low byte of word 2.
int32_t Lib_i311a(int32_t a, uint8_t* out) {
  const ParamBlock block = ilvo_call(311, a, kMode0);
  *out = static_cast<uint8_t>(low32(block.w[2]));
  return low32(block.w[0]);
}
int32_t Lib_i311b(int32_t a, int32_t* out) { return mode1_word2(311, a, out); }
int32_t Lib_i311c(int32_t a) { return ilvo_w0(311, a, kMode2); }
int32_t Lib_i311d(int32_t a) { return ilvo_w0(311, a, kMode3); }

// 312 in mode 0 takes a byte: the low byte of the second argument, in word 3.
int32_t Lib_i312a(int32_t a, int32_t b) { return ilvo_w0(312, a, kMode0, low_byte(b)); }
int32_t Lib_i312b(int32_t a, int32_t* out) { return mode1_word2(312, a, out); }
int32_t Lib_i312c(int32_t a) { return ilvo_w0(312, a, kMode2); }
int32_t Lib_i312d(int32_t a) { return ilvo_w0(312, a, kMode3); }

// The answer is word 1.
int32_t Lib_i320(void) { return low32(ilvo_call(320).w[1]); }

int32_t Lib_i321(int32_t a) { return ilvo_ev(321, a); }
int32_t Lib_i330(int32_t a) { return ilvo_ev(330, a); }
int32_t Lib_i399(void* record) { return ilvo_ev(399, record); }

}  // extern "C"
