// The view's mapping and the changes of view that the user asks for.
#include "measure/view.h"

#include <algorithm>

namespace measure {

// Computes new views and leaves the given one unchanged: the zoom is settled first, then the
// origin is solved from the to_picture formula so that a chosen picture point falls under a chosen
// display position. A 2000 x 1000 picture in a 1000 x 800 area gets min(1, 0.5, 0.8) = 0.5.
View whole_view(int width, int height, const Area& area) {
  View v;
  v.zoom = std::min({1.0, static_cast<double>(area.width) / width, static_cast<double>(area.height) / height});
  v.zoom = std::max(v.zoom, kMinZoom);
  // The picture's centre ((width - 1) / 2 in pixel-centre coordinates) under the area's centre.
  const Point2 centre{area.x0 + (area.width - 1) / 2.0, area.y0 + (area.height - 1) / 2.0};
  v.ox = (width - 1) / 2.0 - (centre.x + 0.5) / v.zoom + 0.5;
  v.oy = (height - 1) / 2.0 - (centre.y + 0.5) / v.zoom + 0.5;
  return v;
}

View zoom_about(const View& v, double z, Point2 d, double min_zoom) {
  const Point2 p = v.to_picture(d);
  View out;
  // min_zoom must not exceed kMaxZoom, since std::clamp needs ordered bounds.
  out.zoom = std::clamp(z, std::max(min_zoom, kMinZoom), kMaxZoom);
  out.ox = p.x - (d.x + 0.5) / out.zoom + 0.5;
  out.oy = p.y - (d.y + 0.5) / out.zoom + 0.5;
  return out;
}

View pan(const View& v, double dx, double dy) {
  View out = v;
  // At zoom 2, a slide of 10 display pixels lowers the origin by 5.
  out.ox -= dx / v.zoom;
  out.oy -= dy / v.zoom;
  return out;
}

View keep_over_picture(const View& v, int width, int height, const Area& area) {
  const Point2 centre = v.to_picture({area.x0 + (area.width - 1) / 2.0, area.y0 + (area.height - 1) / 2.0});
  // Pixel centres are whole numbers, so the picture's edges lie half a pixel outside them.
  const double cx = std::clamp(centre.x, -0.5, width - 0.5);
  const double cy = std::clamp(centre.y, -0.5, height - 0.5);
  View out = v;
  out.ox += cx - centre.x;
  out.oy += cy - centre.y;
  return out;
}

}  // namespace measure
