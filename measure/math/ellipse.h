// An ellipse in picture coordinates, the tilt users see, and the orthogonal distance of a point from it.
// Pure computation over doubles: no device, no picture.
#pragma once

namespace measure {

struct Point2 {
  double x, y;
};

// Picture coordinates: x right, y down, pixel centres at whole numbers. The major axis points along
// (cos angle, sin angle) in those coordinates; a >= b > 0; angle in [0, pi).
struct Ellipse {
  double cx, cy, a, b, angle;
};

// The tilt users see: degrees from the picture's x axis to the major axis, counter-clockwise as seen
// on the screen (y down), 0 <= tilt < 180.
double tilt_degrees(const Ellipse& e);

// The ellipse of the library's algebraic fit (Lib_dcalelps): its tilt is in degrees from the x axis towards
// the y axis, possibly beyond 180, and its axes may come in either order.
Ellipse from_library_fit(double cx, double cy, double major, double minor, double tilt_deg);

// The point of parameter t: (a cos t, b sin t) in the ellipse's own frame, turned by its angle.
Point2 point_at(const Ellipse& e, double t);

// Signed orthogonal distance of p from the ellipse (positive outside); *foot the nearest point on it.
double orthogonal_distance(const Ellipse& e, Point2 p, Point2* foot = nullptr);

}  // namespace measure
