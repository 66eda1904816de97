// The window front end in a real window (under Xvfb): clicks become presses reported once at the display
// pixel under them, motion becomes a report of the new position, typed text and named keys reach the
// dialog input, and a frame is shown scaled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "raduvod/frontends/sdl/sdl_window.h"
#include "tests/window/video_environment.h"

namespace raduvod {
namespace {

// Synthetic input goes into SDL's own event queue and is read back through the front end's poll
// calls, so each test checks the whole way from a raw event to a report. The fixture opens a
// window at scale 2 and hands it callbacks that only record what they were told in the fixture's
// fields. Window positions are therefore written as twice the display pixel. A pushed event has no
// effect until a poll takes it from the queue, so tests push first, then poll, then look at the
// answer or at the recorded fields.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once and GoogleTest then does not run the test body, so no test
    // meets the null window_.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    context_.scale = 2;
    // The return type is spelled out because a plain lambda would deduce Frame and answer with a
    // copy instead of a reference to frame_.
    context_.compose = [this]() -> const Frame& { return frame_; };
    context_.capture = [](const std::string&, std::string*) { return true; };
    context_.input_ended = [this](const std::string& why) { ended_ = why; };
    context_.closed = [this]() { closed_ = true; };
    std::string error;
    window_ = make_window_frontend(context_, &error);
    ASSERT_NE(window_, nullptr) << error;
    frame_.fill(0x00336699);
    window_->present(frame_);
    // Takes out reports that opening the window may have caused; one left over would be mistaken
    // for the first report of a test.
    while (window_->poll_mouse(0)) {
    }
  }

  // x and y are window positions, not display pixels. SDL_PushEvent copies the event, so the local
  // one may go out of scope.
  static void push_button(int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  static void push_key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  static void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  FrontendContext context_;
  Frame frame_{};
  std::string ended_;
  bool closed_ = false;
  // Declared last and so destroyed first, while the fields that the callbacks reach through this
  // still exist.
  std::unique_ptr<Frontend> window_;
};

TEST_F(WindowTest, PressesAreReportedOnceAtTheirDisplayPixel) {
  // The added 1 picks the second window pixel of a doubled display pixel: 201 and 101 must still
  // give 100 and 50. The next press, at 1023 and 959, does the same for the last display pixel,
  // 511 and 479.
  push_button(2 * 100 + 1, 2 * 50 + 1, SDL_BUTTON_LEFT);
  push_button(2 * 511 + 1, 2 * 479 + 1, SDL_BUTTON_RIGHT);
  push_button(10, 10, SDL_BUTTON_MIDDLE);
  auto first = window_->poll_mouse(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->code, 1);
  EXPECT_EQ(first->x_px, 100);
  EXPECT_EQ(first->y_px, 50);
  auto second = window_->poll_mouse(0);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->code, 2);
  EXPECT_EQ(second->x_px, 511);
  EXPECT_EQ(second->y_px, 479);
  EXPECT_FALSE(window_->poll_mouse(20)) << "the middle key is no press, and nothing is reported twice";
}

TEST_F(WindowTest, MotionIsReportedWithoutAPress) {
  push_motion(2 * 300, 2 * 200);
  auto report = window_->poll_mouse(0);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->code, 0);
  EXPECT_EQ(report->x_px, 300);
  EXPECT_EQ(report->y_px, 200);
  EXPECT_FALSE(window_->poll_mouse(0));
}

TEST_F(WindowTest, TypedTextAndNamedKeysReachTheDialogInput) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "ab", sizeof text.text.text);
  SDL_PushEvent(&text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&key);
  auto first = window_->poll_keys(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "ab");
  auto second = window_->poll_keys(0);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->key, "Enter");
}

TEST_F(WindowTest, InputTypedBeforeADialogOpensIsNotGivenToIt) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "stale", sizeof text.text.text);
  SDL_PushEvent(&text);
  // This poll can move the text from SDL's queue into the front end, so discard_keys has to forget
  // input already taken in as well.
  window_->poll_mouse(0);  // the program polls the mouse while no dialog is open
  window_->discard_keys();
  EXPECT_FALSE(window_->poll_keys(0));
  SDL_strlcpy(text.text.text, "fresh", sizeof text.text.text);
  SDL_PushEvent(&text);
  auto typed = window_->poll_keys(0);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text, "fresh");
}

