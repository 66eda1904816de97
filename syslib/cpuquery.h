/* The processor's identification as the library reads it (start-up's MMX check, the vendor among others):
 * one replaceable query, so that a test can stand in for the processor. */
#ifndef SYSLIB_CPUQUERY_H
#define SYSLIB_CPUQUERY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The four registers that one identification function answers. */
typedef struct CpuIdRegs {
  uint32_t eax, ebx, ecx, edx;
} CpuIdRegs;

/* Answers identification function `function` into regs: function 0 gives the vendor identification in
 * EBX, EDX and ECX, function 1 the standard feature flags in EDX. */
typedef void (*CpuQuery)(uint32_t function, CpuIdRegs* regs);

/* The registers of an identification function from the current query: the processor's own by default.
 * On a processor without the instruction or the function, and off x86, all four are 0. */
void Lib_cpuid(uint32_t function, CpuIdRegs* regs);

/* The standard feature flags: EDX of function 1. */
uint32_t Lib_cpufeatures(void);

/* Replaces the query and returns the one it replaced; a null query restores the processor's own. */
CpuQuery Lib_setcpuquery(CpuQuery query);

#ifdef __cplusplus
}
#endif

#endif
