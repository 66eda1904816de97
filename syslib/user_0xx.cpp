// Service routines of the user family, numbers 0 to 99: the language and the settings record, whose
// address start-up keeps for the rest of the library.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/state.h"
#include "syslib/syslib.h"

using namespace syslib;

extern "C" {

int32_t Lib_u0(int32_t a) { return user_ev(0, a); }
int32_t Lib_lang(void) { return user_w0(user::kLang); }

SystemWorkArea* Lib_workarea(void) {
  auto* area = reinterpret_cast<SystemWorkArea*>(user_call(user::kWorkarea).w[0]);
  keep_workarea(area);
  return area;
}

int32_t Lib_u3(void) { return user_w0(3); }

}  // extern "C"
