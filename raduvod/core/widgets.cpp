// The widgets of the interface plane (buttons and message boxes) and the saved areas that put back what
// a widget covered.
#include <algorithm>
#include <cstring>

#include "raduvod/core/display.h"

namespace raduvod {
namespace {

// A button is its label in cells with a frame and margins around it: kCellWidth * n + kButtonFrameWidth.
constexpr int kButtonFrameWidth = 15;
constexpr int kButtonHeight = 22;
constexpr int kButtonPadLeft = 7, kButtonPadTop = 3;
constexpr int kBoxPad = 8, kBoxTitleTop = 5, kBoxRuleY = 24, kBoxMessageTop = 29, kBoxBottomPad = 7;
constexpr int kBoxLinePitch = kGlyphRows;

}  // namespace

std::vector<std::string_view> message_lines(const char* message) {
  std::vector<std::string_view> out;
  std::string_view rest = message ? std::string_view(message) : std::string_view();
  for (;;) {
    std::size_t nl = rest.find('\n');
    out.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return out;
}

void Display::interface_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool on) {
  const Rect c = clip_rect(x0, y0, x1, y1);
  if (!c.empty()) write_rect(c, kInterfacePlane, on ? kInterfacePlane : 0);
}

void Display::button_size(int32_t label_bytes, int32_t* width, int32_t* height) {
  const int64_t n = std::max<int32_t>(label_bytes, 0);
  const int64_t w = kCellWidth * n + kButtonFrameWidth;
  if (width) *width = static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
  if (height) *height = kButtonHeight;
}

void Display::button(int32_t x, int32_t y, const char* label, int32_t state) {
  if (state != 0 && state != 1 && state != 2) return;
  ++generation_;
  if (label == nullptr) label = "";
  const std::size_t n = std::strlen(label);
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

Rect Display::msgbox_full_rect(int32_t x, int32_t y, const char* title,
                               std::span<const std::string_view> lines) {
  std::size_t widest = title ? std::strlen(title) : 0;
  for (std::string_view l : lines) widest = std::max(widest, l.size());
  const int64_t w = 2 * kBoxPad + kCellWidth * static_cast<int64_t>(std::min<std::size_t>(widest, 1u << 20));
  const int64_t h = kBoxMessageTop + kBoxLinePitch * static_cast<int64_t>(lines.size()) + kBoxBottomPad;
  const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w - 1, INT32_MAX);
  const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h - 1, INT32_MAX);
  return {x, y, static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
}

Rect Display::msgbox_rect(int32_t x, int32_t y, const char* title, const char* message) const {
  return msgbox_rect(x, y, title, message_lines(message));
}

Rect Display::msgbox_rect(int32_t x, int32_t y, const char* title,
                          std::span<const std::string_view> lines) const {
  const Rect r = msgbox_full_rect(x, y, title, lines);
  return clip_rect(r.x0, r.y0, r.x1, r.y1);
}

void Display::msgbox(int32_t x, int32_t y, const char* title, const char* message) {
  msgbox(x, y, title, message_lines(message));
}

void Display::msgbox(int32_t x, int32_t y, const char* title, std::span<const std::string_view> lines) {
  ++generation_;
  const Rect full = msgbox_full_rect(x, y, title, lines);
  const Rect vis = msgbox_rect(x, y, title, lines);
  if (vis.empty()) return;
  // The box hides the drawing under it; the caller saves and restores the area around the modal wait.
  write_rect(vis, kDrawPlanes, 0);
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
  for (std::string_view l : lines) {
    interface_text(x0 + kBoxPad, line_y, l, inner);
    line_y += kBoxLinePitch;
  }
}

SavedArea Display::save(Rect r) const {
  SavedArea area;
  const Rect c = clip_rect(r.x0, r.y0, r.x1, r.y1);
  if (c.empty()) return area;
  area.rect = c;
  area.bytes.reserve(static_cast<std::size_t>(c.width()) * static_cast<std::size_t>(c.height()));
  const std::size_t w = static_cast<std::size_t>(c.width());
  for (int32_t y = c.y0; y <= c.y1; ++y) {
    if (row_bits_[static_cast<std::size_t>(y)] == 0) {  // a row of zeros, not read
      area.bytes.resize(area.bytes.size() + w, 0);
      continue;
    }
    const uint8_t* row = planes_.get() + static_cast<std::size_t>(y) * kDisplayWidth + c.x0;
    area.bytes.insert(area.bytes.end(), row, row + w);
  }
  return area;
}

void Display::restore(const SavedArea& area) {
  const Rect& c = area.rect;
  // Only an area that lies wholly on the display, with a byte for each of its pixels, is put back.
  if (c.empty() || clip_rect(c.x0, c.y0, c.x1, c.y1) != c) return;
  const std::size_t w = static_cast<std::size_t>(c.width());
  if (area.bytes.size() != w * static_cast<std::size_t>(c.height())) return;
  ++generation_;
  const bool whole = w == kDisplayWidth;
  for (int32_t y = c.y0; y <= c.y1; ++y) {
    const uint8_t* from = &area.bytes[static_cast<std::size_t>(y - c.y0) * w];
    uint8_t bits = 0;
    for (std::size_t i = 0; i < w; ++i) bits |= from[i];
    uint8_t& held = row_bits_[static_cast<std::size_t>(y)];
    if (bits == 0 && held == 0) continue;  // zeros into a row of zeros
    held = whole ? bits : static_cast<uint8_t>(held | bits);
    std::memcpy(planes_.get() + static_cast<std::size_t>(y) * kDisplayWidth + c.x0, from, w);
  }
}

}  // namespace raduvod
