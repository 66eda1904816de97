// Every text the measuring program shows, in the system's language (English or Japanese); the Japanese
// ones are Shift-JIS bytes from texts/measure_texts.txt. Format texts take the arguments their names say.
#pragma once

namespace measure {

struct Texts {
  // FIT NEXT UNDO DEL WHOLE SCALE SNAP REFIT HELP QUIT: the bar's labels, each as long as it is
  // (a button is 8 pixels a byte and its frame), so that the ten fit across the display.
  const char* buttons[10];
  const char *dots, *snap_on, *snap_off;
  const char *centre, *axes, *tilt, *area, *rms, *outliers, *algebraic;
  const char *too_few /* %d */, *too_many, *no_ellipse, *no_memory, *not_refined;
  const char *kept /* %d */, *nothing_kept, *refitted /* %d */, *no_outliers;
  const char *scale_first, *scale_second, *scale_prompt, *scale_set /* %s %s */, *scale_bad /* %s */,
      *scale_short, *cancelled, *snapping_on, *snapping_off;
  const char* help[9];
};

// The texts for the language the system answers (0 English, 1 Japanese).
const Texts& texts_for(int language);

}  // namespace measure
