// The six entries of the device, the only names it exports. They keep the host routines, start and stop
// the device, and hand numbered functions to the dispatcher.
#include <memory>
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

}  // namespace

extern "C" {

RADUVOD_EXPORT int32_t DLL_Initialize2(SysHostRoutine r1, SysHostRoutine r2, SysHostRoutine r3,
                                       SysHostRoutine r4, SysHostRoutine r5, SysHostRoutine r6,
                                       SysHostRoutine r7, SysHostRoutine r8, SysHostRoutine r9) {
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

RADUVOD_EXPORT int32_t DLL_InitSystem(void) {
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
RADUVOD_EXPORT int32_t DLL_FinishSystem(int32_t status) {
  auto& device = the_device();
  if (!device) return 0;
  int32_t result = device->finish();
  device.reset();
  if (result != 0) raduvod::host_exit(status != 0 ? status : 1);
  return result;
}

RADUVOD_EXPORT int32_t DLL_UserCallBaseFunction(ParamBlock* block) {
  return raduvod::dispatch(the_device().get(), raduvod::Family::kUser, block);
}
RADUVOD_EXPORT int32_t DLL_IlvoCallBaseFunction(ParamBlock* block) {
  return raduvod::dispatch(the_device().get(), raduvod::Family::kIlvo, block);
}
RADUVOD_EXPORT int32_t DLL_IlvoExtendCallBaseFunction(ParamBlock* block) {
  return raduvod::dispatch(the_device().get(), raduvod::Family::kIlvoExtended, block);
}

}  // extern "C"
