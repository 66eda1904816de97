// The two values that start-up leaves behind: the address of the system's settings record and the
// processor's MMX flag. Both are plain statics; the program has one thread.
#include "syslib/state.h"

namespace {

SystemWorkArea* g_workarea = nullptr;
int32_t g_mmx = 0;

}  // namespace

namespace syslib {

void keep_workarea(SystemWorkArea* area) { g_workarea = area; }

}  // namespace syslib

extern "C" {

SystemWorkArea* Lib_sysarea(void) { return g_workarea; }

int32_t Lib_mmxflag(void) { return g_mmx; }
void Lib_setmmxflag(int32_t flag) { g_mmx = flag != 0 ? 1 : 0; }

}  // extern "C"
