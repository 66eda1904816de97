// Saved display areas: the library's 50 slots, each empty or holding the work-memory block that the
// system filled with one saved rectangle.
#include <cstdint>

#include "syslib/syslib.h"

namespace {

void* g_slots[SAVED_AREA_SLOTS] = {};

constexpr int32_t kNoSlot = -1;
constexpr int32_t kCleared = 0;

// One bit a pixel, a spare byte a row and 20 bytes more: (width / 8 + 1) x height + 20, the division
// truncating. Worked out in 64 bits: a size that no int32 holds is not asked for, and counts as refused.
bool block_size(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* size) {
  const int64_t width = int64_t{x1} - x0 + 1;
  const int64_t height = int64_t{y1} - y0 + 1;
  const int64_t bytes = (width / 8 + 1) * height + 20;
  if (bytes < INT32_MIN || bytes > INT32_MAX) return false;
  *size = static_cast<int32_t>(bytes);
  return true;
}

}  // namespace

extern "C" {

int32_t Lib_areasave(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t planes) {
  int32_t slot = 0;
  while (slot < SAVED_AREA_SLOTS && g_slots[slot] != nullptr) ++slot;
  if (slot == SAVED_AREA_SLOTS) return kNoSlot;

  int32_t size = 0;
  void* block = block_size(x0, y0, x1, y1, &size) ? Lib_workalloc(size) : nullptr;
  g_slots[slot] = block;
  if (block != nullptr) Lib_u361(x0, y0, x1, y1, planes, block);
  // The rectangle is cleared whether or not it could be kept.
  Lib_u359(x0, y0, x1, y1, planes, kCleared);
  return block != nullptr ? slot : kNoSlot;
}

void Lib_arearestore(int32_t slot) {
  if (slot < 0 || slot >= SAVED_AREA_SLOTS || g_slots[slot] == nullptr) return;
  void* block = g_slots[slot];
  Lib_u365(block);
  Lib_workfree(block);
  g_slots[slot] = nullptr;
}

// The blocks are forgotten, not released.
void Lib_areareset(void) {
  for (void*& slot : g_slots) slot = nullptr;
}

}  // extern "C"
