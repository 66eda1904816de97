// The headless front end: input from a script of events, frames only as PNG captures, and a virtual
// clock, so that a script replays the same way on every machine. It never waits. The script is checked
// whole before the program starts and then replayed: a short file from memory, where it was read once,
// anything else as a stream, so that its length costs no memory.
#ifndef RADUVOD_FRONTENDS_HEADLESS_HEADLESS_H
#define RADUVOD_FRONTENDS_HEADLESS_HEADLESS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "raduvod/frontends/frontend.h"
#include "raduvod/script.h"
#include "raduvod/settings.h"

namespace raduvod {

// The most of a script that is kept while it is checked, when it comes from a pipe (which cannot be read
// twice): it waits in an unnamed temporary file.
inline constexpr std::uint64_t kMaxPipedScript = std::uint64_t{256} << 20;
// The longest script file that is read whole at once rather than streamed.
inline constexpr std::size_t kWholeScript = 64 * 1024;

class HeadlessFrontend final : public Frontend {
 public:
  // Ticks per mouse report; an `idle N` line is one report that advances the clock N steps at once.
  static constexpr std::uint32_t kTickStep = 20;

  // Replays what the reader gives. Capture lines write their file into capture_dir (the current folder
  // when empty).
  HeadlessFrontend(FrontendContext context, ScriptReader reader, std::string capture_dir = {});

  std::optional<MouseReport> poll_mouse(int timeout_ms) override;
  std::optional<KeyInput> poll_keys(int timeout_ms) override;
  // Every line is an event here: a move carries the keys that presses hold until their releases, and
  // `idle N` is one event of nothing that stands for N. Typed text belongs to a dialog and is passed over.
  std::optional<InputEvent> poll_event(int timeout_ms) override;
  void present(const Frame&) override {}
  bool shows_frames() const override { return false; }
  std::uint32_t ticks() override { return ticks_; }
  bool at_finish(std::string* error) override;

 private:
  // The next event, read when first asked for; null at the end of the script. A line that turns out
  // malformed (a script changed since it was checked) ends the run with its message.
  const ScriptEvent* peek();
  void take() { next_.reset(); }
  // Runs the capture lines that come next; the next event is then input or the end. False with the
  // reason when a capture could not be written.
  bool run_captures(std::string* error);
  // The same while the program runs: a capture that cannot be written ends the run.
  void run_captures_or_end();
  // The next line that is not a capture (the captures before it run first); the end of the script ends
  // the run.
  ScriptEvent next_input();
  // The position (clamped), the keys held and the clock after a move, press, release or wheel line.
  void move_to(const ScriptEvent& event);
  [[noreturn]] void end_of_script();

  FrontendContext context_;
  ScriptReader reader_;
  std::string capture_dir_;
  std::optional<ScriptEvent> next_;
  bool ended_ = false;
  std::int64_t last_line_ = 0;
  MouseReport position_{kCursorHome.x, kCursorHome.y, 0};
  std::int32_t held_ = 0;  // bit 0 the first key, bit 1 the second: pressed and not yet released
  std::uint32_t ticks_ = 0;
};

// The headless front end over the script that RADUVOD_INPUT names (a file, or - for standard input);
// null with the reason when the script cannot be read or has a malformed line anywhere.
std::unique_ptr<Frontend> make_headless_frontend(const FrontendContext& context, const Settings& settings,
                                                 std::string* error);

}  // namespace raduvod

#endif
