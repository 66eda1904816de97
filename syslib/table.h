/* The service routines over the numbered functions that the application itself does not reach. */
#ifndef SYSLIB_TABLE_H
#define SYSLIB_TABLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Unless noted, argument k goes into word k, and the result is word 0 (w0) or the entry value (ev).
 * A routine ending in "alt" is a second name for the routine it repeats: same words, same result. */

/* ---- User family: 0..3 */
int32_t Lib_u0(int32_t a); /* ev */
int32_t Lib_u3(void);      /* w0 */

/* ---- User family: 150..157 */
int32_t Lib_u150(void);      /* ev */
int32_t Lib_u151(void);      /* ev */
int32_t Lib_u152(void);      /* ev */
int32_t Lib_u154(int32_t a); /* ev */
int32_t Lib_u155(int32_t a); /* w0 */
int32_t Lib_u156(int32_t a); /* w0 */

/* ---- User family: 200..216 */
int32_t Lib_u201(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_u202a(int32_t a);                                 /* w0; words a, 0 */
int32_t Lib_u202b(int32_t a, int32_t b);                      /* w0; words b, a */
int32_t Lib_u203(int32_t a);                                  /* w0 */
int32_t Lib_u204(int32_t a);                                  /* w0 */
int32_t Lib_u205(int32_t a);                                  /* ev */
int32_t Lib_u207(int32_t a);                                  /* ev */
int32_t Lib_u210(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_u213(void);                                       /* ev */
int32_t Lib_u214(int32_t a, int32_t b, int32_t c, int32_t d); /* w0 */
int32_t Lib_u215(int32_t a, int32_t b);                       /* w0 */
int32_t Lib_u216(int32_t channel);                            /* w0 */

/* ---- User family: 302..328 */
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
int32_t Lib_memwidthalt(void);    /* 317, as Lib_memwidth */
int32_t Lib_memheightalt(void);   /* 318, as Lib_memheight */
void* Lib_workallocalt(int32_t bytes); /* 320, as Lib_workalloc */
int32_t Lib_workfreealt(void* block);  /* 321, as Lib_workfree */
int32_t Lib_u322(int32_t a);           /* w0 */
int32_t Lib_u323(int32_t a);           /* ev */
int32_t Lib_u324(void);                /* w0 */
int32_t Lib_u325(void);                /* w0 */
int32_t Lib_u328(void);                /* w0 */

/* ---- User family: 352..367 */
int32_t Lib_u354(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value); /* w0 */
int32_t Lib_linealt(int32_t x1, int32_t y1, int32_t x2, int32_t y2);             /* 354, as Lib_line */
int32_t Lib_u354a(int32_t x1, int32_t y1, int32_t x2, int32_t y2);               /* w0; value 0 */
int32_t Lib_u356(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);         /* w0 */
int32_t Lib_u356a(int32_t a, int32_t b, int32_t c, int32_t d);                   /* w0; word 5 = -1 */
int32_t Lib_u356b(int32_t a, int32_t b, int32_t c, int32_t d);                   /* w0; word 5 = 0 */
int32_t Lib_u358a(int32_t x, int32_t y, int32_t r); /* w0; words x, y, r, r, 0, 0, 1 */
int32_t Lib_u358b(int32_t x, int32_t y, int32_t r); /* w0; words x, y, r, r, 0, 0, 0 */
int32_t Lib_u359(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value); /* w0 */
int32_t Lib_u361(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, void* block);   /* w0 */
int32_t Lib_u363(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);                       /* w0 */
int32_t Lib_u365(void* block);                                                                 /* w0 */
int32_t Lib_u367(int32_t a); /* ev; 0 goes as -1 */

/* ---- User family: 550..567 */
int32_t Lib_u550(int32_t a);            /* ev */
int32_t Lib_u551(void);                 /* w0 */
int32_t Lib_u552(int32_t a);            /* ev */
int32_t Lib_u553(void);                 /* w0 */
int32_t Lib_textopen(void);             /* 560, w0 */
int32_t Lib_textclose(void);            /* 561, w0 */
int32_t Lib_u562(void);                 /* w0 */
int32_t Lib_u564(int32_t a);            /* w0 */
int32_t Lib_u565(int32_t a);            /* w0 */
int32_t Lib_u566(int32_t a, int32_t b); /* low byte of w0; word 2 = low byte of b */
int32_t Lib_textstate(int32_t target);  /* 567, low byte of w0: 0 when the text output is not open */

/* ---- User family: 597, 598 */
int32_t Lib_u597(void); /* w0 */
int32_t Lib_u598(void); /* w0 */

/* ---- User family: 800..809 */
int32_t Lib_u800(void);                 /* ev */
int32_t Lib_u801(void);                 /* w0 */
int32_t Lib_u802(int32_t a, int32_t b); /* ev */
int32_t Lib_u803(int32_t a);            /* w0 */
int32_t Lib_u804(int32_t a);            /* ev */
int32_t Lib_u805(void);                 /* ev */
int32_t Lib_u806(void);                 /* ev */
int32_t Lib_u806alt(void);              /* as Lib_u806 */
int32_t Lib_u808(int32_t a, int32_t b); /* ev */
int32_t Lib_u809(int32_t a);            /* ev */

/* ---- User family: 1000..1079 */
int32_t Lib_u1000(void);                                                  /* ev */
int32_t Lib_u1001(int32_t a, int32_t b);                                  /* ev; only b goes, in word 1 */
int32_t Lib_u1002(void);                                                  /* ev */
int32_t Lib_u1003(void);                                                  /* ev */
int32_t Lib_u1004(void);                                                  /* ev */
int32_t Lib_u1005(int32_t a, int32_t b);                                  /* w0 */
int32_t Lib_u1007(int32_t a, int32_t b);                                  /* w0 */
int32_t Lib_u1014(int32_t a);                                             /* ev */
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
int32_t Lib_u1053(int32_t handle, int32_t x, int32_t y, int32_t d, int32_t e); /* w0 */
int32_t Lib_u1060(int32_t a, int32_t b);                                       /* ev */
int32_t Lib_u1062(int32_t a);                                                  /* w0 */
int32_t Lib_u1063(int32_t a);                                                  /* w0 */
int32_t Lib_u1064(void);                                                       /* w0 */
int32_t Lib_u1066(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);      /* w0 */
int32_t Lib_u1067(int32_t a, int32_t b);                                       /* w0 */
int32_t Lib_u1068(int32_t a);                                                  /* w0 */
int32_t Lib_u1069(void);                                                       /* ev */
int32_t Lib_u1070(void);                                                       /* ev */
int32_t Lib_u1072(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);      /* w0 */
int32_t Lib_u1073(int32_t a, int32_t b, int32_t c, int32_t d);                 /* w0 */
int32_t Lib_u1075(int32_t a, int32_t b, int32_t c, int32_t d);                 /* ev */
int32_t Lib_u1076(int32_t a, int32_t b, int32_t c, int32_t d);                 /* ev */
int32_t Lib_u1077(int32_t a);                                                  /* ev */
int32_t Lib_u1078(int32_t a, int32_t b, int32_t c);                            /* ev */
int32_t Lib_u1079(int32_t a, int32_t b, int32_t c, int32_t d);                 /* ev */

/* ---- Second family: 0..98, settings. A set routine puts 0 in word 1 and its arguments from word 2 on;
 * a get routine puts 1 in word 1 and returns word 2. */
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

/* ---- Second family: 201..252 */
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

/* ---- Second family: 300..399 */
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
