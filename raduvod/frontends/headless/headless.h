// The headless front end: input from a script of events, frames only as PNG captures, and a virtual
// clock, so that a script replays the same way on every machine. It never waits.
#ifndef RADUVOD_FRONTENDS_HEADLESS_HEADLESS_H
#define RADUVOD_FRONTENDS_HEADLESS_HEADLESS_H

#include <cstddef>
#include <vector>

#include "raduvod/frontends/frontend.h"
#include "raduvod/script.h"
#include "raduvod/settings.h"

namespace raduvod {

class HeadlessFrontend final : public Frontend {
 public:
  // Ticks per mouse report.
  static constexpr std::uint32_t kTickStep = 20;

  HeadlessFrontend(FrontendContext context, std::string script_name, std::vector<ScriptEvent> events);

  std::optional<MouseReport> poll_mouse(int timeout_ms) override;
  std::optional<KeyInput> poll_keys(int timeout_ms) override;
  void present(const Frame&) override {}
  bool shows_frames() const override { return false; }
  std::uint32_t ticks() override { return ticks_; }
  bool at_finish(std::string* error) override;

 private:
  // Runs the capture lines that come next; the next event is then input or the end. False with the
  // reason when a capture could not be written.
  bool run_captures(std::string* error);
  // The same while the program runs: a capture that cannot be written ends the run.
  void run_captures_or_end();
  [[noreturn]] void end_of_script();

  FrontendContext context_;
  std::string name_;
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  std::int64_t idle_left_ = 0;
  std::int64_t last_line_ = 0;
  MouseReport position_{kCursorHome.x, kCursorHome.y, 0};
  std::uint32_t ticks_ = 0;
};

// The headless front end over the script that RADUVOD_INPUT names (a file, or - for standard input);
// null with the reason when the script cannot be read or has a malformed line.
std::unique_ptr<Frontend> make_headless_frontend(const FrontendContext& context, const Settings& settings,
                                                 std::string* error);

}  // namespace raduvod

#endif
