// The window front end of a build without SDL.
#include "raduvod/frontends/frontend.h"

namespace raduvod {

std::unique_ptr<Frontend> make_window_frontend(const FrontendContext&, std::string* error) {
  *error = "this build has no window front end (it was built without SDL)";
  return nullptr;
}

}  // namespace raduvod
