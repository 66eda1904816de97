// The display model: the planes and everything that draws into them, and the composition of a frame.
#include "raduvod/core/display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raduvod/core/raster.h"

namespace raduvod {
namespace {

constexpr raster::Clip kScreen{0, 0, kDisplayWidth - 1, kDisplayHeight - 1};
constexpr int kTextRows = 15;  // a cell shows 15 of a glyph's 16 rows

uint8_t draw_bits(int32_t value) {
  return static_cast<uint8_t>(((value & 1) ? 0x40 : 0) | ((value & 2) ? 0x80 : 0));
}

Glyph plain_box(int width) {
  Glyph g;
  g.width = static_cast<uint8_t>(width);
  const uint16_t edge = width == 16 ? 0x7FFE : 0x7E00, side = width == 16 ? 0x4002 : 0x4200;
  g.rows[2] = g.rows[13] = edge;
  for (int r = 3; r < 13; ++r) g.rows[r] = side;
  return g;
}
const Glyph kBoxNarrow = plain_box(8), kBoxWide = plain_box(16);

// ---- the ellipse outline ----

// An ellipse in a canonical form: semi-axis a along (c, s) with c > 0 and s >= 0, b across it. Every
// description of the same ellipse (axes swapped with the direction turned by 90 degrees, the direction
// reversed) comes out as the same numbers, so the same ellipse always gives the same pixels.
struct Ellipse {
  double a, b, c, s;
};

Ellipse canonical(double a, double b, double c, double s) {
  if (a == b) return {a, b, 1.0, 0.0};  // a circle has no direction
  for (int turn = 0; turn < 4 && !(c > 0 && s >= 0); ++turn) {
    // a along (c, s) with b across is b along (-s, c) with a across.
    double t = c;
    c = -s;
    s = t;
    std::swap(a, b);
  }
  return {a, b, c, s + 0.0};  // + 0.0 turns -0 into +0
}

// The lattice points inside an ellipse centred on the origin, row by row. The interval of a row is
// computed so that row -y is exactly the mirror of row y, which makes the outline point-symmetric.
class EllipseRows {
 public:
  // Scaled by a^2 b^2: b^2 (x c + y s)^2 + a^2 (y c - x s)^2 <= a^2 b^2, so an ellipse along the axes
  // of display size is evaluated in exact integers and its extreme points are never lost to rounding.
  explicit EllipseRows(const Ellipse& e) {
    const double aa = e.a * e.a, bb = e.b * e.b;
    A_ = bb * (e.c * e.c) + aa * (e.s * e.s);
    B_ = 2.0 * e.c * e.s * (bb - aa);
    C_ = bb * (e.s * e.s) + aa * (e.c * e.c);
    K_ = aa * bb;
  }
  // Inside points of row y are x in [lo, hi]; false when there are none.
  bool row(int64_t y, int64_t* lo, int64_t* hi) const {
    const double fy = static_cast<double>(y);
    const double by = B_ * fy;
    const double d = by * by - 4.0 * A_ * (C_ * (fy * fy) - K_);
    if (!(d >= 0)) return false;
    const double root = std::sqrt(d), twice_a = 2.0 * A_;
    const double left = (-by - root) / twice_a, right = (-by + root) / twice_a;
    constexpr double kFar = 1e15;  // beyond any display coordinate, still exact as an integer
    const double l = std::ceil(std::clamp(left, -kFar, kFar)), r = std::floor(std::clamp(right, -kFar, kFar));
    if (l > r) return false;
    *lo = static_cast<int64_t>(l);
    *hi = static_cast<int64_t>(r);
    return true;
  }
  bool inside(int64_t x, int64_t y) const {
    int64_t lo, hi;
    return row(y, &lo, &hi) && x >= lo && x <= hi;
  }
  // Inside with all four neighbours inside: not on the outline.
  bool interior(int64_t x, int64_t y) const {
    int64_t lo, hi;
    if (!row(y, &lo, &hi) || x <= lo || x >= hi) return false;
    return inside(x, y - 1) && inside(x, y + 1);
  }

