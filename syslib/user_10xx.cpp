// Service routines of the user family, numbers 1000 to 1099: input, cursor, dialogs and buttons. Written
// out: 1001, which passes only its second argument, and 1030, which cuts a long text before passing it.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// The longest dialog text that function 1030 is given, in bytes.
constexpr int kDialogTextBytes = 40;

}  // namespace

extern "C" {

int32_t Lib_u1000(void) { return user_ev(1000); }

// The first argument is not passed; the second goes in word 1.
int32_t Lib_u1001(int32_t a, int32_t b) {
  (void)a;
  return user_ev(1001, b);
}

int32_t Lib_u1002(void) { return user_ev(1002); }
int32_t Lib_u1003(void) { return user_ev(1003); }
int32_t Lib_u1004(void) { return user_ev(1004); }
int32_t Lib_u1005(int32_t a, int32_t b) { return user_w0(1005, a, b); }
int32_t Lib_mouse(int32_t* x, int32_t* y) { return user_w0(user::kMouse, x, y); }
int32_t Lib_u1007(int32_t a, int32_t b) { return user_w0(1007, a, b); }
int32_t Lib_cursorinit(void) { return user_ev(user::kCursorinit); }
int32_t Lib_cursoron(int32_t x, int32_t y) { return user_ev(user::kCursoron, x, y); }
int32_t Lib_cursoroff(void) { return user_ev(user::kCursoroff); }
int32_t Lib_cursormove(int32_t x, int32_t y) { return user_ev(user::kCursormove, x, y); }
int32_t Lib_u1014(int32_t a) { return user_ev(1014, a); }
int32_t Lib_cursorstate(void) { return user_w0(user::kCursorstate); }
int32_t Lib_u1016(int32_t a, int32_t b) { return user_ev(1016, a, b); }
int32_t Lib_u1017(int32_t a, int32_t b) { return user_ev(1017, a, b); }
int32_t Lib_u1018(int32_t a) { return user_ev(1018, a); }
int32_t Lib_u1020(void) { return user_w0(1020); }
int32_t Lib_u1021(int32_t handle) { return user_w0(1021, handle); }

int32_t Lib_u1022(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(1022, a, b, c, d, e);
}

int32_t Lib_u1023(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(1023, a, b, c, d, e);
}

int32_t Lib_u1024(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  return user_w0(1024, a, b, c, d, e, f);
}

int32_t Lib_u1025(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
  return user_w0(1025, a, b, c, d, e, f, g, h);
}

int32_t Lib_u1026(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
  return user_w0(1026, a, b, c, d, e, f, g);
}

int32_t Lib_u1027(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
  return user_w0(1027, a, b, c, d, e, f, g, h);
}

int32_t Lib_u1028(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i) {
  return user_w0(1028, a, b, c, d, e, f, g, h, i);
}

int32_t Lib_u1029(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
  return user_w0(1029, a, b, c, d, e, f, g, h);
}

// A text longer than the dialog takes is cut in the caller's own buffer: a NUL at its byte 40. Only the
// first 41 bytes are looked at, so a shorter text is read no further than its NUL.
int32_t Lib_u1030(int32_t handle, char* text) {
  int length = 0;
  while (length <= kDialogTextBytes && text[length] != '\0') ++length;
  if (length > kDialogTextBytes) text[kDialogTextBytes] = '\0';
  return user_w0(1030, handle, text);
}

int32_t Lib_u1031(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j, int32_t k) {
  return user_w0(1031, a, b, c, d, e, f, g, h, i, j, k);
}

int32_t Lib_u1032(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j, int32_t k, int32_t l, int32_t m) {
  return user_w0(1032, a, b, c, d, e, f, g, h, i, j, k, l, m);
}

int32_t Lib_u1033(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j) {
  return user_w0(1033, a, b, c, d, e, f, g, h, i, j);
}

int32_t Lib_u1034(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j, int32_t k, int32_t l) {
  return user_w0(1034, a, b, c, d, e, f, g, h, i, j, k, l);
}

int32_t Lib_u1040(int32_t handle) { return user_w0(1040, handle); }
int32_t Lib_u1041(int32_t a) { return user_w0(1041, a); }
int32_t Lib_u1042(int32_t handle) { return user_w0(1042, handle); }
int32_t Lib_u1043(int32_t a) { return user_w0(1043, a); }
int32_t Lib_u1050(int32_t a) { return user_w0(1050, a); }
int32_t Lib_u1051(int32_t handle, char* answer) { return user_w0(1051, handle, answer); }
int32_t Lib_u1052(int32_t a, int32_t b, int32_t c, int32_t d) { return user_ev(1052, a, b, c, d); }

int32_t Lib_u1053(int32_t handle, int32_t x, int32_t y, int32_t d, int32_t e) {
  return user_w0(1053, handle, x, y, d, e);
}

int32_t Lib_u1060(int32_t a, int32_t b) { return user_ev(1060, a, b); }

int32_t Lib_buttonsize(int32_t length, int32_t* width, int32_t* height) {
  // The length goes by value in word 1 and the two addresses in words 2 and 3; the return value is
  // the entry value, not a size.
  return user_ev(user::kButtonsize, length, width, height);
}

int32_t Lib_u1062(int32_t a) { return user_w0(1062, a); }
int32_t Lib_u1063(int32_t a) { return user_w0(1063, a); }
int32_t Lib_u1064(void) { return user_w0(1064); }

int32_t Lib_button(int32_t x, int32_t y, const char* label, int32_t state) {
  return user_ev(user::kButton, x, y, label, state);
}

int32_t Lib_u1066(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(1066, a, b, c, d, e);
}

int32_t Lib_u1067(int32_t a, int32_t b) { return user_w0(1067, a, b); }
int32_t Lib_u1068(int32_t a) { return user_w0(1068, a); }
int32_t Lib_u1069(void) { return user_ev(1069); }
int32_t Lib_u1070(void) { return user_ev(1070); }

int32_t Lib_msgbox(int32_t x, int32_t y, const char* title, const char* message) {
  // Both texts go as addresses in words 3 and 4, without the 40-byte cut that Lib_u1030 makes.
  return user_ev(user::kMsgbox, x, y, title, message);
}

int32_t Lib_u1072(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(1072, a, b, c, d, e);
}

int32_t Lib_u1073(int32_t a, int32_t b, int32_t c, int32_t d) { return user_w0(1073, a, b, c, d); }
int32_t Lib_cursorpos(int32_t* x, int32_t* y) { return user_ev(user::kCursorpos, x, y); }
int32_t Lib_u1075(int32_t a, int32_t b, int32_t c, int32_t d) { return user_ev(1075, a, b, c, d); }
int32_t Lib_u1076(int32_t a, int32_t b, int32_t c, int32_t d) { return user_ev(1076, a, b, c, d); }
int32_t Lib_u1077(int32_t a) { return user_ev(1077, a); }
int32_t Lib_u1078(int32_t a, int32_t b, int32_t c) { return user_ev(1078, a, b, c); }
int32_t Lib_u1079(int32_t a, int32_t b, int32_t c, int32_t d) { return user_ev(1079, a, b, c, d); }

}  // extern "C"
