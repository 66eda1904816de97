// The geometric fit.
#include "measure/math/refine.h"

namespace measure {

// Not yet refined: keeps the start, reported as not converged, until the solver lands.
GeometricFit refine_fit(std::span<const Point2> dots, const Ellipse& start) {
  GeometricFit fit;
  fit.ellipse = start;
  fit.distances.assign(dots.size(), 0.0);
  fit.outlier.assign(dots.size(), false);
  return fit;
}

}  // namespace measure
