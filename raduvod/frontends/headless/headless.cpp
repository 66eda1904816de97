// Replay of a script of input events.
#include "raduvod/frontends/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "raduvod/host.h"

namespace raduvod {
namespace {

std::optional<std::string> read_script(const std::string& path, std::string* error) {
  if (path != "-") {
    std::string reason;
    auto text = host_read_file(path, &reason);
    if (!text) *error = "RADUVOD_INPUT: cannot read the script " + path + ": " + reason;
    return text;
  }
  // Standard input is the device's own: the host hands over no stream of its own.
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) text.append(chunk, got);
  return text;
}

}  // namespace

std::unique_ptr<Frontend> make_headless_frontend(const FrontendContext& context, const Settings& settings,
                                                 std::string* error) {
  auto text = read_script(settings.input, error);
  if (!text) return nullptr;
  std::string name = settings.input == "-" ? "(standard input)" : settings.input;
  auto events = parse_script(*text, name, error);
  if (!events) return nullptr;
  return std::make_unique<HeadlessFrontend>(context, name, std::move(*events));
}

HeadlessFrontend::HeadlessFrontend(FrontendContext context, std::string script_name,
                                   std::vector<ScriptEvent> events)
    : context_(std::move(context)), name_(std::move(script_name)), events_(std::move(events)) {}

bool HeadlessFrontend::run_captures(std::string* error) {
  while (next_ < events_.size() && events_[next_].kind == ScriptEvent::Kind::kCapture) {
    const ScriptEvent& e = events_[next_++];
    last_line_ = e.line;
    std::string why;
    if (!context_.capture(e.text, &why)) {
      *error = name_ + ":" + std::to_string(e.line) + ": cannot write the capture " + e.text + ": " + why;
      return false;
    }
  }
  return true;
}

void HeadlessFrontend::run_captures_or_end() {
  std::string error;
  if (!run_captures(&error)) context_.input_ended(error);
}

bool HeadlessFrontend::at_finish(std::string* error) {
  // The program ended with the picture it leaves: the captures right after the input it used show it.
  return run_captures(error);
}

void HeadlessFrontend::end_of_script() {
  std::string where = last_line_ > 0 ? " after line " + std::to_string(last_line_) : "";
  context_.input_ended(name_ + ": the script ended before the program did (its last event was used" + where +
                       "); add input events or end the program in the script");
  std::abort();  // input_ended does not come back
}

std::optional<MouseReport> HeadlessFrontend::poll_mouse(int) {
  for (;;) {
    if (idle_left_ > 0) {
      --idle_left_;
      ticks_ += kTickStep;
      return MouseReport{position_.x_px, position_.y_px, 0};
    }
    run_captures_or_end();
    if (next_ >= events_.size()) end_of_script();
    const ScriptEvent& e = events_[next_++];
    last_line_ = e.line;
    switch (e.kind) {
      case ScriptEvent::Kind::kMove:
      case ScriptEvent::Kind::kPress:
        position_.x_px = std::clamp<std::int32_t>(e.x, 0, kDisplayWidth - 1);
        position_.y_px = std::clamp<std::int32_t>(e.y, 0, kDisplayHeight - 1);
        ticks_ += kTickStep;
        return MouseReport{position_.x_px, position_.y_px, e.kind == ScriptEvent::Kind::kPress ? e.key : 0};
      case ScriptEvent::Kind::kIdle:
        idle_left_ = e.count;
        break;
      case ScriptEvent::Kind::kType:
      case ScriptEvent::Kind::kKey:
      case ScriptEvent::Kind::kCapture:
        break;  // typed input belongs to a dialog; a mouse poll passes over it
    }
  }
}

std::optional<KeyInput> HeadlessFrontend::poll_keys(int) {
  run_captures_or_end();
  if (idle_left_ > 0 || next_ >= events_.size()) return std::nullopt;
  const ScriptEvent& e = events_[next_];
  if (e.kind == ScriptEvent::Kind::kType) {
    ++next_;
    last_line_ = e.line;
    return KeyInput{e.text, {}};
  }
  if (e.kind == ScriptEvent::Kind::kKey) {
    ++next_;
    last_line_ = e.line;
    return KeyInput{{}, e.text};
  }
  return std::nullopt;
}

}  // namespace raduvod
