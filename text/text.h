/* Text and number display: the printf-style formatter, the confirm button and text lines. */
#ifndef TEXT_TEXT_H
#define TEXT_TEXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- the formatter ---- */
/* Formats into buffer and closes it with NUL; answers the characters written, the NUL not counted. The
 * caller provides room for the whole text. */
int32_t Lib_sprintf(char* buffer, const char* format, ...);
/* As Lib_sprintf, but stores at most size - 1 characters and the NUL (nothing when size is 0); answers the
 * length of the whole text, as if there had been room. */
int32_t Lib_snprintf(char* buffer, int32_t size, const char* format, ...);
/* The fixed-point (f) and exponent-form (e) texts of value, into the caller's text, which is answered. A
 * negative precision means 6; signmode 2 or more writes a plus sign. The caller provides the room: up to
 * 312 + precision bytes for fixed point (the integer part of the largest double has 309 digits), and
 * 9 + precision for the exponent form. */
char* Lib_ftoa(double value, char* text, int32_t precision, int32_t signmode);
char* Lib_etoa(double value, char* text, int32_t precision, int32_t signmode, int32_t upper);
/* One character to the destination that the last formatter call left (mode 0: the system's text output),
 * counted. */
void Lib_emit(int32_t mode, char character);

/* ---- confirm button and text lines ---- */
/* Shows a button with the label at (x, y) and waits until key 1 or 2 is pressed on it (its edges at
 * x + width and y + height included); answers that key, or -1 without drawing when the button does not fit
 * on the display. The cursor is left shown or hidden as it was found. */
int32_t Lib_waitbutton(int32_t x, int32_t y, const char* label);
/* Asks on row 30 for the execute key (1: continue) or the cancel key (2: stop); answers it. */
int32_t Lib_askcontinue(void);
/* The text, or the label followed by the value, as one line of at most 59 bytes at (column, row); answer
 * word 0 of the text output. */
int32_t Lib_textstr(int32_t column, int32_t row, const char* text);
int32_t Lib_textint(int32_t column, int32_t row, const char* label, int32_t value);
/* A message box titled "Error" in the active language. */
int32_t Lib_errorbox(int32_t x, int32_t y, const char* message);

#ifdef __cplusplus
}
#endif

#endif
