/* Image memories by their names, and the small routines beside them: words of the system record, processor
 * facts, the display's set-up and a fixed cross. */
#ifndef SYSLIB_UTILITIES_H
#define SYSLIB_UTILITIES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The names of gray memories 0..15 ("GRAYMEM0.SYS" .. "GRAYMEMf.SYS") and of binary memories 0..15
 * ("BIN_MEM0.SYS" .. "BIN_MEMf.SYS"), indexed by the memory number; every name is 12 bytes long. */
extern const char* const GrayMemNames[16];
extern const char* const BinMemNames[16];

/* Selects (315, 316) the gray and the binary memory that the current area entry names, each only when
 * that memory exists; a name that matches no existing memory selects nothing. */
void Lib_areamemselect(void);
/* The number of the existing memory that the current area entry names: kind 0 the gray memory, any other
 * kind the binary memory. 0 when no name matches. */
int32_t Lib_areamemno(int32_t kind);
/* Clears the bits of the low byte of bits in every pixel of gray memory n, a 4-byte word at a time; the
 * last one to three pixels of a count that is not a multiple of 4 stay as they are. The number of words
 * processed, 0 when the memory does not exist. */
int32_t Lib_clearbits(int32_t n, int32_t bits);

/* Words 18, 19 and 20 of the system record that second-family function 399 fills (124 bytes). */
int32_t Lib_sysinfo18(void);
int32_t Lib_sysinfo19(void);
int32_t Lib_sysinfo20(void);

int32_t Lib_zero(void);      /* 0 */
int32_t Lib_hasmmx(void);    /* the MMX flag as start-up left it */
int32_t Lib_cpuvendor(void); /* 0 for "GenuineIntel", 1 for "AuthenticAMD", -1 for any other */

/* The display's set-up: interface plane selected, planes 5 to 7 shown, drawing planes cleared, cursor
 * initialised. */
void Lib_screeninit(void);
/* A cross of two 41-pixel lines centred on (x, y), drawn with the value of Lib_line. */
void Lib_cross(int32_t x, int32_t y);

#ifdef __cplusplus
}
#endif

#endif
