// The prompt dialog of functions 1020 to 1053: a box with a prompt line over an answer field that takes
// typed code page 932 text. This is the model of one dialog (its words, its geometry, its answer) and the
// table of live dialogs behind their handles; drawing and input belong to the display and the device.
#ifndef RADUVOD_CORE_PROMPT_DIALOG_H
#define RADUVOD_CORE_PROMPT_DIALOG_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/core/display.h"

namespace raduvod {

class PromptDialog {
 public:
  static constexpr std::size_t kPromptLimit = 40;  // bytes of prompt shown; the rest is not read
  static constexpr std::size_t kAnswerArea = 40;   // the caller's answer area: 39 bytes and a NUL
  static constexpr std::size_t kAnswerLimit = kAnswerArea - 1;
  static constexpr std::int32_t kMaxSpacing = 64;  // the largest margin, gap or padding in pixels
  static constexpr std::int32_t kGlyphHeight = kGlyphRows;

  // Function 1030: the prompt, at most kPromptLimit bytes of a NUL-terminated text (null is empty).
  void set_prompt(const char* sjis);
  const std::string& prompt() const { return prompt_; }

  // Function 1022 words 2 to 5: the margins between the box's edge and its contents, horizontal and
  // vertical; the longest answer in bytes (1 to 39; any other value, 0 among them, gives 39); a fifth
  // word that is not used. False, and nothing changed, for a margin outside 0..kMaxSpacing.
  bool set_layout(std::int32_t margin_x, std::int32_t margin_y, std::int32_t longest, std::int32_t unused);
  // Function 1053 words 2 to 5: the box's top left corner on the display, the gap between the prompt
  // and the field, and the padding inside the field around the typed text. False, and nothing changed,
  // for a gap or padding outside 0..kMaxSpacing. Until it is placed a dialog is centred on the display.
  bool place(std::int32_t x, std::int32_t y, std::int32_t gap, std::int32_t padding);

  std::int32_t longest() const { return longest_; }
  // The whole box and the answer field inside it, display pixels; they may reach off the display.
  Rect box() const;
  Rect field() const;
  // Where the prompt's first cell and the answer's first cell start (top left of a 16-row glyph).
  std::int32_t prompt_x() const { return box().x0 + margin_x_; }
  std::int32_t prompt_y() const { return box().y0 + margin_y_; }
  std::int32_t answer_x() const { return field().x0 + padding_; }
  std::int32_t answer_y() const { return field().y0 + padding_; }
  // True when the whole box lies on the display: only such a dialog opens.
  bool fits_display() const;

  // ---- the answer being typed ----
  void clear_answer();
  // One character of code page 932 (1 or 2 bytes), appended when it is a printable character of the
  // code page and there is room; false, answer unchanged, otherwise.
  bool type(std::string_view cp932_char);
  // Takes away the last character; false when the answer is empty.
  bool backspace();
  const std::string& answer() const { return answer_; }
  // The answer and its NUL into an area of kAnswerArea bytes; with cancelled, an empty text.
  void write_answer(char* area, bool cancelled) const;

  // Open state: what was under the box while it is shown.
  bool is_open() const { return open_; }
  void set_open(SavedArea under);
  SavedArea take_under();

 private:
  std::string prompt_;
  std::string answer_;
  std::vector<std::uint8_t> char_bytes_;  // bytes of each character of the answer, in order
  std::int32_t margin_x_ = 9, margin_y_ = 9;
  std::int32_t longest_ = kAnswerLimit;
  std::int32_t gap_ = 5, padding_ = 5;
  bool placed_ = false;
  std::int32_t x_ = 0, y_ = 0;
  bool open_ = false;
  SavedArea under_;
};

// The live dialogs by handle. Handles are positive and not given twice in a session (until the int32
// range wraps), so a released handle is not mistaken for a newer dialog.
class DialogTable {
 public:
  static constexpr std::size_t kMaxAlive = 8;

  // Function 1020: a new dialog's handle, or -1 when kMaxAlive are alive.
  std::int32_t create();
  // Null for a handle that names no live dialog.
  PromptDialog* find(std::int32_t handle);
  // Function 1021: false for a handle that names no live dialog. The dialog is gone; putting back what
  // an open one covered is the caller's.
  bool release(std::int32_t handle);
  std::size_t alive() const { return dialogs_.size(); }
  // The dialog that is open, if any: one at a time, so that what each covered is put back in order.
  PromptDialog* open_dialog();

 private:
  struct Entry {
    std::int32_t handle;
    std::unique_ptr<PromptDialog> dialog;
  };
  std::vector<Entry> dialogs_;
  std::int32_t next_ = 1;
};

}  // namespace raduvod

#endif
