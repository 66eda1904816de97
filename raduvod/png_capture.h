// Captures: a composed frame encoded as an 8-bit RGB PNG through libpng, in memory, so that the caller
// writes it through the host's files.
#ifndef RADUVOD_PNG_CAPTURE_H
#define RADUVOD_PNG_CAPTURE_H

#include <string>

#include "raduvod/core/display.h"

namespace raduvod {

// The PNG bytes of the frame; false with a reason in *error.
bool encode_png(const Frame& frame, std::string* png, std::string* error);

}  // namespace raduvod

#endif
