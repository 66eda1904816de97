// The recorder of the session's input.
#include "raduvod/recorder.h"

#include <algorithm>

namespace raduvod {

// Writes a session's input as script lines, holding back runs of reports that change nothing and
// counting them in one number. Each line that records something else first writes that count out,
// so the script keeps the order in which the input came. The last place written is remembered,
// because only a report without a press at that place counts as idle. Closing writes the remaining
// count before the file goes.
bool InputRecorder::open(const std::string& path, std::string* error) {
  close();
  idle_ = 0;
  if (!file_.open(path, "wb", error)) return false;
  file_.write_line("# the input of a session; replay it with RADUVOD_VIDEO=headless RADUVOD_INPUT=this file");
  return true;
}

void InputRecorder::report(const MouseReport& r) {
  if (!file_.is_open()) return;
  // A press is written even at the same place. Five reports at a new place (10, 20) give "move 10
  // 20" and leave four gathered.
  if (r.code == 0 && r.x_px == x_ && r.y_px == y_) {
    idle_ += r.reports;
    return;
  }
  flush_idle();
  x_ = r.x_px;
  y_ = r.y_px;
  std::string line = r.code != 0 ? "press " + std::to_string(r.code) + " " : "move ";
  line += std::to_string(r.x_px) + " " + std::to_string(r.y_px);
  file_.write_line(line);
  // A report that stands for more than one (an idle) has the rest after it.
  if (r.reports > 1) idle_ = r.reports - 1;
}

void InputRecorder::event(const InputEvent& e) {
  if (!file_.is_open()) return;
  if (e.kind == InputEvent::Kind::kNone) {
    idle_ += e.idle;
    return;
  }
  flush_idle();
  // Not " " + ...: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
  const std::string at = std::string(" ").append(std::to_string(e.x)) + " " + std::to_string(e.y);
  switch (e.kind) {
    case InputEvent::Kind::kMove:
      file_.write_line("move" + at);
      break;
    case InputEvent::Kind::kPress:
      file_.write_line("press " + std::to_string(e.button) + at);
      break;
    case InputEvent::Kind::kRelease:
      file_.write_line("release " + std::to_string(e.button) + at);
      break;
    case InputEvent::Kind::kWheel:
      file_.write_line("wheel " + std::to_string(e.wheel) + at);
      break;
    case InputEvent::Kind::kKey:
      file_.write_line("key " + e.key);
      // Returning here keeps the remembered place.
      return;  // a key is not a place
    case InputEvent::Kind::kNone:
      break;
  }
  x_ = e.x;
  y_ = e.y;
}

void InputRecorder::keys(const KeyInput& input) {
  if (!file_.is_open()) return;
  flush_idle();
  if (!input.text.empty()) {
    file_.write_line("type " + input.text);
  } else if (!input.key.empty()) {
    file_.write_line("key " + input.key);
  }
}

void InputRecorder::flush_idle() {
  while (idle_ > 0) {
    // A count of 3000000000 becomes "idle 2147483647" and "idle 852516353".
    const std::int64_t n = std::min(idle_, kMaxIdleLine);
    file_.write_line("idle " + std::to_string(n));
    idle_ -= n;
  }
}

void InputRecorder::close() {
  if (!file_.is_open()) return;
  flush_idle();
  file_.close();
}

}  // namespace raduvod
