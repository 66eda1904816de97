// Service routines of the ilvo family, numbers 200 to 299. Written out: 201, which swaps two arguments,
// 214a, which fixes word 1, and 230, which drops its first two arguments.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// Word 1 of 214a.
constexpr int32_t kI214aWord1 = 2;

}  // namespace

extern "C" {

// Arguments 4 and 5 change places on their way into words 4 and 5.
int32_t Lib_i201(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                 const char* text) {
  return ilvo_w0(201, a, b, c, e, d, f, g, text);
}

int32_t Lib_i208(int32_t a, int32_t b, int32_t c) { return ilvo_w0(208, a, b, c); }
int32_t Lib_i210(int32_t a, int32_t b, int32_t c, int32_t d) { return ilvo_w0(210, a, b, c, d); }

int32_t Lib_i211(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(211, a, b, c, d, e, f);
}

int32_t Lib_i212(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(212, a, b, c, d, e, f);
}

int32_t Lib_i213(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
  return ilvo_w0(213, a, b, c, d, e, f, g, h);
}

int32_t Lib_i214(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return ilvo_w0(214, a, b, c, d, e);
}

// 214 with word 1 fixed to 2; the arguments follow from word 2 on.
int32_t Lib_i214a(int32_t a, int32_t b, int32_t c, int32_t d) {
  return ilvo_w0(214, kI214aWord1, a, b, c, d);
}

int32_t Lib_i220(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(220, a, b, c, d, e, f);
}

int32_t Lib_i221(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return ilvo_w0(221, a, b, c, d, e, f);
}

int32_t Lib_i222(int32_t a) { return ilvo_w0(222, a); }

int32_t Lib_i223(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return ilvo_w0(223, a, b, c, d, e);
}

// The first two arguments are not passed; the other four go in words 1 to 4.
int32_t Lib_i230(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  (void)a;
  (void)b;
  return ilvo_w0(230, c, d, e, f);
}

int32_t Lib_i240(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return ilvo_w0(240, a, b, c, d, e);
}

int32_t Lib_i250(int32_t a, int32_t b, int32_t c) { return ilvo_ev(250, a, b, c); }
int32_t Lib_i251(int32_t a) { return ilvo_ev(251, a); }
int32_t Lib_i252(int32_t a, int32_t b) { return ilvo_w0(252, a, b); }

}  // extern "C"
