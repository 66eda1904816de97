// Captures: a composed frame encoded as a PNG through libpng, in memory, so that the caller writes it
// through the host's files. A frame of at most 256 colours (every frame without an image beneath) is an
// indexed PNG of 1, 2, 4 or 8 bits a pixel; any other is 8-bit RGB. Both decode to the frame's colours.
#ifndef RADUVOD_PNG_CAPTURE_H
#define RADUVOD_PNG_CAPTURE_H

#include <string>

#include "raduvod/core/display.h"

namespace raduvod {

// The PNG bytes of the frame; false with a reason in *error.
bool encode_png(const Frame& frame, std::string* png, std::string* error);

}  // namespace raduvod

#endif
