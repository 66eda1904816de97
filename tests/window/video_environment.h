// SDL's video stays initialised for the whole test program, so that the windows of the tests come and go
// without tearing the connection to the display down each time: Xvfb refused now and then a test that
// opened the display again at once after the last one closed it.
#ifndef TESTS_WINDOW_VIDEO_ENVIRONMENT_H
#define TESTS_WINDOW_VIDEO_ENVIRONMENT_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace window_test {

class VideoEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY")) ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  void TearDown() override {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

 private:
  bool ok_ = false;
};

// Each test program that includes this header registers the environment once.
inline const ::testing::Environment* const kVideo = ::testing::AddGlobalTestEnvironment(new VideoEnvironment);

}  // namespace window_test

#endif
