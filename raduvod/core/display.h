// The display model: 512 x 480 pixels of 8 bit planes, drawing into the planes, text cells, the
// interface-plane widgets (buttons, message boxes), the cursor sprite and the composition of a frame.
// Plain C++: no SDL, no files, no host calls. Coordinates here are device pixels. One class, its parts in
// one file each: display.cpp (planes, cursor, composition), draw.cpp (dots, lines, ellipses over the
// walks of raster.h), text.cpp (text cells and labels), widgets.cpp (buttons, message boxes, saved areas).
#ifndef RADUVOD_CORE_DISPLAY_H
#define RADUVOD_CORE_DISPLAY_H

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raduvod/core/font.h"

namespace raduvod {

class PromptDialog;

inline constexpr int kDisplayWidth = 512;
inline constexpr int kDisplayHeight = 480;
inline constexpr uint8_t kDrawPlanes = 0xC0;           // planes 6 and 7
inline constexpr uint8_t kInterfacePlane = 0x20;       // plane 5
inline constexpr int kCellWidth = 8;                   // a one-byte character
inline constexpr int kWideCellWidth = 2 * kCellWidth;  // a two-byte character takes two cells
inline constexpr int kRowPitch = kCellRows;            // text rows 0..31 lie on the display

// The palette of compose(), 0x00RRGGBB.
inline constexpr uint32_t kColourGround = 0x000000;
inline constexpr uint32_t kColourInterface = 0xC8C8C8;  // plane 5; its labels are cut out, so dark
inline constexpr uint32_t kColourValue1 = 0xFFFF00;     // plane 6 alone: dots, ellipses
inline constexpr uint32_t kColourValue2 = 0x00FFFF;     // plane 7 alone
inline constexpr uint32_t kColourValue3 = 0xFFFFFF;     // both: lines, text
inline constexpr uint32_t kColourCursorEdge = 0x000000;
inline constexpr uint32_t kColourCursorFill = 0xFFFFFF;
inline constexpr int kCursorSpriteWidth = 12, kCursorSpriteHeight = 19;  // its box from the hot spot

// The colours of planes 0..4 by the number k (0..31) they hold: entry 0 (no plane) is black, entry k
// the gray level k x 255 / 31 until a program of ours gives it a colour of its own (the overlay).
using OverlayColours = std::array<uint32_t, 32>;
constexpr OverlayColours default_overlay_colours() {
  OverlayColours c{};
  for (uint32_t k = 0; k < 32; ++k) c[k] = (k * 255 / 31) * 0x010101u;
  return c;
}

// A device pixel.
struct Point {
  int32_t x, y;
};
// Where the cursor and the mouse are before anything moves them: the centre of the display, rounded
// toward the top left.
inline constexpr Point kCursorHome{kDisplayWidth / 2 - 1, kDisplayHeight / 2 - 1};

// Inclusive corners, device pixels; empty when x1 < x0 or y1 < y0.
struct Rect {
  int32_t x0, y0, x1, y1;
  int32_t width() const { return x1 - x0 + 1; }
  int32_t height() const { return y1 - y0 + 1; }
  bool empty() const { return x1 < x0 || y1 < y0; }
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect kScreen{0, 0, kDisplayWidth - 1, kDisplayHeight - 1};

// The part of the rectangle between two corners (both included, in either order) that lies on the
// display and within `within`; {0, 0, -1, -1} when none of it does. Every rectangle that is drawn, saved
// or put back is cut to the display here, so any int32 (or wider) corners are safe.
Rect clip_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Rect& within = kScreen);

// A composed picture, one 0x00RRGGBB word per device pixel, row by row.
using Frame = std::array<uint32_t, kDisplayWidth * kDisplayHeight>;

// The lines of a message box's message: a newline starts another line, so an empty (or null) message is
// one empty line. The lines are views into the message.
std::vector<std::string_view> message_lines(const char* message);

// What a region of the planes held, to be put back later.
struct SavedArea {
  Rect rect{0, 0, -1, -1};
  std::vector<uint8_t> bytes;
};

class Display {
 public:
  // The font may be null; text is then drawn as replacement boxes. The font must outlive the display.
  explicit Display(const Font* font = nullptr);

