/* The library's road into the system library: the parameter block, the six entries that the system
 * exports, the binding through which the gates reach them, and (through the headers included at the end)
 * the service routines over the numbered functions and the settings accessors. C linkage throughout, so
 * that a C or C++ application includes this header alone. */
#ifndef SYSLIB_SYSLIB_H
#define SYSLIB_SYSLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One word holds an int32 or an address. On a 64-bit host a word is as wide as an address: an integer is
 * stored sign-extended, and the system reads it back as its low 32 bits. */
typedef intptr_t SysWord;

#define PARAM_WORDS 15

/* Word 0 carries the function number in and the result out; words 1..14 the arguments in order. Words
 * beyond a function's arguments are never initialised, and the system reads none of them. */
typedef struct ParamBlock {
  SysWord w[PARAM_WORDS];
} ParamBlock;

/* The word conversions, the same for the library, the system and every test: an int32 goes into a word
 * sign-extended, an address goes in whole, and the int32 that a word carries is its low 32 bits. */
static inline SysWord SysWord_int(int32_t value) { return (SysWord)value; }
static inline SysWord SysWord_address(const void* address) { return (SysWord)address; }
static inline int32_t SysWord_low32(SysWord w) { return (int32_t)(uint32_t)(uintptr_t)w; }

#ifdef __cplusplus
/* The same conversions under the names that C++ call sites use: syslib::word(value), word(address) and
 * low32(w), kept out of the application's own names. */
extern "C++" {
namespace syslib {
inline SysWord word(int32_t value) { return SysWord_int(value); }
inline SysWord word(const void* address) { return SysWord_address(address); }
inline int32_t low32(SysWord w) { return SysWord_low32(w); }
}  // namespace syslib
}
#endif

/* What the system answers in word 0 for a function number that it does not implement. */
#define NotImplemented (-9999999)

/* A host routine handed to the system at start-up; the system casts it back by its position. */
typedef void (*SysHostRoutine)(void);

/* The six entries of the system library. */
int32_t DLL_Initialize2(SysHostRoutine r1, SysHostRoutine r2, SysHostRoutine r3, SysHostRoutine r4,
                        SysHostRoutine r5, SysHostRoutine r6, SysHostRoutine r7, SysHostRoutine r8,
                        SysHostRoutine r9);
int32_t DLL_InitSystem(void);
int32_t DLL_FinishSystem(int32_t status);
int32_t DLL_UserCallBaseFunction(ParamBlock* block);
int32_t DLL_IlvoCallBaseFunction(ParamBlock* block);
int32_t DLL_IlvoExtendCallBaseFunction(ParamBlock* block);

/* The binding: the six entries as the library reaches them. By default they are the system's own; a test
 * binds a double in their place. */
typedef struct SyslibBinding {
  int32_t (*initialize2)(SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine,
                         SysHostRoutine, SysHostRoutine, SysHostRoutine, SysHostRoutine);
  int32_t (*init_system)(void);
  int32_t (*finish_system)(int32_t status);
  int32_t (*user_call)(ParamBlock* block);
  int32_t (*ilvo_call)(ParamBlock* block);
  int32_t (*ilvo_extend_call)(ParamBlock* block);
} SyslibBinding;

/* Binds the entries; a null binding binds the system's own again. The binding is copied. */
void Lib_bind(const SyslibBinding* binding);
/* The entries currently bound. */
const SyslibBinding* Lib_binding(void);

/* The three gates: each passes the block to its entry and gives back the entry's own return value. */
int32_t Lib_usergate(ParamBlock* block);
int32_t Lib_ilvogate(ParamBlock* block);
int32_t Lib_ilvoextgate(ParamBlock* block);

/* The system's settings record; its layout is reached through the settings accessors. */
typedef struct SystemWorkArea SystemWorkArea;

/* ---- State that start-up leaves for the rest of the library ---- */
SystemWorkArea* Lib_sysarea(void); /* the address that Lib_workarea kept; null until it has run */
int32_t Lib_mmxflag(void);         /* 1 when the processor has MMX, 0 otherwise; 0 until Lib_mmxcheck */
void Lib_setmmxflag(int32_t flag); /* kept by Lib_mmxcheck: any non-zero flag is kept as 1 */

#ifdef __cplusplus
}
#endif

/* The service routines over the numbered functions, one header per family, the settings accessors and the
 * processor query. */
#include "syslib/cpuquery.h"
#include "syslib/ilvo.h"
#include "syslib/settings.h"
#include "syslib/user.h"
#include "syslib/utilities.h"
#include "syslib/saved_areas.h"

#endif
