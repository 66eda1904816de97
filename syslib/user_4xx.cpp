// Service routines of the user family, numbers 400 to 499: text on the display and the clears beside it.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

extern "C" {

int32_t Lib_text(int32_t column, int32_t row, const char* text) {
  return user_w0(user::kText, column, row, text);
}

int32_t Lib_u454(int32_t a) { return user_w0(user::kU454, a); }
int32_t Lib_u455(int32_t a) { return user_w0(user::kU455, a); }

}  // extern "C"