  // ---- planes ----
  uint8_t pixel(int x, int y) const { return planes_[y * kDisplayWidth + x]; }
  // kDisplayWidth x kDisplayHeight bytes, row by row.
  const uint8_t* planes() const { return planes_.get(); }
  // A superset of the plane bits set anywhere in row y (0 <= y < kDisplayHeight): a bit that is 0 here is
  // 0 in every byte of the row, so 0 means the whole row is 0 and need not be read.
  uint8_t row_bits(int y) const { return row_bits_[static_cast<std::size_t>(y)]; }
  void clear();
  void set_plane_select(int32_t mask);
  int32_t plane_select() const { return plane_select_; }
  void set_plane_enable(int32_t mask);
  int32_t plane_enable() const { return plane_enable_; }

  // ---- drawing into planes 6 and 7: bit 0 of value goes to plane 6, bit 1 to plane 7 ----
  // Everything clips to the display; the cost is bounded by the visible pixels.
  void dot(int32_t x, int32_t y, int32_t value);
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
  // A rotated ellipse: axis1 along the direction (cos1024, sin1024), axis2 across it. Answers 0 when drawn
  // and non-zero for parameters it cannot draw (-1 a negative semi-axis, -2 a zero direction). The
  // outline is the set of pixels inside whose 4-neighbours are not all inside, where inside means within
  // half a pixel beyond the curve: the pixels nearest the curve, closed, point-symmetric, the same for
  // every description of the same ellipse; a zero semi-axis draws a segment or a dot.
  int32_t ellipse(int32_t cx, int32_t cy, int32_t axis1, int32_t axis2, int32_t sin1024, int32_t cos1024,
                  int32_t value);
  // The rectangle between two corners (any order, both included) in the planes of mask: the drawing
  // planes take bits 0 and 1 of value as above; any other plane of mask is set when value is not 0 and
  // cleared when it is 0.
  void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value);

  // ---- text: opaque cells in the drawing planes from (column, row) on; a NUL ends the text ----
  // Answers the number of cells written (clipped cells included), which is the number of bytes; a lead
  // byte without a trail byte is one cell with the replacement glyph.
  int32_t text(int32_t column, int32_t row, const char* sjis);

  // ---- interface-plane widgets ----
  static void button_size(int32_t label_bytes, int32_t* width, int32_t* height);
  // State 1 raised, 2 pressed, 0 taken away (its rectangle in plane 5 cleared).
  void button(int32_t x, int32_t y, const char* label, int32_t state);
  // The rectangle a message box at (x, y) would take, clipped to the display (empty, x1 < x0, when none of
  // it is on the display). The title goes on the first line, the message under a rule; a newline in the
  // message starts another line. The box hides the drawing planes under it: save() the rectangle first.
  Rect msgbox_rect(int32_t x, int32_t y, const char* title, const char* message) const;
  void msgbox(int32_t x, int32_t y, const char* title, const char* message);
  // The same with the message already split by message_lines().
  Rect msgbox_rect(int32_t x, int32_t y, const char* title, std::span<const std::string_view> lines) const;
  void msgbox(int32_t x, int32_t y, const char* title, std::span<const std::string_view> lines);
  SavedArea save(Rect r) const;
  void restore(const SavedArea& area);
  // The prompt dialog as it stands (box, prompt, field, answer, caret), when it lies wholly on the
  // display; it hides the drawing planes under it: save() its box first.
  void prompt_dialog(const PromptDialog& dialog);

