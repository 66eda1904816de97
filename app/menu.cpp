// The application's entry: sets up the display, draws the menu bar and runs the mouse loop that moves the
// cursor and dispatches presses of the first key on the bar's buttons.
#include <cstdint>

#include "app/app.h"
#include "app/constants.h"
#include "syslib/syslib.h"
#include "system_texts.h"

namespace {

using namespace app;

// The item buttons stand 95 pixels apart and HELP and QUIT 65, so the labels of a pair are as wide in
// one language as in the other (the Japanese widths are checked when the texts are converted).
constexpr char kSetDotsEnglish[] = " SET DOTS ";
constexpr char kExecEnglish[] = "   EXEC   ";
constexpr char kHelpEnglish[] = " HELP ";
constexpr char kQuitEnglish[] = " QUIT ";
static_assert(sizeof kSetDotsEnglish == sizeof TEXT_MENU_SET_DOTS &&
              sizeof kExecEnglish == sizeof TEXT_MENU_EXEC);
static_assert(sizeof kHelpEnglish == sizeof TEXT_MENU_HELP && sizeof kQuitEnglish == sizeof TEXT_MENU_QUIT);

const LabelPair kSetDotsLabel = {{kSetDotsEnglish, TEXT_MENU_SET_DOTS}};
const LabelPair kExecLabel = {{kExecEnglish, TEXT_MENU_EXEC}};
const LabelPair kHelpLabel = {{kHelpEnglish, TEXT_MENU_HELP}};
const LabelPair kQuitLabel = {{kQuitEnglish, TEXT_MENU_QUIT}};

// Left edges of the four item buttons, of HELP and of QUIT; every button's top is at y = 0.
constexpr int32_t kItemX[4] = {0, 95, 190, 285};
constexpr int32_t kHelpX = 380;
constexpr int32_t kQuitX = 445;
// A press counts on the bar only strictly inside 0 < y < kBarBottom.
constexpr int32_t kBarBottom = 22;

constexpr int32_t kUiPlane = 32;
constexpr int32_t kVisiblePlanes = 224;

struct HelpLine {
  int32_t column, row;
  const char* text;
};
const HelpLine kHelpLines[] = {
    {10, 8, TEXT_HELP_HEADING},
    {11, 10, TEXT_HELP_LINE_1},
    {11, 12, TEXT_HELP_LINE_2},
};

}  // namespace

extern "C" {

const char* PickLabel(const LabelPair* pair, LangIndex lang) { return pair->text[lang == 1 ? 1 : 0]; }

void DrawMenuBar(const char* item1, const char* item2, const char* item3, const char* item4) {
  const char* items[4] = {item1, item2, item3, item4};
  for (int i = 0; i < 4; ++i)
    if (items[i]) Lib_button(kItemX[i], 0, items[i], 1);
  const LangIndex lang = Lib_lang();
  Lib_button(kHelpX, 0, PickLabel(&kHelpLabel, lang), 1);
  Lib_button(kQuitX, 0, PickLabel(&kQuitLabel, lang), 1);
}

void DrawMainMenu(void) {
  const LangIndex lang = Lib_lang();
  DrawMenuBar(PickLabel(&kSetDotsLabel, lang), PickLabel(&kExecLabel, lang), nullptr, nullptr);
}

void ShowHelp(void) {
  for (const HelpLine& line : kHelpLines) Lib_text(line.column, line.row, line.text);
}

MenuHit MenuHitTest(int32_t x, int32_t y) {
  if (!(0 < y && y < kBarBottom)) return kMenuNone;
  if (0 < x && x < kItemX[1]) return kMenuSetDots;
  if (kItemX[1] < x && x < kItemX[2]) return kMenuExec;
  if (kHelpX < x && x < kQuitX) return kMenuHelp;
  if (kQuitX < x && x < 511) return kMenuQuit;
  return kMenuNone;
}

int32_t AppMain(int32_t argc, char** argv) {
  (void)argc;
  (void)argv;
  Lib_planeselect(kUiPlane);
  Lib_planeenable(kVisiblePlanes);
  Lib_clearplanes(kDrawingPlanes);
  Lib_cursorinit();
  DrawMainMenu();
  Lib_cursoron(kCursorHomeX, kCursorHomeY);

  CursorTrack track = {kCursorHomeX, kCursorHomeY};
  for (;;) {
    int32_t x, y;
    const int32_t code = TrackMouse(&track, &x, &y);
    if (code != 1) continue;
    switch (MenuHitTest(x, y)) {
      case kMenuSetDots:
        Lib_clearplanes(kDrawingPlanes);
        SetDots();
        DrawMainMenu();
        break;
      case kMenuExec:
        Lib_clearplanes(kDrawingPlanes);
        ExecEllipse();
        DrawMainMenu();
        break;
      case kMenuHelp:
        Lib_clearplanes(kDrawingPlanes);
        ShowHelp();
        DrawMainMenu();
        break;
      case kMenuQuit:
        return 0;
      case kMenuNone:
        break;
    }
  }
}

}  // extern "C"
