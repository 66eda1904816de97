// The table of front ends.
#include "raduvod/frontends/frontends.h"

#include <array>

#include "raduvod/frontends/headless/headless.h"
#if OVALDEMO_WITH_SDL
#include "raduvod/frontends/sdl/sdl_window.h"
#endif
#if defined(__EMSCRIPTEN__)
#include "raduvod/frontends/web/web_frontend.h"
#endif

namespace raduvod {
namespace {

using MakeFrontend = std::unique_ptr<Frontend> (*)(const FrontendContext&, const Settings&, std::string*);

// Starts with a full stop because it is appended directly to a reason, so the text before it must
// not end with one.
constexpr std::string_view kHowToRunHeadless =
    ". To run without a window, set RADUVOD_VIDEO=headless and RADUVOD_INPUT to a script of input events (a "
    "file, or - for standard input)";

#if OVALDEMO_WITH_SDL
// Fits make_window_frontend, which takes no settings, to the MakeFrontend signature; the settings
// only choose the wording of the failure.
std::unique_ptr<Frontend> start_window(const FrontendContext& context, const Settings& settings,
                                       std::string* error) {
  std::string reason;
  auto window = make_window_frontend(context, &reason);
  if (!window) {
    // Asked for by name, the reason is enough; taken by default, the user may not know there is another way.
    *error = settings.video.empty() ? "no window can be opened: " + reason + std::string(kHowToRunHeadless)
                                    : "RADUVOD_VIDEO=window: " + reason;
  }
  return window;
}
#endif

struct Entry {
  std::string_view name;
  MakeFrontend make;
  bool by_default;  // started when RADUVOD_VIDEO names none
};
// Without SDL no entry has by_default set, so an empty settings.video matches nothing in
// start_frontend and ends in its error.
constexpr Entry kFrontends[] = {
#if OVALDEMO_WITH_SDL
    {"window", start_window, true},
#endif
    {"headless", make_headless_frontend, false},
#if defined(__EMSCRIPTEN__)
    {"web", make_web_frontend, false},  // the canvas of the page the program runs in
#endif
};

// Computed at compile time from kFrontends, so the names keep its size and order in each build.
constexpr auto kNames = [] {
  std::array<std::string_view, std::size(kFrontends)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kFrontends[i].name;
  return names;
}();

}  // namespace

// The span views a constant with static storage, so it stays valid after the call.
std::span<const std::string_view> frontend_names() { return kNames; }

std::unique_ptr<Frontend> start_frontend(const FrontendContext& context, const Settings& settings,
                                         std::string* error) {
  for (const Entry& e : kFrontends) {
    // The first match decides: if its constructor returns null, that is the result and no later
    // entry is tried. With "headless", the window entry is passed over by name, whatever its
    // by_default says.
    if (settings.video.empty() ? e.by_default : e.name == settings.video)
      return e.make(context, settings, error);
  }
  *error = "no window can be opened: this build has no window front end (it was built without SDL)" +
           std::string(kHowToRunHeadless);
  return nullptr;
}

}  // namespace raduvod
