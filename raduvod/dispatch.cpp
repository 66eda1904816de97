// The tables of numbered functions.
#include "raduvod/dispatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "raduvod/device.h"

namespace raduvod {
namespace {

// An integer argument: the low 32 bits of its word, signed.
std::int32_t arg(const ParamBlock& b, int k) { return low32(b.w[k]); }
// An address argument: the whole word.
template <typename T>
T* address(const ParamBlock& b, int k) {
  return reinterpret_cast<T*>(b.w[k]);
}
// Writes an int32 through an address argument; a null address is passed over.
void write_int(const ParamBlock& b, int k, std::int32_t value) {
  if (void* p = address<void>(b, k)) std::memcpy(p, &value, sizeof value);
}

using Handler = SysWord (*)(Device&, const ParamBlock&);
struct Function {
  std::int32_t number;
  Handler handler;
};

constexpr std::int32_t kImagePlanes = 0x1F;  // planes 0..4

// User family. Words named are the only ones read.
constexpr Function kUserFunctions[] = {
    // 1: language, 0 English, 1 Japanese
    {1, [](Device& d, const ParamBlock&) { return word(d.japanese() ? 1 : 0); }},
    // 2: address of the settings record
    {2, [](Device& d, const ParamBlock&) { return word(d.work_area().data()); }},
    // 157: system version
    {157, [](Device&, const ParamBlock&) { return word(kSystemVersion); }},
    // 200: plane enable (w1 mask): which planes are shown
    {200,
     [](Device& d, const ParamBlock& b) {
       d.display().set_plane_enable(arg(b, 1));
       return word(0);
     }},
    // 211: plane select (w1 mask)
    {211,
     [](Device& d, const ParamBlock& b) {
       d.display().set_plane_select(arg(b, 1));
       return word(0);
     }},
    // 317: image memory width
    {317, [](Device&, const ParamBlock&) { return word(kMemoryWidth); }},
    // 318: image memory height
    {318, [](Device&, const ParamBlock&) { return word(kMemoryHeight); }},
    // 320: work memory block of w1 bytes, 0 when refused
    {320, [](Device& d, const ParamBlock& b) { return word(d.work_memory().allocate(arg(b, 1))); }},
    // 321: gives back the work memory block at w1; an unknown address answers -1 and changes nothing
    {321,
     [](Device& d, const ParamBlock& b) {
       void* block = address<void>(b, 1);
       return word(block == nullptr || d.work_memory().release(block) ? 0 : -1);
     }},
    // 326: display width
    {326, [](Device&, const ParamBlock&) { return word(kDisplayWidth); }},
    // 327: display height
    {327, [](Device&, const ParamBlock&) { return word(kDisplayHeight); }},
    // 352: dot (w1 x, w2 y, w3 value)
    {352,
     [](Device& d, const ParamBlock& b) {
       d.display().dot(arg(b, 1), arg(b, 2), arg(b, 3));
       return word(0);
     }},
    // 354: line (w1 x1, w2 y1, w3 x2, w4 y2, w5 value)
    {354,
     [](Device& d, const ParamBlock& b) {
       d.display().line(arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5));
       return word(0);
     }},
    // 358: ellipse (w1 cx, w2 cy, w3 axis along the direction, w4 other axis, w5 sin x 1024, w6 cos x 1024,
    // w7 value); non-zero when it cannot be drawn
    {358,
     [](Device& d, const ParamBlock& b) {
       return word(
           d.display().ellipse(arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5), arg(b, 6), arg(b, 7)));
     }},
    // 359: fill (w1 x0, w2 y0, w3 x1, w4 y1, w5 plane mask, w6 value), both corners included
    {359,
     [](Device& d, const ParamBlock& b) {
       d.display().fill(arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5), arg(b, 6));
       return word(0);
     }},
    // 403: text (w1 column, w2 row, w3 Shift-JIS text)
    {403, [](Device& d,
             const ParamBlock& b) { return word(d.text(arg(b, 1), arg(b, 2), address<const char>(b, 3))); }},
    // 454: clears the image planes 0..4 (w1 is always -1 and not needed)
    {454,
     [](Device& d, const ParamBlock&) {
       d.display().fill(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, kImagePlanes, 0);
       return word(0);
     }},
    // 455: clears the interface plane and with it every widget drawn there (w1 is always -1)
    {455,
     [](Device& d, const ParamBlock&) {
       d.display().fill(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, kInterfacePlane, 0);
       return word(0);
     }},
    // 563: one byte (w1, its low 8 bits) of the text output
    {563,
     [](Device& d, const ParamBlock& b) {
       d.put_char(static_cast<std::uint8_t>(arg(b, 1)));
       return word(0);
     }},
    // 807: tick counter, about 1228.8 ticks a second
    {807, [](Device& d, const ParamBlock&) { return word(static_cast<std::int32_t>(d.frontend().ticks())); }},
    // 1006: mouse (w1 &x, w2 &y): the position written, the key newly pressed answered
    {1006,
     [](Device& d, const ParamBlock& b) {
       MouseReport r = d.mouse();
       write_int(b, 1, r.x_px);
       write_int(b, 2, r.y_px);
       return word(r.code);
     }},
    // 1010: cursor set-up
    {1010,
     [](Device& d, const ParamBlock&) {
       d.display().cursor_init();
       return word(0);
     }},
    // 1011: cursor shown at (w1 x, w2 y)
    {1011,
     [](Device& d, const ParamBlock& b) {
       d.display().cursor_on(arg(b, 1), arg(b, 2));
       return word(0);
     }},
    // 1012: cursor hidden
    {1012,
     [](Device& d, const ParamBlock&) {
       d.display().cursor_off();
       return word(0);
     }},
    // 1013: cursor moved to (w1 x, w2 y)
    {1013,
     [](Device& d, const ParamBlock& b) {
       d.display().cursor_move(arg(b, 1), arg(b, 2));
       return word(0);
     }},
    // 1014: cursor option (w1); accepted, nothing to change
    {1014, [](Device&, const ParamBlock&) { return word(0); }},
    // 1015: cursor state, 1 shown, 0 hidden
    {1015, [](Device& d, const ParamBlock&) { return word(d.display().cursor_shown() ? 1 : 0); }},
    // 1061: button size (w1 label bytes, w2 &width, w3 &height)
    {1061,
     [](Device&, const ParamBlock& b) {
       // Any length is measured: a negative one as 0, a width beyond the int32 range as its largest value.
       std::int32_t width = 0, height = 0;
       Display::button_size(arg(b, 1), &width, &height);
       write_int(b, 2, width);
       write_int(b, 3, height);
       return word(0);
     }},
    // 1065: button (w1 x, w2 y, w3 label, w4 state: 1 raised, 2 pressed, 0 taken away)
    {1065,
     [](Device& d, const ParamBlock& b) {
       return word(d.button(arg(b, 1), arg(b, 2), address<const char>(b, 3), arg(b, 4)));
     }},
    // 1071: modal message box (w1 x, w2 y, w3 title, w4 message) until either key is pressed
    {1071,
     [](Device& d, const ParamBlock& b) {
       return word(d.message_box(arg(b, 1), arg(b, 2), address<const char>(b, 3), address<const char>(b, 4)));
     }},
    // 1074: cursor position (w1 &x, w2 &y)
    {1074,
     [](Device& d, const ParamBlock& b) {
       write_int(b, 1, d.display().cursor_x());
       write_int(b, 2, d.display().cursor_y());
       return word(0);
     }},
};

