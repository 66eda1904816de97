// Service routines of the user family, numbers 100 to 199: the system's version and its neighbours.
// Written out: 153, which keeps the cursor's state.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

constexpr int32_t kCursorShown = 1;

}  // namespace

extern "C" {

int32_t Lib_u150(void) { return user_ev(150); }
int32_t Lib_u151(void) { return user_ev(151); }
int32_t Lib_u152(void) { return user_ev(152); }
// 153 may show or hide the cursor; afterwards it is put back as it was, a shown cursor at (0, 0).
void Lib_u153(int32_t a) {
  const int32_t before = Lib_cursorstate();
  user_w0(153, a);
  if (Lib_cursorstate() == before) return;
  if (before == kCursorShown)
    Lib_cursoron(0, 0);
  else
    Lib_cursoroff();
}

int32_t Lib_u154(int32_t a) { return user_ev(154, a); }
int32_t Lib_u155(int32_t a) { return user_w0(155, a); }
int32_t Lib_u156(int32_t a) { return user_w0(156, a); }
int32_t Lib_sysversion(void) { return user_w0(user::kSysversion); }

}  // extern "C"