 private:
  double A_, B_, C_, K_;
};

// The half-segment from the centre to (ex, ey) and its mirror through the centre. The mirror is the
// same walk seen through the mirrored window, so the two halves are exact reflections.
template <typename Plot>
void symmetric_segment(int64_t cx, int64_t cy, int64_t ex, int64_t ey, Plot&& plot) {
  raster::line(0, 0, ex, ey, {kScreen.x0 - cx, kScreen.y0 - cy, kScreen.x1 - cx, kScreen.y1 - cy},
               [&](int64_t x, int64_t y) { plot(cx + x, cy + y); });
  raster::line(0, 0, ex, ey, {cx - kScreen.x1, cy - kScreen.y1, cx - kScreen.x0, cy - kScreen.y0},
               [&](int64_t x, int64_t y) { plot(cx - x, cy - y); });
}

// The point a half-segment of length len along (c, s) ends at, rounded toward the centre or to nearest.
int64_t toward_zero(double v) { return static_cast<int64_t>(std::trunc(std::clamp(v, -1e15, 1e15))); }
int64_t nearest(double v) { return static_cast<int64_t>(std::round(std::clamp(v, -1e15, 1e15))); }

// The outline: the lattice points inside that have a 4-neighbour outside. It is closed wherever the
// ellipse has an inside, and 8-connected. Where the ellipse is thinner than a pixel its inside points
// fall apart, so the major axis (shortened to stay inside) is laid in as well, minus the points it
// crosses in the interior.
template <typename Plot>
void ellipse_outline(int64_t cx, int64_t cy, const Ellipse& e, Plot&& plot) {
  if (e.a == 0 || e.b == 0) {
    const double len = std::max(e.a, e.b);
    const double ex = e.a > 0 ? len * e.c : -len * e.s, ey = e.a > 0 ? len * e.s : len * e.c;
    symmetric_segment(cx, cy, nearest(ex), nearest(ey), plot);
    return;
  }
  // Pixel centres within half a pixel beyond the curve count as inside, so the outline takes the pixels
  // nearest the curve: at a vertex on a whole pixel the rows beside it reach that column too, and no
  // lone pixel sticks out.
  const EllipseRows rows({e.a + 0.5, e.b + 0.5, e.c, e.s});
  for (int64_t py = kScreen.y0; py <= kScreen.y1; ++py) {
    const int64_t y = py - cy;
    int64_t lo, hi;
    if (!rows.row(y, &lo, &hi)) continue;
    // Interior of the row: strictly inside its own interval and inside both neighbouring rows.
    int64_t ilo = lo + 1, ihi = hi - 1, nlo, nhi;
    if (rows.row(y - 1, &nlo, &nhi)) {
      ilo = std::max(ilo, nlo), ihi = std::min(ihi, nhi);
    } else {
      ihi = ilo - 1;
    }
    if (rows.row(y + 1, &nlo, &nhi)) {
      ilo = std::max(ilo, nlo), ihi = std::min(ihi, nhi);
    } else {
      ihi = ilo - 1;
    }
    auto span = [&](int64_t from, int64_t to) {
      from = std::max(from + cx, kScreen.x0);
      to = std::min(to + cx, kScreen.x1);
      for (int64_t px = from; px <= to; ++px) plot(px, py);
    };
    if (ilo > ihi) {
      span(lo, hi);
    } else {
      span(lo, ilo - 1);
      span(ihi + 1, hi);
    }
  }
  const bool a_major = e.a >= e.b;
  const double len = a_major ? e.a : e.b;
  const double ex = a_major ? len * e.c : -len * e.s, ey = a_major ? len * e.s : len * e.c;
  symmetric_segment(cx, cy, toward_zero(ex), toward_zero(ey), [&](int64_t px, int64_t py) {
    if (!rows.interior(px - cx, py - cy)) plot(px, py);
  });
}

// ---- the cursor sprite: '#' outline, 'o' fill, hot spot at the tip ----
constexpr int kCursorW = 12, kCursorH = 19;
constexpr const char* kCursor[kCursorH] = {
    "#           ", "##          ", "#o#         ", "#oo#        ", "#ooo#       ",
    "#oooo#      ", "#ooooo#     ", "#oooooo#    ", "#ooooooo#   ", "#oooooooo#  ",
    "#ooooooooo# ", "#oooooo#####", "#ooo#oo#    ", "#oo# #oo#   ", "#o#  #oo#   ",
    "##    #oo#  ", "#     #oo#  ", "       #oo# ", "        ##  ",
};

// ---- widgets ----
constexpr int kButtonHeight = 22;
constexpr int kButtonPadLeft = 7, kButtonPadTop = 3;
constexpr int kBoxPad = 8, kBoxTitleTop = 5, kBoxRuleY = 24, kBoxMessageTop = 29, kBoxBottomPad = 7;

std::vector<std::string_view> lines_of(const char* text) {
  std::vector<std::string_view> out;
  std::string_view rest = text ? std::string_view(text) : std::string_view();
  for (;;) {
    std::size_t nl = rest.find('\n');
    out.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace

Display::Display(const Font* font) : planes_(kDisplayWidth * kDisplayHeight, 0), font_(font) {}

void Display::clear() {
  std::fill(planes_.begin(), planes_.end(), 0);
  ++generation_;
}

void Display::set_plane_select(int32_t mask) { plane_select_ = mask; }

void Display::set_plane_enable(int32_t mask) {
  plane_enable_ = mask;
  ++generation_;
}

void Display::put_draw(int64_t x, int64_t y, uint8_t bits) {
  uint8_t& p = planes_[static_cast<std::size_t>(y * kDisplayWidth + x)];
  p = static_cast<uint8_t>((p & ~kDrawPlanes) | bits);
}

void Display::dot(int32_t x, int32_t y, int32_t value) {
  ++generation_;
  if (x < 0 || x >= kDisplayWidth || y < 0 || y >= kDisplayHeight) return;
  put_draw(x, y, draw_bits(value));
}

void Display::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  ++generation_;
  const uint8_t bits = draw_bits(value);
  raster::line(x1, y1, x2, y2, kScreen, [&](int64_t x, int64_t y) { put_draw(x, y, bits); });
}

int32_t Display::ellipse(int32_t cx, int32_t cy, int32_t axis1, int32_t axis2, int32_t sin1024,
                         int32_t cos1024, int32_t value) {
  if (axis1 < 0 || axis2 < 0) return -1;
  if (sin1024 == 0 && cos1024 == 0) return -2;
  ++generation_;
  const double len = std::hypot(static_cast<double>(cos1024), static_cast<double>(sin1024));
  const Ellipse e = canonical(axis1, axis2, cos1024 / len, sin1024 / len);
  const uint8_t bits = draw_bits(value);
  ellipse_outline(cx, cy, e, [&](int64_t x, int64_t y) { put_draw(x, y, bits); });
  return 0;
}

void Display::fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value) {
  ++generation_;
  const int64_t left = std::max<int64_t>(std::min(x0, x1), 0);
  const int64_t right = std::min<int64_t>(std::max(x0, x1), kDisplayWidth - 1);
  const int64_t top = std::max<int64_t>(std::min(y0, y1), 0);
  const int64_t bottom = std::min<int64_t>(std::max(y0, y1), kDisplayHeight - 1);
  if (left > right || top > bottom) return;
  const uint8_t m = static_cast<uint8_t>(mask);
  const uint8_t other = value != 0 ? static_cast<uint8_t>(~kDrawPlanes) : 0;
  const uint8_t set = static_cast<uint8_t>(m & (draw_bits(value) | other));
  const uint8_t keep = static_cast<uint8_t>(~m);
  for (int64_t y = top; y <= bottom; ++y) {
    uint8_t* row = &planes_[static_cast<std::size_t>(y * kDisplayWidth)];
    for (int64_t x = left; x <= right; ++x) row[x] = static_cast<uint8_t>((row[x] & keep) | set);
  }
}

const Glyph& Display::glyph_of(const SjisChar& ch) const {
  const bool wide = ch.bytes == 2;
  if (font_ == nullptr) {
    static const Glyph blank;
    if (ch.code == ' ') return blank;
    return wide ? kBoxWide : kBoxNarrow;
  }
  if (ch.broken) return font_->replacement(false);
  return font_->glyph(ch.code);
}

int32_t Display::text(int32_t column, int32_t row, const char* sjis) {
  ++generation_;
  if (sjis == nullptr) return 0;
  const int64_t top = static_cast<int64_t>(row) * kRowPitch;
  int64_t x = static_cast<int64_t>(column) * kCellWidth;
  int32_t cells = 0;
  for (const SjisChar& ch : split_sjis(sjis)) {
    const int width = ch.bytes == 2 ? 2 * kCellWidth : kCellWidth;
    if (x < kDisplayWidth && x + width > 0 && top < kDisplayHeight && top + kTextRows > 0) {
      const Glyph& g = glyph_of(ch);
      for (int r = 0; r < kTextRows; ++r) {
        const int64_t y = top + r;
        if (y < 0 || y >= kDisplayHeight) continue;
        const uint16_t bits = g.cell_row(r);
        for (int i = 0; i < width; ++i) {
          const int64_t px = x + i;
          if (px < 0 || px >= kDisplayWidth) continue;
          put_draw(px, y, (bits & (0x8000 >> i)) ? kDrawPlanes : 0);
        }
      }
    }
    x += width;
    cells += ch.bytes;
  }
  return cells;
}

void Display::button_size(int32_t label_bytes, int32_t* width, int32_t* height) {
  const int64_t n = std::max<int32_t>(label_bytes, 0);
  const int64_t w = 8 * n + 15;
  if (width) *width = static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
  if (height) *height = kButtonHeight;
}

void Display::put_interface(int64_t x, int64_t y, bool on) {
  if (x < 0 || x >= kDisplayWidth || y < 0 || y >= kDisplayHeight) return;
  uint8_t& p = planes_[static_cast<std::size_t>(y * kDisplayWidth + x)];
  p = static_cast<uint8_t>(on ? (p | kInterfacePlane) : (p & ~kInterfacePlane));
}

void Display::interface_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool on) {
  x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, kDisplayWidth - 1), y1 = std::min<int64_t>(y1, kDisplayHeight - 1);
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x) put_interface(x, y, on);
}

