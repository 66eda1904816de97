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
char* Lib_ftoa(double value, char* text, int32_t precision, int32_t signmode);
char* Lib_etoa(double value, char* text, int32_t precision, int32_t signmode, int32_t upper);
void Lib_emit(int32_t mode, char character);

/* ---- confirm button and text lines ---- */
int32_t Lib_waitbutton(int32_t x, int32_t y, const char* label);
int32_t Lib_askcontinue(void);
int32_t Lib_textstr(int32_t column, int32_t row, const char* text);
int32_t Lib_textint(int32_t column, int32_t row, const char* label, int32_t value);
int32_t Lib_errorbox(int32_t x, int32_t y, const char* message);

#ifdef __cplusplus
}
#endif

#endif
