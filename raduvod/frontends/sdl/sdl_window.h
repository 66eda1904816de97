// The window front end over SDL2, the table's "window" row in a build with SDL.
#ifndef RADUVOD_FRONTENDS_SDL_SDL_WINDOW_H
#define RADUVOD_FRONTENDS_SDL_SDL_WINDOW_H

#include <memory>
#include <string>

#include "raduvod/frontends/frontend.h"

namespace raduvod {

// The window, or null with the reason in *error when none can be opened (SDL cannot be loaded, or there
// is no display to open it on).
std::unique_ptr<Frontend> make_window_frontend(const FrontendContext& context, std::string* error);

}  // namespace raduvod

#endif
