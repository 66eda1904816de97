// Dot entry: the program's one list of dots and the mouse loop that fills it, a dot per press of the
// first key, until the list is full or the second key is pressed with enough dots placed.
#include <cstdint>

#include "app/app.h"
#include "app/constants.h"
#include "syslib/syslib.h"
#include "system_texts.h"

namespace {

using namespace app;

DotList g_dot_list;  // count 0 at start

}  // namespace

extern "C" {

DotList* AppDotList(void) { return &g_dot_list; }

void SetDots(void) {
  g_dot_list.count = 0;
  CursorTrack track = {kCursorHomeX, kCursorHomeY};
  for (;;) {
    int32_t x, y;
    const int32_t code = TrackMouse(&track, &x, &y);
    if (code == 1) {
      g_dot_list.pos[g_dot_list.count] = DotPos{x, y};
      Lib_dot(x, y, kDrawValue);
      if (++g_dot_list.count >= DOTLIST_CAPACITY) return;
    } else if (code == 2) {
      if (g_dot_list.count >= DOTLIST_MINIMUM) return;
      Lib_msgbox(70, 200, "CANCEL err!", TEXT_TOO_FEW_DOTS);
    }
  }
}

}  // extern "C"
