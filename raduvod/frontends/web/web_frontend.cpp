// The canvas front end. Everything that touches the page goes through the few functions below, which
// call the page's object (ovaldemoPage, defined by web/page.js in the same script).
#include "raduvod/frontends/web/web_frontend.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "raduvod/script.h"

namespace raduvod {
namespace {

// One tick is 0.8138 ms.
constexpr double kMsPerTick = 0.8138;
// The replay clock's ticks for each event, as in the headless front end.
constexpr std::uint32_t kTickStep = 20;

// clang-format off
EM_JS(int, page_ready, (), {
  return typeof ovaldemoPage === 'object' && ovaldemoPage.canvas ? 1 : 0;
});

// The oldest mouse event into out[0..3] (x, y, code, and the clock steps of a replay's idle line); 0
// when none is waiting.
EM_JS(int, page_take_mouse, (int32_t* out), {
  var e = ovaldemoPage.takeMouse();
  if (!e) return 0;
  HEAP32[out >> 2] = e.x;
  HEAP32[(out >> 2) + 1] = e.y;
  HEAP32[(out >> 2) + 2] = e.code;
  HEAP32[(out >> 2) + 3] = e.steps || 0;
  return 1;
});

// The page's queue from now on keeps what only input events carry: releases and the wheel.
EM_JS(void, page_want_events, (), {
  ovaldemoPage.wantEvents = true;
});

// The oldest mouse event as an input event into out[0..5] (x, y, kind: 0 move, 1 press, 2 release,
// 3 wheel; button or wheel steps; keys held; replay steps); 0 when none is waiting.
EM_JS(int, page_take_event, (int32_t* out), {
  var e = ovaldemoPage.takeMouse();
  if (!e) return 0;
  var o = out >> 2;
  HEAP32[o] = e.x;
  HEAP32[o + 1] = e.y;
  HEAP32[o + 2] = e.wheel ? 3 : e.release ? 2 : e.code ? 1 : 0;
  HEAP32[o + 3] = e.wheel || e.release || e.code || 0;
  HEAP32[o + 4] = e.buttons || 0;
  HEAP32[o + 5] = e.steps || 0;
  return 1;
});

// Whether the page counts time as a replay does (?clock=replay): a fixed step for every event.
EM_JS(int, page_replay_clock, (), {
  return ovaldemoPage.replayClock ? 1 : 0;
});

// The oldest typed input as UTF-8 into buffer: 1 for text, 2 for a key name, 0 when none is waiting.
EM_JS(int, page_take_key, (char* buffer, int size), {
  var k = ovaldemoPage.takeKey();
  if (!k) return 0;
  stringToUTF8(k.text !== undefined ? k.text : k.key, buffer, size);
  return k.text !== undefined ? 1 : 2;
});

EM_JS(void, page_discard_keys, (), {
  ovaldemoPage.keys.length = 0;
});

// Hands control back to the browser until an input event arrives or timeout_ms have passed (a negative
// timeout: until an input event arrives).
EM_ASYNC_JS(void, page_wait, (int timeout_ms), {
  await ovaldemoPage.wait(timeout_ms);
});

EM_JS(void, page_present, (const uint8_t* rgba, int width, int height), {
  ovaldemoPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// clang-format on

class WebFrontend final : public Frontend {
 public:
  explicit WebFrontend(FrontendContext context)
      : context_(std::move(context)),
        start_ms_(emscripten_get_now()),
        replay_clock_(page_replay_clock() != 0) {}

  std::optional<MouseReport> poll_mouse(int timeout_ms) override {
    return poll(timeout_ms, [this] { return take_mouse(); });
  }

  std::optional<KeyInput> poll_keys(int timeout_ms) override {
    return poll(timeout_ms, [] { return take_key(); });
  }

  std::optional<InputEvent> poll_event(int timeout_ms) override {
    if (!events_) {
      page_want_events();
      events_ = true;
    }
    return poll(timeout_ms, [this] { return take_event(); });
  }

  void discard_keys() override { page_discard_keys(); }

  void present(const Frame& frame) override {
    // The device asks when the picture may have changed; the canvas is drawn only when it did.
    bool changed = !presented_;
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const std::uint32_t p = frame[i];
      std::uint8_t* px = &rgba_[4 * i];
      const std::uint8_t r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8),
                         b = static_cast<std::uint8_t>(p);
      if (px[0] != r || px[1] != g || px[2] != b) {
        px[0] = r;
        px[1] = g;
        px[2] = b;
        changed = true;
      }
    }
    if (!changed) return;
    quiet_ = false;
    presented_ = true;
    page_present(rgba_.data(), kDisplayWidth, kDisplayHeight);
  }

  std::uint32_t ticks() override {
    asked_time_ = true;
    if (replay_clock_) return replay_ticks_;
    return static_cast<std::uint32_t>(
        static_cast<std::uint64_t>((emscripten_get_now() - start_ms_) / kMsPerTick));
  }

  bool at_finish(std::string*) override {
    // The program ends with the picture it leaves: the page keeps showing it.
    present(context_.compose());
    return true;
  }

 private:
  // What take gives, after a wait for it when nothing is waiting.
  template <typename Take>
  auto poll(int timeout_ms, Take take) -> decltype(take()) {
    auto got = take();
    if (!got && timeout_ms > 0) {
      wait(timeout_ms);
      got = take();
    }
    if (got) quiet_ = false;
    return got;
  }

  // A wait that finds nothing to take. The program polls in a loop, and a wait of about a frame lets it
  // run again soon; but when it only polled again since the last such wait, without reading the clock
  // or changing the picture, nothing it does depends on time, and the wait lasts until input arrives:
  // the page then does no work at all.
  void wait(int timeout_ms) {
    const bool idle = quiet_ && !asked_time_;
    quiet_ = true;
    asked_time_ = false;
    page_wait(idle ? -1 : timeout_ms);
  }

  std::optional<MouseReport> take_mouse() {
    std::int32_t e[4];
    if (!page_take_mouse(e)) return std::nullopt;
    replay_ticks_ += kTickStep * static_cast<std::uint32_t>(e[3] > 0 ? e[3] : 1);
    return MouseReport{e[0], e[1], e[2]};
  }

  // A key outside a dialog, then the mouse's events: a key is named as a script's key line names it (a
  // letter in upper case), typed text of more than one character is no key.
  std::optional<InputEvent> take_event() {
    if (std::optional<KeyInput> input = take_key()) {
      std::string name = input->key;
      // The page brings a blank as typed text; the script and the window name it Space.
      if (name.empty() && input->text.size() == 1)
        name = input->text[0] == ' ' ? std::string("Space") : character_key_name(input->text[0]).value_or("");
      replay_ticks_ += kTickStep;
      if (name.empty()) return take_event();
      InputEvent e;
      e.kind = InputEvent::Kind::kKey;
      e.key = name;
      e.x = x_;
      e.y = y_;
      e.buttons = buttons_;
      return e;
    }
    std::int32_t v[6];
    if (!page_take_event(v)) return std::nullopt;
    replay_ticks_ += kTickStep * static_cast<std::uint32_t>(v[5] > 0 ? v[5] : 1);
    InputEvent e;
    constexpr InputEvent::Kind kKinds[] = {InputEvent::Kind::kMove, InputEvent::Kind::kPress,
                                           InputEvent::Kind::kRelease, InputEvent::Kind::kWheel};
    e.kind = kKinds[v[2] & 3];
    e.x = x_ = v[0];
    e.y = y_ = v[1];
    if (e.kind == InputEvent::Kind::kPress || e.kind == InputEvent::Kind::kRelease) e.button = v[3];
    if (e.kind == InputEvent::Kind::kWheel) e.wheel = v[3];
    e.buttons = buttons_ = v[4];
    if (v[5] > 0) e.idle = v[5];
    return e;
  }

  static std::optional<KeyInput> take_key() {
    char buffer[256];
    const int kind = page_take_key(buffer, sizeof buffer);
    if (kind == 0) return std::nullopt;
    if (kind == 1) return KeyInput{buffer, {}};
    return KeyInput{{}, buffer};
  }

  FrontendContext context_;
  double start_ms_;
  bool replay_clock_;
  std::uint32_t replay_ticks_ = 0;
  std::vector<std::uint8_t> rgba_ =
      std::vector<std::uint8_t>(std::size_t{4} * kDisplayWidth * kDisplayHeight, 255);
  bool presented_ = false;
  bool events_ = false;      // the program takes input events, not only mouse reports
  std::int32_t x_ = kDisplayWidth / 2 - 1, y_ = kDisplayHeight / 2 - 1, buttons_ = 0;
  bool quiet_ = false;       // nothing came in and nothing was shown since the last wait
  bool asked_time_ = false;  // the program read the clock since the last wait
};

}  // namespace

std::unique_ptr<Frontend> make_web_frontend(const FrontendContext& context, const Settings&,
                                            std::string* error) {
  if (!page_ready()) {
    *error = "RADUVOD_VIDEO=web: there is no page with a canvas (web/page.js) around this program";
    return nullptr;
  }
  return std::make_unique<WebFrontend>(context);
}

}  // namespace raduvod
