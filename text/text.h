/* Text and number display: the printf-style formatter and the console output, the confirm button and text
 * lines, the timing line, the prompt dialog, text in image memory and number stamping. */
#ifndef TEXT_TEXT_H
#define TEXT_TEXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- the formatter ---- */
/* How a conversion signs its text: 0 unsigned (integers only), 1 signed, 2 signed with a plus sign; the
 * conversions of doubles take every value of 2 or more as 2. */
typedef int32_t SignMode;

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
char* Lib_ftoa(double value, char* text, int32_t precision, SignMode signmode);
char* Lib_etoa(double value, char* text, int32_t precision, SignMode signmode, int32_t upper);
/* One character to the destination that the last formatter call left (mode 0: the system's text output),
 * counted. */
void Lib_emit(int32_t mode, char character);

/* ---- console output ---- */
/* Formats as Lib_sprintf does and sends each character to the system's text output (the target that the
 * settings record names). When that output is not open, it is opened for the call and closed after it;
 * one the caller opened stays open. Answers the characters sent. */
int32_t Lib_printf(const char* format, ...);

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

/* ---- timing line, prompt dialog, text in image memory ---- */
/* Reads the tick counter (0.8138 ms a count), shows "NAME MS(msec)" at (column, row) over a cleared line,
 * the name right-aligned in 10 bytes and the milliseconds in 4 digits, and answers the milliseconds. The
 * line is cut to 59 bytes. */
int32_t Lib_showtime(int32_t column, int32_t row, const char* name);
/* Runs a dialog with the prompt text at display position (x, y); a prompt over 40 bytes is first cut in
 * place at byte 40; option is the longest answer in bytes. Answers what running the dialog answers (on
 * our system 0 after Enter, 1 after Escape), or PROMPTBOX_NOT_OPEN when the dialog did not open. The
 * typed answer is not kept: a caller that needs it runs Lib_u1020 .. Lib_u1021 itself. */
#define PROMPTBOX_NOT_OPEN (-2)
int32_t Lib_promptbox(int32_t x, int32_t y, char* text, int32_t option);
/* Writes the text into image memory target with its first cell at display position (x, y), in cells of 16
 * pixels; mode 0 and any other mode choose the system's two renderings. Answers the system's word 0, or -1
 * without writing when (x, y) is off the display. */
int32_t Lib_drawtext(int32_t target, int32_t mode, int32_t x, int32_t y, const char* text);
/* A frame three pixels thick with room for the text inside, its top left corner at (x, y), drawn in the
 * drawing planes; then the text into image memory 0 inside it. Answers Lib_drawtext's result. */
int32_t Lib_framedtext(int32_t x, int32_t y, const char* text);

/* ---- number stamping ----
 * Numbers as rows of character cells written into image memory target with Lib_memtext, in cells 8 pixels
 * wide for size 0 and 16 otherwise. Each routine answers -1 without writing when (x, y) is off the display,
 * -1 as soon as the system refuses a write (what was written stays), and 0 otherwise. */
/* The three digits of the magnitude, leading zeros included, from (x, y); nothing for 1000 or more. */
int32_t Lib_stampdigits3(int32_t target, int32_t size, int32_t x, int32_t y, int32_t value);
/* A sign cell ("-" or a blank) at (x, y), then the three digits of the magnitude; only the sign cell for a
 * magnitude of 1000 or more. */
int32_t Lib_stampsigned3(int32_t target, int32_t size, int32_t x, int32_t y, int32_t value);
/* The integer part of value in twelve cells that end at (x, y), the units digit there; every cell without
 * a digit is written blank, so a shorter number covers a longer one. A minus sign goes just left of the
 * first digit (left of the field for twelve digits). -1 without writing for a magnitude of 1e12 or more
 * or a value that is not finite. */
int32_t Lib_stampgrouped(int32_t target, int32_t size, int32_t x, int32_t y, double value);
/* The integer part of value in a field of c cells from (x, y): a sign cell, then the digits right-aligned
 * in the other c - 1 cells, padded with blanks, or zeros when zeros is not 0. c lies in 2..13 below 1e8
 * and in 10..13 from 1e8 on, else -1 without writing; -1 as well for a value that is not finite or of
 * 4.29e17 or more. A number longer than its field runs on to the right. */
int32_t Lib_stampfield(int32_t target, int32_t size, int32_t c, int32_t zeros, int32_t x, int32_t y,
                       double value);

#ifdef __cplusplus
}
#endif

#endif
