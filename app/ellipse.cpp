// The ellipse run: plots the listed dots again, fits an ellipse to them, draws it with a cross at its
// centre, prints centre, semi-axes and tilt, and clears the drawing once the confirm button is pressed.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/app.h"
#include "app/constants.h"
#include "fit/fit.h"
#include "syslib/syslib.h"
#include "system_texts.h"
#include "text/text.h"

namespace {

using namespace app;

// The stored value of pi and the double just below 1/180; the angle is (tilt x pi) x (1/180), in that
// order, so that every host draws with the same words.
constexpr double kPi = 3.1415926;
constexpr double kOneIn180 = 0.005555555555555555;
static_assert(kOneIn180 == 0x1.6c16c16c16c16p-8, "1/180 must be the double 3F76C16C16C16C16");

constexpr int32_t kCrossArm = 3;
constexpr int32_t kTextColumn = 1;
constexpr int32_t kCentreRow = 28;
constexpr int32_t kAxesRow = 29;
constexpr int32_t kLastRow = 30;
constexpr int32_t kConfirmX = 430;
constexpr int32_t kConfirmY = 0;

// Every line of the run is formatted here. The formats are bounded by the buffer's size, so an unforeseen
// value cuts its line short instead of running past the end.
char g_line[64];

// Truncates toward zero when the result fits int32; NaN and infinities fail both comparisons.
bool truncate_to_int32(double v, int32_t* out) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// v + d held to the int32 range: a centre at the edge of the range still gets its cross, cut at the edge.
int32_t offset(int32_t v, int32_t d) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
}

}  // namespace

extern "C" {

int32_t TiltWords(double tilt, int32_t* sin1024, int32_t* cos1024) {
  const double r = tilt * kPi * kOneIn180;
  int32_t s = 0, c = 0;
  if (!truncate_to_int32(std::sin(r) * 1024, &s) || !truncate_to_int32(std::cos(r) * 1024, &c)) return -1;
  *sin1024 = s;
  *cos1024 = c;
  return 0;
}

int32_t ComputeEllipseWords(const EllipseResult* result, EllipseWords* words) {
  EllipseWords w{};
  if (!truncate_to_int32(result->cx, &w.cx) || !truncate_to_int32(result->cy, &w.cy) ||
      !truncate_to_int32(result->major, &w.major) || !truncate_to_int32(result->minor, &w.minor) ||
      TiltWords(result->tilt, &w.sin1024, &w.cos1024) != 0)
    return -1;
  *words = w;
  return 0;
}

void DrawCross(int32_t x, int32_t y, int32_t arm) {
  Lib_line(offset(x, -arm), y, offset(x, arm), y);
  Lib_line(x, offset(y, -arm), x, offset(y, arm));
}

void WriteResultLines(const EllipseResult* result) {
  Lib_snprintf(g_line, sizeof g_line, TEXT_RESULT_CENTRE, result->cx, result->cy);
  Lib_text(kTextColumn, kCentreRow, g_line);
  Lib_snprintf(g_line, sizeof g_line, TEXT_RESULT_AXES, result->major, result->minor);
  Lib_text(kTextColumn, kAxesRow, g_line);
  Lib_snprintf(g_line, sizeof g_line, TEXT_RESULT_TILT, result->tilt);
  Lib_text(kTextColumn, kLastRow, g_line);
}

void ExecEllipse(void) {
  const DotList* dots = AppDotList();
  for (int32_t i = 0; i < dots->count; ++i) Lib_dot(dots->pos[i].x, dots->pos[i].y, kDrawValue);

  EllipseResult fit{};
  const int32_t rtn =
      Lib_fcalelps(dots->count, dots->pos, &fit.cx, &fit.cy, &fit.major, &fit.minor, &fit.tilt);
  if (rtn != 0) {
    Lib_snprintf(g_line, sizeof g_line, "Lib_fcalelps ERR! ( rtn = %d )", rtn);
    Lib_text(kTextColumn, kLastRow, g_line);
  } else {
    // A degenerate fit can give values that no int32 word holds; such an ellipse is not drawable.
    EllipseWords w{};
    if (ComputeEllipseWords(&fit, &w) != 0 ||
        Lib_circle(w.cx, w.cy, w.major, w.minor, w.sin1024, w.cos1024, kDrawValue) != 0) {
      Lib_text(kTextColumn, kLastRow, "Lib_circle ERR!");
    } else {
      DrawCross(w.cx, w.cy, kCrossArm);
      WriteResultLines(&fit);
    }
  }

  Lib_waitbutton(kConfirmX, kConfirmY, TEXT_CONFIRM_BUTTON);
  Lib_fillscreen(kDrawingPlanes, 0);
}

}  // extern "C"
