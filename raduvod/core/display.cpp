// The planes, the clipping of rectangles to the display, the cursor sprite and the composition of a
// frame through the palette.
#include "raduvod/core/display.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raduvod {
namespace {

// ---- the cursor sprite: '#' outline, 'o' fill, hot spot at the tip ----
constexpr int kCursorW = kCursorSpriteWidth, kCursorH = kCursorSpriteHeight;
constexpr const char* kCursor[kCursorH] = {
    "#           ", "##          ", "#o#         ", "#oo#        ", "#ooo#       ",
    "#oooo#      ", "#ooooo#     ", "#oooooo#    ", "#ooooooo#   ", "#oooooooo#  ",
    "#ooooooooo# ", "#oooooo#####", "#ooo#oo#    ", "#oo# #oo#   ", "#o#  #oo#   ",
    "##    #oo#  ", "#     #oo#  ", "       #oo# ", "        ##  ",
};

// What a pixel byte shows when every plane is enabled: the drawing planes over the interface plane over
// the 31 colours of planes 0..4 (the overlay's, gray levels until a program of ours sets them); black
// when no plane is set.
uint32_t colour_of(unsigned p, const OverlayColours& overlay) {
  switch ((p >> 6) & 3) {
    case 1:
      return kColourValue1;
    case 2:
      return kColourValue2;
    case 3:
      return kColourValue3;
    default:
      break;
  }
  if (p & kInterfacePlane) return kColourInterface;
  return overlay[p & 0x1F];
}

std::array<uint32_t, 256> palette_of(int32_t plane_enable, const OverlayColours& overlay) {
  std::array<uint32_t, 256> lut{};
  for (unsigned i = 0; i < 256; ++i) lut[i] = colour_of(i & static_cast<unsigned>(plane_enable), overlay);
  return lut;
}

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

namespace {

// calloc rather than a cleared vector: a block this large comes as fresh pages the system hands out
// zeroed when first touched, so rows nothing ever draws on cost neither the clearing nor the pages.
uint8_t* zeroed_planes() {
  void* p = std::calloc(kDisplayWidth, kDisplayHeight);
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(p);
}

}  // namespace

Display::Display(const Font* font)
    : planes_(zeroed_planes()),
      font_(font),
      overlay_colours_(default_overlay_colours()),
      palette_(palette_of(plane_enable_, overlay_colours_)) {}

void Display::clear() {
  ++generation_;
  write_rect(kScreen, 0xFF, 0);
}

void Display::set_plane_select(int32_t mask) { plane_select_ = mask; }

void Display::set_plane_enable(int32_t mask) {
  plane_enable_ = mask;
  palette_ = palette_of(mask, overlay_colours_);
  ++generation_;
}

uint8_t Display::draw_bits(int32_t value) {
  return static_cast<uint8_t>(((value & 1) ? 0x40 : 0) | ((value & 2) ? 0x80 : 0));
}

void Display::put_draw(int64_t x, int64_t y, uint8_t bits) {
  uint8_t& held = row_bits_[static_cast<std::size_t>(y)];
  if (bits == 0 && (held & kDrawPlanes) == 0) return;  // clearing what the row cannot hold
  uint8_t& p = planes_[static_cast<std::size_t>(y * kDisplayWidth + x)];
  // A row of zeros is written without being read: a page first read and then written faults twice.
  if (held == 0)
    p = bits;
  else
    p = static_cast<uint8_t>((p & ~kDrawPlanes) | bits);
  held |= bits;
}

void Display::write_rect(const Rect& r, uint8_t mask, uint8_t set) {
  if (r.empty()) return;
  const uint8_t keep = static_cast<uint8_t>(~mask);
  const bool whole = r.x0 == 0 && r.x1 == kDisplayWidth - 1;
  const std::size_t width = static_cast<std::size_t>(r.width());
  // What a row needs: nothing when it only loses bits it cannot hold; a plain store of set when it holds
  // no bit that stays; else each byte's kept bits under set. A few bytes of a row already written are
  // blended in line rather than stored by a call.
  const bool narrow = width < 32;
  enum Work { kNone, kStore, kBlend };
  auto work_of = [&](uint8_t held) {
    if (set == 0 && (held & mask) == 0) return kNone;
    return (held & keep) == 0 && !(narrow && held != 0) ? kStore : kBlend;
  };
  for (int32_t y = r.y0; y <= r.y1;) {
    const Work work = work_of(row_bits_[static_cast<std::size_t>(y)]);
    // Whole rows that need the same work are one span.
    int32_t end = y + 1;
    if (whole)
      while (end <= r.y1 && work_of(row_bits_[static_cast<std::size_t>(end)]) == work) ++end;
    for (int32_t k = y; k < end; ++k) {
      uint8_t& held = row_bits_[static_cast<std::size_t>(k)];
      held = static_cast<uint8_t>((whole ? held & keep : held) | set);
    }
    uint8_t* span = planes_.get() + static_cast<std::size_t>(y) * kDisplayWidth + r.x0;
    const std::size_t count = whole ? static_cast<std::size_t>(end - y) * kDisplayWidth : width;
    if (work == kStore) {
      std::memset(span, set, count);
    } else if (work == kBlend) {
      for (std::size_t i = 0; i < count; ++i) span[i] = static_cast<uint8_t>((span[i] & keep) | set);
    }
    y = end;
  }
}

void Display::fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t mask, int32_t value) {
  ++generation_;
  const Rect c = clip_rect(x0, y0, x1, y1);
  if (c.empty()) return;
  const uint8_t m = static_cast<uint8_t>(mask);
  const uint8_t other = value != 0 ? static_cast<uint8_t>(~kDrawPlanes) : 0;
  write_rect(c, m, static_cast<uint8_t>(m & (draw_bits(value) | other)));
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

namespace {

uint32_t gray_of(uint8_t level) { return uint32_t{level} * 0x010101u; }

// ---- 16 pixels at a time, written whole where they are uniform: with SSE2 where the build targets it
// (every x86-64 build does), in plain C++ elsewhere ----

constexpr std::size_t kChunk = 16;
static_assert(kDisplayWidth * kDisplayHeight % kChunk == 0);

#if !defined(__SSE2__)
struct Stores {
  static void gray(const uint8_t* levels, uint32_t* out) {
    for (std::size_t k = 0; k < kChunk; ++k) out[k] = gray_of(levels[k]);
  }
  static void fill(uint32_t colour, uint32_t* out) {
    for (std::size_t k = 0; k < kChunk; ++k) out[k] = colour;
  }
};
#else
struct Stores {
  // The levels as 0x00GGGGGG words.
  static void gray(const uint8_t* levels, uint32_t* out) {
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels));
    const __m128i low = _mm_unpacklo_epi8(g, g), high = _mm_unpackhi_epi8(g, g);  // GG per pixel
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    __m128i* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o + 0, _mm_and_si128(_mm_unpacklo_epi16(low, low), rgb));
    _mm_storeu_si128(o + 1, _mm_and_si128(_mm_unpackhi_epi16(low, low), rgb));
    _mm_storeu_si128(o + 2, _mm_and_si128(_mm_unpacklo_epi16(high, high), rgb));
    _mm_storeu_si128(o + 3, _mm_and_si128(_mm_unpackhi_epi16(high, high), rgb));
  }
  static void fill(uint32_t colour, uint32_t* out) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    __m128i* o = reinterpret_cast<__m128i*>(out);
    for (int k = 0; k < 4; ++k) _mm_storeu_si128(o + k, c);
  }
};
#endif

