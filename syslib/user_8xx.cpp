// Service routines of the user family, numbers 800 to 899: timing.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

extern "C" {

// Routines here differ in how they take the answer: 801, 803 and the tick count return word 0
// through user_w0, the others go through user_ev.
int32_t Lib_u800(void) { return user_ev(800); }
int32_t Lib_u801(void) { return user_w0(801); }
int32_t Lib_u802(int32_t a, int32_t b) { return user_ev(802, a, b); }
int32_t Lib_u803(int32_t a) { return user_w0(803, a); }
int32_t Lib_u804(int32_t a) { return user_ev(804, a); }
int32_t Lib_u805(void) { return user_ev(805); }
int32_t Lib_u806(void) { return user_ev(806); }
// Forwards to Lib_u806 instead of issuing 806 itself, so both names keep the same number and
// answer handling.
int32_t Lib_u806alt(void) { return Lib_u806(); }
int32_t Lib_tickcount(void) { return user_w0(user::kTickcount); }
int32_t Lib_u808(int32_t a, int32_t b) { return user_ev(808, a, b); }
int32_t Lib_u809(int32_t a) { return user_ev(809, a); }

}  // extern "C"
