// The session's input written as a script that the headless front end replays: one line for every mouse
// report the program was given, so that the replay hands the program the same reports in the same order.
// Each line is written whole as soon as it is known (see LineFile); reports without a press at the same
// place are gathered into `idle N` lines, none longer than the script reader takes.
#ifndef RADUVOD_RECORDER_H
#define RADUVOD_RECORDER_H

#include <cstdint>
#include <string>

#include "raduvod/frontends/frontend.h"
#include "raduvod/line_file.h"

namespace raduvod {

// The longest idle a script line holds.
inline constexpr std::int64_t kMaxIdleLine = INT32_MAX;

class InputRecorder {
 public:
  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder() { close(); }

  // Starts a new script at path; false with a reason in *error.
  bool open(const std::string& path, std::string* error);
  bool is_open() const { return file_.is_open(); }
  // One report of the mouse: a press, a move to a new position, or reports without either (gathered).
  void report(const MouseReport& report);
  // An input event a program of ours took: a move, press, release, wheel or key line, or for none the
  // reports of nothing it stands for (gathered).
  void event(const InputEvent& event);
  // Typed input a dialog took: a `type TEXT` or a `key NAME` line.
  void keys(const KeyInput& input);
  // Writes what is gathered and closes the script.
  void close();
  // True once the script could not be written.
  bool failed() const { return file_.failed(); }

 private:
  void flush_idle();

  LineFile file_{"RADUVOD_RECORD"};
  std::int64_t idle_ = 0;
  std::int32_t x_ = kCursorHome.x, y_ = kCursorHome.y;
};

}  // namespace raduvod

#endif
