// The session's changes of dots and objects.
#include "measure/session.h"

#include <cmath>

namespace measure {

// Edits the dots of the current object by their index and moves the object to the kept list once
// it has a fit. Edits leave the fit as it was until set_fit replaces it, and removing a dot shifts
// the later indexes down, while exclude_outliers matches flags to dots by index.
bool Session::add(const Dot& dot) {
  if (static_cast<int>(current_.dots.size()) >= kMaxDots) return false;
  current_.dots.push_back(dot);
  return true;
}

// With no dots the index is -1, which remove refuses.
int Session::undo() { return remove(static_cast<int>(current_.dots.size()) - 1); }

int Session::remove(int i) {
  if (i < 0 || i >= static_cast<int>(current_.dots.size())) return -1;
  current_.dots.erase(current_.dots.begin() + i);
  return i;
}

void Session::move(int i, Point2 at, Point2 clicked) {
  if (i < 0 || i >= static_cast<int>(current_.dots.size())) return;
  current_.dots[static_cast<std::size_t>(i)].at = at;
  current_.dots[static_cast<std::size_t>(i)].clicked = clicked;
}

int Session::nearest(Point2 p, double max_distance) const {
  int best = -1;
  double best_distance = max_distance;
  for (std::size_t i = 0; i < current_.dots.size(); ++i) {
    const double d = std::hypot(current_.dots[i].at.x - p.x, current_.dots[i].at.y - p.y);
    // The second test admits a dot exactly at max_distance; among equal distances the first dot
    // wins.
    if (d < best_distance || (best < 0 && d <= max_distance)) {
      best = static_cast<int>(i);
      best_distance = d;
    }
  }
  return best;
}

int Session::exclude_outliers() {
  int left_out = 0;
  if (!current_.fit) return 0;
  for (std::size_t i = 0; i < current_.dots.size(); ++i) {
    // Marks are never cleared here, so the count includes dots left out earlier.
    if (i < current_.fit->outlier.size() && current_.fit->outlier[i]) current_.dots[i].excluded = true;
    if (current_.dots[i].excluded) ++left_out;
  }
  return left_out;
}

bool Session::keep() {
  if (!current_.fit) return false;
  const int next = current_.number + 1;
  kept_.push_back(std::move(current_));
  // A moved-from object has no dependable contents, so a fresh one replaces it.
  current_ = Object{};
  current_.number = next;
  fitting_ = false;
  return true;
}

}  // namespace measure
