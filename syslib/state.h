// The library's own record of what start-up fetched: internal to the library.
#ifndef SYSLIB_STATE_H
#define SYSLIB_STATE_H

#include "syslib/syslib.h"

namespace syslib {

// Kept by Lib_workarea each time it runs.
void keep_workarea(SystemWorkArea* area);

}  // namespace syslib

#endif
