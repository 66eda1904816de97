// Parsing and checking of the RADUVOD_* environment.
#include "raduvod/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>
#include <limits>

namespace raduvod {
namespace {

bool parse_unsigned(const std::string& text, std::uint64_t* out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end;
}

// A byte count: digits, optionally followed by K, M or G (binary multiples).
bool parse_bytes(const std::string& text, std::uint64_t* out) {
  std::string digits = text;
  std::uint64_t unit = 1;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'K':
      case 'k':
        unit = 1u << 10;
        break;
      case 'M':
      case 'm':
        unit = 1u << 20;
        break;
      case 'G':
      case 'g':
        unit = 1u << 30;
        break;
      default:
        break;
    }
    if (unit != 1) digits.pop_back();
  }
  std::uint64_t n = 0;
  if (!parse_unsigned(digits, &n)) return false;
  if (n > std::numeric_limits<std::uint64_t>::max() / unit) return false;
  *out = n * unit;
  return true;
}

std::string bad(const char* name, const std::string& value, const std::string& expected) {
  return std::string(name) + "=\"" + value + "\" is not valid: expected " + expected;
}

// "a, b or c".
std::string one_of(std::span<const std::string_view> names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

// Two names of one file: the same regular file when both exist (a device such as /dev/null may well take
// two outputs), otherwise the same path once made absolute and tidied ("./x" and "x").
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool has_a = ::stat(a.c_str(), &sa) == 0, has_b = ::stat(b.c_str(), &sb) == 0;
  if (has_a && has_b) return S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (has_a != has_b) return false;
  std::error_code ec;
  const auto pa = std::filesystem::absolute(a, ec).lexically_normal();
  const auto pb = std::filesystem::absolute(b, ec).lexically_normal();
  return !ec && pa == pb;
}

bool starts_with_ja(const std::string& locale) {
  return locale.size() >= 2 && locale.compare(0, 2, "ja") == 0;
}

}  // namespace

// The largest work memory the device hands out: blocks are addressed by int32 sizes, and a pool beyond
// 64 GiB is surely a typing error.
inline constexpr std::uint64_t kMaxWorkMemory = std::uint64_t{64} << 30;

