// The geometric fit: an algebraic start refined to the least sum of squared orthogonal distances, with
// each dot's residual, outlier flags and the standard errors of the five parameters.
#pragma once

#include <span>
#include <vector>

#include "measure/math/ellipse.h"

namespace measure {

// outlier: |distance| > max(3 x 1.4826 x MAD, 1 px), MAD the median of |distance - median distance|.
struct GeometricFit {
  Ellipse ellipse;                // the refined fit, or the start when it did not converge
  bool converged = false;
  std::vector<double> distances;  // signed orthogonal distance of each dot
  double rms = 0;                 // sqrt(mean of squared distances)
  Ellipse se{};                   // standard errors of cx, cy, a, b, angle (radians)
  std::vector<bool> outlier;      // distance > max(3 x 1.4826 x MAD, 1 px)
  int outliers = 0;
};

// Refines an algebraic fit to the least sum of squared orthogonal distances (at least 5 dots).
// Levenberg-Marquardt over (cx, cy, a, b, angle); converged means it reached a stationary point that is a
// real ellipse (not flattened into a line nor grown without bound). Otherwise the start is kept and the
// distances, rms and outliers are those of the start; with no start (not a valid ellipse) or a dot that
// is not finite they are NaN and none is flagged. distances and outlier always hold one entry per dot.
// The standard errors are the square roots of the diagonal of s^2 (J^T J)^-1 at the optimum, where J is
// the Jacobian of the distances and s^2 = sum of squared distances / (n - 5). They are NaN when the fit did
// not converge or has no spare dot (n = 5), and infinite for a parameter that the dots leave undetermined
// (the angle of a circle).
GeometricFit refine_fit(std::span<const Point2> dots, const Ellipse& start);

}  // namespace measure
