// The processing-time line, the prompt dialog and text written into image memory, plain or in a frame:
// short sequences of the system's services, with the formatting done by the library's own formatter.
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"
#include "text/text.h"

namespace {

// The time line holds 59 characters and the NUL; it is the only state here.
constexpr int32_t kLineBytes = 60;
char g_time_line[kLineBytes];

constexpr char kBlankLine[] = "                              ";  // 30 blanks: clears the previous line
static_assert(sizeof kBlankLine == 31);

// One tick of the system's counter is 0.8138 ms.
constexpr int64_t kTickNumerator = 8138;
constexpr int64_t kTickDenominator = 10000;

// The dialog's answer area: 39 bytes and the NUL.
constexpr int32_t kAnswerBytes = 40;

// Layout words of the dialog and of its position call.
constexpr int32_t kDialogMargin = 9;
constexpr int32_t kDialogInset = 5;

// Words of the memory text function: cells of 16 pixels, the two renderings.
constexpr int32_t kMemTextKind = 1;
constexpr int32_t kMemTextCell = 16;
constexpr int32_t kRenderingPlain = 1;
constexpr int32_t kRenderingOther = 4;

// The frame: three nested rectangles around a text of 8-pixel cells with 8 pixels to spare either side.
constexpr int32_t kFrameThickness = 3;
constexpr int32_t kFrameHeight = 24;
constexpr int32_t kFrameSpare = 8;
constexpr int32_t kCellWidth = 8;
constexpr int32_t kFrameTextDrop = 20;  // from the frame's top to the text's position
constexpr int32_t kFrameValue = -1;

// Sums as the system's 32-bit words wrap, so that a far position cannot overflow.
int32_t wrap32(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

bool on_display(int32_t x, int32_t y) {
  return x >= 0 && x < Lib_dispwidth() && y >= 0 && y < Lib_dispheight();
}

}  // namespace

extern "C" {

int32_t Lib_showtime(int32_t column, int32_t row, const char* name) {
  const int64_t ticks = Lib_tickcount();
  // In 64 bits the product cannot overflow, and the quotient of any int32 count fits int32 again.
  const int32_t ms = static_cast<int32_t>(ticks * kTickNumerator / kTickDenominator);
  std::memcpy(g_time_line, kBlankLine, sizeof kBlankLine);
  Lib_text(column, row, g_time_line);
  Lib_snprintf(g_time_line, kLineBytes, "%10s %4d(msec)", name, ms);
  Lib_text(column, row, g_time_line);
  return ms;
}

int32_t Lib_promptbox(int32_t x, int32_t y, char* text, int32_t option) {
  char answer[kAnswerBytes];
  const int32_t handle = Lib_u1020();
  Lib_u1030(handle, text);
  Lib_u1022(handle, kDialogMargin, kDialogMargin, option, 0);
  Lib_u1053(handle, x, y, kDialogInset, kDialogInset);
  int32_t result = PROMPTBOX_NOT_OPEN;
  if (Lib_u1040(handle) == 0) {
    result = Lib_u1051(handle, answer);
    Lib_u1042(handle);
  }
  Lib_u1021(handle);
  return result;
}

int32_t Lib_drawtext(int32_t target, int32_t mode, int32_t x, int32_t y, const char* text) {
  if (!on_display(x, y)) return -1;
  // Lib_i201 swaps its fourth and fifth arguments: the words go as kind, cell, rendering, target, 0, x, y.
  return Lib_i201(kMemTextKind, kMemTextCell, mode != 0 ? kRenderingOther : kRenderingPlain, 0, target, x, y,
                  text);
}

int32_t Lib_framedtext(int32_t x, int32_t y, const char* text) {
  const int64_t n = static_cast<int64_t>(std::strlen(text));
  const int64_t right = int64_t{x} + 2 * kFrameSpare + kCellWidth * n;
  const int64_t bottom = int64_t{y} + kFrameHeight;
  for (int64_t k = 0; k < kFrameThickness; ++k) {
    const int32_t l = wrap32(x + k), t = wrap32(y + k), r = wrap32(right - k), b = wrap32(bottom - k);
    Lib_segment(l, t, l, b, kFrameValue);  // left side, downwards
    Lib_segment(l, b, r, b, kFrameValue);  // bottom side, to the right
    Lib_segment(r, b, r, t, kFrameValue);  // right side, upwards
    Lib_segment(r, t, l, t, kFrameValue);  // top side, to the left
  }
  return Lib_drawtext(0, 0, wrap32(int64_t{x} + kFrameSpare), wrap32(int64_t{y} + kFrameTextDrop), text);
}

}  // extern "C"
