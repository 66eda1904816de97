// Starts the device once for a benchmark program, headless, on a script that the benchmarks never reach,
// with the host's own C library routines.
#ifndef BENCH_DEVICE_START_H
#define BENCH_DEVICE_START_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "syslib/syslib.h"

namespace bench {

template <typename F>
SysHostRoutine routine(F f) {
  return reinterpret_cast<SysHostRoutine>(f);
}

// True once the device runs; later calls only answer.
inline bool StartDevice() {
  static const bool started = [] {
    char script[] = "/tmp/ovaldemo-bench-XXXXXX";
    const int fd = mkstemp(script);
    if (fd < 0) return false;
    if (write(fd, "idle 1\n", 7) != 7) return false;
    close(fd);
    setenv("RADUVOD_VIDEO", "headless", 1);
    setenv("RADUVOD_INPUT", script, 1);
    using fopen_t = FILE* (*)(const char*, const char*);
    using getenv_t = char* (*)(const char*);
    DLL_Initialize2(routine(&std::malloc), routine(&std::realloc), routine(&std::free),
                    routine(static_cast<fopen_t>(&std::fopen)), routine(&std::fclose),
                    routine(static_cast<getenv_t>(&std::getenv)), routine(&std::exit), routine(&std::fwrite),
                    routine(&std::fread));
    DLL_InitSystem();
    std::remove(script);
    return Lib_workarea() != nullptr;
  }();
  return started;
}

}  // namespace bench

#endif
