// The recorder of the session's input.
#include "raduvod/recorder.h"

#include "raduvod/host.h"

namespace raduvod {

bool InputRecorder::open(const std::string& path, std::string* error) {
  close();
  file_ = host_fopen(path, "wb");
  if (file_ == nullptr) {
    *error = "RADUVOD_RECORD: cannot open " + path + " to write the session's input to it";
    return false;
  }
  host_fwrite(file_,
              "# the input of a session; replay it with RADUVOD_VIDEO=headless RADUVOD_INPUT=this file\n");
  return true;
}

void InputRecorder::report(const MouseReport& r) {
  if (file_ == nullptr) return;
  if (r.code == 0 && r.x_px == x_ && r.y_px == y_) {
    ++idle_;
    return;
  }
  flush_idle();
  x_ = r.x_px;
  y_ = r.y_px;
  std::string line = r.code != 0 ? "press " + std::to_string(r.code) + " " : "move ";
  line += std::to_string(r.x_px) + " " + std::to_string(r.y_px) + "\n";
  host_fwrite(file_, line);
}

void InputRecorder::keys(const KeyInput& input) {
  if (file_ == nullptr) return;
  flush_idle();
  if (!input.text.empty()) {
    host_fwrite(file_, "type " + input.text + "\n");
  } else if (!input.key.empty()) {
    host_fwrite(file_, "key " + input.key + "\n");
  }
}

void InputRecorder::flush_idle() {
  if (file_ == nullptr || idle_ == 0) return;
  host_fwrite(file_, "idle " + std::to_string(idle_) + "\n");
  idle_ = 0;
}

void InputRecorder::close() {
  if (file_ == nullptr) return;
  flush_idle();
  host_fclose(file_);
  file_ = nullptr;
}

}  // namespace raduvod