  // ---- the overlay of our own (overlay.cpp): planes 0..4 hold a colour number k, 0 for none ----
  // Colour k (1..31) becomes 0x00RRGGBB.
  void set_overlay_colour(int k, uint32_t rgb);
  const OverlayColours& overlay_colours() const { return overlay_colours_; }
  // The rectangle, cut to the display, takes colour k (0..31; 0 clears it).
  void overlay_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t k);
  // A polyline through the points (x0, y0, x1, y1, ...; display pixels, a pixel's centre at whole
  // numbers, so (x, y) lies in pixel (round(x), round(y))) in colour k, one pixel wide, cut to the
  // display; closed joins the last point to the first. False, nothing drawn, when a coordinate is not a
  // number. The cost is bounded by the pixels on the display.
  bool overlay_polyline(std::span<const double> xy, bool closed, uint8_t k);

  // ---- the cursor: a sprite laid over the planes at composition, never written into them ----
  void cursor_init();
  void cursor_on(int32_t x, int32_t y);
  void cursor_off();
  void cursor_move(int32_t x, int32_t y);
  bool cursor_shown() const { return cursor_shown_; }
  int32_t cursor_x() const { return cursor_x_; }
  int32_t cursor_y() const { return cursor_y_; }

  // ---- composition ----
  // The visible planes through the palette over a gray picture, the cursor on top: the picture the user
  // sees. The ground (kDisplayWidth x kDisplayHeight levels, row by row; null for black) shows as 256
  // gray levels wherever no enabled plane is set.
  void compose(Frame& out, const uint8_t* ground = nullptr) const;
  // Rows first_row .. first_row + rows - 1 of the same picture into out (rows x kDisplayWidth words, row
  // by row), for a caller that takes the picture a band at a time; ground is the whole display's, as above.
  // 0 <= first_row and first_row + rows <= kDisplayHeight.
  void compose_rows(uint32_t* out, int first_row, int rows, const uint8_t* ground = nullptr) const;
  // Changes whenever the composed picture may have changed, so a front end presents only new frames.
  uint64_t generation() const { return generation_; }
  // What each pixel byte shows under the current plane enable mask.
  const std::array<uint32_t, 256>& palette() const { return palette_; }

 private:
  // Bit 0 of value as plane 6, bit 1 as plane 7.
  static uint8_t draw_bits(int32_t value);
  // One pixel, (x, y) on the display.
  void put_draw(int64_t x, int64_t y, uint8_t bits);
  // Planes 0..4 of one pixel, (x, y) on the display, become k.
  void put_overlay(int32_t x, int32_t y, uint8_t k);
  // Plane 5 set or cleared between two corners, clipped to the display.
  void interface_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool on);
  // The planes of mask in r (on the display) become set (within mask), the others stay.
  void write_rect(const Rect& r, uint8_t mask, uint8_t set);
  // Label text cut out of plane 5 (glyph pixels cleared), kGlyphRows high, within clip.
  void interface_text(int64_t x, int64_t y, std::string_view sjis, const Rect& clip);
  const Glyph& glyph_of(const SjisChar& ch) const;
  static Rect msgbox_full_rect(int32_t x, int32_t y, const char* title,
                               std::span<const std::string_view> lines);

  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // Zero from the start without being written, so rows nothing draws on cost no memory.
  std::unique_ptr<uint8_t[], Free> planes_;
  // Of each row, as row_bits() gives it; kept true by every write into the planes.
  std::array<uint8_t, kDisplayHeight> row_bits_{};
  const Font* font_;
  int32_t plane_select_ = 0;
  int32_t plane_enable_ = 0xFF;
  OverlayColours overlay_colours_;
  std::array<uint32_t, 256> palette_;  // of plane_enable_ and overlay_colours_
  bool cursor_shown_ = false;
  int32_t cursor_x_ = kCursorHome.x;
  int32_t cursor_y_ = kCursorHome.y;
  uint64_t generation_ = 0;
};

}  // namespace raduvod

#endif
