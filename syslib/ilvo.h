/* The service routines of the ilvo family, by function number: the routines of numbers 200..299 are
 * defined in ilvo_2xx.cpp, and so on. Unless noted, argument k goes into word k, and the result is word 0
 * (w0) or the entry value (ev). A routine ending in "alt" is a second name for the routine it repeats. */
#ifndef SYSLIB_ILVO_H
#define SYSLIB_ILVO_H

#include <stdint.h>

#include "syslib/syslib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 0..99: ilvo_0xx.cpp */
/* A set routine puts 0 in word 1 and its arguments from word 2 on; a get routine puts 1 in word 1
 * and returns word 2. */
int32_t Lib_i0set(int32_t value); /* w0 */
int32_t Lib_i0get(void);
int32_t Lib_i1set(int32_t value); /* w0 */
int32_t Lib_i1get(void);
int32_t Lib_i2set(int32_t value); /* w0 */
int32_t Lib_i2get(void);
int32_t Lib_i3set(int32_t value); /* w0 */
int32_t Lib_i3get(void);
int32_t Lib_i4set(int32_t a, int32_t b); /* ev */
int32_t Lib_i4get(int32_t a);            /* ev; words 1, a, 0 */
int32_t Lib_i6set(int32_t value);        /* w0 */
int32_t Lib_i6get(void);
int32_t Lib_i6setalt(int32_t value); /* as Lib_i6set */
int32_t Lib_i6getalt(void);          /* as Lib_i6get */
int32_t Lib_i9(void);                /* w0; word 0 alone */
int32_t Lib_i10set(int32_t value);   /* ev */
int32_t Lib_i10get(void);
int32_t Lib_i20set(int32_t value); /* ev */
int32_t Lib_i20get(void);
int32_t Lib_i21set(int32_t on); /* ev; the flag goes inverted: 1 for 0, else 0 */
int32_t Lib_i21get(void);
int32_t Lib_i22set(int32_t value); /* w0 */
int32_t Lib_i22get(void);
int32_t Lib_i23set(int32_t value); /* w0 */
int32_t Lib_i23get(void);
int32_t Lib_i50set(int32_t a, int32_t b);   /* w0 */
int32_t Lib_i50get(int32_t* a, int32_t* b); /* w0; words 2 and 3 written through a and b */
int32_t Lib_i51set(int32_t a, int32_t b);   /* w0 */
int32_t Lib_i51get(int32_t* a, int32_t* b); /* w0; words 2 and 3 written through a and b */
int32_t Lib_i98set(int32_t value);          /* ev */
int32_t Lib_i98get(void);

/* ---- 200..299: ilvo_2xx.cpp */
int32_t Lib_i201(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                 const char* text);                           /* w0; words a, b, c, e, d, f, g, text */
int32_t Lib_i208(int32_t a, int32_t b, int32_t c);            /* w0 */
int32_t Lib_i210(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_i211(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0 */
int32_t Lib_i212(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0 */
int32_t Lib_i213(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                 int32_t h);                                             /* w0 */
int32_t Lib_i214(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e); /* w0 */
int32_t Lib_i214a(int32_t a, int32_t b, int32_t c, int32_t d);           /* w0; words 2, a, b, c, d */
int32_t Lib_i220(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0 */
int32_t Lib_i221(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0 */
int32_t Lib_i222(int32_t a);                                                        /* w0 */
int32_t Lib_i223(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);            /* w0 */
int32_t Lib_i230(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0; only c..f go */
int32_t Lib_i240(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);            /* w0 */
int32_t Lib_i250(int32_t a, int32_t b, int32_t c);                                  /* ev */
int32_t Lib_i251(int32_t a);                                                        /* ev */
int32_t Lib_i252(int32_t a, int32_t b);                                             /* w0 */

/* ---- 300..399: ilvo_3xx.cpp */
void Lib_i300(int32_t* a, int32_t* b, int32_t* c, int32_t* d); /* words 1..4 written through a..d */
int32_t Lib_i310(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0 */
int32_t Lib_i311a(int32_t a, uint8_t* out); /* w0; words a, 0; the low byte of word 2 written to out */
int32_t Lib_i311b(int32_t a, int32_t* out); /* w0; words a, 1; word 2 written through out */
int32_t Lib_i311c(int32_t a);               /* w0; words a, 2 */
int32_t Lib_i311d(int32_t a);               /* w0; words a, 3 */
int32_t Lib_i312a(int32_t a, int32_t b);    /* w0; words a, 0, low byte of b */
int32_t Lib_i312b(int32_t a, int32_t* out); /* w0; words a, 1; word 2 written through out */
int32_t Lib_i312c(int32_t a);               /* w0; words a, 2 */
int32_t Lib_i312d(int32_t a);               /* w0; words a, 3 */
int32_t Lib_i320(void);                     /* word 1 */
int32_t Lib_i321(int32_t a);                /* ev */
int32_t Lib_i330(int32_t a);                /* ev */
int32_t Lib_i399(void* record);             /* ev; the system fills the record (124 bytes) */

#ifdef __cplusplus
}
#endif

#endif
