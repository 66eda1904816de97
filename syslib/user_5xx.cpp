// Service routines of the user family, numbers 500 to 599: text output. The two that hand back a byte keep
// the low byte of word 0.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

extern "C" {

int32_t Lib_u550(int32_t a) { return user_ev(550, a); }
int32_t Lib_u551(void) { return user_w0(551); }
int32_t Lib_u552(int32_t a) { return user_ev(552, a); }
int32_t Lib_u553(void) { return user_w0(553); }
int32_t Lib_textopen(void) { return user_w0(user::kTextopen); }
int32_t Lib_textclose(void) { return user_w0(user::kTextclose); }
int32_t Lib_u562(void) { return user_w0(562); }

// The byte goes as 0..255 whatever the signedness of the caller's char: 0x82 leads a Shift-JIS pair.
int32_t Lib_putchar(int32_t ch) { return user_w0(user::kPutchar, low_byte(ch)); }

int32_t Lib_u564(int32_t a) { return user_w0(564, a); }
int32_t Lib_u565(int32_t a) { return user_w0(565, a); }

// The second argument goes as its low byte, and the answer comes back as the low byte of word 0.
int32_t Lib_u566(int32_t a, int32_t b) { return low_byte(user_w0(566, a, low_byte(b))); }

// Only the low byte of the answer counts: 0x100 says "not open" as 0 does.
int32_t Lib_textstate(int32_t target) { return low_byte(user_w0(user::kTextstate, target)); }

int32_t Lib_u597(void) { return user_w0(597); }
int32_t Lib_u598(void) { return user_w0(598); }

}  // extern "C"
