// The processor's identification functions, through a query that a test may replace.
#include "syslib/cpuquery.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

constexpr uint32_t kFeatureFunction = 1;

void processor_query(uint32_t function, CpuIdRegs* regs) {
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid answers 0 when the instruction or the function is missing.
  if (!__get_cpuid(function, &eax, &ebx, &ecx, &edx)) return;
  *regs = CpuIdRegs{eax, ebx, ecx, edx};
#else
  (void)function;
  (void)regs;
#endif
}

CpuQuery g_query = processor_query;

}  // namespace

extern "C" {

// A query that leaves a register alone leaves it 0.
void Lib_cpuid(uint32_t function, CpuIdRegs* regs) {
  *regs = CpuIdRegs{};
  g_query(function, regs);
}

uint32_t Lib_cpufeatures(void) {
  CpuIdRegs regs{};
  Lib_cpuid(kFeatureFunction, &regs);
  return regs.edx;
}

CpuQuery Lib_setcpuquery(CpuQuery query) {
  const CpuQuery previous = g_query;
  g_query = query ? query : processor_query;
  return previous;
}

}  // extern "C"
