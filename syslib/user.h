/* The service routines of the user family, by function number: the routines of numbers 300..399 are
 * defined in user_3xx.cpp, and so on. Unless noted, argument k goes into word k, and the result is word 0
 * (w0) or the entry value (ev); "w0 whole" is word 0 taken as an address. A routine ending in "alt" is a
 * second name for the routine it repeats: same words, same result. */
#ifndef SYSLIB_USER_H
#define SYSLIB_USER_H

#include <stdint.h>

#include "syslib/syslib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 0..99: user_0xx.cpp */
int32_t Lib_u0(int32_t a);          /* ev */
int32_t Lib_lang(void);             /* 1, w0: 0 English, 1 Japanese */
SystemWorkArea* Lib_workarea(void); /* 2, w0 whole: address of the settings record, also kept */
int32_t Lib_u3(void);               /* w0 */

/* ---- 100..199: user_1xx.cpp */
int32_t Lib_u150(void);       /* ev */
int32_t Lib_u151(void);       /* ev */
int32_t Lib_u152(void);       /* ev */
void Lib_u153(int32_t a);     /* keeps the cursor's state (see utilities.h) */
int32_t Lib_u154(int32_t a);  /* ev */
int32_t Lib_u155(int32_t a);  /* w0 */
int32_t Lib_u156(int32_t a);  /* w0 */
int32_t Lib_sysversion(void); /* 157, w0 */

