/* Accessors of the system's settings record, read and written in place. The record itself stays opaque;
 * the records below are the caller's copies of its table entries, byte for byte as the system lays them
 * out (little-endian int32 words). Before Lib_workarea has kept an address every setter refuses (-1, or
 * nothing stored), every getter answers 0 and every text getter an empty text. */
#ifndef SYSLIB_SETTINGS_H
#define SYSLIB_SETTINGS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One communication port (20 bytes). */
typedef struct PortSettings {
  int32_t bitrate;  /* 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600 or 115200 */
  int32_t databits; /* 5..8 */
  int32_t parity;   /* 0..2 */
  int32_t stopbits; /* 0..2 */
  int32_t option;   /* free */
} PortSettings;

/* One of the four level tables (268 bytes). */
typedef struct LevelTable {
  int32_t kind;   /* 0..6 */
  int32_t level1; /* 0..255 */
  int32_t level2; /* 0..255 */
  uint8_t body[256];
} LevelTable;

/* One of the 128 area entries (108 bytes). Each name holds at most 12 bytes and a NUL. */
typedef struct AreaEntry {
  char name[16];
  char graymem[16];
  char text[16];
  int32_t level; /* level-table selector 0..4 */
  int32_t x0, y0, x1, y1;
  char binmem[40]; /* the name, then bytes carried along unexamined */
} AreaEntry;

/* One of the 16 slot entries (36 bytes): word 2 0..7, 0 <= word 4 < word 3, word 5 0..3600. */
typedef struct SlotEntry {
  int32_t w[9];
} SlotEntry;

/* One of the 128 list entries (108 bytes): word 1 1..50, word 2 one of 1, 2, 3, 11, 12, 13, word 3 1..9,
 * word 4 0 or more. */
typedef struct ListEntry {
  int32_t w[27];
} ListEntry;

/* One of the 128 plain entries (24 bytes), all words free. */
typedef struct PlainEntry {
  int32_t w[6];
} PlainEntry;

/* ---- Rectangles: 0 <= x0 < x1 < width, 0 <= y0 < y1 < height, the size asked of the system each time */
int32_t Lib_setdisprect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Lib_getdisprect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
int32_t Lib_setmemrect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Lib_getmemrect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);

/* ---- Single words without check */
void Lib_setgen1(int32_t value);
void Lib_setgen2(int32_t value);
void Lib_setgen3(int32_t value);
void Lib_setgen4(int32_t value);
void Lib_setgen5(int32_t value);
void Lib_setgen6(int32_t value);
void Lib_setgen7(int32_t value);
int32_t Lib_getgen1(void);
int32_t Lib_getgen2(void);
int32_t Lib_getgen3(void);
int32_t Lib_getgen4(void);
int32_t Lib_getgen5(void);
int32_t Lib_getgen6(void);
int32_t Lib_getgen7(void);
int32_t Lib_settag1(int32_t value); /* 0 once stored */
int32_t Lib_settag2(int32_t value);
int32_t Lib_gettag1(void);
int32_t Lib_gettag2(void);

/* ---- Single words with a range: 0 when stored, -1 when refused */
int32_t Lib_setchan(int32_t value); /* 0..7, 10, 11 */
int32_t Lib_getchan(void);
int32_t Lib_setport(int32_t value); /* 0, 1 */
int32_t Lib_getport(void);
int32_t Lib_setsize1(int32_t value); /* 8..63 */
int32_t Lib_getsize1(void);
int32_t Lib_setsize2(int32_t value); /* 8..63 */
int32_t Lib_getsize2(void);
int32_t Lib_setsize3(int32_t value); /* 2..63 */
int32_t Lib_getsize3(void);
int32_t Lib_settextmem(int32_t value); /* 0..63 */
int32_t Lib_gettextmem(void);
int32_t Lib_setflag(int32_t value); /* 0, 1 */
int32_t Lib_getflag(void);
int32_t Lib_setareano(int32_t value); /* 0..127 */
int32_t Lib_getareano(void);
int32_t Lib_setcount1(int32_t value); /* 1..16 */
int32_t Lib_getcount1(void);
int32_t Lib_setcount2(int32_t value); /* 1..16 */
int32_t Lib_getcount2(void);
int32_t Lib_setslotno(int32_t value); /* 0..15 */
int32_t Lib_getslotno(void);
int32_t Lib_setparam1(int32_t value); /* 200..32000 */
int32_t Lib_getparam1(void);
int32_t Lib_setparam2(int32_t value); /* 500..32000 */
int32_t Lib_getparam2(void);
int32_t Lib_setparam3(int32_t value); /* 8000..32000000 */
int32_t Lib_getparam3(void);
int32_t Lib_setlistno(int32_t value); /* 0..127 */
int32_t Lib_getlistno(void);
int32_t Lib_setlistcount(int32_t value); /* 0 or more */
int32_t Lib_getlistcount(void);

