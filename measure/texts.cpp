// The program's texts in both languages.
#include "measure/texts.h"

#include "measure_texts.h"

namespace measure {

namespace {

// Holds one table of texts for each language, both filled by position in the member order of
// Texts, and texts_for picks between them. Nearly all members are plain char pointers, so two
// swapped entries still compile and show the wrong text, and an entry left off the end becomes a
// null pointer. A new text therefore needs its place in the struct and in both tables. The limits
// 5 and 100 are written out in the wording and must change together with kMinDots and kMaxDots.
const Texts kEnglish{
    {"FIT", "NEXT", "UNDO", "DEL", "WHOLE", "SCALE", "SNAP", "REFIT", "HELP", "QUIT"},
    "dots", "snap", "no snap",
    "centre", "axes", "tilt", "area", "rms", "outliers", "(algebraic)",
    "Too few dots to fit: %d, at least 5 are needed",
    "An object has at most 100 dots",
    "No ellipse through these dots (on a line, or no closed curve)",
    "No work memory left for the fit",
    "The refinement did not converge: the algebraic fit is shown",
    "Object %d kept", "Nothing fitted to keep", "Fitted again without %d outlying dots",
    "No outlying dots to leave out",
    "SCALE: click one end of a known length", "Now click the other end", "Length and unit (10 mm):",
    "Pixel size %s %s", "Not a length: %s", "The two ends are less than a pixel apart",
    "Calibration cancelled", "Snap on: dots go to the nearest edge",
    "Snap off: dots stay where they are clicked",
    {"Left key: place a dot; press on a dot and move to drag it.",
     "Right-key drag or arrows: pan. Wheel, + and -: zoom.",
     "Home/WHOLE: whole picture. Enter/FIT: fit the ellipse.",
     "N/NEXT: keep the object, start the next. Backspace/UNDO.",
     "Delete/DEL: remove the dot nearest the cursor or last touch.",
     "C/SCALE: click both ends of a known length, type it (10 mm).",
     "S/SNAP: dots to the edge. R/REFIT: fit without outliers.",
     "Tilt: x axis to major axis, counter-clockwise, 0 to 180.",
     "+-: standard errors from the geometric fit's covariance. Q/QUIT"}};

// Each entry must take the same format arguments as its English counterpart, in the same order:
// one %d for the kept message, two %s for the pixel size. A mismatch is undefined behaviour when
// the text is formatted.
const Texts kJapanese{
    {TEXT_MEASURE_FIT, TEXT_MEASURE_NEXT, TEXT_MEASURE_UNDO, TEXT_MEASURE_DELETE, TEXT_MEASURE_WHOLE,
     TEXT_MEASURE_SCALE, TEXT_MEASURE_SNAP, TEXT_MEASURE_REFIT, TEXT_MEASURE_HELP, TEXT_MEASURE_QUIT},
    TEXT_MEASURE_DOTS, TEXT_MEASURE_SNAP_ON, TEXT_MEASURE_SNAP_OFF,
    TEXT_MEASURE_CENTRE, TEXT_MEASURE_AXES, TEXT_MEASURE_TILT, TEXT_MEASURE_AREA, TEXT_MEASURE_RMS,
    TEXT_MEASURE_OUTLIERS, TEXT_MEASURE_ALGEBRAIC,
    TEXT_MEASURE_TOO_FEW, TEXT_MEASURE_TOO_MANY, TEXT_MEASURE_NO_ELLIPSE, TEXT_MEASURE_NO_MEMORY,
    TEXT_MEASURE_NOT_REFINED,
    TEXT_MEASURE_KEPT, TEXT_MEASURE_NOTHING_KEPT, TEXT_MEASURE_REFITTED, TEXT_MEASURE_NO_OUTLIERS,
    TEXT_MEASURE_SCALE_FIRST, TEXT_MEASURE_SCALE_SECOND, TEXT_MEASURE_SCALE_PROMPT, TEXT_MEASURE_SCALE_SET,
    TEXT_MEASURE_SCALE_BAD, TEXT_MEASURE_SCALE_SHORT, TEXT_MEASURE_CANCELLED, TEXT_MEASURE_SNAPPING_ON,
    TEXT_MEASURE_SNAPPING_OFF,
    {TEXT_MEASURE_HELP_1, TEXT_MEASURE_HELP_2, TEXT_MEASURE_HELP_3, TEXT_MEASURE_HELP_4, TEXT_MEASURE_HELP_5,
     TEXT_MEASURE_HELP_6, TEXT_MEASURE_HELP_7, TEXT_MEASURE_HELP_8, TEXT_MEASURE_HELP_9}};

}  // namespace

// Only 1 selects Japanese; any other value, negative ones included, falls back to English. The
// tables live as long as the program, so the reference may be held.
const Texts& texts_for(int language) { return language == 1 ? kJapanese : kEnglish; }

}  // namespace measure
