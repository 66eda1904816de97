// The tables of numbered functions.
#include "raduvod/dispatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "raduvod/area_store.h"
#include "raduvod/device.h"
#include "syslib/ours.h"

namespace raduvod {

using syslib::low32;
using syslib::word;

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

// The input channels the device has, as the settings record numbers them.
bool is_channel(std::int32_t c) { return (c >= 0 && c <= 7) || c == 10 || c == 11; }

// The system record of second-family function 399: 31 little-endian int32 words, 124 bytes.
//   0 system version            1, 2 display width and height     3 display planes (8)
//   4, 5 image memory width and height                             6 bytes a memory pixel (1)
//   7, 8 the most gray and binary memories (16 each)               9..17 0
//  18 gray memories that exist  19 binary memories that exist     20 work memory in KiB (at most 2^31 - 1)
//  21..30 0
SysWord fill_system_record(Device& d, const ParamBlock& b) {
  auto* record = address<std::uint8_t>(b, 1);
  if (record == nullptr) return word(-1);
  std::int32_t words[31] = {};
  words[0] = kSystemVersion;
  words[1] = kDisplayWidth;
  words[2] = kDisplayHeight;
  words[3] = 8;
  words[4] = ImageMemories::kWidth;
  words[5] = ImageMemories::kHeight;
  words[6] = 1;
  words[7] = ImageMemories::kCount;
  words[8] = ImageMemories::kCount;
  words[18] = d.memories().gray_count();
  words[19] = d.memories().binary_count();
  words[20] = static_cast<std::int32_t>(std::min<std::uint64_t>(d.work_memory().capacity() >> 10, INT32_MAX));
  for (std::size_t k = 0; k < 31; ++k) {
    const auto u = static_cast<std::uint32_t>(words[k]);
    for (int i = 0; i < 4; ++i) record[4 * k + i] = static_cast<std::uint8_t>(u >> (8 * i));
  }
  return word(0);
}

// ---- Functions of our own (syslib/ours.h), user family 9000..9099: not the system's ----

void fill_picture_info(const PictureStore& p, OwnPictureInfo* info) {
  *info = OwnPictureInfo{static_cast<std::int32_t>(p.width()), static_cast<std::int32_t>(p.height()), p.bits(),
                         p.black(), p.white()};
}

// 9000: loads the picture file named by w1 in place of the kept one and fills the info at w2 (when not
// null); -1 with the reason in the area at w3 of w4 bytes, cut at a character's edge and terminated when
// w4 is at least 1. The picture kept before stays when the file cannot be read.
SysWord own_picload(Device& d, const ParamBlock& b) {
  const char* path = address<const char>(b, 1);
  std::string error;
  const bool loaded = path != nullptr ? d.own_picture_load(path, &error) : (error = "no file name given", false);
  if (loaded) {
    if (auto* info = address<OwnPictureInfo>(b, 2)) fill_picture_info(d.picture(), info);
    return word(0);
  }
  char* area = address<char>(b, 3);
  const std::int32_t size = arg(b, 4);
  if (area != nullptr && size >= 1) {
    std::size_t n = std::min(error.size(), static_cast<std::size_t>(size) - 1);
    while (n > 0 && n < error.size() && (static_cast<unsigned char>(error[n]) & 0xC0) == 0x80) --n;
    std::memcpy(area, error.data(), n);
    area[n] = '\0';
  }
  return word(-1);
}

// 9010: the next input event into the record at w1, waiting up to w2 ms (0..60000; less is 0, more is
// 60000) when none is waiting; 1 with an event, 0 with none, -1 for a null record (no wait).
SysWord own_event(Device& d, const ParamBlock& b) {
  auto* out = address<OwnEvent>(b, 1);
  if (out == nullptr) return word(-1);
  const InputEvent e = d.own_event(std::clamp<std::int32_t>(arg(b, 2), 0, 60000));
  OwnEvent event{};
  switch (e.kind) {
    case InputEvent::Kind::kNone: event.kind = OWN_EVENT_NONE; break;
    case InputEvent::Kind::kMove: event.kind = OWN_EVENT_MOVE; break;
    case InputEvent::Kind::kPress: event.kind = OWN_EVENT_PRESS; break;
    case InputEvent::Kind::kRelease: event.kind = OWN_EVENT_RELEASE; break;
    case InputEvent::Kind::kWheel: event.kind = OWN_EVENT_WHEEL; break;
    case InputEvent::Kind::kKey: event.kind = OWN_EVENT_KEY; break;
  }
  event.x = e.x;
  event.y = e.y;
  event.button = e.button;
  event.buttons = e.buttons;
  event.wheel = e.wheel;
  std::memcpy(event.key, e.key.data(), std::min(e.key.size(), sizeof event.key - 1));
  *out = event;
  return word(event.kind == OWN_EVENT_NONE ? 0 : 1);
}

// An overlay rectangle of words first.. (x, y, width, height) in colour k.
SysWord own_overlay_rect(Device& d, std::uint8_t k, const ParamBlock& b, int first) {
  const std::int64_t x = arg(b, first), y = arg(b, first + 1), w = arg(b, first + 2), h = arg(b, first + 3);
  if (w >= 1 && h >= 1) d.display().overlay_rect(x, y, x + w - 1, y + h - 1, k);
  return word(0);
}

// User family. Words named are the only ones read.
constexpr Function kUserFunctions[] = {
    // 1: language, 0 English, 1 Japanese
    {1, [](Device& d, const ParamBlock&) { return word(d.japanese() ? 1 : 0); }},
    // 2: address of the settings record
    {2, [](Device& d, const ParamBlock&) { return word(d.work_area().data()); }},
    // 153: redraws the display; a non-zero w1 also shows the cursor where it is
    {153,
     [](Device& d, const ParamBlock& b) {
       if (arg(b, 1) != 0) d.display().cursor_on(d.display().cursor_x(), d.display().cursor_y());
       return word(0);
     }},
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
    // 212: input level of the channel 216 selected (w1, 0..255) into its slot of the settings record;
    // -1 for a level outside that range
    {212,
     [](Device& d, const ParamBlock& b) {
       const std::int32_t level = arg(b, 1);
       if (level < 0 || level > 255) return word(-1);
       d.work_area().store(WorkArea::channel_offset(d.input_channel()) + 4, level);
       return word(0);
     }},
    // 216: selects input channel w1 (0..7, 10, 11) for 212; -1 for any other number, the selection kept
    {216,
     [](Device& d, const ParamBlock& b) {
       const std::int32_t channel = arg(b, 1);
       if (!is_channel(channel)) return word(-1);
       d.set_input_channel(channel);
       return word(0);
     }},
    // 302: address of the pixels of gray memory w1, 0 when it does not exist
    {302, [](Device& d, const ParamBlock& b) { return word(d.memories().gray(arg(b, 1))); }},
    // 303: address of the pixels of binary memory w1, 0 when it does not exist
    {303, [](Device& d, const ParamBlock& b) { return word(d.memories().binary(arg(b, 1))); }},
    // 315: gray memory w1 is the one later functions use and the display shows; -1 when it does not exist
    {315, [](Device& d, const ParamBlock& b) { return word(d.memories().select_gray(arg(b, 1)) ? 0 : -1); }},
    // 316: binary memory w1 is the one later functions use; -1 when it does not exist
    {316, [](Device& d, const ParamBlock& b) { return word(d.memories().select_binary(arg(b, 1)) ? 0 : -1); }},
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
    // 359: fill rectangle (w1 x0, w2 y0, w3 x1, w4 y1, w5 plane mask, w6 value), both corners included
    {359,
     [](Device& d, const ParamBlock& b) {
       d.display().fill(arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5), arg(b, 6));
       return word(0);
     }},
    // 361: saves the rectangle (w1 x0, w2 y0, w3 x1, w4 y1) in the planes of w5 into the work-memory block
    // at w6, of (width / 8 + 1) x height + 20 bytes; -1 for a block that is not work memory
    {361,
     [](Device& d, const ParamBlock& b) {
       return word(save_area(d.display(), d.work_memory(), arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5),
                             address<void>(b, 6)));
     }},
    // 365: puts back the area saved into the block at w1; -1 for a block that holds none
    {365,
     [](Device& d, const ParamBlock& b) {
       return word(restore_area(d.display(), d.work_memory(), address<const void>(b, 1)));
     }},
    // 366: segment (w1 x1, w2 y1, w3 x2, w4 y2, w5 value) in the drawing planes, both ends included
    {366,
     [](Device& d, const ParamBlock& b) {
       d.display().line(arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5));
       return word(0);
     }},
    // 402: text into gray memory w1 (w2 size: 0 the display's cells, 8 x 16 pixels and 16 x 16 for a
    // two-byte character; any other size doubles them; w3 not used; w4 x and w5 y the top left corner of
    // the first cell; w6 the Shift-JIS text). Opaque cells: glyph pixels 255, the rest of the cell 0, so
    // a blank clears its cell; cells are cut at the memory's edges. -1, nothing written, when w1 names no
    // gray memory that exists or the text is null.
    {402,
     [](Device& d, const ParamBlock& b) {
       return word(d.memory_text(arg(b, 1), arg(b, 4), arg(b, 5), address<const char>(b, 6),
                                 MemoryTextStyle{arg(b, 2) == 0 ? 1 : 2, true}));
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
    // Text output, 560 to 567: the console, which is the terminal's standard output. Every target
    // reaches the same console; the open state is kept per target, and bytes are written whether or not
    // their target is open.
    // 560: opens the target that the settings record names as the text output target
    {560,
     [](Device& d, const ParamBlock&) {
       d.console().open(d.work_area().load(workarea::kTextTarget));
       return word(0);
     }},
    // 561: closes the target that the settings record names, and flushes the console
    {561,
     [](Device& d, const ParamBlock&) {
       d.console().close(d.work_area().load(workarea::kTextTarget));
       d.console().flush();
       return word(0);
     }},
    // 562: flushes the console (an unfinished line shows)
    {562,
     [](Device& d, const ParamBlock&) {
       d.console().flush();
       return word(0);
     }},
    // 563: one byte (w1, its low 8 bits) of code page 932 text to the console
    {563,
     [](Device& d, const ParamBlock& b) {
       d.console().put(static_cast<std::uint8_t>(arg(b, 1)));
       return word(0);
     }},
    // 564: opens target w1
    {564,
     [](Device& d, const ParamBlock& b) {
       d.console().open(arg(b, 1));
       return word(0);
     }},
    // 565: closes target w1 and flushes the console
    {565,
     [](Device& d, const ParamBlock& b) {
       d.console().close(arg(b, 1));
       d.console().flush();
       return word(0);
     }},
    // 566: one byte (w2, low 8 bits) to the console for target w1; answers the byte
    {566,
     [](Device& d, const ParamBlock& b) {
       const auto byte = static_cast<std::uint8_t>(arg(b, 2));
       d.console().put(byte);
       return word(byte);
     }},
    // 567: open state of target w1: 1 open, 0 not
    {567, [](Device& d, const ParamBlock& b) { return word(d.console().is_open(arg(b, 1)) ? 1 : 0); }},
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
    // Prompt dialog, 1020 to 1053. A handle names a dialog from 1020 until 1021; every function answers
    // -1 for a handle that names none. Layout and prompt change only while the dialog is not open.
    // 1020: a new dialog; its handle (> 0), or -1 when DialogTable::kMaxAlive dialogs are alive
    {1020, [](Device& d, const ParamBlock&) { return word(d.dialogs().create()); }},
    // 1021: releases dialog w1 (closed first when open, what it covered put back)
    {1021, [](Device& d, const ParamBlock& b) { return word(d.dialog_release(arg(b, 1))); }},
    // 1022: layout of dialog w1: w2, w3 the margins inside the box (0..64 pixels), w4 the longest answer
    // in bytes (1..39; any other value gives 39), w5 not used
    {1022,
     [](Device& d, const ParamBlock& b) {
       PromptDialog* p = d.dialogs().find(arg(b, 1));
       if (p == nullptr || p->is_open()) return word(-1);
       return word(p->set_layout(arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5)) ? 0 : -1);
     }},
    // 1030: prompt of dialog w1: the text at w2, at most 40 bytes of it
    {1030,
     [](Device& d, const ParamBlock& b) {
       PromptDialog* p = d.dialogs().find(arg(b, 1));
       if (p == nullptr || p->is_open()) return word(-1);
       p->set_prompt(address<const char>(b, 2));
       return word(0);
     }},
    // 1040: opens dialog w1 in the interface plane: 0 when it is open; -1 when another dialog is open or
    // its box does not lie wholly on the display (nothing is drawn)
    {1040, [](Device& d, const ParamBlock& b) { return word(d.dialog_open(arg(b, 1))); }},
    // 1042: closes dialog w1, putting back what it covered; -1 when it is not open
    {1042, [](Device& d, const ParamBlock& b) { return word(d.dialog_close(arg(b, 1))); }},
    // 1051: runs open dialog w1 on typed input and writes the answer into the 40-byte area at w2 (at most
    // 39 bytes of code page 932 and a NUL). Answers 0 after Enter, 1 after Escape (the area then holds an
    // empty text), -1 when the dialog is not open or the area is null (nothing written, no wait).
    {1051,
     [](Device& d, const ParamBlock& b) { return word(d.dialog_run(arg(b, 1), address<char>(b, 2))); }},
    // 1053: placement of dialog w1: w2, w3 the box's top left corner, w4 the gap between prompt and
    // answer field and w5 the padding inside the field (0..64 pixels each)
    {1053,
     [](Device& d, const ParamBlock& b) {
       PromptDialog* p = d.dialogs().find(arg(b, 1));
       if (p == nullptr || p->is_open()) return word(-1);
       return word(p->place(arg(b, 2), arg(b, 3), arg(b, 4), arg(b, 5)) ? 0 : -1);
     }},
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
    // ---- Functions of our own, 9000..9099 (syslib/ours.h) ----
    {9000, own_picload},
    // 9001: the kept picture's info into the record at w1; -1 when no picture is kept or w1 is null
    {9001,
     [](Device& d, const ParamBlock& b) {
       auto* info = address<OwnPictureInfo>(b, 1);
       if (info == nullptr || !d.picture().has_picture()) return word(-1);
       fill_picture_info(d.picture(), info);
       return word(0);
     }},
    // 9002: the samples of the picture rectangle w1 x, w2 y, w3 width, w4 height (each size 1..256) into
    // w5 at the picture's own depth, the nearest pixel inside for a sample outside; -1 when no picture is
    // kept, a size is out of range or w5 is null
    {9002,
     [](Device& d, const ParamBlock& b) {
       return word(d.picture().read(arg(b, 1), arg(b, 2), arg(b, 3), arg(b, 4), address<std::uint16_t>(b, 5)) ? 0
                                                                                                           : -1);
     }},
    // 9003: shows the view at w1 (zoom, origin) through the displayed gray memory; -1 when no picture is
    // kept, the displayed memory does not exist, w1 is null or the zoom is not within 1/4096..16
    {9003,
     [](Device& d, const ParamBlock& b) {
       const auto* view = address<const OwnView>(b, 1);
       return word(view != nullptr && d.own_picture_view(view->zoom, view->origin_x, view->origin_y) ? 0 : -1);
     }},
    {9010, own_event},
    // The overlay, planes 0..4: a colour number k in each pixel.
    // 9020: overlay colour w1 (1..31) becomes w2 (0xRRGGBB, the bits above ignored); -1 for another k
    {9020,
     [](Device& d, const ParamBlock& b) {
       const std::int32_t k = arg(b, 1);
       if (k < 1 || k > 31) return word(-1);
       d.display().set_overlay_colour(k, static_cast<std::uint32_t>(arg(b, 2)));
       return word(0);
     }},
    // 9021: clears the overlay of the rectangle w1 x, w2 y, w3 width, w4 height, cut to the display; a
    // width or height below 1 clears nothing
    {9021,
     [](Device& d, const ParamBlock& b) { return own_overlay_rect(d, 0, b, 1); }},
    // 9022: polyline in colour w1 (0..31; 0 erases) through w2 points (2..4096) at w3 (x0, y0, x1, y1, ...
    // as doubles, display pixels with a pixel's centre at whole numbers), closed when w4 is not 0, cut to
    // the display; -1, nothing drawn, for another colour or count, a null w3 or a coordinate that is not
    // a finite number
    {9022,
     [](Device& d, const ParamBlock& b) {
       const std::int32_t k = arg(b, 1), n = arg(b, 2);
       const double* xy = address<const double>(b, 3);
       if (k < 0 || k > 31 || n < 2 || n > 4096 || xy == nullptr) return word(-1);
       const std::span<const double> points(xy, static_cast<std::size_t>(2 * n));
       return word(d.display().overlay_polyline(points, arg(b, 4) != 0, static_cast<std::uint8_t>(k)) ? 0 : -1);
     }},
    // 9023: fills the rectangle w2 x, w3 y, w4 width, w5 height (cut to the display) with colour w1
    // (0..31; 0 clears); -1 for another colour
    {9023,
     [](Device& d, const ParamBlock& b) {
       const std::int32_t k = arg(b, 1);
       if (k < 0 || k > 31) return word(-1);
       return own_overlay_rect(d, static_cast<std::uint8_t>(k), b, 2);
     }},
    // 9030: the UTF-8 line at w1 into the transcript, a control character in it shown as U+FFFD; -1 for
    // a null line
    {9030,
     [](Device& d, const ParamBlock& b) {
       const char* line = address<const char>(b, 1);
       if (line == nullptr) return word(-1);
       d.own_transcript(line);
       return word(0);
     }},
};

