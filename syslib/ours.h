/* Functions of our own: what the device does beyond the system's functions for the programs that we add
 * (the measuring program, measure/). They are not the system's: they sit in the user family at numbers
 * 9000 to 9099, which the system does not use, and a program that calls none of them runs as before.
 * Each routine fills the block in the order its comment gives (w1, w2, ...) and answers word 0 unless it
 * says otherwise. Coordinates on the display are device pixels; picture coordinates are picture pixels
 * with pixel centres at whole numbers.
 *
 * C linkage, plain records, int32 results, like the rest of the library. */
#ifndef SYSLIB_OURS_H
#define SYSLIB_OURS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The picture at its own resolution (9000..9009) ---- */

/* The picture the device keeps: one at a time, in the device's own memory (not work memory). 8-bit files
 * keep 8 bits of luminance, 16-bit files 16. */
typedef struct OwnPictureInfo {
  int32_t width, height; /* picture pixels */
  int32_t bits;          /* 8 or 16 */
  int32_t black, white;  /* the levels the view shows as black and white: the least level that at least
                            0.5 % (99.5 %) of the samples do not exceed */
} OwnPictureInfo;

/* 9000: loads a picture file (PNG, JPEG or TIFF; w1 its host file name) in place of the one kept, and
 * fills *info (w2; null for none). Answers 0, or -1 with the reason in UTF-8 in error (w3, w4 its size in
 * bytes, always terminated when the size is at least 1, cut at a character's edge); the reason is the
 * file's name as it was given, a blank and what is wrong ("photo.jpg is not a PNG, JPEG or TIFF file").
 * A picture that cannot be loaded leaves the one kept before as it was. */
int32_t Own_picload(const char* path, OwnPictureInfo* info, char* error, int32_t error_size);
/* 9001: the kept picture's info into *info (w1); -1 when none is kept or info is null. */
int32_t Own_picinfo(OwnPictureInfo* info);
/* 9002: copies the samples of the picture rectangle x, y, w, h (w1..w4; each of w and h 1..256) into out
 * (w5: w x h values, row by row) at the picture's own depth. A sample outside the picture is that of the
 * nearest pixel inside it. -1 when no picture is kept or the size is out of range. */
int32_t Own_picread(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t* out);

/* A view of the picture: Z display pixels per picture pixel; the centre of display pixel (x, y) shows the
 * picture point (origin_x + (x + 0.5) / Z - 0.5, origin_y + (y + 0.5) / Z - 0.5). */
typedef struct OwnView {
  double zoom;
  double origin_x, origin_y;
} OwnView;

/* 9003: shows the view (w1) through the displayed gray memory (the one Lib_u315 selected): the nearest
 * picture pixel where Z >= 1; where Z < 1 the mean of the picture pixels whose centres the display
 * pixel's area covers (below Z = 1/4 taken over a reduction of the picture by the largest power of two
 * not above 1/Z, so the area's edges follow that reduction's blocks); then the contrast stretch of
 * OwnPictureInfo (black to 0, white to 255, clipped; a picture of one level is shown as it is). A display
 * pixel that covers no picture pixel is black. -1, the memory unchanged, when no picture is kept, the
 * displayed memory does not exist, w1 is null, the zoom is not within 1/4096 .. 16 or the origin is not
 * finite. */
int32_t Own_picview(const OwnView* view);

/* ---- Input beyond the mouse report (9010..9019) ---- */

enum {
  OWN_EVENT_NONE = 0,
  OWN_EVENT_MOVE = 1,    /* the mouse moved to (x, y); buttons says which keys are held */
  OWN_EVENT_PRESS = 2,   /* key `button` (1 first, 2 second) pressed at (x, y) */
  OWN_EVENT_RELEASE = 3, /* key `button` released at (x, y) */
  OWN_EVENT_WHEEL = 4,   /* the wheel turned `wheel` steps at (x, y): positive away from the user */
  OWN_EVENT_KEY = 5      /* the key named `key` pressed: a letter or sign ("N", "+") or a name ("Enter",
                            "Home", "Left", "Backspace", "Delete", "Escape") as a script's `key` line has
                            it */
};

typedef struct OwnEvent {
  int32_t kind; /* OWN_EVENT_... */
  int32_t x, y; /* display pixels, clamped to the display */
  int32_t button;
  int32_t buttons; /* bit 0 the first key held, bit 1 the second */
  int32_t wheel;
  char key[16]; /* terminated */
} OwnEvent;

/* 9010: the next input event into *event (w1). When none is waiting, presents the frame if it changed
 * and waits up to wait_ms (w2; 0 does not wait, at most 60000) for one; answers 1 with an event, 0 with
 * none (kind OWN_EVENT_NONE, x and y where the mouse was last), -1 for a null event. A program that reads
 * its input here need not call the mouse report. The cursor stays where the program puts it
 * (Lib_cursormove), as with the mouse report. A script replays every event: `move X Y`, `press K X Y`,
 * `release K X Y` (a move between them is a drag with key K held), `wheel N X Y`, `key NAME`, and
 * `idle N` for N waits that found none; RADUVOD_RECORD writes them so. */
int32_t Own_event(OwnEvent* event, int32_t wait_ms);

/* ---- The overlay (9020..9029) ---- */

/* The overlay is planes 0..4 of the display: a pixel whose planes 0..4 hold k (1..31) shows overlay colour
 * k over the gray picture; planes 5..7 (the interface and the drawing planes) show over the overlay. It
 * shows while planes 0..4 are enabled (Lib_planeenable(255)). Until set, colour k is the system's gray
 * level k x 255 / 31 of those planes. Display coordinates here have a pixel's centre at whole numbers:
 * the point (x, y) lies in pixel (round(x), round(y)).
 * 9020: sets overlay colour k (w1, 1..31) to 0xRRGGBB (w2, the bits above ignored); -1 for another k. */
int32_t Own_overlaycolour(int32_t k, int32_t rgb);
/* 9021: clears the overlay of the rectangle x, y, w, h (w1..w4), clipped to the display; a w or h
 * below 1 clears nothing. */
int32_t Own_overlayclear(int32_t x, int32_t y, int32_t w, int32_t h);
/* 9022: draws n (w2, 2..4096) points xy (w3: x0, y0, x1, y1, ... as doubles in display pixels, any
 * finite value) as a polyline in overlay colour k (w1, 0..31; 0 erases), one pixel wide, clipped to the
 * display, its cost bounded by the display; closed (w4 not 0) joins the last point to the first. -1,
 * nothing drawn, for another k or n, a null xy or a coordinate that is not a finite number. */
int32_t Own_overlaypoly(int32_t k, int32_t n, const double* xy, int32_t closed);
/* 9023: fills the rectangle x, y, w, h (w2..w5) with overlay colour k (w1, 0..31; 0 clears), clipped;
 * -1 for another k. */
int32_t Own_overlayrect(int32_t k, int32_t x, int32_t y, int32_t w, int32_t h);

/* ---- The transcript (9030) ---- */

/* 9030: one line (w1, UTF-8, without its line end) into the transcript, as the device writes its own
 * lines, a control character in it shown as U+FFFD so that it stays one line; nothing when no transcript
 * is kept. -1 for a null line. */
int32_t Own_transcript(const char* line);

#ifdef __cplusplus
}
#endif

#endif
