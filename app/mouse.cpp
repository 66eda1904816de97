// The step that every mouse loop of the application repeats: one report, and the cursor follows it.
#include "app/app.h"
#include "syslib/syslib.h"

extern "C" {

int32_t TrackMouse(CursorTrack* track, int32_t* x, int32_t* y) {
  // A report that writes no position keeps the last one.
  *x = track->x;
  *y = track->y;
  const int32_t code = Lib_mouse(x, y);
  if (*x != track->x || *y != track->y) {
    Lib_cursormove(*x, *y);
    track->x = *x;
    track->y = *y;
  }
  return code;
}

}  // extern "C"
