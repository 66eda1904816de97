// The device's functions of our own: the picture kept at its own resolution and its view, input events
// beyond the mouse report, and the program's own transcript lines.
#include "raduvod/device.h"
#include "raduvod/picture_file.h"

namespace raduvod {

bool Device::own_picture_load(const std::string& path, std::string* error) {
  std::string why;
  std::optional<FullPicture> full = read_full_picture(path, &why);
  if (!full) {
    *error = path + " " + why;
    return false;
  }
  picture_.keep(full->width, full->height, full->bits, std::move(full->samples8), std::move(full->samples16));
  return true;
}

bool Device::own_picture_view(double zoom, double origin_x, double origin_y) {
  // Checked before the memory is asked for writable, so that a refused view leaves it as it was.
  if (!picture_.has_picture() || memories_.shown() == nullptr) return false;
  std::uint8_t* shown = memories_.gray(memories_.selected_gray());
  return picture_.view(zoom, origin_x, origin_y, shown, ImageMemories::kWidth, ImageMemories::kHeight);
}

InputEvent Device::own_event(std::int32_t wait_ms) {
  stop_if_asked();
  std::optional<InputEvent> event = frontend_->poll_event(0);
  if (!event) {
    present_if_changed();
    if (wait_ms > 0) event = frontend_->poll_event(wait_ms);
  }
  InputEvent result;
  if (event) {
    result = std::move(*event);
  } else {
    result.x = last_mouse_.x_px;
    result.y = last_mouse_.y_px;
  }
  last_mouse_.x_px = result.x;
  last_mouse_.y_px = result.y;
  recorder_.event(result);
  return result;
}

void Device::own_transcript(const char* utf8) {
  if (utf8 == nullptr || !transcript_.is_open()) return;
  // One line stays one line, in UTF-8: a control character in it (a line end) shows as U+FFFD, as does a
  // byte of no well-formed character.
  transcript_.write_line(transcript_name(utf8));
}

}  // namespace raduvod
