// The window front end: an SDL2 window that shows the composed display scaled by a whole number and
// letterboxed, brings the mouse and the keyboard in as device events, and counts real time.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

#include "raduvod/frontends/frontend.h"
#include "raduvod/frontends/sdl/placement.h"
#include "raduvod/host.h"

namespace raduvod {
namespace {

// One tick is 0.8138 ms.
constexpr Uint64 kMsPerTenThousandTicks = 8138;
// Typed input is kept only for a dialog; beyond this many waiting inputs the oldest are dropped.
constexpr std::size_t kKeysKept = 256;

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
    default:
      return nullptr;
  }
}

class SdlWindow final : public Frontend {
 public:
  explicit SdlWindow(FrontendContext context) : context_(std::move(context)) {}

  ~SdlWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(std::string* error) {
    if (!host_getenv("DISPLAY") && !host_getenv("WAYLAND_DISPLAY") && !host_getenv("SDL_VIDEODRIVER")) {
      *error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = std::string("no display to open a window on (") + SDL_GetError() + ")";
      return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees would wait for
    // input forever. They are taken only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0) &&
        !(asked && SDL_strcmp(asked, driver) == 0)) {
      *error = "no display to open a window on";
      return false;
    }
    int scale = context_.scale;
    if (scale <= 0) {
      SDL_Rect usable;
      scale = 1;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min((usable.w - 16) / kDisplayWidth, (usable.h - 64) / kDisplayHeight));
    }
    window_ =
        SDL_CreateWindow("OVALDEMO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * scale,
                         kDisplayHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      *error = std::string("the window could not be opened (") + SDL_GetError() + ")";
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kDisplayWidth, kDisplayHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      *error = std::string("no renderer for the window (") + SDL_GetError() + ")";
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kDisplayWidth, kDisplayHeight);
    if (!texture_) {
      *error = std::string("no texture for the display (") + SDL_GetError() + ")";
      return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the device draws its own cursor
    SDL_StartTextInput();
    start_ms_ = SDL_GetTicks64();
    return true;
  }

  std::optional<MouseReport> poll_mouse(int timeout_ms) override {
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
    return input;
  }

  void present(const Frame& frame) override {
    SDL_UpdateTexture(texture_, nullptr, frame.data(), kDisplayWidth * sizeof(uint32_t));
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const Placement p = place_display(out_w, out_h);
    const SDL_Rect dst{p.x, p.y, p.w, p.h};
    SDL_SetRenderDrawColor(renderer_, 24, 24, 24, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    presented_ = true;
  }

  void discard_keys() override {
    drain(0);
    keys_.clear();
  }

  std::uint32_t ticks() override {
    return static_cast<std::uint32_t>((SDL_GetTicks64() - start_ms_) * 10000 / kMsPerTenThousandTicks);
  }

 private:
  // Handles the events that are waiting, waiting up to timeout_ms for the first one.
  void drain(int timeout_ms) {
    SDL_Event event;
    if (timeout_ms > 0) {
      if (!SDL_WaitEventTimeout(&event, timeout_ms)) return;
      handle(event);
    }
    while (SDL_PollEvent(&event)) handle(event);
  }

  void keep_key(KeyInput input) {
    if (keys_.size() >= kKeysKept) keys_.pop_front();
    keys_.push_back(std::move(input));
  }

  void to_display(int wx, int wy, int32_t* x, int32_t* y) const {
    int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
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
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
        MouseReport r;
        to_display(event.button.x, event.button.y, &r.x_px, &r.y_px);
        r.code = event.button.button == SDL_BUTTON_LEFT ? 1 : 2;
        presses_.push_back(r);
        break;
      }
      case SDL_TEXTINPUT:
        keep_key({event.text.text, ""});
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F12 || event.key.keysym.sym == SDLK_PRINTSCREEN) {
          screenshot();
        } else if (const char* name = key_name(event.key.keysym.sym)) {
          keep_key({"", name});
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          if (presented_) present(context_.compose());
        break;
      default:
        break;
    }
  }

  // F12 (or Print Screen) writes the picture to the next free ovaldemo-N.png in the current folder.
  void screenshot() {
    for (int n = 1; n < 10000; ++n) {
      const std::string path = "ovaldemo-" + std::to_string(n) + ".png";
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
  MouseReport position_{kCursorHome.x, kCursorHome.y, 0};
  bool moved_ = false;
  bool presented_ = false;
  Uint64 start_ms_ = 0;
};

}  // namespace

std::unique_ptr<Frontend> make_window_frontend(const FrontendContext& context, std::string* error) {
  auto window = std::make_unique<SdlWindow>(context);
  if (!window->open(error)) return nullptr;
  return window;
}

}  // namespace raduvod
