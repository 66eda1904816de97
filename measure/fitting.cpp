// The fit of an object: Lib_dcalelps, then the geometric refinement.
#include "measure/fitting.h"

#include "fit/fit.h"
#include "measure/math/refine.h"

namespace measure {

// Fits one ellipse to the dots that are not excluded, taking the library's result as the start for
// refine_fit. The fit sees a shortened list, and index leads from a place in it back to the place
// in dots, so that distances and flags line up with the caller's list.
FitOutcome fit_dots(const std::vector<Dot>& dots) {
  FitOutcome out;
  std::vector<FitPoint> points;
  std::vector<Point2> used;
  std::vector<std::size_t> index;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (dots[i].excluded) continue;
    points.push_back({dots[i].at.x, dots[i].at.y});
    used.push_back(dots[i].at);
    index.push_back(i);
  }
  out.used = static_cast<int>(used.size());
  if (out.used < kMinDots) return out;
  double cx = 0, cy = 0, major = 0, minor = 0, tilt = 0;
  const int32_t code = Lib_dcalelps(out.used, points.data(), &cx, &cy, &major, &minor, &tilt);
  // Written as a negation so that an axis that is not a number is refused too.
  if (code != 0 || !(major > 0 && minor > 0)) {
    out.failure = code == -1 || code == -3 ? FitFailure::kNoMemory : FitFailure::kNoEllipse;
    return out;
  }
  const GeometricFit g = refine_fit(used, from_library_fit(cx, cy, major, minor, tilt));

  Fit fit;
  fit.ellipse = g.ellipse;
  fit.se = g.se;
  fit.rms = g.rms;
  fit.refined = g.converged;
  fit.outliers = g.outliers;
  fit.distances.assign(dots.size(), 0.0);
  fit.outlier.assign(dots.size(), false);
  // Excluded dots took no part, so their distances are measured to the finished ellipse.
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (dots[i].excluded) {
      fit.distances[i] = orthogonal_distance(fit.ellipse, dots[i].at);
      fit.outlier[i] = true;
    }
  }
  for (std::size_t j = 0; j < index.size(); ++j) {
    if (j < g.distances.size()) fit.distances[index[j]] = g.distances[j];
    if (j < g.outlier.size()) fit.outlier[index[j]] = g.outlier[j];
  }
  out.fit = std::move(fit);
  return out;
}

}  // namespace measure
