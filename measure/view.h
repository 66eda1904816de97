// What part of the picture the display shows, and where a picture point lands on the display.
// A view is a zoom (display pixels per picture pixel) and an origin; the centre of display pixel (x, y)
// shows the picture point (ox + (x + 0.5) / zoom - 0.5, oy + (y + 0.5) / zoom - 0.5). Picture pixel
// centres are at whole numbers, and so are display pixel centres.
#pragma once

#include "measure/math/ellipse.h"

namespace measure {

// The part of the display given to the picture: below the bar of buttons and above the status line.
struct Area {
  int x0, y0, width, height;
};

// The largest zoom and the smallest.
inline constexpr double kMaxZoom = 16.0;
inline constexpr double kMinZoom = 1.0 / 4096;

struct View {
  double zoom = 1;
  double ox = 0, oy = 0;

  // The picture point under display position d (display pixel centres at whole numbers).
  Point2 to_picture(Point2 d) const { return {ox + (d.x + 0.5) / zoom - 0.5, oy + (d.y + 0.5) / zoom - 0.5}; }
  // The display position of picture point p: the inverse of to_picture.
  Point2 to_display(Point2 p) const { return {(p.x - ox + 0.5) * zoom - 0.5, (p.y - oy + 0.5) * zoom - 0.5}; }
};

// The whole picture of width x height pixels centred in the area, at the largest zoom of at most 1 at
// which it fits.
View whole_view(int width, int height, const Area& area);

// The view at zoom z (clamped to min_zoom .. kMaxZoom) that keeps the picture point under display
// position d where it is.
View zoom_about(const View& v, double z, Point2 d, double min_zoom);

// The view moved so that the picture slides by (dx, dy) display pixels.
View pan(const View& v, double dx, double dy);

// The view moved as little as needed to keep the centre of the area over the picture.
View keep_over_picture(const View& v, int width, int height, const Area& area);

}  // namespace measure