// A chunk without any enabled plane bit is the ground (or black), a chunk of one value one colour; only
// the others go pixel by pixel through the palette.
void compose_chunks(const uint8_t* src, const uint8_t* ground, uint8_t enabled, const uint32_t* lut,
                    uint32_t* out, std::size_t count) {
  const uint64_t enabled8 = uint64_t{enabled} * 0x0101010101010101u;
  for (std::size_t i = 0; i < count; i += kChunk) {
    uint64_t a, b;
    std::memcpy(&a, src + i, 8);
    std::memcpy(&b, src + i + 8, 8);
    uint32_t* o = out + i;
    if (((a | b) & enabled8) == 0) {
      if (ground != nullptr)
        Stores::gray(ground + i, o);
      else
        Stores::fill(lut[src[i]], o);
    } else if (a == b && a == uint64_t{src[i]} * 0x0101010101010101u) {
      Stores::fill(lut[src[i]], o);
    } else if (ground == nullptr) {
      for (std::size_t k = 0; k < kChunk; ++k) o[k] = lut[src[i + k]];
    } else {
      for (std::size_t k = 0; k < kChunk; ++k)
        o[k] = (src[i + k] & enabled) != 0 ? lut[src[i + k]] : gray_of(ground[i + k]);
    }
  }
}

}  // namespace

void Display::compose(Frame& out, const uint8_t* ground) const {
  compose_rows(out.data(), 0, kDisplayHeight, ground);
}

// A band starts at a whole row, and a row is a whole number of chunks, so the chunk routines need nothing
// more than the band's offset.
static_assert(kDisplayWidth % kChunk == 0);

void Display::compose_rows(uint32_t* out, int first_row, int rows, const uint8_t* ground) const {
  const uint8_t enabled = static_cast<uint8_t>(plane_enable_);
  // Runs of rows, those that hold an enabled plane bit through the chunk routines, the others without
  // reading their planes.
  for (int y = first_row, end = first_row + rows; y < end;) {
    const bool blank = (row_bits_[static_cast<std::size_t>(y)] & enabled) == 0;
    int next = y + 1;
    while (next < end && ((row_bits_[static_cast<std::size_t>(next)] & enabled) == 0) == blank) ++next;
    const std::size_t offset = static_cast<std::size_t>(y) * kDisplayWidth;
    const std::size_t count = static_cast<std::size_t>(next - y) * kDisplayWidth;
    uint32_t* o = out + static_cast<std::size_t>(y - first_row) * kDisplayWidth;
    const uint8_t* g = ground != nullptr ? ground + offset : nullptr;
    const uint8_t* src = planes_.get() + offset;
    if (!blank) {
      compose_chunks(src, g, enabled, palette_.data(), o, count);
    } else if (g == nullptr) {
      std::fill_n(o, count, palette_[0]);
    } else {
      for (std::size_t i = 0; i < count; i += kChunk) Stores::gray(g + i, o + i);
    }
    y = next;
  }
  if (!cursor_shown_ || rows <= 0) return;
  const Rect band{0, first_row, kDisplayWidth - 1, first_row + rows - 1};
  const Rect sprite = clip_rect(cursor_x_, cursor_y_, static_cast<int64_t>(cursor_x_) + kCursorW - 1,
                                static_cast<int64_t>(cursor_y_) + kCursorH - 1, band);
  for (int32_t y = sprite.y0; y <= sprite.y1; ++y) {
    const char* row = kCursor[y - cursor_y_];
    uint32_t* line = out + static_cast<std::size_t>(y - first_row) * kDisplayWidth;
    for (int32_t x = sprite.x0; x <= sprite.x1; ++x) {
      const char c = row[x - cursor_x_];
      if (c == '#')
        line[x] = kColourCursorEdge;
      else if (c == 'o')
        line[x] = kColourCursorFill;
    }
  }
}

}  // namespace raduvod
