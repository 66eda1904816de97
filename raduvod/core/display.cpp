// The planes, the clipping of rectangles to the display, the cursor sprite and the composition of a
// frame through the palette.
#include "raduvod/core/display.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raduvod {
namespace {

// ---- the cursor sprite: '#' outline, 'o' fill, hot spot at the tip ----
constexpr int kCursorW = 12, kCursorH = 19;
constexpr const char* kCursor[kCursorH] = {
    "#           ", "##          ", "#o#         ", "#oo#        ", "#ooo#       ",
    "#oooo#      ", "#ooooo#     ", "#oooooo#    ", "#ooooooo#   ", "#oooooooo#  ",
    "#ooooooooo# ", "#oooooo#####", "#ooo#oo#    ", "#oo# #oo#   ", "#o#  #oo#   ",
    "##    #oo#  ", "#     #oo#  ", "       #oo# ", "        ##  ",
};

}  // namespace

Rect clip_rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Rect& within) {
  const int64_t left = std::max<int64_t>({std::min(x0, x1), within.x0, kScreen.x0});
  const int64_t right = std::min<int64_t>({std::max(x0, x1), within.x1, kScreen.x1});
  const int64_t top = std::max<int64_t>({std::min(y0, y1), within.y0, kScreen.y0});
  const int64_t bottom = std::min<int64_t>({std::max(y0, y1), within.y1, kScreen.y1});
  if (left > right || top > bottom) return {0, 0, -1, -1};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
          static_cast<int32_t>(bottom)};
}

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

uint8_t Display::draw_bits(int32_t value) {
  return static_cast<uint8_t>(((value & 1) ? 0x40 : 0) | ((value & 2) ? 0x80 : 0));
}

void Display::put_draw(int64_t x, int64_t y, uint8_t bits) {
  uint8_t& p = planes_[static_cast<std::size_t>(y * kDisplayWidth + x)];
  p = static_cast<uint8_t>((p & ~kDrawPlanes) | bits);
}

void Display::put_interface(int64_t x, int64_t y, bool on) {
  uint8_t& p = planes_[static_cast<std::size_t>(y * kDisplayWidth + x)];
  p = static_cast<uint8_t>(on ? (p | kInterfacePlane) : (p & ~kInterfacePlane));
}

void Display::fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value) {
  ++generation_;
  const Rect c = clip_rect(x0, y0, x1, y1);
  if (c.empty()) return;
  const uint8_t m = static_cast<uint8_t>(mask);
  const uint8_t other = value != 0 ? static_cast<uint8_t>(~kDrawPlanes) : 0;
  const uint8_t set = static_cast<uint8_t>(m & (draw_bits(value) | other));
  const uint8_t keep = static_cast<uint8_t>(~m);
  for (int32_t y = c.y0; y <= c.y1; ++y) {
    uint8_t* row = &planes_[static_cast<std::size_t>(y * kDisplayWidth)];
    for (int32_t x = c.x0; x <= c.x1; ++x) row[x] = static_cast<uint8_t>((row[x] & keep) | set);
  }
}

void Display::cursor_init() {
  if (cursor_shown_) ++generation_;
  cursor_shown_ = false;
  cursor_x_ = kCursorHome.x;
  cursor_y_ = kCursorHome.y;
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

namespace {

constexpr std::size_t kChunk = 16;  // pixels composed at a time; the display's size is a multiple of it
static_assert(kDisplayWidth * kDisplayHeight % kChunk == 0);

// The gray pixels of a chunk as 0x00GGGGGG words.
void gray_chunk(const uint8_t* gray, uint32_t* out) {
#if defined(__SSE2__)
  const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray));
  const __m128i low = _mm_unpacklo_epi8(g, g), high = _mm_unpackhi_epi8(g, g);  // GG per pixel
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  __m128i* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(o + 0, _mm_and_si128(_mm_unpacklo_epi16(low, low), rgb));
  _mm_storeu_si128(o + 1, _mm_and_si128(_mm_unpackhi_epi16(low, low), rgb));
  _mm_storeu_si128(o + 2, _mm_and_si128(_mm_unpacklo_epi16(high, high), rgb));
  _mm_storeu_si128(o + 3, _mm_and_si128(_mm_unpackhi_epi16(high, high), rgb));
#else
  for (std::size_t k = 0; k < kChunk; ++k) out[k] = uint32_t{gray[k]} * 0x010101u;
#endif
}

void fill_chunk(uint32_t colour, uint32_t* out) {
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
  __m128i* o = reinterpret_cast<__m128i*>(out);
  for (int k = 0; k < 4; ++k) _mm_storeu_si128(o + k, c);
#else
  for (std::size_t k = 0; k < kChunk; ++k) out[k] = colour;
#endif
}

}  // namespace

// Chunk by chunk: most of a frame is chunks with no enabled plane bit set (the ground, or black) or of a
// single plane value, which are written whole; only the others go pixel by pixel through the palette.
void Display::compose(Frame& out, const uint8_t* ground) const {
  const std::array<uint32_t, 256> lut = palette();
  const uint8_t* src = planes_.data();
  const uint8_t enabled = static_cast<uint8_t>(plane_enable_);
  const uint64_t enabled8 = uint64_t{enabled} * 0x0101010101010101u;
  for (std::size_t i = 0; i < out.size(); i += kChunk) {
    uint64_t a, b;
    std::memcpy(&a, src + i, 8);
    std::memcpy(&b, src + i + 8, 8);
    uint32_t* o = out.data() + i;
    if (((a | b) & enabled8) == 0) {
      // No enabled plane: the ground shows, or the colour of nothing enabled.
      if (ground != nullptr)
        gray_chunk(ground + i, o);
      else
        fill_chunk(lut[src[i]], o);
    } else if (a == b && a == uint64_t{src[i]} * 0x0101010101010101u) {
      fill_chunk(lut[src[i]], o);  // one value, some plane of it enabled
    } else if (ground == nullptr) {
      for (std::size_t k = 0; k < kChunk; ++k) o[k] = lut[src[i + k]];
    } else {
      for (std::size_t k = 0; k < kChunk; ++k)
        o[k] = (src[i + k] & enabled) != 0 ? lut[src[i + k]] : uint32_t{ground[i + k]} * 0x010101u;
    }
  }
  if (!cursor_shown_) return;
  const Rect sprite = clip_rect(cursor_x_, cursor_y_, static_cast<int64_t>(cursor_x_) + kCursorW - 1,
                                static_cast<int64_t>(cursor_y_) + kCursorH - 1);
  for (int32_t y = sprite.y0; y <= sprite.y1; ++y) {
    const char* row = kCursor[y - cursor_y_];
    for (int32_t x = sprite.x0; x <= sprite.x1; ++x) {
      const char c = row[x - cursor_x_];
      if (c == '#')
        out[static_cast<std::size_t>(y * kDisplayWidth + x)] = kColourCursorEdge;
      else if (c == 'o')
        out[static_cast<std::size_t>(y * kDisplayWidth + x)] = kColourCursorFill;
    }
  }
}

}  // namespace raduvod
