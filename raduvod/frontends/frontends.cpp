// The table of front ends.
#include "raduvod/frontends/frontends.h"

#include <array>

#include "raduvod/frontends/headless/headless.h"
#if defined(__EMSCRIPTEN__)
#include "raduvod/frontends/web/web_frontend.h"
#endif

namespace raduvod {
namespace {

using MakeFrontend = std::unique_ptr<Frontend> (*)(const FrontendContext&, const Settings&, std::string*);

// The reason is collected apart so that the message can open with the setting that asked for the
// window; on success *error is not written here.
std::unique_ptr<Frontend> start_window(const FrontendContext& context, const Settings&, std::string* error) {
  std::string reason;
  auto window = make_window_frontend(context, &reason);
  if (!window) *error = "RADUVOD_VIDEO=window: " + reason;
  return window;
}

struct Entry {
  std::string_view name;
  MakeFrontend make;
};
constexpr Entry kFrontends[] = {
    {"window", start_window},
    {"headless", make_headless_frontend},
#if defined(__EMSCRIPTEN__)
    {"web", make_web_frontend},  // the canvas of the page the program runs in
#endif
};

// Copied from kFrontends at compile time, so the two cannot disagree; its static storage keeps the
// span from frontend_names valid for the whole run.
constexpr auto kNames = [] {
  std::array<std::string_view, std::size(kFrontends)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kFrontends[i].name;
  return names;
}();

}  // namespace

std::span<const std::string_view> frontend_names() { return kNames; }

std::unique_ptr<Frontend> start_frontend(const FrontendContext& context, const Settings& settings,
                                         std::string* error) {
  // A named front end that fails returns its null from here, with no fallback to the window; a
  // name without an entry leaves the loop and gets the window.
  for (const Entry& e : kFrontends)
    if (e.name == settings.video) return e.make(context, settings, error);
  // No name: the window, and where none can open, how to run without one.
  std::string reason;
  // Not through start_window, whose message would blame a RADUVOD_VIDEO=window that was not given.
  auto window = make_window_frontend(context, &reason);
  if (!window) {
    *error = "no window can be opened: " + reason +
             ". To run without a window, set RADUVOD_VIDEO=headless and RADUVOD_INPUT to a script of input "
             "events (a file, or - for standard input)";
  }
  return window;
}

}  // namespace raduvod
