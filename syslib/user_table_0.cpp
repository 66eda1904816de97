// Service routines of the user family, numbers 0 to 367: one line each over the helpers of call.h, written
// out where a routine fixes a word, swaps two or changes an argument on its way in.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// The fixed drawing values and the stand-in for an argument of 0.
constexpr int32_t kAllBits = -1;
constexpr int32_t kNoBits = 0;
constexpr int32_t kValueOne = 1;

}  // namespace

extern "C" {

// ---- 0..3
int32_t Lib_u0(int32_t a) { return user_ev(user::kU0, a); }
int32_t Lib_u3(void) { return user_w0(user::kU3); }

// ---- 150..157
int32_t Lib_u150(void) { return user_ev(user::kU150); }
int32_t Lib_u151(void) { return user_ev(user::kU151); }
int32_t Lib_u152(void) { return user_ev(user::kU152); }
int32_t Lib_u154(int32_t a) { return user_ev(user::kU154, a); }
int32_t Lib_u155(int32_t a) { return user_w0(user::kU155, a); }
int32_t Lib_u156(int32_t a) { return user_w0(user::kU156, a); }

// ---- 200..216
int32_t Lib_u201(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(user::kU201, a, b, c, d); }

// 202 with word 2 fixed to 0, and 202 with its two arguments in the other order.
int32_t Lib_u202a(int32_t a) { return user_w0(user::kU202, a, int32_t{0}); }
int32_t Lib_u202b(int32_t a, int32_t b) { return user_w0(user::kU202, b, a); }

int32_t Lib_u203(int32_t a) { return user_w0(user::kU203, a); }
int32_t Lib_u204(int32_t a) { return user_w0(user::kU204, a); }
int32_t Lib_u205(int32_t a) { return user_ev(user::kU205, a); }
int32_t Lib_u207(int32_t a) { return user_ev(user::kU207, a); }
int32_t Lib_u210(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(user::kU210, a, b, c, d); }
int32_t Lib_u213(void) { return user_ev(user::kU213); }
int32_t Lib_u214(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(user::kU214, a, b, c, d); }
int32_t Lib_u215(int32_t a, int32_t b) { return user_w0(user::kU215, a, b); }
int32_t Lib_u216(int32_t channel) { return user_w0(user::kU216, channel); }

// ---- 302..328
// Word 0 is the address of the memory's pixels, taken whole.
uint8_t* Lib_u302(int32_t gray) { return reinterpret_cast<uint8_t*>(user_call(user::kU302, gray).w[0]); }

int32_t Lib_u303(int32_t binary) { return user_w0(user::kU303, binary); }
int32_t Lib_u305(void) { return user_w0(user::kU305); }
int32_t Lib_u306(int32_t a) { return user_w0(user::kU306, a); }
int32_t Lib_u307(void) { return user_w0(user::kU307); }
int32_t Lib_u308(int32_t a) { return user_w0(user::kU308, a); }
int32_t Lib_u312(void) { return user_w0(user::kU312); }
int32_t Lib_u313(void) { return user_w0(user::kU313); }
int32_t Lib_u314(int32_t a) { return user_w0(user::kU314, a); }
int32_t Lib_u315(int32_t gray) { return user_w0(user::kU315, gray); }
int32_t Lib_u316(int32_t binary) { return user_w0(user::kU316, binary); }
int32_t Lib_memwidthalt(void) { return Lib_memwidth(); }
int32_t Lib_memheightalt(void) { return Lib_memheight(); }
void* Lib_workallocalt(int32_t bytes) { return Lib_workalloc(bytes); }
int32_t Lib_workfreealt(void* block) { return Lib_workfree(block); }
int32_t Lib_u322(int32_t a) { return user_w0(user::kU322, a); }
int32_t Lib_u323(int32_t a) { return user_ev(user::kU323, a); }
int32_t Lib_u324(void) { return user_w0(user::kU324); }
int32_t Lib_u325(void) { return user_w0(user::kU325); }
int32_t Lib_u328(void) { return user_w0(user::kU328); }

// ---- 352..367
int32_t Lib_u354(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  return user_w0(user::kLine, x1, y1, x2, y2, value);
}
int32_t Lib_linealt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return Lib_line(x1, y1, x2, y2); }
int32_t Lib_u354a(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return user_w0(user::kLine, x1, y1, x2, y2, kNoBits);
}
int32_t Lib_u356(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(user::kU356, a, b, c, d, e);
}
int32_t Lib_u356a(int32_t a, int32_t b, int32_t c, int32_t d) {
  return user_w0(user::kU356, a, b, c, d, kAllBits);
}
int32_t Lib_u356b(int32_t a, int32_t b, int32_t c, int32_t d) {
  return user_w0(user::kU356, a, b, c, d, kNoBits);
}

// A circle of radius r: both semi-axes r, sine and cosine words 0, then the drawing value.
int32_t Lib_u358a(int32_t x, int32_t y, int32_t r) {
  return user_w0(user::kCircle, x, y, r, r, int32_t{0}, int32_t{0}, kValueOne);
}
int32_t Lib_u358b(int32_t x, int32_t y, int32_t r) {
  return user_w0(user::kCircle, x, y, r, r, int32_t{0}, int32_t{0}, kNoBits);
}

int32_t Lib_u359(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value) {
  return user_w0(user::kFillrect, x0, y0, x1, y1, mask, value);
}
int32_t Lib_u361(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, void* block) {
  return user_w0(user::kU361, x0, y0, x1, y1, mask, block);
}
int32_t Lib_u363(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(user::kU363, a, b, c, d, e);
}
int32_t Lib_u365(void* block) { return user_w0(user::kU365, block); }

// An argument of 0 goes as -1.
int32_t Lib_u367(int32_t a) { return user_ev(user::kU367, a == 0 ? kAllBits : a); }

}  // extern "C"
