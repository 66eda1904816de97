// The window front end: an SDL2 window that shows the composed display scaled by a whole number and
// letterboxed, brings the mouse and the keyboard in as device events, and counts real time.
#include <SDL.h>

#if RADUVOD_SDL_DLOPEN
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "raduvod/frontends/sdl/placement.h"
#include "raduvod/frontends/sdl/sdl_window.h"
#include "raduvod/host.h"
#include "raduvod/script.h"

namespace raduvod {
namespace {

// The SDL functions the window calls. A headless run never opens a window, so a build that can load
// libraries at run time loads SDL only when a window is asked for (RADUVOD_SDL_DLOPEN, with the library's
// name in RADUVOD_SDL_LIBRARY); any other build calls the functions it was linked with.
#define RADUVOD_SDL_FUNCTIONS(X) \
  X(CreateRenderer) \
  X(CreateTexture) \
  X(CreateWindow) \
  X(DestroyRenderer) \
  X(DestroyTexture) \
  X(DestroyWindow) \
  X(GetCurrentVideoDriver) \
  X(GetDisplayUsableBounds) \
  X(GetError) \
  X(GetRendererOutputSize) \
  X(GetTicks64) \
  X(GetWindowSize) \
  X(InitSubSystem) \
  X(PollEvent) \
  X(QuitSubSystem) \
  X(RenderClear) \
  X(RenderCopy) \
  X(RenderPresent) \
  X(SetHint) \
  X(SetRenderDrawColor) \
  X(SetWindowMinimumSize) \
  X(ShowCursor) \
  X(StartTextInput) \
  X(UpdateTexture) \
  X(WaitEventTimeout) \
  X(getenv) \
  X(strcmp)

struct SdlApi {
#define RADUVOD_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  RADUVOD_SDL_FUNCTIONS(RADUVOD_SDL_POINTER)
#undef RADUVOD_SDL_POINTER
};

SdlApi g_sdl;

const SdlApi& sdl() { return g_sdl; }

// Fills g_sdl once; false with the reason when SDL cannot be loaded or lacks a function.
bool load_sdl(std::string* error) {
  static bool loaded = false;
  if (loaded) return true;
#if RADUVOD_SDL_DLOPEN
  void* library = dlopen(RADUVOD_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    *error = std::string("SDL could not be loaded (") + (why ? why : RADUVOD_SDL_LIBRARY) +
             "): install the Debian package libsdl2-2.0-0";
    return false;
  }
  SdlApi api;
#define RADUVOD_SDL_RESOLVE(name)                                                          \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, "SDL_" #name));           \
  if (api.name == nullptr) {                                                               \
    *error = std::string("the SDL library " RADUVOD_SDL_LIBRARY " has no SDL_" #name);     \
    return false;                                                                          \
  }
  RADUVOD_SDL_FUNCTIONS(RADUVOD_SDL_RESOLVE)
#undef RADUVOD_SDL_RESOLVE
  g_sdl = api;  // the library stays loaded for the rest of the process
#else
#define RADUVOD_SDL_LINKED(name) g_sdl.name = &::SDL_##name;
  RADUVOD_SDL_FUNCTIONS(RADUVOD_SDL_LINKED)
#undef RADUVOD_SDL_LINKED
#endif
  loaded = true;
  return true;
}

// One tick is 0.8138 ms.
constexpr Uint64 kMsPerTenThousandTicks = 8138;
// Typed input is kept only for a dialog; beyond this many waiting inputs the oldest are dropped.
constexpr std::size_t kKeysKept = 256;
// The same for input events of our own.
constexpr std::size_t kEventsKept = 4096;

// A key event's name for a character typed outside a dialog, as a script's `key` line names it; empty for
// text of more than one character or a character that names no key (Space comes as a named key).
std::string typed_key_name(const char* text) {
  if (text[0] == '\0' || text[1] != '\0') return {};
  return character_key_name(text[0]).value_or("");
}

// The key names of the script's `key` lines.
const char* key_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Enter";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_TAB:
      return "Tab";
    case SDLK_DELETE:
      return "Delete";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_PAGEUP:
      return "PageUp";
    case SDLK_PAGEDOWN:
      return "PageDown";
    default:
      return nullptr;
  }
}

class SdlWindow final : public Frontend {
 public:
  explicit SdlWindow(FrontendContext context) : context_(std::move(context)) {}

