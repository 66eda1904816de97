// What a front end does for the device: it brings input in, takes composed frames out and keeps the tick
// counter. The device model knows nothing of windows or scripts; a front end knows nothing of the
// numbered functions. Positions here are device pixels: a front end maps its own (window) pixels to
// them and clamps to the display before it reports.
#ifndef RADUVOD_FRONTENDS_FRONTEND_H
#define RADUVOD_FRONTENDS_FRONTEND_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "raduvod/core/display.h"

namespace raduvod {

// One report of function 1006: where the mouse is and what key was newly pressed (0 none, 1 first key,
// 2 second key). A press is reported once.
struct MouseReport {
  std::int32_t x_px = 0;
  std::int32_t y_px = 0;
  std::int32_t code = 0;
  // How many reports of this place without a press this one stands for: a script's `idle N` is one
  // report for N, so that the recorder writes the idle it replayed.
  std::int64_t reports = 1;
};

// Typed input for the prompt dialog: a text, or one named key (the names of the script's `key` lines).
struct KeyInput {
  std::string text;
  std::string key;
};

// One input event for the programs of our own, which see more than the mouse report: a move (with the
// keys held, so that a move while a key is held is a drag), a press and a release of either mouse key,
// the wheel, and keys pressed outside a dialog.
struct InputEvent {
  enum class Kind { kNone, kMove, kPress, kRelease, kWheel, kKey };
  Kind kind = Kind::kNone;
  std::int32_t x = 0, y = 0;  // device pixels, clamped to the display
  std::int32_t button = 0;    // press, release: 1 the first (left) key, 2 the second
  std::int32_t buttons = 0;   // the keys held after the event: bit 0 the first, bit 1 the second
  std::int32_t wheel = 0;     // wheel: steps, positive away from the user
  // key: its name as a script's `key` line has it: a letter (upper case), digit or sign ("N", "+"), or a
  // name ("Enter", "Home", "Left", "Backspace", "Delete", "Escape", ...).
  std::string key;
  // none: how many reports of nothing it stands for (a script's `idle N` is one event for N).
  std::int64_t idle = 1;
};

// What the device gives a front end when it starts it.
struct FrontendContext {
  // The picture as the user sees it now (planes through the palette, the cursor on top).
  std::function<const Frame&()> compose;
  // Writes a capture; false with a reason.
  std::function<bool(const std::string& path, std::string* error)> capture;
  // Ends the process when the input ran out: the device writes what it must and says why.
  std::function<void(const std::string& why)> input_ended;
  // Ends the process because the user closed the window: the device writes what it must and the process
  // ends with status 0, as after a quit.
  std::function<void()> closed;
  int scale = 0;  // window scale, 0 for the largest that fits
  std::string capture_dir;  // where captures the user asks for go (RADUVOD_CAPTURE_DIR); empty: the current folder
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // The next mouse report. When none is waiting, waits up to timeout_ms for input and answers nullopt
  // when none came; a front end that never waits (the script) always answers.
  virtual std::optional<MouseReport> poll_mouse(int timeout_ms) = 0;
  // The next typed input for a dialog; nullopt when none is waiting after timeout_ms. A front end that
  // brings in no typed input keeps this one.
  virtual std::optional<KeyInput> poll_keys(int /*timeout_ms*/) { return std::nullopt; }
  // The next input event; nullopt when none came within timeout_ms. A front end that knows only mouse
  // reports and dialog keys keeps this one, made of them: a press is a press (no release follows), any
  // other report a move, and a named key a key; typed text is not a key.
  virtual std::optional<InputEvent> poll_event(int timeout_ms) {
    if (std::optional<KeyInput> keys = poll_keys(0); keys && !keys->key.empty()) {
      InputEvent e;
      e.kind = InputEvent::Kind::kKey;
      e.key = keys->key;
      return e;
    }
    const std::optional<MouseReport> report = poll_mouse(timeout_ms);
    if (!report) return std::nullopt;
    InputEvent e;
    e.kind = report->code != 0 ? InputEvent::Kind::kPress : InputEvent::Kind::kMove;
    e.x = report->x_px;
    e.y = report->y_px;
    e.button = report->code;
    return e;
  }
  // A dialog opens: typed input that came before it is not meant for it. A script keeps its order and
  // drops nothing.
  virtual void discard_keys() {}
  // Shows a frame; called when the picture may have changed.
  virtual void present(const Frame& frame) = 0;
  // False for a front end that shows no frames, so that the device does not compose them for nothing.
  virtual bool shows_frames() const { return true; }
  // The tick counter of function 807: about 1228.8 ticks a second.
  virtual std::uint32_t ticks() = 0;
  // The system is finishing: what the input still asks of the final picture is done now (a script's
  // capture lines that follow the last input used). False with the reason when that failed.
  virtual bool at_finish(std::string* /*error*/) { return true; }
};

}  // namespace raduvod

#endif
