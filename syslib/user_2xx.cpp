// Service routines of the user family, numbers 200 to 299: planes and channels. Written out: 202, which fixes
// or swaps its words, and 212, which asks 216 first.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

constexpr int32_t kRefused = -1;

}  // namespace

extern "C" {

int32_t Lib_planeenable(int32_t mask) { return user_w0(user::kPlaneenable, mask); }
int32_t Lib_u201(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(201, a, b, c, d); }

// 202 with word 2 fixed to 0, and 202 with its two arguments in the other order.
int32_t Lib_u202a(int32_t a) { return user_w0(202, a, int32_t{0}); }
int32_t Lib_u202b(int32_t a, int32_t b) { return user_w0(202, b, a); }

int32_t Lib_u203(int32_t a) { return user_w0(203, a); }
int32_t Lib_u204(int32_t a) { return user_w0(204, a); }
int32_t Lib_u205(int32_t a) { return user_ev(205, a); }
int32_t Lib_u207(int32_t a) { return user_ev(207, a); }
int32_t Lib_u210(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(210, a, b, c, d); }
int32_t Lib_planeselect(int32_t mask) { return user_ev(user::kPlaneselect, mask); }
// 212 runs only on a channel that 216 accepts.
int32_t Lib_u212(int32_t a) {
  if (user_w0(216, Lib_getchan()) == kRefused) return kRefused;
  return user_w0(212, a);
}

int32_t Lib_u213(void) { return user_ev(213); }
int32_t Lib_u214(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(214, a, b, c, d); }
int32_t Lib_u215(int32_t a, int32_t b) { return user_w0(215, a, b); }
int32_t Lib_u216(int32_t channel) { return user_w0(216, channel); }

}  // extern "C"
