// The binding of the six entries and the three gates over it. A gate passes the block unchanged and gives
// back the entry's own return value; it checks, copies and logs nothing.
#include "syslib/syslib.h"

namespace {

constexpr SyslibBinding kSystem = {
    DLL_Initialize2,          DLL_InitSystem,           DLL_FinishSystem,
    DLL_UserCallBaseFunction, DLL_IlvoCallBaseFunction, DLL_IlvoExtendCallBaseFunction,
};

SyslibBinding g_binding = kSystem;

}  // namespace

extern "C" {

void Lib_bind(const SyslibBinding* binding) { g_binding = binding ? *binding : kSystem; }

const SyslibBinding* Lib_binding(void) { return &g_binding; }

int32_t Lib_usergate(ParamBlock* block) { return g_binding.user_call(block); }
int32_t Lib_ilvogate(ParamBlock* block) { return g_binding.ilvo_call(block); }
int32_t Lib_ilvoextgate(ParamBlock* block) { return g_binding.ilvo_extend_call(block); }

}  // extern "C"
