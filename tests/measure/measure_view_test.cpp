// The view's mapping between picture and display, the whole-picture view and the changes of view.
#include <gtest/gtest.h>

#include <cmath>

#include "measure/view.h"

namespace {

using measure::Area;
using measure::Point2;
using measure::View;

// Checks View as plain arithmetic, with no window or picture data behind it. A view is a zoom and
// a picture offset, and to_picture and to_display convert pixel centres between the two grids. The
// other functions build a view or derive one from another, so their tests push points through
// those two conversions and compare where they land. The area starts at row 24, so a mapping that
// forgot the area's own origin would fail.
constexpr Area kArea{0, 24, 512, 440};

// ---- the mapping as the transcript states it ----

TEST(MeasureView, DisplayPixelCentresMapAsStated) {
  struct Case {
    double zoom, ox, oy;
    Point2 display, picture;
  };
  // Expected values follow offset + (display + 0.5) / zoom - 0.5. At zoom 2, offset 100 and
  // display 3 this gives 100 + 1.75 - 0.5 = 101.25.
  const Case cases[] = {
      {1, 0, 0, {0, 0}, {0, 0}},
      {1, 10.25, -3, {5, 7}, {15.25, 4}},
      {2, 0, 0, {0, 0}, {-0.25, -0.25}},        // a display pixel covers half a picture pixel
      {2, 100, 50, {3, 9}, {101.25, 54.25}},
      {0.25, 0, 0, {0, 0}, {1.5, 1.5}},         // four picture pixels to a display pixel
      {0.25, -40, 8, {10, 1}, {-40 + 42 - 0.5, 8 + 6 - 0.5}},
      {16, 7.5, 7.5, {15, 0}, {7.5 + 15.5 / 16 - 0.5, 7.5 + 0.5 / 16 - 0.5}},
  };
  for (const Case& c : cases) {
    const View v{c.zoom, c.ox, c.oy};
    const Point2 p = v.to_picture(c.display);
    EXPECT_DOUBLE_EQ(p.x, c.picture.x) << "zoom " << c.zoom;
    EXPECT_DOUBLE_EQ(p.y, c.picture.y) << "zoom " << c.zoom;
    const Point2 back = v.to_display(p);
    EXPECT_NEAR(back.x, c.display.x, 1e-9);
    EXPECT_NEAR(back.y, c.display.y, 1e-9);
  }
}

// ---- the whole picture ----

TEST(MeasureView, WholeViewIsTheLargestZoomUpToOneThatFits) {
  struct Case {
    int width, height;
    double zoom;
  };
  // The tighter side decides: 1000x1200 could take 0.512 across but only 440/1200 down. 300x200
  // would fit enlarged, yet stays at 1.
  const Case cases[] = {{1600, 1200, 512.0 / 1600}, {1000, 1200, 440.0 / 1200}, {4000, 1000, 512.0 / 4000}, {300, 200, 1}, {512, 440, 1},
                        {513, 100, 512.0 / 513}};
  for (const Case& c : cases) {
    const View v = measure::whole_view(c.width, c.height, kArea);
    EXPECT_DOUBLE_EQ(v.zoom, c.zoom) << c.width << "x" << c.height;
    // The picture's corners land inside the area, and its centre on the area's centre.
    const Point2 first = v.to_display({-0.5, -0.5});
    // Pixel centres are whole numbers, so the picture's outer edges lie half a pixel beyond its
    // first and last centres.
    const Point2 last = v.to_display({c.width - 0.5, c.height - 0.5});
    EXPECT_GE(first.x, kArea.x0 - 0.5 - 1e-9);
    EXPECT_GE(first.y, kArea.y0 - 0.5 - 1e-9);
    EXPECT_LE(last.x, kArea.x0 + kArea.width - 0.5 + 1e-9);
    EXPECT_LE(last.y, kArea.y0 + kArea.height - 0.5 + 1e-9);
    EXPECT_NEAR((first.x + last.x) / 2, kArea.x0 + (kArea.width - 1) / 2.0, 1e-9);
    EXPECT_NEAR((first.y + last.y) / 2, kArea.y0 + (kArea.height - 1) / 2.0, 1e-9);
  }
}

// ---- zoom about a point, pan ----

TEST(MeasureView, ZoomKeepsThePointUnderTheCursorAndClamps) {
  const View start{0.37, -12.5, 40};
  for (const double z : {0.5, 1.0, 3.0, 16.0, 100.0}) {
    const Point2 cursor{123, 301};
    const View v = measure::zoom_about(start, z, cursor, 0.37);
    EXPECT_DOUBLE_EQ(v.zoom, std::min(z, measure::kMaxZoom));
    const Point2 before = start.to_picture(cursor), after = v.to_picture(cursor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
  }
  // A zoom below the minimum passed as the last argument is raised to it, here from 0.1 to 0.37.
  EXPECT_DOUBLE_EQ(measure::zoom_about(start, 0.1, {0, 0}, 0.37).zoom, 0.37);
}

TEST(MeasureView, PanMovesThePictureWithTheHand) {
  const View v{4, 100, 200};
  // At zoom 4 the offset must change by -8/4 and +12/4, to 98 and 203.
  const View moved = measure::pan(v, 8, -12);  // the picture slides right by 8 and up by 12
  const Point2 p = v.to_picture({50, 50});
  const Point2 q = moved.to_picture({58, 38});
  EXPECT_DOUBLE_EQ(p.x, q.x);
  EXPECT_DOUBLE_EQ(p.y, q.y);
}

TEST(MeasureView, KeepOverPictureHoldsTheCentreOnThePicture) {
  const View far{2, 5000, -5000};
  const View v = measure::keep_over_picture(far, 1600, 1200, kArea);
  const Point2 centre = v.to_picture({kArea.x0 + (kArea.width - 1) / 2.0, kArea.y0 + (kArea.height - 1) / 2.0});
  // The centre is pulled back to the nearest picture edge on each axis separately: right edge 1600
  // - 0.5, top edge -0.5.
  EXPECT_DOUBLE_EQ(centre.x, 1599.5);
  EXPECT_DOUBLE_EQ(centre.y, -0.5);
  EXPECT_DOUBLE_EQ(v.zoom, 2);
  // Here the area's centre falls on picture point (227.5, 221.5), well inside, so the offset must
  // come back unchanged.
  const View inside{2, 100, 100};
  const View same = measure::keep_over_picture(inside, 1600, 1200, kArea);
  EXPECT_DOUBLE_EQ(same.ox, 100);
  EXPECT_DOUBLE_EQ(same.oy, 100);
}

}  // namespace
