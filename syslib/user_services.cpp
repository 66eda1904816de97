// The service routines that the application reaches, all in the user family: one line each over the
// helpers of call.h, and written out where a routine fixes a word, returns an address or combines calls.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/state.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// The drawing value that Lib_line always passes, and the fill value of Lib_clearplanes' extra clears.
constexpr int32_t kAllBits = -1;

// Mask bits of Lib_clearplanes that clear more than the planes themselves.
constexpr int32_t kClearWith454 = 1;
constexpr int32_t kClearWith455 = 32;

// One less than a size, wrapping as the system's 32-bit words do instead of overflowing.
int32_t last_of(int32_t size) { return static_cast<int32_t>(static_cast<uint32_t>(size) - 1u); }

}  // namespace

extern "C" {

// ---- 0..3
int32_t Lib_lang(void) { return user_w0(user::kLang); }

SystemWorkArea* Lib_workarea(void) {
  auto* area = reinterpret_cast<SystemWorkArea*>(user_call(user::kWorkarea).w[0]);
  keep_workarea(area);
  return area;
}

// ---- 150..157
int32_t Lib_sysversion(void) { return user_w0(user::kSysversion); }

// ---- 200..216
int32_t Lib_planeenable(int32_t mask) { return user_w0(user::kPlaneenable, mask); }
int32_t Lib_planeselect(int32_t mask) { return user_ev(user::kPlaneselect, mask); }

// ---- 302..328
int32_t Lib_memwidth(void) { return user_w0(user::kMemwidth); }
int32_t Lib_memheight(void) { return user_w0(user::kMemheight); }
void* Lib_workalloc(int32_t bytes) { return reinterpret_cast<void*>(user_call(user::kWorkalloc, bytes).w[0]); }
int32_t Lib_workfree(void* block) { return user_ev(user::kWorkfree, block); }

// Older systems know only the image-memory size; they answer NotImplemented to the display size.
int32_t Lib_dispwidth(void) {
  const int32_t width = user_w0(user::kDispwidth);
  return width == NotImplemented ? Lib_memwidth() : width;
}
int32_t Lib_dispheight(void) {
  const int32_t height = user_w0(user::kDispheight);
  return height == NotImplemented ? Lib_memheight() : height;
}

// ---- 352..367
int32_t Lib_dot(int32_t x, int32_t y, int32_t value) { return user_w0(user::kDot, x, y, value); }
int32_t Lib_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return user_w0(user::kLine, x1, y1, x2, y2, kAllBits);
}
int32_t Lib_circle(int32_t cx, int32_t cy, int32_t axis1, int32_t axis2, int32_t sin1024, int32_t cos1024,
                   int32_t value) {
  return user_w0(user::kCircle, cx, cy, axis1, axis2, sin1024, cos1024, value);
}

// The whole display, both corners included.
int32_t Lib_fillscreen(int32_t mask, int32_t value) {
  const int32_t width = Lib_dispwidth();
  const int32_t height = Lib_dispheight();
  return user_w0(user::kFillrect, 0, 0, last_of(width), last_of(height), mask, value);
}

void Lib_clearplanes(int32_t mask) {
  Lib_fillscreen(mask, 0);
  if (mask & kClearWith454) Lib_u454(kAllBits);
  if (mask & kClearWith455) Lib_u455(kAllBits);
}

// ---- 400..412
int32_t Lib_text(int32_t column, int32_t row, const char* text) {
  return user_w0(user::kText, column, row, text);
}

// ---- 454, 455
int32_t Lib_u454(int32_t a) { return user_w0(user::kU454, a); }
int32_t Lib_u455(int32_t a) { return user_w0(user::kU455, a); }

// ---- 550..567
// The byte goes as 0..255 whatever the signedness of the caller's char: 0x82 leads a Shift-JIS pair.
int32_t Lib_putchar(int32_t ch) { return user_w0(user::kPutchar, low_byte(ch)); }

// ---- 800..809
int32_t Lib_tickcount(void) { return user_w0(user::kTickcount); }

// ---- 1000..1079
int32_t Lib_mouse(int32_t* x, int32_t* y) { return user_w0(user::kMouse, x, y); }
int32_t Lib_cursorinit(void) { return user_ev(user::kCursorinit); }
int32_t Lib_cursoron(int32_t x, int32_t y) { return user_ev(user::kCursoron, x, y); }
int32_t Lib_cursoroff(void) { return user_ev(user::kCursoroff); }
int32_t Lib_cursormove(int32_t x, int32_t y) { return user_ev(user::kCursormove, x, y); }
int32_t Lib_cursorstate(void) { return user_w0(user::kCursorstate); }
int32_t Lib_buttonsize(int32_t length, int32_t* width, int32_t* height) {
  return user_ev(user::kButtonsize, length, width, height);
}
int32_t Lib_button(int32_t x, int32_t y, const char* label, int32_t state) {
  return user_ev(user::kButton, x, y, label, state);
}
int32_t Lib_msgbox(int32_t x, int32_t y, const char* title, const char* message) {
  return user_ev(user::kMsgbox, x, y, title, message);
}
int32_t Lib_cursorpos(int32_t* x, int32_t* y) { return user_ev(user::kCursorpos, x, y); }

}  // extern "C"
