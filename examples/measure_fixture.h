// The picture of examples/measure.txt: three elliptical objects of known centre, semi-axes and tilt, and
// a scale bar of known length, on a textured ground, larger than the display. It is drawn by a program of
// ours (measure_fixture.cpp) from the values here, so that a test can hold what is measured against what
// was drawn, and written as an 8-bit PNG, a JPEG and a 16-bit TIFF of the same levels.
#ifndef EXAMPLES_MEASURE_FIXTURE_H
#define EXAMPLES_MEASURE_FIXTURE_H

#include <cstdint>
#include <vector>

namespace measure_fixture {

inline constexpr int kWidth = 1400;
inline constexpr int kHeight = 1000;

// Picture pixels, y down; tilt as users see it: degrees from the x axis to the major axis,
// counter-clockwise on the screen.
struct Object {
  double cx, cy, a, b, tilt;
};
inline constexpr Object kObjects[] = {
    {380.0, 330.0, 160.0, 95.0, 150.0},
    {980.0, 400.0, 140.0, 80.0, 70.0},
    {620.0, 740.0, 110.0, 70.0, 20.0},
};

// The scale bar: a bright bar from (kBarX0, kBarY) to (kBarX1, kBarY), kBarLength long.
inline constexpr double kBarX0 = 1000, kBarX1 = 1300, kBarY = 900;
inline constexpr double kBarHalfHeight = 5;
inline constexpr double kBarLength = 3;  // mm
inline constexpr char kBarUnit[] = "mm";

// The picture as 16-bit levels, kWidth x kHeight row by row; the 8-bit files keep the high byte, rounded.
std::vector<std::uint16_t> draw();

}  // namespace measure_fixture

#endif
