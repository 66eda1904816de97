// The dispatcher: one table per family from function number to handler. A handler reads exactly the
// words its function defines, and its result goes to word 0; an unknown number answers NotImplemented.
#ifndef RADUVOD_DISPATCH_H
#define RADUVOD_DISPATCH_H

#include <cstdint>
#include <vector>

#include "syslib/syslib.h"

namespace raduvod {

class Device;

enum class Family { kUser, kIlvo, kIlvoExtended };  // the user family and the two ilvo families

// Runs the function of word 0 on the device and answers the int32 that it left in word 0. Without a
// device (before start-up or after shutdown) every number answers NotImplemented.
std::int32_t dispatch(Device* device, Family family, ParamBlock* block);

// The numbers a family implements, in ascending order.
std::vector<std::int32_t> implemented_functions(Family family);

}  // namespace raduvod

#endif
