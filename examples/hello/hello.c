/* hello: the smallest application over the installed library. It greets in Japanese, fits an ellipse to
 * five dots, prints its centre and semi-axes, and ends when its button is pressed. */
#include <stdint.h>

#include "fit/fit.h"
#include "hello_texts.h"
#include "syslib/startup/startup.h"
#include "syslib/syslib.h"
#include "text/text.h"

int32_t AppMain(int32_t argc, char** argv) {
  (void)argc;
  (void)argv;
  static const DotPos dots[] = {{356, 240}, {256, 290}, {196, 280}, {156, 240}, {316, 200}};
  double cx = 0, cy = 0, major = 0, minor = 0, tilt = 0;
  char line[64];

  Lib_text(1, 1, HELLO_GREETING);
  for (int i = 0; i < 5; ++i) Lib_dot(dots[i].x, dots[i].y, 1);
  const int32_t rtn = Lib_fcalelps(5, dots, &cx, &cy, &major, &minor, &tilt);
  if (rtn == 0)
    Lib_snprintf(line, sizeof line, HELLO_RESULT, cx, cy, major, minor);
  else
    Lib_snprintf(line, sizeof line, HELLO_FAILED, rtn);
  Lib_text(1, 3, line);
  Lib_waitbutton(430, 0, HELLO_DONE_BUTTON);
  return rtn == 0 ? 0 : 1;
}