void Display::interface_text(int64_t x, int64_t y, const char* sjis, const Rect& clip) {
  for (const SjisChar& ch : split_sjis(sjis)) {
    const int width = ch.bytes == 2 ? 16 : 8;
    if (x > clip.x1) break;
    const Glyph& g = glyph_of(ch);
    for (int r = 0; r < 16; ++r) {
      const int64_t py = y + r;
      if (py < clip.y0 || py > clip.y1) continue;
      for (int i = 0; i < width; ++i) {
        const int64_t px = x + i;
        if (px < clip.x0 || px > clip.x1) continue;
        if (g.rows[r] & (0x8000 >> i)) put_interface(px, py, false);
      }
    }
    x += width;
  }
}

void Display::button(int32_t x, int32_t y, const char* label, int32_t state) {
  if (state != 0 && state != 1 && state != 2) return;
  ++generation_;
  const std::size_t n = label ? std::strlen(label) : 0;
  int32_t w, h;
  button_size(static_cast<int32_t>(std::min<std::size_t>(n, INT32_MAX)), &w, &h);
  const int64_t x0 = x, y0 = y, x1 = x0 + w - 1, y1 = y0 + h - 1;
  if (state == 0) {
    interface_rect(x0, y0, x1, y1, false);
    return;
  }
  interface_rect(x0, y0, x1, y1, true);
  const Rect face{static_cast<int32_t>(std::clamp<int64_t>(x0, INT32_MIN, INT32_MAX)),
                  static_cast<int32_t>(std::clamp<int64_t>(y0, INT32_MIN, INT32_MAX)),
                  static_cast<int32_t>(std::clamp<int64_t>(x1, INT32_MIN, INT32_MAX)),
                  static_cast<int32_t>(std::clamp<int64_t>(y1, INT32_MIN, INT32_MAX))};
  if (state == 1) {
    // Raised: a shadow along the bottom and right edges, which also parts buttons that touch.
    interface_rect(x0, y1, x1, y1, false);
    interface_rect(x1, y0, x1, y1, false);
    interface_rect(x0 + 1, y1 - 1, x1 - 1, y1 - 1, false);
    interface_rect(x1 - 1, y0 + 1, x1 - 1, y1 - 1, false);
    interface_text(x0 + kButtonPadLeft, y0 + kButtonPadTop, label, face);
  } else {
    // Pressed: the shadow moves to the top and left and the label sinks by a pixel.
    interface_rect(x0, y0, x1, y0, false);
    interface_rect(x0, y0, x0, y1, false);
    interface_rect(x0 + 1, y0 + 1, x1, y0 + 1, false);
    interface_rect(x0 + 1, y0 + 1, x0 + 1, y1, false);
    interface_rect(x0, y1, x1, y1, false);
    interface_rect(x1, y0, x1, y1, false);
    interface_text(x0 + kButtonPadLeft + 1, y0 + kButtonPadTop + 1, label, face);
  }
}

