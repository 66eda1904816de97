// Lib_startup: the fixed order in which the program hands its runtime to the system, starts it, runs the
// application and closes it again; and Lib_mmxcheck, which start-up runs before the application.
#include "syslib/startup/startup.h"

#include <stdio.h>
#include <stdlib.h>

#include "syslib/cpuquery.h"
#include "syslib/syslib.h"

namespace {

// Systems from this version on also take the file position routines.
constexpr int32_t kFilePositionVersion = 0x20016;

constexpr uint32_t kMmxBit = 0x800000;  // bit 23 of the standard feature flags

// The system casts each routine back to its own type by its position.
template <typename F>
SysHostRoutine host(F* routine) {
  return reinterpret_cast<SysHostRoutine>(routine);
}

}  // namespace

extern "C" {

int32_t Lib_mmxcheck(void) {
  Lib_setmmxflag((Lib_cpufeatures() & kMmxBit) != 0 ? 1 : 0);
  return Lib_mmxflag();
}

void Lib_startup(void) {
  Lib_binding()->initialize2(host(&malloc), host(&realloc), host(&free), host(&fopen), host(&fclose),
                             host(&getenv), host(&exit), host(&fwrite), host(&fread));
  Lib_binding()->init_system();
  if (Lib_sysversion() >= kFilePositionVersion)
    Lib_binding()->initialize2(nullptr, host(&fseek), host(&ftell), nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
  Lib_workarea();
  Lib_mmxcheck();
  const int32_t status = AppMain(0, nullptr);
  Lib_binding()->finish_system(status);
  exit(status);
}

}  // extern "C"
