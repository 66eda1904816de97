// The front ends the device can start, by the names that RADUVOD_VIDEO takes: one table of names and
// constructors, so that a new front end is an entry here and a folder of its own.
#ifndef RADUVOD_FRONTENDS_FRONTENDS_H
#define RADUVOD_FRONTENDS_FRONTENDS_H

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "raduvod/frontends/frontend.h"
#include "raduvod/settings.h"

namespace raduvod {

// The names RADUVOD_VIDEO may give, in the order of the table.
std::span<const std::string_view> frontend_names();

// Starts the front end the settings name, or the default one (the window) when they name none; null
// with the reason in *error when it cannot start.
std::unique_ptr<Frontend> start_frontend(const FrontendContext& context, const Settings& settings,
                                         std::string* error);

}  // namespace raduvod

#endif