// Ilvo family.
constexpr Function kIlvoFunctions[] = {
    // 201: text into gray memory w4 (w1 not used, the library passes 1; w2 the text's height: 16 or less
    // the display's cells, more doubles them; w3 the rendering: 1 opaque cells as 402 writes them, 4
    // transparent, only the glyph's pixels written and the rest of each cell left as it was; w5 not used;
    // w6 x and w7 y the LOWER left corner of the first cell, so its bottom row is y; w8 the Shift-JIS
    // text). -1, nothing written, for another rendering, a w4 that names no gray memory that exists, or
    // a null text.
    {201,
     [](Device& d, const ParamBlock& b) {
       const std::int32_t mode = arg(b, 3);
       if (mode != 1 && mode != 4) return word(-1);
       const MemoryTextStyle style{arg(b, 2) > 16 ? 2 : 1, mode == 1};
       const std::int64_t top = static_cast<std::int64_t>(arg(b, 7)) - (kGlyphRows * style.scale - 1);
       const auto y = static_cast<std::int32_t>(std::max<std::int64_t>(top, INT32_MIN));
       return word(d.memory_text(arg(b, 4), arg(b, 6), y, address<const char>(b, 8), style));
     }},
    // 399: fills the 124-byte system record at w1 (see fill_system_record); -1 for a null address
    {399, fill_system_record},
};
// The extended ilvo family implements no function yet.
constexpr std::array<Function, 0> kIlvoExtendedFunctions{};

