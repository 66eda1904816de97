// Service routines of the second family: the settings (numbers 0 to 98) as set/get pairs, and the
// numbers 201 to 399. Written out: the routines that read words other than word 0 back, that fix a word,
// reorder or drop arguments, or pass a value as its low byte.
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

// 311 and 312 choose what they do by word 2.
constexpr int32_t kMode0 = 0;
constexpr int32_t kMode1 = 1;
constexpr int32_t kMode2 = 2;
constexpr int32_t kMode3 = 3;

// Word 1 of 214a.
constexpr int32_t kI214aWord1 = 2;

// A value from word 2 written through an int32 address; word 0 is the result.
int32_t mode1_word2(int32_t function, int32_t a, int32_t* out) {
  const ParamBlock block = ilvo_call(function, a, kMode1);
  *out = low32(block.w[2]);
  return low32(block.w[0]);
}

}  // namespace

extern "C" {

// ---- 0..98, settings
int32_t Lib_i0set(int32_t value) { return ilvo_w0(ilvo::kI0, ilvo::kSet, value); }
int32_t Lib_i0get(void) { return get_word2(ilvo::kI0); }
int32_t Lib_i1set(int32_t value) { return ilvo_w0(ilvo::kI1, ilvo::kSet, value); }
int32_t Lib_i1get(void) { return get_word2(ilvo::kI1); }
int32_t Lib_i2set(int32_t value) { return ilvo_w0(ilvo::kI2, ilvo::kSet, value); }
int32_t Lib_i2get(void) { return get_word2(ilvo::kI2); }
int32_t Lib_i3set(int32_t value) { return ilvo_w0(ilvo::kI3, ilvo::kSet, value); }
int32_t Lib_i3get(void) { return get_word2(ilvo::kI3); }

// Both of 4 hand back the entry value; the reading call passes its argument and a 0 after it.
int32_t Lib_i4set(int32_t a, int32_t b) { return ilvo_ev(ilvo::kI4, ilvo::kSet, a, b); }
int32_t Lib_i4get(int32_t a) { return ilvo_ev(ilvo::kI4, ilvo::kGet, a, int32_t{0}); }

int32_t Lib_i6set(int32_t value) { return ilvo_w0(ilvo::kI6, ilvo::kSet, value); }
int32_t Lib_i6get(void) { return get_word2(ilvo::kI6); }
int32_t Lib_i6setalt(int32_t value) { return Lib_i6set(value); }
int32_t Lib_i6getalt(void) { return Lib_i6get(); }

// No set/get word: the function number alone.
int32_t Lib_i9(void) { return ilvo_w0(ilvo::kI9); }

int32_t Lib_i10set(int32_t value) { return ilvo_ev(ilvo::kI10, ilvo::kSet, value); }
int32_t Lib_i10get(void) { return get_word2(ilvo::kI10); }
int32_t Lib_i20set(int32_t value) { return ilvo_ev(ilvo::kI20, ilvo::kSet, value); }
int32_t Lib_i20get(void) { return get_word2(ilvo::kI20); }

// The system keeps the inverse of the caller's flag.
int32_t Lib_i21set(int32_t on) { return ilvo_ev(ilvo::kI21, ilvo::kSet, on == 0 ? int32_t{1} : int32_t{0}); }
int32_t Lib_i21get(void) { return get_word2(ilvo::kI21); }

int32_t Lib_i22set(int32_t value) { return ilvo_w0(ilvo::kI22, ilvo::kSet, value); }
int32_t Lib_i22get(void) { return get_word2(ilvo::kI22); }
int32_t Lib_i23set(int32_t value) { return ilvo_w0(ilvo::kI23, ilvo::kSet, value); }
int32_t Lib_i23get(void) { return get_word2(ilvo::kI23); }
int32_t Lib_i50set(int32_t a, int32_t b) { return ilvo_w0(ilvo::kI50, ilvo::kSet, a, b); }
int32_t Lib_i50get(int32_t* a, int32_t* b) { return get_pair(ilvo::kI50, a, b); }
int32_t Lib_i51set(int32_t a, int32_t b) { return ilvo_w0(ilvo::kI51, ilvo::kSet, a, b); }
int32_t Lib_i51get(int32_t* a, int32_t* b) { return get_pair(ilvo::kI51, a, b); }
int32_t Lib_i98set(int32_t value) { return ilvo_ev(ilvo::kI98, ilvo::kSet, value); }
int32_t Lib_i98get(void) { return get_word2(ilvo::kI98); }

// ---- 201..252
// Arguments 4 and 5 change places on their way into words 4 and 5.
int32_t Lib_i201(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                 const char* text) {
  return ilvo_w0(ilvo::kI201, a, b, c, e, d, f, g, text);
}

int32_t Lib_i208(int32_t a, int32_t b, int32_t c) { return ilvo_w0(ilvo::kI208, a, b, c); }
int32_t Lib_i210(int32_t a, int32_t b, int32_t c, int32_t d) { return ilvo_w0(ilvo::kI210, a, b, c, d); }
int32_t Lib_i211(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(ilvo::kI211, a, b, c, d, e, f);
}
int32_t Lib_i212(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(ilvo::kI212, a, b, c, d, e, f);
}
int32_t Lib_i213(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
  return ilvo_w0(ilvo::kI213, a, b, c, d, e, f, g, h);
}
int32_t Lib_i214(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return ilvo_w0(ilvo::kI214, a, b, c, d, e);
}

// 214 with word 1 fixed to 2; the arguments follow from word 2 on.
int32_t Lib_i214a(int32_t a, int32_t b, int32_t c, int32_t d) {
  return ilvo_w0(ilvo::kI214, kI214aWord1, a, b, c, d);
}

int32_t Lib_i220(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(ilvo::kI220, a, b, c, d, e, f);
}
int32_t Lib_i221(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(ilvo::kI221, a, b, c, d, e, f);
}
int32_t Lib_i222(int32_t a) { return ilvo_w0(ilvo::kI222, a); }
int32_t Lib_i223(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return ilvo_w0(ilvo::kI223, a, b, c, d, e);
}

// The first two arguments are not passed; the other four go in words 1 to 4.
int32_t Lib_i230(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  (void)a;
  (void)b;
  return ilvo_w0(ilvo::kI230, c, d, e, f);
}

int32_t Lib_i240(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return ilvo_w0(ilvo::kI240, a, b, c, d, e);
}
int32_t Lib_i250(int32_t a, int32_t b, int32_t c) { return ilvo_ev(ilvo::kI250, a, b, c); }
int32_t Lib_i251(int32_t a) { return ilvo_ev(ilvo::kI251, a); }
int32_t Lib_i252(int32_t a, int32_t b) { return ilvo_w0(ilvo::kI252, a, b); }

// ---- 300..399
// Four values come back in words 1 to 4; no word goes in but the function number.
void Lib_i300(int32_t* a, int32_t* b, int32_t* c, int32_t* d) {
  const ParamBlock block = ilvo_call(ilvo::kI300);
  *a = low32(block.w[1]);
  *b = low32(block.w[2]);
  *c = low32(block.w[3]);
  *d = low32(block.w[4]);
}

int32_t Lib_i310(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(ilvo::kI310, a, b, c, d, e, f);
}

// 311 in mode 0 answers a byte: the low byte of word 2.
int32_t Lib_i311a(int32_t a, uint8_t* out) {
  const ParamBlock block = ilvo_call(ilvo::kI311, a, kMode0);
  *out = static_cast<uint8_t>(low32(block.w[2]));
  return low32(block.w[0]);
}
int32_t Lib_i311b(int32_t a, int32_t* out) { return mode1_word2(ilvo::kI311, a, out); }
int32_t Lib_i311c(int32_t a) { return ilvo_w0(ilvo::kI311, a, kMode2); }
int32_t Lib_i311d(int32_t a) { return ilvo_w0(ilvo::kI311, a, kMode3); }

// 312 in mode 0 takes a byte: the low byte of the second argument, in word 3.
int32_t Lib_i312a(int32_t a, int32_t b) { return ilvo_w0(ilvo::kI312, a, kMode0, low_byte(b)); }
int32_t Lib_i312b(int32_t a, int32_t* out) { return mode1_word2(ilvo::kI312, a, out); }
int32_t Lib_i312c(int32_t a) { return ilvo_w0(ilvo::kI312, a, kMode2); }
int32_t Lib_i312d(int32_t a) { return ilvo_w0(ilvo::kI312, a, kMode3); }

// The answer is word 1.
int32_t Lib_i320(void) { return low32(ilvo_call(ilvo::kI320).w[1]); }

int32_t Lib_i321(int32_t a) { return ilvo_ev(ilvo::kI321, a); }
int32_t Lib_i330(int32_t a) { return ilvo_ev(ilvo::kI330, a); }
int32_t Lib_i399(void* record) { return ilvo_ev(ilvo::kI399, record); }

}  // extern "C"
