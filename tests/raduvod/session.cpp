// Support for the tests through the entries.
#include "session.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_folder.h"

namespace device_test {
namespace {

// Plays the application that hosts the device. start_headless fills the one shared map of
// variables, registers the host routines and then initialises the system, in that order, because
// the device looks up its variables through the registered getenv. After that, user and ilvo build
// a parameter block, pass it to their entry and hand back word 0, until finish ends the session.
// Scripts, fonts and captures pass between test and device as files in the scratch folder, and
// decode_png turns a capture back into pixels.
char* fake_getenv(const char* name) {
  auto& env = environment();
  auto it = env.find(name);
  // The pointer leads into the map's own string, so it holds only until that entry is changed or
  // the map is replaced.
  return it == env.end() ? nullptr : it->second.data();
}

// Gives routines of different signatures one pointer type for the registration; each must be cast
// back to its real type before it is called.
template <typename F>
SysHostRoutine routine(F f) {
  return reinterpret_cast<SysHostRoutine>(f);
}

// The mask fits the pattern to the pointer size: with 32-bit pointers only 0x0FFEE123 is left.
constexpr SysWord kJunk = static_cast<SysWord>(0x5EEDBADC0FFEE123ull & UINTPTR_MAX);

}  // namespace

std::map<std::string, std::string>& environment() {
  static std::map<std::string, std::string> env;
  return env;
}

void register_host() {
  using fopen_t = FILE* (*)(const char*, const char*);
  DLL_Initialize2(routine(&std::malloc), routine(&std::realloc), routine(&std::free),
                  routine(static_cast<fopen_t>(&std::fopen)), routine(&std::fclose), routine(&fake_getenv),
                  routine(&std::exit), routine(&std::fwrite), routine(&std::fread));
  DLL_Initialize2(nullptr, routine(&std::fseek), routine(&std::ftell), nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
}

// The process's own folder in the temporary folder, so that builds and tests running at the same time keep
// to their own files, removed with everything in it when the process ends. It is made before any test
// runs: a death test's child, a fork, then writes into its parent's folder, which stays the parent's to
// remove however the child ends, instead of making one of its own that an abort would leave behind.
std::string scratch_folder() {
  static const ::scratch_folder::Folder folder = [] {
    auto made = ::scratch_folder::Make("raduvod-test");
    if (made.path.empty()) {
      std::fputs("raduvod tests: cannot make a scratch folder\n", stderr);
      std::abort();
    }
    return made;
  }();
  return folder.path;
}

namespace {

[[maybe_unused]] const bool made_before_any_test = !scratch_folder().empty();

}  // namespace

std::string scratch(const std::string& name) {
  // Outside a running test there is no test info, and the name then gets no prefix.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string prefix = info ? std::string(info->test_suite_name()) + "." + info->name() + "." : "";
  return scratch_folder() + "/" + prefix + name;
}

std::string capture_line(const std::string& path) {
  return "capture " + std::filesystem::path(path).filename().string();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string block_font_path() {
  std::string path = scratch("block_font.hex");
  std::string text;
  char line[64];
  for (int c = 0x20; c < 0x7F; ++c) {
    // For 'A' this gives "0041:", followed by 32 hex digits, the 16 bytes of a glyph 8 pixels wide
    // and 16 high.
    std::snprintf(line, sizeof line, "%04X:", c);
    text += line;
    text += std::string(32, c == ' ' ? '0' : 'F');
    text += '\n';
  }
  write_file(path, text);
  return path;
}

void start_headless(const std::string& script, std::map<std::string, std::string> vars) {
  auto& env = environment();
  // Replaces the whole map, so no variable of an earlier session lives on. The tests below use
  // count, so a variable given as empty stays empty.
  env = std::move(vars);
  if (!env.count("RADUVOD_VIDEO")) env["RADUVOD_VIDEO"] = "headless";
  if (!env.count("RADUVOD_INPUT")) {
    env["RADUVOD_INPUT"] = scratch("script.txt");
    write_file(env["RADUVOD_INPUT"], script);
  }
  if (!env.count("RADUVOD_FONT")) env["RADUVOD_FONT"] = block_font_path();
  if (!env.count("RADUVOD_CAPTURE_DIR")) env["RADUVOD_CAPTURE_DIR"] = scratch_folder();
  register_host();
  DLL_InitSystem();
}

int32_t finish() { return DLL_FinishSystem(0); }

ParamBlock block(int32_t number, std::initializer_list<SysWord> args) {
  ParamBlock b;
  for (SysWord& w : b.w) w = kJunk;
  b.w[0] = number;
  int k = 1;
  for (SysWord a : args) b.w[k++] = a;
  return b;
}

SysWord user(int32_t number, std::initializer_list<SysWord> args) {
  ParamBlock b = block(number, args);
  int32_t entry = DLL_UserCallBaseFunction(&b);
  // Word 0 may hold a whole pointer while the entry returns 32 bits, so only the low halves are
  // compared.
  EXPECT_EQ(entry, low32(b.w[0])) << "function " << number;
  return b.w[0];
}

SysWord ilvo(int32_t number, std::initializer_list<SysWord> args) {
  ParamBlock b = block(number, args);
  int32_t entry = DLL_IlvoCallBaseFunction(&b);
  EXPECT_EQ(entry, low32(b.w[0])) << "function " << number;
  return b.w[0];
}

Mouse mouse() {
  // Starting from -7 lets a coordinate that was never written show up.
  int32_t x = -7, y = -7;
  int32_t code = low32(user(1006, {addr(&x), addr(&y)}));
  return {x, y, code};
}

bool decode_png(const std::string& path, Image* image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    *error = png.message;
    return false;
  }
  // Set between the two reads, this makes libpng convert to 3 bytes a pixel, the layout that
  // Image::at indexes.
  png.format = PNG_FORMAT_RGB;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    *error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

void expect_pixels(const std::string& capture, std::span<const Probe> probes) {
  Image image;
  std::string error;
  ASSERT_TRUE(decode_png(capture, &image, &error)) << error;
  for (const Probe& p : probes) {
    ASSERT_TRUE(p.x >= 0 && p.x < image.width && p.y >= 0 && p.y < image.height) << p.x << "," << p.y;
    EXPECT_EQ(image.at(p.x, p.y), p.colour) << "pixel " << p.x << "," << p.y << " of " << capture;
  }
}

}  // namespace device_test
