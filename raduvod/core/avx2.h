// AVX2 routines where the compiler can build them for single functions (target attributes), and whether
// the processor runs them, asked at run time. RADUVOD_AVX2 is 1 where such routines can be built; then
// <immintrin.h> is included.
#ifndef RADUVOD_CORE_AVX2_H
#define RADUVOD_CORE_AVX2_H

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define RADUVOD_AVX2 1
#include <immintrin.h>
#else
#define RADUVOD_AVX2 0
#endif

namespace raduvod {

// Whether the processor runs the AVX2 routines (false where none can be built).
inline bool have_avx2() {
#if RADUVOD_AVX2
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace raduvod

#endif
