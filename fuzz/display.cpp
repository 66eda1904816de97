// Random display operations with extreme coordinates, sizes and texts. Every operation must finish at
// once whatever its numbers (libFuzzer's timeout catches one that does not), write nothing outside the
// planes, and keep to its planes: drawing and text touch only planes 6 and 7, and a saved area put back
// restores every byte it covered. After every operation each row's bits stay within what row_bits()
// says the row may hold (composition and fills skip rows by it), and a composed frame without the
// cursor is each pixel's byte through the palette.
#include "raduvod/core/display.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/device_double.h"

using fuzzing::Bytes;
using fuzzing::Check;
using raduvod::Display;

namespace {

constexpr std::size_t kPixels = raduvod::kDisplayWidth * raduvod::kDisplayHeight;

// A coordinate that is often on the display or just beside it, and otherwise anything.
int32_t Coordinate(Bytes& in) {
  const uint8_t kind = in.u8();
  if (kind < 128) return static_cast<int32_t>(in.u8()) * 2 + (kind & 1) - 8;
  return in.edgy();
}

// Planes other than the drawing planes, to compare before and after a drawing operation.
std::vector<uint8_t> LowPlanes(const Display& d) {
  std::vector<uint8_t> low(d.planes(), d.planes() + kPixels);
  for (uint8_t& b : low) b &= static_cast<uint8_t>(~raduvod::kDrawPlanes);
  return low;
}

// Every bit set in a row is one that row_bits() allows.
void CheckRowBits(const Display& d) {
  for (int y = 0; y < raduvod::kDisplayHeight; ++y) {
    const uint8_t* row = d.planes() + static_cast<std::size_t>(y) * raduvod::kDisplayWidth;
    uint8_t held = 0;
    for (int x = 0; x < raduvod::kDisplayWidth; ++x) held |= row[x];
    Check((held & ~d.row_bits(y)) == 0, "a row holds a bit its row_bits() leaves out");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Display display;  // no font: every character draws as a box, which covers the same cells
  raduvod::Frame* frame = nullptr;
  for (int step = 0; step < 48 && !in.empty(); ++step) {
    const uint8_t op = in.u8();
    const bool drawing = op % 16 < 5;
    std::vector<uint8_t> before;
    if (drawing && (op & 0x80)) before = LowPlanes(display);
    switch (op % 16) {
      case 0:
        display.dot(Coordinate(in), Coordinate(in), in.edgy());
        break;
      case 1:
        display.line(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), in.edgy());
        break;
      case 2: {
        const int32_t a1 = in.u8() & 1 ? in.edgy() : Coordinate(in);
        const int32_t a2 = in.u8() & 1 ? in.edgy() : Coordinate(in);
        const int32_t sn = in.u8() & 1 ? in.edgy() : static_cast<int8_t>(in.u8()) * 8;
        const int32_t cs = in.u8() & 1 ? in.edgy() : static_cast<int8_t>(in.u8()) * 8;
        const int32_t r = display.ellipse(Coordinate(in), Coordinate(in), a1, a2, sn, cs, in.edgy());
        if (a1 < 0 || a2 < 0) Check(r != 0, "an ellipse with a negative semi-axis was drawn");
        if (sn == 0 && cs == 0) Check(r != 0, "an ellipse without a direction was drawn");
        break;
      }
      case 3:
      case 4: {
        const std::string text = in.text(in.u8() % 80);
        const int32_t cells = display.text(in.u8() & 1 ? in.edgy() : in.edgy() % 80,
                                           in.u8() & 1 ? in.edgy() : in.edgy() % 40, text.c_str());
        Check(cells == static_cast<int32_t>(text.size()), "a text answered other than its byte count");
        break;
      }
      case 5:
        display.fill(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), in.edgy(), in.edgy());
        break;
      case 6: {
        const std::string label = in.text(in.u8() % 40);
        display.button(Coordinate(in), Coordinate(in), label.c_str(), static_cast<int32_t>(in.u8() % 3));
        break;
      }
      case 7: {
        const std::string title = in.text(in.u8() % 40);
        const std::string message = in.text(in.u8() % 200);
        const int32_t x = Coordinate(in), y = Coordinate(in);
        const raduvod::Rect r = display.msgbox_rect(x, y, title.c_str(), message.c_str());
        const raduvod::SavedArea under = display.save(r);
        const std::vector<uint8_t> planes(display.planes(), display.planes() + kPixels);
        display.msgbox(x, y, title.c_str(), message.c_str());
        for (std::size_t i = 0; i < kPixels; ++i) {
          const int px = static_cast<int>(i % raduvod::kDisplayWidth),
                    py = static_cast<int>(i / raduvod::kDisplayWidth);
          const bool inside = !r.empty() && px >= r.x0 && px <= r.x1 && py >= r.y0 && py <= r.y1;
          if (!inside) Check(display.planes()[i] == planes[i], "a message box drew outside its rectangle");
        }
        display.restore(under);
        Check(std::memcmp(display.planes(), planes.data(), kPixels) == 0, "a message box was not put back");
        break;
      }
      case 8: {
        const raduvod::Rect r =
            raduvod::clip_rect(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in));
        if (!r.empty())
          Check(r.x0 >= 0 && r.y0 >= 0 && r.x1 < raduvod::kDisplayWidth && r.y1 < raduvod::kDisplayHeight,
                "a clipped rectangle reaches off the display");
        const raduvod::SavedArea area = display.save(r);
        display.fill(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), 0xFF, in.edgy());
        display.restore(area);
        break;
      }
      case 9:
        display.set_plane_select(in.edgy());
        display.set_plane_enable(in.edgy());
        break;
      case 10:
        display.cursor_on(Coordinate(in), Coordinate(in));
        break;
      case 11:
        display.cursor_move(Coordinate(in), Coordinate(in));
        break;
      case 12:
        display.cursor_off();
        break;
      case 13:
        if (!frame) frame = new raduvod::Frame;
        display.compose(*frame);
        if (!display.cursor_shown()) {
          for (std::size_t i = 0; i < kPixels; ++i)
            Check((*frame)[i] == display.palette()[display.planes()[i]],
                  "a composed pixel is not its byte's colour");
        }
        break;
      case 14:
        display.clear();
        break;
      default: {
        int32_t w, h;
        Display::button_size(in.edgy(), &w, &h);
        break;
      }
    }
    if (!before.empty()) Check(LowPlanes(display) == before, "drawing changed a plane other than 6 and 7");
    CheckRowBits(display);
  }
  delete frame;
  return 0;
}
