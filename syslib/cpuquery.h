/* The processor's identification as the library reads it (start-up's MMX check among others): one
 * replaceable query, so that a test can stand in for the processor. */
#ifndef SYSLIB_CPUQUERY_H
#define SYSLIB_CPUQUERY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Answers the standard feature flags: EDX of identification function 1. */
typedef uint32_t (*CpuFeatureQuery)(void);

/* The flags from the current query: the processor's own by default. On a processor without the
 * identification instruction, and off x86, the flags are 0. */
uint32_t Lib_cpufeatures(void);

/* Replaces the query and returns the one it replaced; a null query restores the processor's own. */
CpuFeatureQuery Lib_setcpuquery(CpuFeatureQuery query);

#ifdef __cplusplus
}
#endif

#endif
