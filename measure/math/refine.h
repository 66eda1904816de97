// The geometric fit: an algebraic start refined to the least sum of squared orthogonal distances, with
// each dot's residual, outlier flags and the standard errors of the five parameters.
#pragma once

#include <span>
#include <vector>

#include "measure/math/ellipse.h"

namespace measure {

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
GeometricFit refine_fit(std::span<const Point2> dots, const Ellipse& start);

}  // namespace measure
