// Snapping a clicked dot to the nearest strong edge of the picture, to sub-pixel precision, on the
// picture's own samples at full depth.
#pragma once

#include <cstdint>
#include <optional>

#include "measure/math/ellipse.h"

namespace measure {

// A patch of the picture's samples at full depth (as Own_picread gives it).
struct Patch {
  int x0, y0, width, height;
  int bits;
  const std::uint16_t* samples;
};

// The strongest edge within radius (picture pixels) of click, to sub-pixel precision; nullopt when no
// edge stands out of the noise there (the dot then stays where it was clicked).
std::optional<Point2> snap_to_edge(const Patch& patch, Point2 click, double radius);

}  // namespace measure
