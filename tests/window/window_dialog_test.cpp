// The prompt dialog of the whole device in a real window (under Xvfb): typed text and named keys come in
// as SDL events, a character that code page 932 cannot write is refused, and input typed before the
// dialog opened is not taken.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../raduvod/session.h"
#include "tests/window/video_environment.h"

namespace {

using namespace device_test;

void push_text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  SDL_PushEvent(&e);
}

void push_key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

class WindowDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) GTEST_SKIP() << "no display";
    start_headless("", {{"RADUVOD_VIDEO", "window"}, {"DISPLAY", display}, {"RADUVOD_SCALE", "1"}});
    ASSERT_EQ(user(326), 512) << "the window did not start";
    handle_ = static_cast<int32_t>(user(1020));
    ASSERT_GT(handle_, 0);
    user(1030, {handle_, addr("Name?")});
    user(1022, {handle_, 9, 9, 0, 0});
    user(1053, {handle_, 20, 20, 5, 5});
  }
  void TearDown() override { finish(); }
  int32_t handle_ = 0;
};

TEST_F(WindowDialog, TypedTextUntilEnterWithARefusedCharacterAndABackspace) {
  push_text("stale");  // typed before the dialog opens: not for it
  push_key(SDLK_a);
  user(1006, {0, 0});  // the program polls the mouse meanwhile
  ASSERT_EQ(user(1040, {handle_}), 0);
  push_text(reinterpret_cast<const char*>(u8"Bo\U0001F600b"));  // the emoji has no code page 932 form
  push_key(SDLK_BACKSPACE);
  push_text(reinterpret_cast<const char*>(u8"x 確"));
  push_key(SDLK_RETURN);
  char area[40];
  EXPECT_EQ(user(1051, {handle_, addr(area)}), 0);
  EXPECT_STREQ(area, "Box \x8A\x6D");
  EXPECT_EQ(user(1042, {handle_}), 0);
}

TEST_F(WindowDialog, EscapeCancels) {
  ASSERT_EQ(user(1040, {handle_}), 0);
  push_text("abc");
  push_key(SDLK_ESCAPE);
  char area[40] = "old";
  EXPECT_EQ(user(1051, {handle_, addr(area)}), 1);
  EXPECT_STREQ(area, "");
  EXPECT_EQ(user(1021, {handle_}), 0);
}

}  // namespace
