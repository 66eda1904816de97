// The processor's standard feature flags, through a query that a test may replace.
#include "syslib/cpuquery.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

constexpr unsigned kFeatureFunction = 1;

uint32_t processor_features() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid answers 0 when the instruction or the function is missing.
  if (!__get_cpuid(kFeatureFunction, &eax, &ebx, &ecx, &edx)) return 0;
  return edx;
#else
  return 0;
#endif
}

CpuFeatureQuery g_query = processor_features;

}  // namespace

extern "C" {

uint32_t Lib_cpufeatures(void) { return g_query(); }

CpuFeatureQuery Lib_setcpuquery(CpuFeatureQuery query) {
  const CpuFeatureQuery previous = g_query;
  g_query = query ? query : processor_features;
  return previous;
}

}  // extern "C"
