// Fitting an object's dots: the library's algebraic fit as the start, refined to the least orthogonal
// distances, with each dot's distance, the outliers and the standard errors.
#pragma once

#include <optional>
#include <vector>

#include "measure/session.h"

namespace measure {

enum class FitFailure { kTooFew, kNoEllipse, kNoMemory };

struct FitOutcome {
  std::optional<Fit> fit;
  FitFailure failure = FitFailure::kTooFew;
  int used = 0;  // the dots fitted (those not left out)
};

// Fits the dots that are not left out; the distances and flags cover every dot.
FitOutcome fit_dots(const std::vector<Dot>& dots);

}  // namespace measure
