/* Accessors of the system's settings record, read and written in place. */
#ifndef SYSLIB_SETTINGS_H
#define SYSLIB_SETTINGS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
