// The prompt dialog drawn in the interface plane: a box with a frame, the prompt cut out of it, and the
// answer field under it, framed, with the typed text and a caret bar after it.
#include <string>

#include "raduvod/core/display.h"
#include "raduvod/core/prompt_dialog.h"

namespace raduvod {
namespace {

constexpr int kFrameInset = 2;  // the box's frame, this many pixels inside its edge
constexpr int kCaretWidth = 2;

}  // namespace

void Display::prompt_dialog(const PromptDialog& d) {
  const Rect box = d.box();
  if (!d.fits_display()) return;  // only a box wholly on the display is shown
  ++generation_;
  // The box hides the drawing under it; the device saves and restores the area around it.
  write_rect(box, kDrawPlanes, 0);
  const int64_t x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
  interface_rect(x0, y0, x1, y1, true);
  const int64_t in = kFrameInset;
  interface_rect(x0 + in, y0 + in, x1 - in, y0 + in, false);
  interface_rect(x0 + in, y1 - in, x1 - in, y1 - in, false);
  interface_rect(x0 + in, y0 + in, x0 + in, y1 - in, false);
  interface_rect(x1 - in, y0 + in, x1 - in, y1 - in, false);
  const Rect inner{box.x0 + kFrameInset + 1, box.y0 + kFrameInset + 1, box.x1 - kFrameInset - 1,
                   box.y1 - kFrameInset - 1};
  interface_text(d.prompt_x(), d.prompt_y(), d.prompt().c_str(), inner);

  // The field: a one-pixel outline, the answer cut out of its light face, the caret after the answer.
  const Rect f = d.field();
  interface_rect(f.x0, f.y0, f.x1, f.y1, true);
  interface_rect(f.x0, f.y0, f.x1, f.y0, false);
  interface_rect(f.x0, f.y1, f.x1, f.y1, false);
  interface_rect(f.x0, f.y0, f.x0, f.y1, false);
  interface_rect(f.x1, f.y0, f.x1, f.y1, false);
  const Rect face{f.x0 + 1, f.y0 + 1, f.x1 - 1, f.y1 - 1};
  interface_text(d.answer_x(), d.answer_y(), d.answer().c_str(), face);
  const int64_t caret_x = d.answer_x() + kCellWidth * static_cast<int64_t>(d.answer().size());
  if (caret_x + kCaretWidth - 1 <= face.x1)
    interface_rect(caret_x, d.answer_y(), caret_x + kCaretWidth - 1,
                   d.answer_y() + PromptDialog::kGlyphHeight - 1, false);
}

}  // namespace raduvod