  ~SdlWindow() override {
    if (texture_) sdl().DestroyTexture(texture_);
    if (renderer_) sdl().DestroyRenderer(renderer_);
    if (window_) sdl().DestroyWindow(window_);
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(std::string* error) {
    if (!host_getenv("DISPLAY") && !host_getenv("WAYLAND_DISPLAY") && !host_getenv("SDL_VIDEODRIVER")) {
      *error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = std::string("no display to open a window on (") + sdl().GetError() + ")";
      return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees would wait for
    // input forever. They are taken only when asked for by name.
    const char* driver = sdl().GetCurrentVideoDriver();
    const char* asked = sdl().getenv("SDL_VIDEODRIVER");
    if (driver && (sdl().strcmp(driver, "dummy") == 0 || sdl().strcmp(driver, "offscreen") == 0) &&
        !(asked && sdl().strcmp(asked, driver) == 0)) {
      *error = "no display to open a window on";
      return false;
    }
    int scale = context_.scale;
    if (scale <= 0) {
      SDL_Rect usable;
      scale = 1;
      if (sdl().GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min((usable.w - 16) / kDisplayWidth, (usable.h - 64) / kDisplayHeight));
    }
    window_ =
        sdl().CreateWindow("OVALDEMO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * scale,
                         kDisplayHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      *error = std::string("the window could not be opened (") + sdl().GetError() + ")";
      return false;
    }
    sdl().SetWindowMinimumSize(window_, kDisplayWidth, kDisplayHeight);
    renderer_ = sdl().CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      *error = std::string("no renderer for the window (") + sdl().GetError() + ")";
      return false;
    }
    sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kDisplayWidth, kDisplayHeight);
    if (!texture_) {
      *error = std::string("no texture for the display (") + sdl().GetError() + ")";
      return false;
    }
    sdl().ShowCursor(SDL_DISABLE);  // the device draws its own cursor
    sdl().StartTextInput();
    start_ms_ = sdl().GetTicks64();
    return true;
  }

  std::optional<MouseReport> poll_mouse(int timeout_ms) override {
    if (events_mode_) return poll_mouse_from_events(timeout_ms);
    drain(0);
    if (presses_.empty() && !moved_) drain(timeout_ms);
    std::optional<MouseReport> report;
    if (!presses_.empty()) {
      report = presses_.front();
      presses_.pop_front();
      position_ = {report->x_px, report->y_px, 0};
      moved_ = false;
    } else if (moved_) {
      report = position_;
      moved_ = false;
    }
    return report;
  }

  std::optional<KeyInput> poll_keys(int timeout_ms) override {
    if (keys_.empty()) drain(timeout_ms);
    if (keys_.empty()) return std::nullopt;
    KeyInput input = keys_.front();
    keys_.pop_front();
    // A dialog took it: it is no event for the program as well.
    if (events_mode_) drop_key_event(input.key.empty() ? typed_key_name(input.text.c_str()) : input.key);
    return input;
  }

  // From the first call on, the window keeps every move, press, release, wheel turn and key as an event,
  // and the mouse report (of a message box, or a dialog's wait) takes its presses from the same events.
  std::optional<InputEvent> poll_event(int timeout_ms) override {
    if (!events_mode_) {
      events_mode_ = true;
      presses_.clear();
      moved_ = false;
    }
    drain(0);
    if (events_.empty()) drain(timeout_ms);
    if (events_.empty()) return std::nullopt;
    InputEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
  }

