// The session's dots and objects: placing, undo, delete by nearness, drag, refit exclusion and keeping.
#include <gtest/gtest.h>

#include "measure/session.h"

namespace {

using measure::Dot;
using measure::Fit;
using measure::Point2;
using measure::Session;

// Drives a Session through its public calls and reads the result back from current() and kept().
// Dots are addressed by their index in placing order, and -1 stands for no dot. A fit is handed in
// with set_fit rather than computed, so keeping and outlier exclusion are tested without any
// fitting code. This helper gives a dot the same position for both of its points.
Dot At(double x, double y) { return Dot{{x, y}, {x, y}}; }

TEST(MeasureSession, UndoAndRemoveTakeTheRightDot) {
  Session s;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.add(At(10.0 * i, 0)));
  EXPECT_EQ(s.undo(), 3);
  ASSERT_EQ(s.current().dots.size(), 3u);
  // Later dots shift down after a removal, so index 0 now holds the dot placed at x = 10.
  EXPECT_EQ(s.remove(0), 0);
  ASSERT_EQ(s.current().dots.size(), 2u);
  EXPECT_DOUBLE_EQ(s.current().dots[0].at.x, 10);
  EXPECT_EQ(s.remove(5), -1);
  EXPECT_EQ(s.undo(), 1);
  EXPECT_EQ(s.undo(), 0);
  EXPECT_EQ(s.undo(), -1);  // nothing left
}

TEST(MeasureSession, NearestWithinReachAndMove) {
  Session s;
  s.add(At(0, 0));
  s.add(At(10, 0));
  s.add(At(10, 10));
  EXPECT_EQ(s.nearest({9, 1}, 4), 1);
  EXPECT_EQ(s.nearest({9, 8}, 4), 2);
  EXPECT_EQ(s.nearest({5, 5}, 4), -1);  // none close enough
  // All three dots are the same distance from (5, 5), about 7.07, so the lowest index wins.
  EXPECT_EQ(s.nearest({5, 5}, 1e9), 0);  // the first of equals
  s.move(2, {12.5, 11.25}, {13, 11});
  EXPECT_DOUBLE_EQ(s.current().dots[2].at.x, 12.5);
  EXPECT_DOUBLE_EQ(s.current().dots[2].clicked.x, 13);
}

TEST(MeasureSession, AtMostAHundredDots) {
  Session s;
  for (int i = 0; i < measure::kMaxDots; ++i) ASSERT_TRUE(s.add(At(i, i)));
  EXPECT_FALSE(s.add(At(0, 0)));
  EXPECT_EQ(s.current().dots.size(), static_cast<std::size_t>(measure::kMaxDots));
}

TEST(MeasureSession, KeepNeedsAFitAndNumbersOn) {
  Session s(7);
  s.add(At(1, 2));
  s.set_fitting(true);
  // Switching fitting on is not enough without a fit, and the refused call must leave the dot in
  // place.
  EXPECT_FALSE(s.keep());
  EXPECT_EQ(s.current().dots.size(), 1u);
  Fit f;
  f.ellipse = {1, 2, 3, 2, 0};
  s.set_fit(f);
  EXPECT_TRUE(s.keep());
  ASSERT_EQ(s.kept().size(), 1u);
  EXPECT_EQ(s.kept()[0].number, 7);
  // Keeping starts a fresh object with the next number, and fitting must be switched on again for
  // it.
  EXPECT_EQ(s.current().number, 8);
  EXPECT_TRUE(s.current().dots.empty());
  EXPECT_FALSE(s.current().fit);
  EXPECT_FALSE(s.fitting());
}

TEST(MeasureSession, ExcludeOutliersLeavesFlaggedDotsOut) {
  Session s;
  for (int i = 0; i < 6; ++i) s.add(At(i, 0));
  EXPECT_EQ(s.exclude_outliers(), 0);  // no fit yet
  Fit f;
  // One flag per dot, in the same order as the dots.
  f.outlier = {false, true, false, false, true, false};
  s.set_fit(f);
  EXPECT_EQ(s.exclude_outliers(), 2);
  // Excluded dots stay in the list and are only marked, so indices do not move.
  EXPECT_TRUE(s.current().dots[1].excluded);
  EXPECT_TRUE(s.current().dots[4].excluded);
  EXPECT_FALSE(s.current().dots[0].excluded);
}

}  // namespace
