// Text into image memory, and the prompt dialog on the device: opened in the interface plane over what it
// covers, run modally on the front end's typed input until Enter or Escape, and closed again, with its
// lines in the transcript.
#include <string>
#include <string_view>

#include "raduvod/core/sjis.h"
#include "raduvod/device.h"

namespace raduvod {
namespace {

// The length of the UTF-8 sequence that starts with b, 0 for a byte that starts none.
std::size_t utf8_length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

void Device::follow_mouse(const MouseReport& report) {
  if (report.x_px != display_.cursor_x() || report.y_px != display_.cursor_y()) {
    display_.cursor_move(report.x_px, report.y_px);
  }
}

std::int32_t Device::memory_text(std::int32_t target, std::int32_t x, std::int32_t y, const char* sjis,
                                 const MemoryTextStyle& style) {
  std::uint8_t* pixels = memories_.gray(target);
  if (pixels == nullptr || sjis == nullptr) return -1;
  static const Font kNoFont;  // without a font every character is a replacement box
  write_memory_text(pixels, ImageMemories::kWidth, ImageMemories::kHeight, font_ ? *font_ : kNoFont, x, y,
                    sjis, style);
  return 0;
}

std::int32_t Device::dialog_release(std::int32_t handle) {
  PromptDialog* d = dialogs_.find(handle);
  if (d == nullptr) return -1;
  if (d->is_open()) display_.restore(d->take_under());
  dialogs_.release(handle);
  return 0;
}

std::int32_t Device::dialog_open(std::int32_t handle) {
  PromptDialog* d = dialogs_.find(handle);
  if (d == nullptr) return -1;
  if (d->is_open()) return 0;
  // One dialog at a time, so that what each one covered is put back in the order it was taken.
  if (dialogs_.open_dialog() != nullptr || !d->fits_display()) return -1;
  d->clear_answer();
  frontend_->discard_keys();
  d->set_open(display_.save(d->box()));
  display_.prompt_dialog(*d);
  if (transcript_.is_open()) {
    transcript_.write_line("dialog " + std::to_string(d->box().x0) + " " + std::to_string(d->box().y0) + " " +
                           sjis_to_utf8(d->prompt().c_str()));
  }
  return 0;
}

std::int32_t Device::dialog_close(std::int32_t handle) {
  PromptDialog* d = dialogs_.find(handle);
  if (d == nullptr || !d->is_open()) return -1;
  display_.restore(d->take_under());
  return 0;
}

std::int32_t Device::dialog_run(std::int32_t handle, char* area) {
  PromptDialog* d = dialogs_.find(handle);
  if (d == nullptr || !d->is_open() || area == nullptr) return -1;
  for (;;) {
    std::optional<KeyInput> input = frontend_->poll_keys(0);
    if (!input) {
      // Nothing typed: the mouse still moves the cursor (its keys do nothing here), and the wait for
      // the next input shows the frame and sleeps about a frame.
      follow_mouse(mouse());
      continue;
    }
    recorder_.keys(*input);
    bool changed = false;
    if (!input->text.empty()) {
      // Character by character; one with no code page 932 form is refused whole. Broken UTF-8 is not
      // typed, and takes nothing after it along: a lead byte whose sequence is cut short (by the end or by
      // a byte that is no continuation byte) is passed over alone, as is a stray continuation byte.
      std::string_view rest = input->text;
      while (!rest.empty()) {
        std::size_t n = utf8_length(static_cast<unsigned char>(rest[0]));
        if (n == 0 || n > rest.size()) n = 1;
        for (std::size_t k = 1; k < n; ++k)
          if ((static_cast<unsigned char>(rest[k]) & 0xC0) != 0x80) n = 1;
        const std::optional<std::string> sjis = utf8_to_sjis(rest.substr(0, n));
        if (sjis && d->type(*sjis)) changed = true;
        rest.remove_prefix(n);
      }
    } else if (input->key == "Enter") {
      d->write_answer(area, false);
      if (transcript_.is_open()) transcript_.write_line("answer " + sjis_to_utf8(d->answer().c_str()));
      return 0;
    } else if (input->key == "Escape") {
      d->write_answer(area, true);
      transcript_.write_line("answer cancelled");
      return 1;
    } else if (input->key == "Backspace") {
      changed = d->backspace();
    } else if (input->key == "Space") {
      changed = d->type(" ");
    }
    if (changed) display_.prompt_dialog(*d);
  }
}

}  // namespace raduvod
