// The six entries of the device. Until the device model exists every numbered function answers
// NotImplemented.
#include "syslib/syslib.h"

// Start-up and shutdown do nothing and report success, and the three call entries share one
// helper. No state is kept, so the entries work in any order.
#define RADUVOD_EXPORT __attribute__((visibility("default")))

extern "C" {

RADUVOD_EXPORT int32_t DLL_Initialize2(SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine,
                                       SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine,
                                       SysHostRoutine) {
  return 0;
}
RADUVOD_EXPORT int32_t DLL_InitSystem(void) { return 0; }
RADUVOD_EXPORT int32_t DLL_FinishSystem(int32_t) { return 0; }

// The code goes into word 0 as well as the return value, so a caller can check either. The block
// must be a valid one; its other words stay as they were.
static int32_t not_implemented(ParamBlock* block) {
  block->w[0] = NotImplemented;
  return NotImplemented;
}
RADUVOD_EXPORT int32_t DLL_UserCallBaseFunction(ParamBlock* block) { return not_implemented(block); }
RADUVOD_EXPORT int32_t DLL_IlvoCallBaseFunction(ParamBlock* block) { return not_implemented(block); }
RADUVOD_EXPORT int32_t DLL_IlvoExtendCallBaseFunction(ParamBlock* block) { return not_implemented(block); }

}  // extern "C"
