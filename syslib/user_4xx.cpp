// Service routines of the user family, numbers 400 to 499: text on the display and in image memory, and
// the clears beside them.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

extern "C" {

// ---- 400..412
int32_t Lib_u400(int32_t a) { return user_w0(400, a); }
int32_t Lib_u401(void) { return user_w0(401); }
int32_t Lib_memtext(int32_t target, int32_t size, int32_t third, int32_t x, int32_t y, const char* text) {
  return user_w0(user::kMemtext, target, size, third, x, y, text);
}
int32_t Lib_text(int32_t column, int32_t row, const char* text) {
  return user_w0(user::kText, column, row, text);
}
int32_t Lib_u405(int32_t a, int32_t b, int32_t c) { return user_w0(405, a, b, c); }
int32_t Lib_u406(int32_t a, int32_t b, int32_t c) { return user_w0(406, a, b, c); }
int32_t Lib_u407(int32_t a, int32_t b, int32_t c) { return user_w0(407, a, b, c); }
int32_t Lib_u412(int32_t a) { return user_ev(412, a); }

// ---- 454, 455
int32_t Lib_u454(int32_t a) { return user_w0(454, a); }
int32_t Lib_u455(int32_t a) { return user_w0(455, a); }

}  // extern "C"
