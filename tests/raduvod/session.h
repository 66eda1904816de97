// Running the device through its entries as an application does: host routines with a getenv over a
// map, parameter blocks whose unused words hold junk, scripts and fonts in a scratch folder, and PNG
// captures decoded again.
#ifndef TESTS_RADUVOD_SESSION_H
#define TESTS_RADUVOD_SESSION_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "syslib/syslib.h"

namespace device_test {

// The environment that the registered getenv answers from.
std::map<std::string, std::string>& environment();

// DLL_Initialize2 with the C library's routines (the given getenv in place of the real one), both
// registrations.
void register_host();
// A scratch file path that is unique to the running test, in the folder that start_headless makes the
// capture folder; capture_line(path) is the script line that captures into such a path.
std::string scratch(const std::string& name);
std::string scratch_folder();
std::string capture_line(const std::string& path);
void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
// A small unifont-style font: every printable ASCII character a filled block, so text shows as cells.
std::string block_font_path();

// A headless session: the environment holds the given variables, plus a headless video, the script
// (written to a scratch file), the block font and the scratch folder as the capture folder unless they
// are given.
void start_headless(const std::string& script, std::map<std::string, std::string> vars = {});
int32_t finish();

// A block with the number and arguments in words 0.., junk in the others.
ParamBlock block(int32_t number, std::initializer_list<SysWord> args);
// Calls the user family; checks that the entry's value equals word 0, and answers word 0 whole.
SysWord user(int32_t number, std::initializer_list<SysWord> args = {});
// The same for the ilvo family.
SysWord ilvo(int32_t number, std::initializer_list<SysWord> args = {});
using syslib::low32;
using syslib::word;
inline SysWord addr(const void* p) { return word(p); }

struct Mouse {
  int32_t x, y, code;
};
Mouse mouse();

// A decoded RGB capture.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
};
bool decode_png(const std::string& path, Image* image, std::string* error);

// A pixel of a capture and the colour (0xRRGGBB) it must show.
struct Probe {
  int x, y;
  uint32_t colour;
};
// Decodes the capture and checks every probe, naming each pixel that shows another colour.
void expect_pixels(const std::string& capture, std::span<const Probe> probes);

}  // namespace device_test

#endif