Rect Display::msgbox_full_rect(int32_t x, int32_t y, const char* title, const char* message) {
  std::size_t widest = title ? std::strlen(title) : 0;
  const auto lines = lines_of(message);
  for (std::string_view l : lines) widest = std::max(widest, l.size());
  const int64_t w = 2 * kBoxPad + 8 * static_cast<int64_t>(std::min<std::size_t>(widest, 1u << 20));
  const int64_t h = kBoxMessageTop + 16 * static_cast<int64_t>(lines.size()) + kBoxBottomPad;
  const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w - 1, INT32_MAX);
  const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h - 1, INT32_MAX);
  return {x, y, static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
}

Rect Display::msgbox_rect(int32_t x, int32_t y, const char* title, const char* message) const {
  Rect r = msgbox_full_rect(x, y, title, message);
  r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
  r.x1 = std::min(r.x1, kDisplayWidth - 1), r.y1 = std::min(r.y1, kDisplayHeight - 1);
  if (r.x0 > r.x1 || r.y0 > r.y1) return {0, 0, -1, -1};
  return r;
}

void Display::msgbox(int32_t x, int32_t y, const char* title, const char* message) {
  ++generation_;
  const Rect full = msgbox_full_rect(x, y, title, message);
  const Rect vis = msgbox_rect(x, y, title, message);
  if (vis.x0 > vis.x1) return;
  // The box hides the drawing under it; the caller saves and restores the area around the modal wait.
  for (int32_t py = vis.y0; py <= vis.y1; ++py)
    for (int32_t px = vis.x0; px <= vis.x1; ++px) put_draw(px, py, 0);
  const int64_t x0 = full.x0, y0 = full.y0, x1 = full.x1, y1 = full.y1;
  interface_rect(x0, y0, x1, y1, true);
  // A frame two pixels in, and a rule under the title.
  interface_rect(x0 + 2, y0 + 2, x1 - 2, y0 + 2, false);
  interface_rect(x0 + 2, y1 - 2, x1 - 2, y1 - 2, false);
  interface_rect(x0 + 2, y0 + 2, x0 + 2, y1 - 2, false);
  interface_rect(x1 - 2, y0 + 2, x1 - 2, y1 - 2, false);
  interface_rect(x0 + 2, y0 + kBoxRuleY, x1 - 2, y0 + kBoxRuleY, false);
  const Rect inner{full.x0 + 3, full.y0 + 3, full.x1 - 3, full.y1 - 3};
  interface_text(x0 + kBoxPad, y0 + kBoxTitleTop, title ? title : "", inner);
  int64_t line_y = y0 + kBoxMessageTop;
  for (std::string_view l : lines_of(message)) {
    std::string copy(l);
    interface_text(x0 + kBoxPad, line_y, copy.c_str(), inner);
    line_y += 16;
  }
}

