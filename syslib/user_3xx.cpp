// Service routines of the user family, numbers 300 to 399: image memories, work memory, sizes and drawing.
// Written out: the routines that take word 0 whole, fix a drawing value, fall back on an older function
// or combine calls.
#include <cstdint>

#include "syslib/call.h"
#include "syslib/functions.h"
#include "syslib/syslib.h"

using namespace syslib;

namespace {

// The fixed drawing values: every bit, none, and 1.
constexpr int32_t kAllBits = -1;
constexpr int32_t kNoBits = 0;
constexpr int32_t kValueOne = 1;

// Mask bits of Lib_clearplanes that clear more than the planes themselves.
constexpr int32_t kClearWith454 = 1;
constexpr int32_t kClearWith455 = 32;

// One less than a size, wrapping as the system's 32-bit words do instead of overflowing.
int32_t last_of(int32_t size) { return static_cast<int32_t>(static_cast<uint32_t>(size) - 1u); }

}  // namespace

extern "C" {

// Word 0 is the address of the memory's pixels, taken whole.
uint8_t* Lib_u302(int32_t gray) { return reinterpret_cast<uint8_t*>(user_call(302, gray).w[0]); }

int32_t Lib_u303(int32_t binary) { return user_w0(303, binary); }
int32_t Lib_u305(void) { return user_w0(305); }
int32_t Lib_u306(int32_t a) { return user_w0(306, a); }
int32_t Lib_u307(void) { return user_w0(307); }
int32_t Lib_u308(int32_t a) { return user_w0(308, a); }
int32_t Lib_u312(void) { return user_w0(312); }
int32_t Lib_u313(void) { return user_w0(313); }
int32_t Lib_u314(int32_t a) { return user_w0(314, a); }
int32_t Lib_u315(int32_t gray) { return user_w0(315, gray); }
int32_t Lib_u316(int32_t binary) { return user_w0(316, binary); }
int32_t Lib_memwidth(void) { return user_w0(user::kMemwidth); }
int32_t Lib_memwidthalt(void) { return Lib_memwidth(); }
int32_t Lib_memheight(void) { return user_w0(user::kMemheight); }
int32_t Lib_memheightalt(void) { return Lib_memheight(); }
void* Lib_workalloc(int32_t bytes) {
  return reinterpret_cast<void*>(user_call(user::kWorkalloc, bytes).w[0]);
}
void* Lib_workallocalt(int32_t bytes) { return Lib_workalloc(bytes); }
int32_t Lib_workfree(void* block) { return user_ev(user::kWorkfree, block); }
int32_t Lib_workfreealt(void* block) { return Lib_workfree(block); }
int32_t Lib_u322(int32_t a) { return user_w0(322, a); }
int32_t Lib_u323(int32_t a) { return user_ev(323, a); }
int32_t Lib_u324(void) { return user_w0(324); }
int32_t Lib_u325(void) { return user_w0(325); }

// Older systems know only the image-memory size; they answer NotImplemented to the display size.
int32_t Lib_dispwidth(void) {
  const int32_t width = user_w0(user::kDispwidth);
  return width == NotImplemented ? Lib_memwidth() : width;
}
int32_t Lib_dispheight(void) {
  const int32_t height = user_w0(user::kDispheight);
  return height == NotImplemented ? Lib_memheight() : height;
}

int32_t Lib_u328(void) { return user_w0(328); }
int32_t Lib_dot(int32_t x, int32_t y, int32_t value) { return user_w0(user::kDot, x, y, value); }

int32_t Lib_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return user_w0(user::kLine, x1, y1, x2, y2, kAllBits);
}

int32_t Lib_u354(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  return user_w0(user::kLine, x1, y1, x2, y2, value);
}

int32_t Lib_linealt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return Lib_line(x1, y1, x2, y2); }

int32_t Lib_u354a(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return user_w0(user::kLine, x1, y1, x2, y2, kNoBits);
}

int32_t Lib_u356(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(356, a, b, c, d, e);
}

int32_t Lib_u356a(int32_t a, int32_t b, int32_t c, int32_t d) {
  return user_w0(356, a, b, c, d, kAllBits);
}

int32_t Lib_u356b(int32_t a, int32_t b, int32_t c, int32_t d) {
  return user_w0(356, a, b, c, d, kNoBits);
}

int32_t Lib_circle(int32_t cx, int32_t cy, int32_t axis1, int32_t axis2, int32_t sin1024, int32_t cos1024,
                   int32_t value) {
  return user_w0(user::kEllipse, cx, cy, axis1, axis2, sin1024, cos1024, value);
}

// A circle of radius r: both semi-axes r, sine and cosine words 0, then the drawing value.
int32_t Lib_u358a(int32_t x, int32_t y, int32_t r) {
  return user_w0(user::kEllipse, x, y, r, r, int32_t{0}, int32_t{0}, kValueOne);
}
int32_t Lib_u358b(int32_t x, int32_t y, int32_t r) {
  return user_w0(user::kEllipse, x, y, r, r, int32_t{0}, int32_t{0}, kNoBits);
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

int32_t Lib_u359(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value) {
  return user_w0(user::kFillrect, x0, y0, x1, y1, mask, value);
}

int32_t Lib_u361(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, void* block) {
  return user_w0(361, x0, y0, x1, y1, mask, block);
}

int32_t Lib_u363(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return user_w0(363, a, b, c, d, e);
}

int32_t Lib_u365(void* block) { return user_w0(365, block); }
int32_t Lib_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  return user_w0(user::kSegment, x1, y1, x2, y2, value);
}

// An argument of 0 goes as -1.
int32_t Lib_u367(int32_t a) { return user_ev(367, a == 0 ? kAllBits : a); }

}  // extern "C"
