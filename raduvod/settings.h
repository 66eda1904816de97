// The device's settings, read from the environment at start-up. Every value is checked here: a bad one
// stops start-up with a message that names the variable and the value, never a silent default.
#ifndef RADUVOD_SETTINGS_H
#define RADUVOD_SETTINGS_H

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raduvod {

inline constexpr std::uint64_t kDefaultWorkMemory = 16u << 20;
inline constexpr const char* kDefaultFont = "/usr/share/unifont/unifont_jp.hex";

struct Settings {
  std::string video;        // RADUVOD_VIDEO: the name of a front end, empty for the default one
  std::string input;        // RADUVOD_INPUT: script file, "-" for standard input, empty when unset
  std::string capture;      // RADUVOD_CAPTURE: final frame as PNG, empty when unset
  std::string capture_dir;  // RADUVOD_CAPTURE_DIR: the folder of a script's capture lines, empty: current
  std::string record;       // RADUVOD_RECORD: the session's input as a script, empty when unset
  std::string transcript;   // RADUVOD_TRANSCRIPT: file appended to, "-" for standard output
  bool japanese = false;    // RADUVOD_LANG, else the locale
  int scale = 0;            // RADUVOD_SCALE: 0 lets the window choose
  std::uint64_t work_memory = kDefaultWorkMemory;  // RADUVOD_WORKMEM
  std::vector<std::uint64_t> refused_requests;     // RADUVOD_WORKMEM_FAIL: ordinals of refused 320 calls
  std::string font = kDefaultFont;                 // RADUVOD_FONT
  // RADUVOD_FONT_CACHE: the folder of the glyphs kept in compact form, empty for none; by default
  // $XDG_CACHE_HOME/ovaldemo, else $HOME/.cache/ovaldemo (none without either).
  std::string font_cache;
  int gray_memories = 4;                           // RADUVOD_MEMORIES=G,B: how many of each exist, 0..16
  int binary_memories = 4;
  std::string image;  // RADUVOD_IMAGE: a PNG file loaded into gray memory 0, empty when unset
};

using Getenv = std::function<std::optional<std::string>(const char*)>;

// Reads every setting; nullopt with a message in *error for the first bad value. RADUVOD_VIDEO must
// name one of the front ends (their table hands the names in).
std::optional<Settings> read_settings(const Getenv& getenv, std::span<const std::string_view> frontends,
                                      std::string* error);

}  // namespace raduvod

#endif