constexpr bool ascending(std::span<const Function> table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (table[i - 1].number >= table[i].number) return false;
  }
  return true;
}
static_assert(ascending(kUserFunctions), "keep the table in ascending order of numbers");
static_assert(ascending(kIlvoFunctions), "keep the table in ascending order of numbers");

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

// The user family by number, for numbers below the table's size: the handler or null. Work-memory requests
// come in dozens for each fit, so the number picks its handler without a search.
constexpr std::size_t kDirectUser = 1100;
constexpr auto kUserByNumber = [] {
  std::array<Handler, kDirectUser> by_number{};
  for (const Function& f : kUserFunctions)
    if (f.number >= 0 && static_cast<std::size_t>(f.number) < kDirectUser) by_number[f.number] = f.handler;
  return by_number;
}();

}  // namespace

std::int32_t dispatch(Device* device, Family family, ParamBlock* block) {
  if (block == nullptr) return NotImplemented;
  std::int32_t number = arg(*block, 0);
  if (family == Family::kUser && device != nullptr && number >= 0 &&
      static_cast<std::size_t>(number) < kDirectUser) {
    const Handler handler = kUserByNumber[static_cast<std::size_t>(number)];
    if (handler == nullptr) {
      block->w[0] = NotImplemented;
      return NotImplemented;
    }
    block->w[0] = handler(*device, *block);
    return arg(*block, 0);
  }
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
