/* Saved display areas: up to 50 rectangles of the display kept in work memory at a time, each cleared when
 * it is saved and put back when it is restored. */
#ifndef SYSLIB_SAVED_AREAS_H
#define SYSLIB_SAVED_AREAS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SAVED_AREA_SLOTS 50

/* Saves the rectangle (corners included) in the planes of the mask into a work-memory block and clears it.
 * The slot index 0..49, or -1: with every slot taken nothing happens; with the block refused the
 * rectangle is cleared all the same and nothing is saved. */
int32_t Lib_areasave(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t planes);
/* Puts the area saved in the slot back, releases its block and frees the slot. A slot outside 0..49 or
 * one that holds nothing is left alone. */
void Lib_arearestore(int32_t slot);
/* Empties every slot without releasing the blocks. */
void Lib_areareset(void);

#ifdef __cplusplus
}
#endif

#endif
