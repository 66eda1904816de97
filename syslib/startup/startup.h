/* Start-up of an application over the system library: registers the host routines, starts the system,
 * keeps the settings record and the processor's MMX flag, runs AppMain and finishes the system with its
 * status. The application supplies AppMain. */
#ifndef SYSLIB_STARTUP_STARTUP_H
#define SYSLIB_STARTUP_STARTUP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The application's own entry, run once the system has started; its result is the exit status. */
int32_t AppMain(int32_t argc, char** argv);

/* Asks the processor for its standard feature flags and keeps the MMX flag (bit 23); returns it, 0 or 1. */
int32_t Lib_mmxcheck(void);

/* Runs the whole life of the program and ends the process with AppMain's status; it does not return. */
void Lib_startup(void);

#ifdef __cplusplus
}
#endif

#endif
