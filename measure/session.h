// The measuring session as data: the dots of the object being measured, its fit, and the objects kept.
// No device here: the program draws from this state and tells it what the user did.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "measure/math/ellipse.h"

namespace measure {

inline constexpr int kMinDots = 5;
inline constexpr int kMaxDots = 100;

struct Dot {
  Point2 at;            // where the dot is, in picture pixels (after any snap)
  Point2 clicked;       // where the user put it
  bool excluded = false;  // left out of the fit by a refit
};

// A fitted ellipse with what the program shows beside it.
struct Fit {
  Ellipse ellipse{};
  Ellipse se{};                    // standard errors (angle in radians)
  double rms = 0;                  // over the dots fitted
  std::vector<double> distances;   // signed orthogonal distance of every dot of the object
  std::vector<bool> outlier;       // every dot: flagged by the fit, or left out by a refit
  int outliers = 0;                // how many of the fitted dots are flagged
  bool refined = false;            // false: the algebraic fit, the refinement did not converge
  // The dots flagged or left out.
  int flagged() const { return static_cast<int>(std::count(outlier.begin(), outlier.end(), true)); }
};

struct Object {
  int number = 0;
  std::vector<Dot> dots;
  std::optional<Fit> fit;
};

class Session {
 public:
  explicit Session(int first_number = 1) { current_.number = first_number; }

  const Object& current() const { return current_; }
  const std::vector<Object>& kept() const { return kept_; }

  // Adds a dot; false when the object already has kMaxDots.
  bool add(const Dot& dot);
  // Removes the last dot, or dot i; answers its index, -1 when there is none.
  int undo();
  int remove(int i);
  // Moves dot i.
  void move(int i, Point2 at, Point2 clicked);
  // The dot nearest to p within max_distance (picture pixels), -1 when none.
  int nearest(Point2 p, double max_distance) const;
  // Leaves the dots the current fit flags out of the next fit; answers how many are left out.
  int exclude_outliers();

  void set_fit(std::optional<Fit> fit) { current_.fit = std::move(fit); }
  // Whether the user asked for a fit of this object, so that a change of its dots fits again.
  bool fitting() const { return fitting_; }
  void set_fitting(bool on) { fitting_ = on; }

  // Keeps the fitted object and starts the next; false, with nothing changed, when it has no fit.
  bool keep();

 private:
  Object current_;
  std::vector<Object> kept_;
  bool fitting_ = false;
};

}  // namespace measure
