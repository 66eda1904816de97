/* OVALDEMO, the application: the menu bar and its mouse loop, dot entry into the program's one list of
 * dots, and the ellipse run that fits, draws and prints the result. */
#ifndef APP_APP_H
#define APP_APP_H

#include <stdint.h>

#include "fit/fit.h"
#include "syslib/startup/startup.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- the mouse loops ---- */

/* Where a polling loop last moved the cursor. */
typedef struct CursorTrack {
  int32_t x, y;
} CursorTrack;

/* One report of Lib_mouse into *x and *y; moves the cursor there when the position differs from the last
 * one. Answers the report's code. */
int32_t TrackMouse(CursorTrack* track, int32_t* x, int32_t* y);

/* ---- menu ---- */

/* 0 English, 1 Japanese, as Lib_lang answers it; any other value shows English. */
typedef int32_t LangIndex;

/* Two NUL-terminated labels, English first. */
typedef struct LabelPair {
  const char* text[2];
} LabelPair;

/* The label of a pair in the language given; a language other than 0 or 1 gives the English one. */
const char* PickLabel(const LabelPair* pair, LangIndex lang);

/* Draws the four item buttons that are not null at x = 0, 95, 190, 285, then HELP and QUIT. */
void DrawMenuBar(const char* item1, const char* item2, const char* item3, const char* item4);
/* The main menu: SET DOTS and EXEC, with HELP and QUIT. */
void DrawMainMenu(void);
/* The three lines of help. */
void ShowHelp(void);

/* What a press of the first key at (x, y) on the bar means. */
typedef enum MenuHit { kMenuNone = 0, kMenuSetDots, kMenuExec, kMenuHelp, kMenuQuit } MenuHit;
MenuHit MenuHitTest(int32_t x, int32_t y);

/* ---- dots ---- */

#define DOTLIST_CAPACITY 32
#define DOTLIST_MINIMUM 5

typedef struct DotList {
  DotPos pos[DOTLIST_CAPACITY];
  int32_t count;
} DotList;

/* The program's one list of dots. */
DotList* AppDotList(void);

/* Lets the user place 5 to 32 dots; the list holds exactly those on return. */
void SetDots(void);

/* ---- ellipse run ---- */

/* The int32 words with which an ellipse is drawn (Lib_circle). */
typedef struct EllipseWords {
  int32_t cx, cy, major, minor, sin1024, cos1024;
} EllipseWords;

/* Sine and cosine of the tilt (degrees) scaled by 1024, truncated. Answers -1 and writes nothing when the
 * tilt is not finite. */
int32_t TiltWords(double tilt, int32_t* sin1024, int32_t* cos1024);
/* All words of a fitted ellipse, truncated toward zero. Answers -1 and writes nothing when a value is not
 * finite or its truncation does not fit int32. */
int32_t ComputeEllipseWords(const EllipseResult* result, EllipseWords* words);

/* Formats and writes the centre, semi-axes and tilt lines at rows 28, 29 and 30. */
void WriteResultLines(const EllipseResult* result);

/* Fits the listed dots, draws the ellipse and its centre, prints the result and waits for the confirm
 * button. */
void ExecEllipse(void);
/* A cross of two lines with arms of arm pixels around (x, y). */
void DrawCross(int32_t x, int32_t y, int32_t arm);

#ifdef __cplusplus
}
#endif

#endif