SavedArea Display::save(Rect r) const {
  SavedArea area;
  const Rect c{std::max(std::min(r.x0, r.x1), 0), std::max(std::min(r.y0, r.y1), 0),
               std::min(std::max(r.x0, r.x1), kDisplayWidth - 1),
               std::min(std::max(r.y0, r.y1), kDisplayHeight - 1)};
  if (c.x0 > c.x1 || c.y0 > c.y1) return area;
  area.rect = c;
  area.bytes.reserve(static_cast<std::size_t>(c.width()) * static_cast<std::size_t>(c.height()));
  for (int32_t y = c.y0; y <= c.y1; ++y) {
    const uint8_t* row = &planes_[static_cast<std::size_t>(y * kDisplayWidth + c.x0)];
    area.bytes.insert(area.bytes.end(), row, row + c.width());
  }
  return area;
}

void Display::restore(const SavedArea& area) {
  const Rect& c = area.rect;
  if (c.x0 < 0 || c.y0 < 0 || c.x1 >= kDisplayWidth || c.y1 >= kDisplayHeight || c.x0 > c.x1 || c.y0 > c.y1)
    return;
  const std::size_t w = static_cast<std::size_t>(c.width());
  if (area.bytes.size() != w * static_cast<std::size_t>(c.height())) return;
  ++generation_;
  for (int32_t y = c.y0; y <= c.y1; ++y)
    std::memcpy(&planes_[static_cast<std::size_t>(y * kDisplayWidth + c.x0)],
                &area.bytes[static_cast<std::size_t>(y - c.y0) * w], w);
}