// Once a program asks for events, every move, press, release, wheel turn and key is one, in order, with
// the keys held; the mouse report of a message box then takes its presses from them.
TEST_F(WindowTest, EventsKeepReleasesHeldKeysTheWheelAndKeysOutsideADialog) {
  EXPECT_FALSE(window_->poll_event(0));
  push_button(2 * 100, 2 * 50, SDL_BUTTON_LEFT);
  push_motion(2 * 120, 2 * 60);
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  up.button.x = 2 * 130;
  up.button.y = 2 * 70;
  SDL_PushEvent(&up);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // A flipped direction means that SDL's value has the opposite sign, so -2 is expected as 2.
  wheel.wheel.y = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&wheel);
  push_text("n");
  push_text("+");
  push_key(SDLK_HOME);
  using K = InputEvent::Kind;
  struct Want {
    K kind;
    int x, y, button, buttons, wheel;
    const char* key;
  };
  // The wheel and key events carry no position of their own and are expected at the last known
  // one, 130 and 70. The held buttons stay 1 from the press through the move and drop to 0 with
  // the release.
  const Want wants[] = {{K::kPress, 100, 50, 1, 1, 0, ""},   {K::kMove, 120, 60, 0, 1, 0, ""},
                        {K::kRelease, 130, 70, 1, 0, 0, ""}, {K::kWheel, 130, 70, 0, 0, 2, ""},
                        {K::kKey, 130, 70, 0, 0, 0, "N"},    {K::kKey, 130, 70, 0, 0, 0, "+"},
                        {K::kKey, 130, 70, 0, 0, 0, "Home"}};
  for (const Want& w : wants) {
    auto e = window_->poll_event(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, w.kind);
    EXPECT_EQ(e->x, w.x);
    EXPECT_EQ(e->y, w.y);
    EXPECT_EQ(e->button, w.button);
    EXPECT_EQ(e->buttons, w.buttons);
    EXPECT_EQ(e->wheel, w.wheel);
    EXPECT_EQ(e->key, w.key);
  }
  // Seven pushes gave seven events; the wait of 20 would let a late extra one show up.
  EXPECT_FALSE(window_->poll_event(20));
  push_button(2 * 7, 2 * 8, SDL_BUTTON_RIGHT);
  auto press = window_->poll_mouse(0);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->code, 2);
  EXPECT_EQ(press->x_px, 7);
  EXPECT_FALSE(window_->poll_event(0)) << "the press went to the report, not to the events as well";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window_->poll_mouse(0);
  EXPECT_TRUE(closed_);
  EXPECT_EQ(ended_, "") << "closing is no failure of the input";
}

// F12 takes the picture into the capture folder when one is set, at the next free number there.
TEST_F(WindowTest, ScreenshotGoesIntoTheCaptureFolder) {
  // A writable array, because mkdtemp replaces the six X characters in place.
  char folder[] = "/tmp/ovaldemo-window-shots-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string dir = folder;
  // An empty file is enough to occupy number 1, which makes 2 the next free one.
  if (std::FILE* taken = std::fopen((dir + "/ovaldemo-1.png").c_str(), "wb")) std::fclose(taken);
  std::vector<std::string> written;
  window_.reset();
  context_.capture_dir = dir;
  // Records the path and reports success without writing a picture.
  context_.capture = [&written](const std::string& path, std::string*) {
    written.push_back(path);
    return true;
  };
  std::string error;
  window_ = make_window_frontend(context_, &error);
  ASSERT_NE(window_, nullptr) << error;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&key);
  window_->poll_mouse(20);
  // Comparing the whole vector also proves that one key press takes exactly one picture. A
  // mismatch does not end the test, so the folder is still removed.
  EXPECT_EQ(written, std::vector<std::string>{dir + "/ovaldemo-2.png"});
  std::filesystem::remove_all(dir);
}

TEST_F(WindowTest, TicksCountRealTime) {
  const auto before = window_->ticks();
  SDL_Delay(100);
  const auto after = window_->ticks();
  // At about 1.23 ticks a millisecond, 110 ticks are some 89 ms, which leaves room for a coarse
  // clock, and 2000 are some 1.6 s, which leaves room for a busy machine that wakes late.
  EXPECT_GE(after - before, 110u);  // 100 ms are about 123 ticks
  EXPECT_LT(after - before, 2000u);
}

}  // namespace
}  // namespace raduvod