  void present(const Frame& frame) override {
    // Only the band of rows that changed since the frame before goes to the texture, which keeps the rest.
    int first = 0, last = kDisplayHeight - 1;
    if (shown_) {
      while (first <= last && same_row(frame, first)) ++first;
      while (last >= first && same_row(frame, last)) --last;
    } else {
      shown_ = std::make_unique<Frame>();
    }
    if (first <= last) {
      const std::size_t from = static_cast<std::size_t>(first) * kDisplayWidth;
      const std::size_t pixels = static_cast<std::size_t>(last - first + 1) * kDisplayWidth;
      const SDL_Rect band{0, first, kDisplayWidth, last - first + 1};
      if (sdl().UpdateTexture(texture_, &band, frame.data() + from, kDisplayWidth * sizeof(uint32_t)) == 0) {
        std::memcpy(shown_->data() + from, frame.data() + from, pixels * sizeof(uint32_t));
      } else {
        shown_.reset();  // not known what the texture holds: the next frame goes whole
      }
    }
    int out_w = 0, out_h = 0;
    sdl().GetRendererOutputSize(renderer_, &out_w, &out_h);
    const Placement p = place_display(out_w, out_h);
    const SDL_Rect dst{p.x, p.y, p.w, p.h};
    sdl().SetRenderDrawColor(renderer_, 24, 24, 24, 255);
    sdl().RenderClear(renderer_);
    sdl().RenderCopy(renderer_, texture_, nullptr, &dst);
    sdl().RenderPresent(renderer_);
    presented_ = true;
  }

  void discard_keys() override {
    drain(0);
    keys_.clear();
    std::erase_if(events_, [](const InputEvent& e) { return e.kind == InputEvent::Kind::kKey; });
  }

  std::uint32_t ticks() override {
    return static_cast<std::uint32_t>((sdl().GetTicks64() - start_ms_) * 10000 / kMsPerTenThousandTicks);
  }

 private:
  // Handles the events that are waiting, waiting up to timeout_ms for the first one.
  void drain(int timeout_ms) {
    SDL_Event event;
    if (timeout_ms > 0) {
      if (!sdl().WaitEventTimeout(&event, timeout_ms)) return;
      handle(event);
    }
    while (sdl().PollEvent(&event)) handle(event);
  }

  void keep_key(KeyInput input) {
    if (keys_.size() >= kKeysKept) keys_.pop_front();
    keys_.push_back(std::move(input));
  }

  // An event where the mouse is, with the keys held, once events are asked for.
  void keep_event(InputEvent::Kind kind, std::int32_t button = 0, std::int32_t wheel = 0, std::string key = {}) {
    if (!events_mode_) return;
    if (events_.size() >= kEventsKept) events_.pop_front();
    InputEvent e;
    e.kind = kind;
    e.x = position_.x_px;
    e.y = position_.y_px;
    e.button = button;
    e.buttons = held_;
    e.wheel = wheel;
    e.key = std::move(key);
    events_.push_back(std::move(e));
  }

  void drop_key_event(const std::string& name) {
    const auto it = std::find_if(events_.begin(), events_.end(), [&](const InputEvent& e) {
      return e.kind == InputEvent::Kind::kKey && e.key == name;
    });
    if (it != events_.end()) events_.erase(it);
  }

  // The mouse report made of the events: the first press, or else where the last move went; the keys
  // and the wheel are passed over, as a script's mouse report does.
  std::optional<MouseReport> poll_mouse_from_events(int timeout_ms) {
    drain(0);
    if (events_.empty()) drain(timeout_ms);
    bool moved = false;
    while (!events_.empty()) {
      const InputEvent e = std::move(events_.front());
      events_.pop_front();
      if (e.kind == InputEvent::Kind::kPress) return MouseReport{e.x, e.y, e.button};
      if (e.kind == InputEvent::Kind::kMove || e.kind == InputEvent::Kind::kRelease) moved = true;
    }
    if (!moved) return std::nullopt;
    return MouseReport{position_.x_px, position_.y_px, 0};
  }

  bool same_row(const Frame& frame, int y) const {
    const std::size_t at = static_cast<std::size_t>(y) * kDisplayWidth;
    return std::memcmp(frame.data() + at, shown_->data() + at, kDisplayWidth * sizeof(uint32_t)) == 0;
  }

