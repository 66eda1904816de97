// The six entries of the device, the only names it exports. They keep the host routines, start and stop
// the device, and hand numbered functions to the dispatcher. No exception leaves them: the program's
// frames above them may be C's. One that reaches an entry ends the process as the device's other fatal
// errors do, with a message and status 1 (for a start, as a start that fails).
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "raduvod/device.h"
#include "raduvod/dispatch.h"
#include "raduvod/frontends/frontends.h"
#include "raduvod/host.h"
#include "raduvod/settings.h"
#include "syslib/syslib.h"

#define RADUVOD_EXPORT __attribute__((visibility("default")))

namespace {

std::unique_ptr<raduvod::Device>& the_device() {
  static std::unique_ptr<raduvod::Device> device;
  return device;
}

template <typename T>
T as(SysHostRoutine r) {
  return reinterpret_cast<T>(r);
}

// Says what failed, without building a text (the failure may be that memory ran out), and ends the
// process with status 1.
[[noreturn]] void failed(const char* what, const int32_t* number, const char* failure) {
  if (number != nullptr) {
    std::fprintf(stderr, "raduvod: %s %d: %s\n", what, static_cast<int>(*number), failure);
  } else {
    std::fprintf(stderr, "raduvod: %s: %s\n", what, failure);
  }
  raduvod::host_exit(1);
}

// Runs body; an exception it lets out ends the process, naming what was done (and the function's
// number, when one is given).
template <typename Body>
auto guarded(const Body& body, const char* what, const int32_t* number = nullptr) -> decltype(body()) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    failed(what, number, "out of memory");
  } catch (const std::exception& e) {
    failed(what, number, e.what());
  } catch (...) {
    failed(what, number, "an unknown failure");
  }
}

int32_t call(raduvod::Family family, ParamBlock* block, const char* what) {
  const int32_t number = block != nullptr ? syslib::low32(block->w[0]) : 0;
  return guarded([&] { return raduvod::dispatch(the_device().get(), family, block); }, what,
                 block != nullptr ? &number : nullptr);
}

int32_t initialize(SysHostRoutine r1, SysHostRoutine r2, SysHostRoutine r3, SysHostRoutine r4, SysHostRoutine r5,
                   SysHostRoutine r6, SysHostRoutine r7, SysHostRoutine r8, SysHostRoutine r9) {
  raduvod::HostRoutines& h = raduvod::host();
  if (r1 == nullptr) {
    // The second registration: the file position routines.
    h.fseek_fn = as<decltype(h.fseek_fn)>(r2);
    h.ftell_fn = as<decltype(h.ftell_fn)>(r3);
    return 0;
  }
  h.malloc_fn = as<decltype(h.malloc_fn)>(r1);
  h.realloc_fn = as<decltype(h.realloc_fn)>(r2);
  h.free_fn = as<decltype(h.free_fn)>(r3);
  h.fopen_fn = as<decltype(h.fopen_fn)>(r4);
  h.fclose_fn = as<decltype(h.fclose_fn)>(r5);
  h.getenv_fn = as<decltype(h.getenv_fn)>(r6);
  h.exit_fn = as<decltype(h.exit_fn)>(r7);
  h.fwrite_fn = as<decltype(h.fwrite_fn)>(r8);
  h.fread_fn = as<decltype(h.fread_fn)>(r9);
  return 0;
}

int32_t start() {
  auto& device = the_device();
  if (device) {
    device->finish();
    device.reset();
  }
  std::string error;
  auto settings = raduvod::read_settings([](const char* name) { return raduvod::host_getenv(name); },
                                         raduvod::frontend_names(), &error);
  if (!settings) raduvod::fatal(error);
  device = raduvod::Device::start(*settings, &error);
  if (!device) raduvod::fatal(error);
  return 0;
}

// A file the user named that could not be written (said on standard error as it happened) ends the
// process non-zero here: the program's own status would report the session as a success.
int32_t finish(int32_t status) {
  auto& device = the_device();
  if (!device) return 0;
  int32_t result = device->finish();
  device.reset();
  if (result != 0) raduvod::host_exit(status != 0 ? status : 1);
  return result;
}

}  // namespace

extern "C" {

RADUVOD_EXPORT int32_t DLL_Initialize2(SysHostRoutine r1, SysHostRoutine r2, SysHostRoutine r3,
                                       SysHostRoutine r4, SysHostRoutine r5, SysHostRoutine r6,
                                       SysHostRoutine r7, SysHostRoutine r8, SysHostRoutine r9) {
  return guarded([&] { return initialize(r1, r2, r3, r4, r5, r6, r7, r8, r9); }, "cannot take the host routines");
}

RADUVOD_EXPORT int32_t DLL_InitSystem(void) {
  return guarded(start, "cannot start");
}

RADUVOD_EXPORT int32_t DLL_FinishSystem(int32_t status) {
  return guarded([status] { return finish(status); }, "cannot finish");
}

RADUVOD_EXPORT int32_t DLL_UserCallBaseFunction(ParamBlock* block) {
  return call(raduvod::Family::kUser, block, "user function");
}
RADUVOD_EXPORT int32_t DLL_IlvoCallBaseFunction(ParamBlock* block) {
  return call(raduvod::Family::kIlvo, block, "second-family function");
}
RADUVOD_EXPORT int32_t DLL_IlvoExtendCallBaseFunction(ParamBlock* block) {
  return call(raduvod::Family::kIlvoExtended, block, "extended-family function");
}

}  // extern "C"
