/* The formatter's scanning core and its conversions, for the library's own formatting entries (the
 * console output drives the same core in mode 0). Not part of the application's interface. */
#ifndef TEXT_FORMAT_H
#define TEXT_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

#include "text/text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the formatter's state up afresh for one call: the format, the caller's argument list (read through
 * the pointer while the call lasts), and, for buffer mode, the destination and how many characters may be
 * stored there (room < 0: no bound; the NUL is not counted). */
void Lib_formatbegin(const char* format, va_list* args, char* output, int32_t room);
/* Scans the format to its NUL. Mode 0 sends each character to Lib_putchar as a byte value 0..255, any
 * other mode stores it at the output cursor. Answers the characters emitted (saturating at INT32_MAX). */
int32_t Lib_format(int32_t mode);

/* Integer digits in radix 2..16 (any other radix gives an empty text); answers a pointer to the NUL. */
char* Lib_itoa(int32_t value, char* text, int32_t radix, SignMode signmode, int32_t wide, int32_t upper);
/* Fixed-point and exponent texts of value; the caller provides the room (at most 312 + precision bytes for
 * fixed point, 9 + precision for the exponent form). Answer text. */
char* Lib_fixconv(double value, char* text, int32_t precision, SignMode signmode);
char* Lib_expconv(double value, char* text, int32_t precision, SignMode signmode, int32_t upper);

#ifdef __cplusplus
}
#endif

#endif