/* ---- Fields with their own rules */
int32_t Lib_setchanoffset(int32_t value); /* -127..127, in the current channel's slot */
int32_t Lib_getchanoffset(void);
int32_t Lib_setchanlevel(int32_t value); /* 0..255, in the current channel's slot */
int32_t Lib_getchanlevel(void);
void Lib_setmode(int32_t value);  /* 0..2, anything else ignored */
void Lib_setmodex(int32_t value); /* 0..3, anything else ignored */
int32_t Lib_getmode(void);
int32_t Lib_settarget(int32_t value); /* 0..62, 100, 101, 102, 110, 111; else -1 is stored */
int32_t Lib_gettarget(void);
int32_t Lib_settexttarget(int32_t value); /* as Lib_settarget; 0..62 also become the text memory number */
int32_t Lib_gettexttarget(void);
int32_t Lib_setcount3(int32_t value); /* always refused */
int32_t Lib_getcount3(void);
int32_t Lib_setname1(const char* text); /* at most 12 bytes */
int32_t Lib_setname2(const char* text);
const char* Lib_getname1(void); /* inside the record */
const char* Lib_getname2(void);
void Lib_setinitial(const char* text); /* the first byte only */
const char* Lib_getinitial(void);

/* ---- Communication ports */
int32_t Lib_setportrec(int32_t port, const PortSettings* settings);
int32_t Lib_getportrec(int32_t port, PortSettings* settings);
int32_t Lib_setbaud(int32_t value); /* of the current port */
int32_t Lib_getbaud(void);
int32_t Lib_setdatabits(int32_t value);
int32_t Lib_getdatabits(void);
int32_t Lib_setparity(int32_t value);
int32_t Lib_getparity(void);
int32_t Lib_setstopbits(int32_t value);
int32_t Lib_getstopbits(void);
int32_t Lib_setportopt(int32_t value);
int32_t Lib_getportopt(void);

/* ---- Level tables */
int32_t Lib_setleveltable(int32_t table, const LevelTable* levels);
int32_t Lib_getleveltable(int32_t table, LevelTable* levels);
/* The head of the level table that the current area entry selects; the body is not touched. */
int32_t Lib_setlevels(int32_t kind, int32_t level1, int32_t level2);
void Lib_getlevels(int32_t* kind, int32_t* level1, int32_t* level2);

/* ---- Area entries; the shortcuts act on the current entry */
int32_t Lib_setareaentry(int32_t entry, const AreaEntry* area);
int32_t Lib_getareaentry(int32_t entry, AreaEntry* area);
int32_t Lib_setareaname(const char* text);
const char* Lib_getareaname(void);                      /* valid until the next Lib_getareaname */
int32_t Lib_setareamem(int32_t kind, const char* text); /* kind 0 gray, otherwise binary */
const char* Lib_getareamem(int32_t kind);               /* valid until the next Lib_getareamem */
int32_t Lib_setareatext(const char* text);
const char* Lib_getareatext(void); /* valid until the next Lib_getareatext */
int32_t Lib_setarealevel(int32_t level);
int32_t Lib_getarealevel(void);
int32_t Lib_setarearect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Lib_getarearect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
int32_t Lib_setarearectv(const int32_t* rect); /* x0, y0, x1, y1: only the rectangle is checked */
void Lib_getarearectv(int32_t* rect);

/* ---- Other tables */
int32_t Lib_setslotentry(int32_t entry, const SlotEntry* slot);
int32_t Lib_getslotentry(int32_t entry, SlotEntry* slot);
int32_t Lib_setlistentry(int32_t entry, const ListEntry* list);
int32_t Lib_getlistentry(int32_t entry, ListEntry* list);
int32_t Lib_setplainentry(int32_t entry, const PlainEntry* plain);
int32_t Lib_getplainentry(int32_t entry, PlainEntry* plain);

#ifdef __cplusplus
}
#endif

#endif
