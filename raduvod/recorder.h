// The session's input written as a script that the headless front end replays: one line for every mouse
// report the program was given, so that the replay hands the program the same reports in the same order.
#ifndef RADUVOD_RECORDER_H
#define RADUVOD_RECORDER_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "raduvod/frontends/frontend.h"

namespace raduvod {

class InputRecorder {
 public:
  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder() { close(); }

  // Starts a new script at path; false with a reason in *error.
  bool open(const std::string& path, std::string* error);
  bool is_open() const { return file_ != nullptr; }
  // One report of the mouse: a press, a move to a new position, or a report without either (these are
  // gathered into one `idle N` line).
  void report(const MouseReport& report);
  // Typed input a dialog took: a `type TEXT` or a `key NAME` line.
  void keys(const KeyInput& input);
  // Writes what is gathered and closes the script.
  void close();

 private:
  void flush_idle();

  std::FILE* file_ = nullptr;
  std::int64_t idle_ = 0;
  std::int32_t x_ = kCursorHome.x, y_ = kCursorHome.y;
};

}  // namespace raduvod

#endif
