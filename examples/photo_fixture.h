// The picture of examples/photo.txt: a bright elliptical object with a soft edge and grain, on a
// textured darker ground, 512 x 480 gray pixels. It is drawn by a program of ours (photo_fixture.cpp)
// from the values here, so that a test can hold the fitted ellipse against the object as drawn.
#ifndef EXAMPLES_PHOTO_FIXTURE_H
#define EXAMPLES_PHOTO_FIXTURE_H

#include <cstdint>
#include <vector>

namespace photo_fixture {

inline constexpr int kWidth = 512;
inline constexpr int kHeight = 480;
// The object: centre, semi-axes and the tilt of the major axis (degrees, from +x towards +y, which
// points down the display).
inline constexpr double kCentreX = 262.4;
inline constexpr double kCentreY = 236.7;
inline constexpr double kMajor = 118.3;
inline constexpr double kMinor = 74.6;
inline constexpr double kTiltDegrees = 24.0;
// Mean levels inside the object and of the ground; the edge goes from one to the other over about four
// pixels, and grain of up to +-kGrain levels lies on both.
inline constexpr int kObjectLevel = 196;
inline constexpr int kGroundLevel = 72;
inline constexpr int kGrain = 9;

// The picture, kWidth x kHeight levels row by row: the same bytes on every machine.
std::vector<std::uint8_t> draw();

}  // namespace photo_fixture

#endif