void Display::cursor_init() {
  if (cursor_shown_) ++generation_;
  cursor_shown_ = false;
  cursor_x_ = kDisplayWidth / 2 - 1;
  cursor_y_ = kDisplayHeight / 2 - 1;
}

void Display::cursor_on(int32_t x, int32_t y) {
  cursor_shown_ = true;
  cursor_x_ = x;
  cursor_y_ = y;
  ++generation_;
}

void Display::cursor_off() {
  if (cursor_shown_) ++generation_;
  cursor_shown_ = false;
}

void Display::cursor_move(int32_t x, int32_t y) {
  if (cursor_shown_ && (x != cursor_x_ || y != cursor_y_)) ++generation_;
  cursor_x_ = x;
  cursor_y_ = y;
}

std::array<uint32_t, 256> Display::palette() const {
  std::array<uint32_t, 256> lut{};
  for (int i = 0; i < 256; ++i) {
    const int p = i & plane_enable_;
    uint32_t colour = 0x000000;
    if (p & kDrawPlanes) {
      switch ((p >> 6) & 3) {
        case 1:
          colour = kColourValue1;
          break;
        case 2:
          colour = kColourValue2;
          break;
        default:
          colour = kColourValue3;
          break;
      }
    } else if (p & kInterfacePlane) {
      colour = kColourInterface;
    } else if (p & 0x1F) {
      const uint32_t level = static_cast<uint32_t>((p & 0x1F) * 255 / 31);
      colour = level << 16 | level << 8 | level;
    }
    lut[static_cast<std::size_t>(i)] = colour;
  }
  return lut;
}

void Display::compose(Frame& out) const {
  const std::array<uint32_t, 256> lut = palette();
  const uint8_t* src = planes_.data();
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = lut[src[i]];
  if (!cursor_shown_) return;
  for (int r = 0; r < kCursorH; ++r) {
    const int64_t y = static_cast<int64_t>(cursor_y_) + r;
    if (y < 0 || y >= kDisplayHeight) continue;
    for (int i = 0; i < kCursorW; ++i) {
      const int64_t x = static_cast<int64_t>(cursor_x_) + i;
      if (x < 0 || x >= kDisplayWidth) continue;
      const char c = kCursor[r][i];
      if (c == '#')
        out[static_cast<std::size_t>(y * kDisplayWidth + x)] = kColourCursorEdge;
      else if (c == 'o')
        out[static_cast<std::size_t>(y * kDisplayWidth + x)] = kColourCursorFill;
    }
  }
}

}  // namespace raduvod
