/* The service routines over the numbered functions that the application itself does not reach. */
#ifndef SYSLIB_TABLE_H
#define SYSLIB_TABLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
