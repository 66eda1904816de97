// Display areas saved into work memory (functions 361 and 365). The program gives a block of
// (width / 8 + 1) x height + 20 bytes: one bit a pixel of one plane with a little to spare, while the
// plane mask may name several planes. The device fills the block up to that size and never further; what
// does not fit stays beside the block, tied to it in work memory, so that it goes when the block is given
// back.
//
// The saved bytes, of which the block holds the first ones: a header of five little-endian int32 words
// (x0, y0, x1, y1 of the rectangle clipped to the display, x1 < x0 when none of it is on the display, and
// the plane mask), then plane by plane from the lowest plane of the mask, row by row, one bit a pixel
// with the leftmost pixel in the high bit, each row in whole bytes.
#ifndef RADUVOD_AREA_STORE_H
#define RADUVOD_AREA_STORE_H

#include <cstdint>

#include "raduvod/core/display.h"
#include "raduvod/workmem.h"

namespace raduvod {

// Saves the rectangle between the corners (any order, both included) in the planes of mask (its low 8
// bits) into the work-memory block. Answers 0, or -1 and saves nothing when the block is not work memory.
std::int32_t save_area(const Display& display, WorkMemory& memory, std::int32_t x0, std::int32_t y0,
                       std::int32_t x1, std::int32_t y1, std::int32_t mask, void* block);

// Puts back every plane of the mask that save_area saved into the block, as it was, and leaves the other
// planes alone. Answers 0, or -1 and changes nothing for a block that holds no saved area.
std::int32_t restore_area(Display& display, const WorkMemory& memory, const void* block);

// The block size the program gives for a rectangle: (width / 8 + 1) x height + 20.
std::int64_t area_block_size(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

}  // namespace raduvod

#endif
