// The confirm button, the continue-or-stop prompt, labelled text lines and the message box: short
// sequences of the system's services around the mouse, the cursor and text output.
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"
#include "system_texts.h"
#include "text/text.h"

namespace {

// Lines formatted here hold 59 characters and the NUL.
constexpr int32_t kLineBytes = 60;

// Spaces written over the continue prompt once a key is pressed; they reach past its end.
constexpr char kPromptBlank[] = "                                  ";
static_assert(sizeof kPromptBlank >= sizeof TEXT_ASK_CONTINUE, "the blank must cover the prompt");

bool inside(int64_t px, int64_t py, int64_t x, int64_t y, int64_t width, int64_t height) {
  return px >= x && px <= x + width && py >= y && py <= y + height;
}

}  // namespace

extern "C" {

int32_t Lib_waitbutton(int32_t x, int32_t y, const char* label) {
  int32_t cx = 0, cy = 0;
  Lib_cursorpos(&cx, &cy);
  const int64_t display_w = Lib_dispwidth();
  const int64_t display_h = Lib_dispheight();
  const bool shown = Lib_cursorstate() != 0;
  if (!shown) Lib_cursoron(cx, cy);
  int32_t bw = 0, bh = 0;
  Lib_buttonsize(static_cast<int32_t>(std::strlen(label)), &bw, &bh);

  if (x < 0 || x > display_w - bw || y < 0 || y > display_h - bh) {
    if (!shown) Lib_cursoroff();
    return -1;
  }

  Lib_button(x, y, label, 1);
  int32_t code = 0;
  int32_t last_x = 0, last_y = 0;
  bool moved_once = false;
  for (;;) {
    int32_t mx = 0, my = 0;
    code = Lib_mouse(&mx, &my);
    if (!moved_once || mx != last_x || my != last_y) {
      Lib_cursormove(mx, my);
      last_x = mx;
      last_y = my;
      moved_once = true;
    }
    if ((code == 1 || code == 2) && inside(mx, my, x, y, bw, bh)) {
      Lib_button(x, y, label, 2);
      break;
    }
  }
  Lib_button(x, y, label, 0);
  if (!shown) Lib_cursoroff();
  return code;
}

int32_t Lib_askcontinue(void) {
  Lib_text(1, 30, TEXT_ASK_CONTINUE);
  int32_t code = 0;
  do {
    int32_t mx = 0, my = 0;
    code = Lib_mouse(&mx, &my);
  } while (code != 1 && code != 2);
  Lib_text(1, 30, kPromptBlank);
  return code;
}

int32_t Lib_textstr(int32_t column, int32_t row, const char* text) {
  char line[kLineBytes];
  Lib_snprintf(line, kLineBytes, "%s", text);
  return Lib_text(column, row, line);
}

int32_t Lib_textint(int32_t column, int32_t row, const char* label, int32_t value) {
  char line[kLineBytes];
  Lib_snprintf(line, kLineBytes, "%s%d", label, value);
  return Lib_text(column, row, line);
}

int32_t Lib_errorbox(int32_t x, int32_t y, const char* message) {
  const char* title = Lib_lang() == 1 ? TEXT_ERROR_TITLE : "Error";
  return Lib_msgbox(x, y, title, message);
}

}  // extern "C"
