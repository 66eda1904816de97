// Service routines of the user family, numbers 100 to 199: the system's version and its neighbours.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

extern "C" {

int32_t Lib_u150(void) { return user_ev(user::kU150); }
int32_t Lib_u151(void) { return user_ev(user::kU151); }
int32_t Lib_u152(void) { return user_ev(user::kU152); }
int32_t Lib_u154(int32_t a) { return user_ev(user::kU154, a); }
int32_t Lib_u155(int32_t a) { return user_w0(user::kU155, a); }
int32_t Lib_u156(int32_t a) { return user_w0(user::kU156, a); }
int32_t Lib_sysversion(void) { return user_w0(user::kSysversion); }

}  // extern "C"
