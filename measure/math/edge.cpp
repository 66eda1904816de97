// The edge snap.
#include "measure/math/edge.h"

namespace measure {

// Not yet searched: leaves every click where it was, until the edge search lands.
std::optional<Point2> snap_to_edge(const Patch&, Point2, double) { return std::nullopt; }

}  // namespace measure
