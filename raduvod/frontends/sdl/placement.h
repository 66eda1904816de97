// Where the display sits in a window: scaled by a whole number, centred (letterboxed), and how a window
// position maps back to a device pixel. Pure arithmetic, so that it is tested without a window.
#ifndef RADUVOD_FRONTENDS_SDL_PLACEMENT_H
#define RADUVOD_FRONTENDS_SDL_PLACEMENT_H

#include <algorithm>
#include <cstdint>

#include "raduvod/core/display.h"

namespace raduvod {

// The display's place in an output of out_w x out_h pixels.
struct Placement {
  int scale = 1;
  int x = 0, y = 0;  // top left corner of the display in output pixels
  int w = kDisplayWidth, h = kDisplayHeight;
};

inline Placement place_display(int out_w, int out_h) {
  Placement p;
  p.scale = std::max(1, std::min(out_w / kDisplayWidth, out_h / kDisplayHeight));
  p.w = kDisplayWidth * p.scale;
  p.h = kDisplayHeight * p.scale;
  p.x = (out_w - p.w) / 2;
  p.y = (out_h - p.h) / 2;
  return p;
}

// A window position (in window units, which differ from output pixels on a high-density screen) as a
// device pixel; positions in the letterbox clamp to the display's edge.
inline void window_to_display(int wx, int wy, int win_w, int win_h, int out_w, int out_h, int32_t* x_px,
                              int32_t* y_px) {
  const long long ox = static_cast<long long>(wx) * out_w / std::max(1, win_w);
  const long long oy = static_cast<long long>(wy) * out_h / std::max(1, win_h);
  const Placement p = place_display(out_w, out_h);
  auto map = [&](long long v, int origin, int limit) {
    const long long d = v - origin;
    const long long px = d < 0 ? -1 : d / p.scale;
    return static_cast<int32_t>(std::clamp<long long>(px, 0, limit - 1));
  };
  *x_px = map(ox, p.x, kDisplayWidth);
  *y_px = map(oy, p.y, kDisplayHeight);
}

}  // namespace raduvod

#endif