  void to_display(int wx, int wy, int32_t* x, int32_t* y) const {
    int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
    sdl().GetWindowSize(window_, &win_w, &win_h);
    sdl().GetRendererOutputSize(renderer_, &out_w, &out_h);
    window_to_display(wx, wy, win_w, win_h, out_w, out_h, x, y);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        context_.closed();
        break;
      case SDL_MOUSEMOTION: {
        MouseReport r;
        to_display(event.motion.x, event.motion.y, &r.x_px, &r.y_px);
        if (r.x_px != position_.x_px || r.y_px != position_.y_px) {
          position_ = r;
          moved_ = true;
          keep_event(InputEvent::Kind::kMove);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
        MouseReport r;
        to_display(event.button.x, event.button.y, &r.x_px, &r.y_px);
        r.code = event.button.button == SDL_BUTTON_LEFT ? 1 : 2;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (down && !events_mode_) presses_.push_back(r);
        if (events_mode_) position_ = {r.x_px, r.y_px, 0};  // the mouse report takes it from the press
        held_ = down ? held_ | r.code : held_ & ~r.code;
        keep_event(down ? InputEvent::Kind::kPress : InputEvent::Kind::kRelease, r.code);
        break;
      }
      case SDL_MOUSEWHEEL: {
        // Positive away from the user, whichever way the system turns the wheel.
        const std::int32_t steps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (steps != 0) keep_event(InputEvent::Kind::kWheel, 0, steps);
        break;
      }
      case SDL_TEXTINPUT:
        keep_key({event.text.text, ""});
        if (std::string name = typed_key_name(event.text.text); !name.empty())
          keep_event(InputEvent::Kind::kKey, 0, 0, std::move(name));
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12 || event.key.keysym.sym == SDLK_PRINTSCREEN) {
          screenshot();
        } else if (const char* name = key_name(event.key.keysym.sym)) {
          keep_key({"", name});
          keep_event(InputEvent::Kind::kKey, 0, 0, name);
        } else if (event.key.keysym.sym == SDLK_SPACE) {
          keep_event(InputEvent::Kind::kKey, 0, 0, "Space");  // typed into a dialog as text
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          if (presented_) present(context_.compose());
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // Textures may have lost their pixels: the next frame goes whole.
        shown_.reset();
        if (presented_) present(context_.compose());
        break;
      default:
        break;
    }
  }

  // F12 (or Print Screen) writes the picture to the next free ovaldemo-N.png in the capture folder (the
  // current folder when none is set).
  void screenshot() {
    const std::string folder = context_.capture_dir.empty() ? "" : context_.capture_dir + "/";
    for (int n = 1; n < 10000; ++n) {
      const std::string path = folder + "ovaldemo-" + std::to_string(n) + ".png";
      if (std::FILE* f = host_fopen(path, "rb")) {
        host_fclose(f);
        continue;
      }
      std::string error;
      if (context_.capture(path, &error))
        std::fprintf(stderr, "raduvod: screenshot written to %s\n", path.c_str());
      else
        std::fprintf(stderr, "raduvod: screenshot %s: %s\n", path.c_str(), error.c_str());
      return;
    }
  }

  FrontendContext context_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::deque<MouseReport> presses_;
  std::deque<KeyInput> keys_;
  std::deque<InputEvent> events_;
  bool events_mode_ = false;  // a program asks for events: they are kept, and the mouse report reads them
  std::int32_t held_ = 0;     // bit 0 the first key, bit 1 the second
  MouseReport position_{kCursorHome.x, kCursorHome.y, 0};
  bool moved_ = false;
  bool presented_ = false;
  std::unique_ptr<Frame> shown_;  // what the texture holds; null before the first frame
  Uint64 start_ms_ = 0;
};

}  // namespace

std::unique_ptr<Frontend> make_window_frontend(const FrontendContext& context, std::string* error) {
  if (!load_sdl(error)) return nullptr;
  auto window = std::make_unique<SdlWindow>(context);
  if (!window->open(error)) return nullptr;
  return window;
}

}  // namespace raduvod