// The ilvo families implement no function yet.
constexpr std::array<Function, 0> kIlvoFunctions{};
constexpr std::array<Function, 0> kIlvoExtendedFunctions{};

constexpr bool ascending(std::span<const Function> table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (table[i - 1].number >= table[i].number) return false;
  }
  return true;
}
static_assert(ascending(kUserFunctions), "keep the table in ascending order of numbers");

std::span<const Function> table_of(Family family) {
  switch (family) {
    case Family::kUser:
      return kUserFunctions;
    case Family::kIlvo:
      return kIlvoFunctions;
    case Family::kIlvoExtended:
      return kIlvoExtendedFunctions;
  }
  return {};
}

}  // namespace

std::int32_t dispatch(Device* device, Family family, ParamBlock* block) {
  if (block == nullptr) return NotImplemented;
  std::int32_t number = arg(*block, 0);
  std::span<const Function> table = table_of(family);
  auto it = std::lower_bound(table.begin(), table.end(), number,
                             [](const Function& f, std::int32_t n) { return f.number < n; });
  if (device == nullptr || it == table.end() || it->number != number) {
    block->w[0] = NotImplemented;
    return NotImplemented;
  }
  SysWord result = it->handler(*device, *block);
  block->w[0] = result;
  return arg(*block, 0);
}

std::vector<std::int32_t> implemented_functions(Family family) {
  std::vector<std::int32_t> numbers;
  for (const Function& f : table_of(family)) numbers.push_back(f.number);
  return numbers;
}

}  // namespace raduvod
