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

// How far beyond the radius round the click the snap reads samples (picture pixels): a patch of
// ceil(radius) + kSnapMargin on every side of the click lets it see all it uses. Where the patch is
// smaller, its border samples stand in for the missing ones.
inline constexpr int kSnapMargin = 16;

// The strongest edge within radius (picture pixels) of click, to sub-pixel precision; nullopt when no
// edge stands out of the noise there (the dot then stays where it was clicked).
// The patch's samples are row by row, width x height, the first at picture pixel (x0, y0); click is in
// picture coordinates; a radius beyond 256 px is taken as 256. Of the edge, the point nearest the click
// is taken, so a dot moves across the edge rather than along it. The noise is estimated from the patch
// itself, so 8- and 16-bit samples need no setting. On a curved edge the pull of the smoothing
// (the picture's own blur and the snap's) towards the centre of curvature is measured and put back.
std::optional<Point2> snap_to_edge(const Patch& patch, Point2 click, double radius);

}  // namespace measure