/* ---- 200..299: user_2xx.cpp */
int32_t Lib_planeenable(int32_t mask);                        /* 200, w0 */
int32_t Lib_u201(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_u202a(int32_t a);                                 /* w0; words a, 0 */
int32_t Lib_u202b(int32_t a, int32_t b);                      /* w0; words b, a */
int32_t Lib_u203(int32_t a);                                  /* w0 */
int32_t Lib_u204(int32_t a);                                  /* w0 */
int32_t Lib_u205(int32_t a);                                  /* ev */
int32_t Lib_u207(int32_t a);                                  /* ev */
int32_t Lib_u210(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_planeselect(int32_t mask);                        /* 211, ev */
int32_t Lib_u212(int32_t a);                                  /* w0, after 216 (see utilities.h) */
int32_t Lib_u213(void);                                       /* ev */
int32_t Lib_u214(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_u215(int32_t a, int32_t b);                       /* w0 */
int32_t Lib_u216(int32_t channel);                            /* w0 */

/* ---- 300..399: user_3xx.cpp */
uint8_t* Lib_u302(int32_t gray);  /* w0 whole: the pixels of gray memory 0..15, null when it does not exist */
int32_t Lib_u303(int32_t binary); /* w0: 0 when binary memory 0..15 does not exist */
int32_t Lib_u305(void);           /* w0 */
int32_t Lib_u306(int32_t a);      /* w0 */
int32_t Lib_u307(void);           /* w0 */
int32_t Lib_u308(int32_t a);      /* w0 */
int32_t Lib_u312(void);           /* w0 */
int32_t Lib_u313(void);           /* w0 */
int32_t Lib_u314(int32_t a);      /* w0 */
int32_t Lib_u315(int32_t gray);   /* w0 */
int32_t Lib_u316(int32_t binary); /* w0 */
int32_t Lib_memwidth(void);       /* 317, w0 */
int32_t Lib_memwidthalt(void);    /* 317, as Lib_memwidth */
int32_t Lib_memheight(void);      /* 318, w0 */
int32_t Lib_memheightalt(void);   /* 318, as Lib_memheight */
void* Lib_workalloc(int32_t bytes);    /* 320, w0 whole: block, or null when refused */
void* Lib_workallocalt(int32_t bytes); /* 320, as Lib_workalloc */
int32_t Lib_workfree(void* block);     /* 321, ev */
int32_t Lib_workfreealt(void* block);  /* 321, as Lib_workfree */
int32_t Lib_u322(int32_t a);           /* w0 */
int32_t Lib_u323(int32_t a);           /* ev */
int32_t Lib_u324(void);                /* w0 */
int32_t Lib_u325(void);                /* w0 */
int32_t Lib_dispwidth(void);           /* 326, w0; 317 where the system does not implement 326 */
int32_t Lib_dispheight(void);          /* 327, w0; 318 where the system does not implement 327 */
int32_t Lib_u328(void);                /* w0 */
int32_t Lib_dot(int32_t x, int32_t y, int32_t value);                            /* 352, w0 */
int32_t Lib_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);                /* 354, w0; value -1 */
int32_t Lib_u354(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value); /* w0 */
int32_t Lib_linealt(int32_t x1, int32_t y1, int32_t x2, int32_t y2);             /* 354, as Lib_line */
int32_t Lib_u354a(int32_t x1, int32_t y1, int32_t x2, int32_t y2);               /* w0; value 0 */
int32_t Lib_u356(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);         /* w0 */
int32_t Lib_u356a(int32_t a, int32_t b, int32_t c, int32_t d);                   /* w0; word 5 = -1 */
int32_t Lib_u356b(int32_t a, int32_t b, int32_t c, int32_t d);                   /* w0; word 5 = 0 */
int32_t Lib_circle(int32_t cx, int32_t cy, int32_t axis1, int32_t axis2, int32_t sin1024, int32_t cos1024,
                   int32_t value);                   /* 358, w0 */
int32_t Lib_u358a(int32_t x, int32_t y, int32_t r);  /* w0; words x, y, r, r, 0, 0, 1 */
int32_t Lib_u358b(int32_t x, int32_t y, int32_t r);  /* w0; words x, y, r, r, 0, 0, 0 */
int32_t Lib_fillscreen(int32_t mask, int32_t value); /* 359, w0; the whole display, both corners included */
void Lib_clearplanes(
    int32_t mask); /* 359, 359 over the display; with mask bit 1 also 454, with bit 32 also 455 */
int32_t Lib_u359(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value); /* w0 */
int32_t Lib_u361(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, void* block);   /* w0 */
int32_t Lib_u363(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);                       /* w0 */
int32_t Lib_u365(void* block);                                                                 /* w0 */
int32_t Lib_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);            /* 366, w0 */
int32_t Lib_u367(int32_t a); /* ev; 0 goes as -1 */

/* ---- 400..499: user_4xx.cpp */
int32_t Lib_u400(int32_t a); /* w0 */
int32_t Lib_u401(void);      /* w0 */
/* 402, w0: text into image memory target with its first cell at (x, y), cells 8 pixels wide for size 0 and
 * 16 otherwise; third is 0 for the library's own callers. 0 when the system wrote it. */
int32_t Lib_memtext(int32_t target, int32_t size, int32_t third, int32_t x, int32_t y, const char* text);
int32_t Lib_text(int32_t column, int32_t row, const char* text); /* 403, w0 */
int32_t Lib_u405(int32_t a, int32_t b, int32_t c);               /* w0 */
int32_t Lib_u406(int32_t a, int32_t b, int32_t c);               /* w0 */
int32_t Lib_u407(int32_t a, int32_t b, int32_t c);               /* w0 */
int32_t Lib_u412(int32_t a);                                     /* ev */
int32_t Lib_u454(int32_t a);                                     /* w0 */
int32_t Lib_u455(int32_t a);                                     /* w0 */

/* ---- 500..599: user_5xx.cpp */
int32_t Lib_u550(int32_t a);            /* ev */
int32_t Lib_u551(void);                 /* w0 */
int32_t Lib_u552(int32_t a);            /* ev */
int32_t Lib_u553(void);                 /* w0 */
int32_t Lib_textopen(void);             /* 560, w0 */
int32_t Lib_textclose(void);            /* 561, w0 */
int32_t Lib_u562(void);                 /* w0 */
int32_t Lib_putchar(int32_t ch);        /* 563, w0; the low byte of ch */
int32_t Lib_u564(int32_t a);            /* w0 */
int32_t Lib_u565(int32_t a);            /* w0 */
int32_t Lib_u566(int32_t a, int32_t b); /* low byte of w0; word 2 = low byte of b */
int32_t Lib_textstate(int32_t target);  /* 567, low byte of w0: 0 when the text output is not open */
int32_t Lib_u597(void);                 /* w0 */
int32_t Lib_u598(void);                 /* w0 */

/* ---- 800..899: user_8xx.cpp */
int32_t Lib_u800(void);                 /* ev */
int32_t Lib_u801(void);                 /* w0 */
int32_t Lib_u802(int32_t a, int32_t b); /* ev */
int32_t Lib_u803(int32_t a);            /* w0 */
int32_t Lib_u804(int32_t a);            /* ev */
int32_t Lib_u805(void);                 /* ev */
int32_t Lib_u806(void);                 /* ev */
int32_t Lib_u806alt(void);              /* as Lib_u806 */
int32_t Lib_tickcount(void);            /* 807, w0 */
int32_t Lib_u808(int32_t a, int32_t b); /* ev */
int32_t Lib_u809(int32_t a);            /* ev */

/* ---- 1000..1099: user_10xx.cpp */
int32_t Lib_u1000(void);                                                  /* ev */
int32_t Lib_u1001(int32_t a, int32_t b);                                  /* ev; only b goes, in word 1 */
int32_t Lib_u1002(void);                                                  /* ev */
int32_t Lib_u1003(void);                                                  /* ev */
int32_t Lib_u1004(void);                                                  /* ev */
int32_t Lib_u1005(int32_t a, int32_t b);                                  /* w0 */
int32_t Lib_mouse(int32_t* x, int32_t* y);                                /* 1006, w0 */
int32_t Lib_u1007(int32_t a, int32_t b);                                  /* w0 */
int32_t Lib_cursorinit(void);                                             /* 1010, ev */
int32_t Lib_cursoron(int32_t x, int32_t y);                               /* 1011, ev */
int32_t Lib_cursoroff(void);                                              /* 1012, ev */
int32_t Lib_cursormove(int32_t x, int32_t y);                             /* 1013, ev */
int32_t Lib_u1014(int32_t a);                                             /* ev */
int32_t Lib_cursorstate(void);                                            /* 1015, w0 */
int32_t Lib_u1016(int32_t a, int32_t b);                                  /* ev */
int32_t Lib_u1017(int32_t a, int32_t b);                                  /* ev */
int32_t Lib_u1018(int32_t a);                                             /* ev */
int32_t Lib_u1020(void);                                                  /* w0: handle of a new dialog */
int32_t Lib_u1021(int32_t handle);                                        /* w0: releases the dialog */
int32_t Lib_u1022(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e); /* w0 */
int32_t Lib_u1023(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e); /* w0 */
int32_t Lib_u1024(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f); /* w0 */
int32_t Lib_u1025(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                  int32_t h);                                                                   /* w0 */
int32_t Lib_u1026(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g); /* w0 */
int32_t Lib_u1027(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                  int32_t h); /* w0 */
int32_t Lib_u1028(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i); /* w0 */
int32_t Lib_u1029(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                  int32_t h);                  /* w0 */
int32_t Lib_u1030(int32_t handle, char* text); /* w0; a text over 40 bytes is cut in place at byte 40 */
int32_t Lib_u1031(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j, int32_t k); /* w0 */
int32_t Lib_u1032(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j, int32_t k, int32_t l, int32_t m); /* w0 */
int32_t Lib_u1033(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j); /* w0 */
int32_t Lib_u1034(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                  int32_t i, int32_t j, int32_t k, int32_t l); /* w0 */
int32_t Lib_u1040(int32_t handle);                             /* w0 */
int32_t Lib_u1041(int32_t a);                                  /* w0 */
int32_t Lib_u1042(int32_t handle);                             /* w0 */
int32_t Lib_u1043(int32_t a);                                  /* w0 */
int32_t Lib_u1050(int32_t a);                                  /* w0 */
int32_t Lib_u1051(int32_t handle, char* answer);               /* w0; answer: a 40-byte area */
int32_t Lib_u1052(int32_t a, int32_t b, int32_t c, int32_t d); /* ev */
int32_t Lib_u1053(int32_t handle, int32_t x, int32_t y, int32_t d, int32_t e);    /* w0 */
int32_t Lib_u1060(int32_t a, int32_t b);                                          /* ev */
int32_t Lib_buttonsize(int32_t length, int32_t* width, int32_t* height);          /* 1061, ev */
int32_t Lib_u1062(int32_t a);                                                     /* w0 */
int32_t Lib_u1063(int32_t a);                                                     /* w0 */
int32_t Lib_u1064(void);                                                          /* w0 */
int32_t Lib_button(int32_t x, int32_t y, const char* label, int32_t state);       /* 1065, ev */
int32_t Lib_u1066(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);         /* w0 */
int32_t Lib_u1067(int32_t a, int32_t b);                                          /* w0 */
int32_t Lib_u1068(int32_t a);                                                     /* w0 */
int32_t Lib_u1069(void);                                                          /* ev */
int32_t Lib_u1070(void);                                                          /* ev */
int32_t Lib_msgbox(int32_t x, int32_t y, const char* title, const char* message); /* 1071, ev */
int32_t Lib_u1072(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);         /* w0 */
int32_t Lib_u1073(int32_t a, int32_t b, int32_t c, int32_t d);                    /* w0 */
int32_t Lib_cursorpos(int32_t* x, int32_t* y);                                    /* 1074, ev */
int32_t Lib_u1075(int32_t a, int32_t b, int32_t c, int32_t d);                    /* ev */
int32_t Lib_u1076(int32_t a, int32_t b, int32_t c, int32_t d);                    /* ev */
int32_t Lib_u1077(int32_t a);                                                     /* ev */
int32_t Lib_u1078(int32_t a, int32_t b, int32_t c);                               /* ev */
int32_t Lib_u1079(int32_t a, int32_t b, int32_t c, int32_t d);                    /* ev */

#ifdef __cplusplus
}
#endif

#endif