std::optional<Settings> read_settings(const Getenv& getenv, std::span<const std::string_view> frontends,
                                      std::string* error) {
  Settings s;
  auto file_setting = [&](const char* name, std::string* out) {
    if (auto v = getenv(name)) {
      if (v->empty()) {
        *error = bad(name, *v, "a file name");
        return false;
      }
      *out = *v;
    }
    return true;
  };

  if (auto v = getenv("RADUVOD_VIDEO")) {
    if (std::find(frontends.begin(), frontends.end(), *v) == frontends.end()) {
      *error = bad("RADUVOD_VIDEO", *v, one_of(frontends));
      return std::nullopt;
    }
    s.video = *v;
  }
  if (!file_setting("RADUVOD_INPUT", &s.input) || !file_setting("RADUVOD_CAPTURE", &s.capture) ||
      !file_setting("RADUVOD_RECORD", &s.record) || !file_setting("RADUVOD_TRANSCRIPT", &s.transcript) ||
      !file_setting("RADUVOD_FONT", &s.font) || !file_setting("RADUVOD_IMAGE", &s.image)) {
    return std::nullopt;
  }
  if (auto v = getenv("RADUVOD_FONT_CACHE")) {
    struct stat folder;
    if (!v->empty() && ((*v)[0] != '/' || (::stat(v->c_str(), &folder) == 0 && !S_ISDIR(folder.st_mode)))) {
      *error = bad("RADUVOD_FONT_CACHE", *v, "the absolute name of a folder, or nothing for no cache");
      return std::nullopt;
    }
    s.font_cache = *v;
  } else {
#if !defined(__EMSCRIPTEN__)  // a page keeps no files from one visit to the next
    // Relative or empty base folders are ignored, as the base directory convention asks.
    const auto absolute = [&](const char* name) {
      auto base = getenv(name);
      return base && !base->empty() && (*base)[0] == '/' ? base : std::nullopt;
    };
    if (auto base = absolute("XDG_CACHE_HOME")) {
      s.font_cache = *base + "/ovaldemo";
    } else if (auto home = absolute("HOME")) {
      s.font_cache = *home + "/.cache/ovaldemo";
    }
#endif
  }
  if (auto v = getenv("RADUVOD_CAPTURE_DIR")) {
    struct stat folder;
    if (v->empty() || ::stat(v->c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
      *error = bad("RADUVOD_CAPTURE_DIR", *v, "an existing folder");
      return std::nullopt;
    }
    s.capture_dir = *v;
  }
  {
    // What the session writes must not be what it reads, nor two of its outputs one file.
    const std::pair<const char*, const std::string*> written[] = {
        {"RADUVOD_RECORD", &s.record}, {"RADUVOD_TRANSCRIPT", &s.transcript}, {"RADUVOD_CAPTURE", &s.capture}};
    const std::pair<const char*, const std::string*> others[] = {
        {"RADUVOD_INPUT", &s.input},   {"RADUVOD_FONT", &s.font},
        {"RADUVOD_IMAGE", &s.image},   {"RADUVOD_RECORD", &s.record},
        {"RADUVOD_TRANSCRIPT", &s.transcript}};
    for (const auto& [name, path] : written) {
      if (path->empty() || *path == "-") continue;
      for (const auto& [other, other_path] : others) {
        if (other_path == path) break;  // outputs are compared with those before them only
        if (other_path->empty() || *other_path == "-" || !same_file(*path, *other_path)) continue;
        *error = bad(name, *path, std::string("a file other than ") + other + "'s");
        return std::nullopt;
      }
    }
  }
  if (s.video == "headless" && s.input.empty()) {
    *error =
        "RADUVOD_VIDEO=headless needs a script of input events: set RADUVOD_INPUT to a file, or - for "
        "standard input";
    return std::nullopt;
  }

  if (auto v = getenv("RADUVOD_LANG")) {
    if (*v == "en") {
      s.japanese = false;
    } else if (*v == "ja") {
      s.japanese = true;
    } else {
      *error = bad("RADUVOD_LANG", *v, "en or ja");
      return std::nullopt;
    }
  } else {
    // The first locale variable that is set and not empty decides, as in the C library.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      auto locale = getenv(name);
      if (locale && !locale->empty()) {
        s.japanese = starts_with_ja(*locale);
        break;
      }
    }
  }

  if (auto v = getenv("RADUVOD_SCALE")) {
    std::uint64_t n = 0;
    if (!parse_unsigned(*v, &n) || n < 1 || n > 16) {
      *error = bad("RADUVOD_SCALE", *v, "a whole number from 1 to 16");
      return std::nullopt;
    }
    s.scale = static_cast<int>(n);
  }

  if (auto v = getenv("RADUVOD_WORKMEM")) {
    std::uint64_t n = 0;
    if (!parse_bytes(*v, &n) || n > kMaxWorkMemory) {
      *error = bad("RADUVOD_WORKMEM", *v, "a number of bytes up to 64G, optionally with K, M or G");
      return std::nullopt;
    }
    s.work_memory = n;
  }

  if (auto v = getenv("RADUVOD_WORKMEM_FAIL")) {
    // Comma-separated ordinals (1 is the first request) of the work-memory requests to refuse.
    std::size_t start = 0;
    for (;;) {
      std::size_t comma = v->find(',', start);
      std::string item = v->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      std::uint64_t n = 0;
      if (!parse_unsigned(item, &n) || n == 0) {
        *error = bad("RADUVOD_WORKMEM_FAIL", *v, "request numbers from 1 on, separated by commas");
        return std::nullopt;
      }
      s.refused_requests.push_back(n);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (auto v = getenv("RADUVOD_MEMORIES")) {
    // The counts of gray and binary memories that exist, numbered from 0.
    const std::size_t comma = v->find(',');
    std::uint64_t gray = 0, binary = 0;
    if (comma == std::string::npos || !parse_unsigned(v->substr(0, comma), &gray) ||
        !parse_unsigned(v->substr(comma + 1), &binary) || gray > 16 || binary > 16) {
      *error = bad("RADUVOD_MEMORIES", *v, "the counts of gray and binary memories, each 0 to 16, as G,B");
      return std::nullopt;
    }
    s.gray_memories = static_cast<int>(gray);
    s.binary_memories = static_cast<int>(binary);
  }
  if (!s.image.empty() && s.gray_memories == 0) {
    *error = "RADUVOD_IMAGE=\"" + s.image + "\" needs gray memory 0, and RADUVOD_MEMORIES=\"0," +
             std::to_string(s.binary_memories) + "\" has no gray memory";
    return std::nullopt;
  }
  return s;
}

}  // namespace raduvod
