// The planes, the clipping of rectangles to the display, the cursor sprite and the composition of a
// frame through the palette.
#include "raduvod/core/display.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 where the compiler can build it for a single function, picked at run time.
#include "raduvod/core/avx2.h"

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
// the 31 gray levels of planes 0..4; black when no plane is set.
constexpr uint32_t colour_of(unsigned p) {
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
  const uint32_t level = (p & 0x1F) * 255 / 31;
  return level << 16 | level << 8 | level;
}

std::array<uint32_t, 256> palette_of(int32_t plane_enable) {
  std::array<uint32_t, 256> lut{};
  for (unsigned i = 0; i < 256; ++i) lut[i] = colour_of(i & static_cast<unsigned>(plane_enable));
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
    : planes_(zeroed_planes()), font_(font), palette_(palette_of(plane_enable_)) {}

void Display::clear() {
  ++generation_;
  write_rect(kScreen, 0xFF, 0);
}

void Display::set_plane_select(int32_t mask) { plane_select_ = mask; }

void Display::set_plane_enable(int32_t mask) {
  plane_enable_ = mask;
  palette_ = palette_of(mask);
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

// ---- 16 pixels at a time, written whole where they are uniform, in plain C++ or with SSE2 ----

constexpr std::size_t kChunk = 16;
static_assert(kDisplayWidth * kDisplayHeight % kChunk == 0);

struct PortableStores {
  static void gray(const uint8_t* levels, uint32_t* out) {
    for (std::size_t k = 0; k < kChunk; ++k) out[k] = gray_of(levels[k]);
  }
  static void fill(uint32_t colour, uint32_t* out) {
    for (std::size_t k = 0; k < kChunk; ++k) out[k] = colour;
  }
};

#if defined(__SSE2__)
struct Sse2Stores {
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
template <typename Stores>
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

// ---- 32 pixels at a time with AVX2, chosen at run time: the build itself targets any x86-64 ----

#if RADUVOD_AVX2
constexpr std::size_t kWideChunk = 32;
static_assert(kDisplayWidth * kDisplayHeight % kWideChunk == 0);

// The tables and constants of compose_wide(), made once a call.
struct WideTables {
  __m128i low_levels, high_levels;  // gray levels of planes 0..4, values 0..15 and 16..31
  __m128i blues, greens, reds;      // of the top planes 5..7 by their value 1..7; 0 for none
  __m128i enabled;
};

__attribute__((target("avx2"))) WideTables wide_tables(uint8_t enabled) {
  alignas(16) uint8_t levels[32];
  for (unsigned n = 0; n < 32; ++n) levels[n] = static_cast<uint8_t>(colour_of(n) & 0xFF);
  alignas(16) uint8_t channels[3][16] = {};
  for (unsigned t = 1; t < 8; ++t)
    for (unsigned c = 0; c < 3; ++c) channels[c][t] = static_cast<uint8_t>(colour_of(t << 5) >> (8 * c));
  WideTables w;
  w.low_levels = _mm_load_si128(reinterpret_cast<const __m128i*>(levels));
  w.high_levels = _mm_load_si128(reinterpret_cast<const __m128i*>(levels + 16));
  w.blues = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[0]));
  w.greens = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[1]));
  w.reds = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[2]));
  w.enabled = _mm_set1_epi8(static_cast<char>(enabled));
  return w;
}

// Sixteen pixels of a mixed chunk through byte tables: the enabled top planes (5..7) of a pixel pick the
// blue, green and red of its colour; where they are all clear the gray byte (the level of the enabled
// planes 0..4, or the ground where no enabled plane is set) is taken for all three. 16-byte operations,
// which cost half of the 32-byte ones on processors that split those. kLevels: some of planes 0..4 is
// enabled.
template <bool kGround, bool kLevels>
__attribute__((target("avx2"))) inline void mixed16(const WideTables& w, const uint8_t* src, const uint8_t* ground,
                                                    uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), w.enabled);
  const __m128i top = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi8(7));
  const __m128i no_top = _mm_cmpeq_epi8(top, zero);
  __m128i gray = zero;
  if constexpr (kLevels) {
    const __m128i low = _mm_and_si128(p, _mm_set1_epi8(0x1F));
    const __m128i bit4 = _mm_set1_epi8(0x10);
    gray = _mm_blendv_epi8(_mm_shuffle_epi8(w.low_levels, low), _mm_shuffle_epi8(w.high_levels, low),
                           _mm_cmpeq_epi8(_mm_and_si128(p, bit4), bit4));
    if constexpr (kGround)
      gray = _mm_blendv_epi8(gray, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ground)), _mm_cmpeq_epi8(p, zero));
    gray = _mm_and_si128(gray, no_top);
  } else if constexpr (kGround) {
    gray = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ground)), no_top);  // no top: p is 0
  }
  const __m128i b = _mm_or_si128(_mm_shuffle_epi8(w.blues, top), gray);
  const __m128i g = _mm_or_si128(_mm_shuffle_epi8(w.greens, top), gray);
  const __m128i r = _mm_or_si128(_mm_shuffle_epi8(w.reds, top), gray);
  const __m128i bg_low = _mm_unpacklo_epi8(b, g), bg_high = _mm_unpackhi_epi8(b, g);
  const __m128i r_low = _mm_unpacklo_epi8(r, zero), r_high = _mm_unpackhi_epi8(r, zero);
  __m128i* o = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(o + 0, _mm_unpacklo_epi16(bg_low, r_low));
  _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bg_low, r_low));
  _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bg_high, r_high));
  _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bg_high, r_high));
}

// 32 levels of the ground as 0x00GGGGGG words.
struct WideGround {
  // Gray bytes 0..3 (low lane) and 4..7 (high lane) of 16 to words; the same from 8..15.
  __m256i spread_low, spread_high;
};

__attribute__((target("avx2"))) inline WideGround wide_ground() {
  WideGround s;
  s.spread_low = _mm256_setr_epi8(0, 0, 0, -128, 1, 1, 1, -128, 2, 2, 2, -128, 3, 3, 3, -128,  //
                                  4, 4, 4, -128, 5, 5, 5, -128, 6, 6, 6, -128, 7, 7, 7, -128);
  s.spread_high = _mm256_add_epi8(s.spread_low, _mm256_set1_epi32(0x00080808));
  return s;
}

__attribute__((target("avx2"))) inline void ground32(const WideGround& s, const uint8_t* ground, __m256i* o) {
  for (int h = 0; h < 2; ++h) {
    const __m256i g = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ground + 16 * h)));
    _mm256_storeu_si256(o + 2 * h, _mm256_shuffle_epi8(g, s.spread_low));
    _mm256_storeu_si256(o + 2 * h + 1, _mm256_shuffle_epi8(g, s.spread_high));
  }
}

__attribute__((target("avx2"))) void ground_wide(const uint8_t* ground, uint32_t* out, std::size_t count) {
  const WideGround s = wide_ground();
  for (std::size_t i = 0; i < count; i += kWideChunk) ground32(s, ground + i, reinterpret_cast<__m256i*>(out + i));
}

// Chunks without an enabled plane bit and chunks of one enabled value as above, 32-byte stores.
template <bool kGround, bool kLevels>
__attribute__((target("avx2"))) void compose_wide(const uint8_t* src, const uint8_t* ground, uint8_t enabled,
                                                  const uint32_t* lut, uint32_t* out, std::size_t count) {
  const WideTables w = wide_tables(enabled);
  const __m256i en = _mm256_set1_epi8(static_cast<char>(enabled));
  const WideGround spread = wide_ground();
  const __m256i blank = _mm256_set1_epi32(static_cast<int>(lut[0]));
  for (std::size_t i = 0; i < count; i += kWideChunk) {
    const __m256i q = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), en);
    __m256i* o = reinterpret_cast<__m256i*>(out + i);
    if (_mm256_testz_si256(q, q)) {
      if constexpr (kGround) {
        ground32(spread, ground + i, o);
      } else {
        for (int k = 0; k < 4; ++k) _mm256_storeu_si256(o + k, blank);
      }
    } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(q, _mm256_broadcastb_epi8(_mm256_castsi256_si128(q)))) == -1) {
      const __m256i c = _mm256_set1_epi32(static_cast<int>(lut[src[i]]));
      for (int k = 0; k < 4; ++k) _mm256_storeu_si256(o + k, c);
    } else {
      for (std::size_t h = i; h < i + kWideChunk; h += 16)
        mixed16<kGround, kLevels>(w, src + h, kGround ? ground + h : nullptr, out + h);
    }
  }
}

void compose_avx2(const uint8_t* src, const uint8_t* ground, uint8_t enabled, const uint32_t* lut, uint32_t* out,
                  std::size_t count) {
  const bool levels = (enabled & 0x1F) != 0;
  if (ground != nullptr) {
    (levels ? compose_wide<true, true> : compose_wide<true, false>)(src, ground, enabled, lut, out, count);
  } else {
    (levels ? compose_wide<false, true> : compose_wide<false, false>)(src, ground, enabled, lut, out, count);
  }
}
#endif

}  // namespace

bool Display::compose_path_available(ComposePath path) {
  switch (path) {
    case ComposePath::kAvx2:
      return have_avx2();
    case ComposePath::kSse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case ComposePath::kPortable:
      return true;
  }
  return false;
}

static Display::ComposePath fastest_compose_path() {
  static const Display::ComposePath fastest =
      Display::compose_path_available(Display::ComposePath::kAvx2)   ? Display::ComposePath::kAvx2
      : Display::compose_path_available(Display::ComposePath::kSse2) ? Display::ComposePath::kSse2
                                                                     : Display::ComposePath::kPortable;
  return fastest;
}

void Display::compose(Frame& out, const uint8_t* ground) const {
  compose_rows(out.data(), 0, kDisplayHeight, ground, fastest_compose_path());
}

void Display::compose(Frame& out, const uint8_t* ground, ComposePath path) const {
  compose_rows(out.data(), 0, kDisplayHeight, ground, path);
}

void Display::compose_rows(uint32_t* out, int first_row, int rows, const uint8_t* ground) const {
  compose_rows(out, first_row, rows, ground, fastest_compose_path());
}

// A band starts at a whole row, and a row is a whole number of chunks, so the chunk routines need nothing
// more than the band's offset.
static_assert(kDisplayWidth % 32 == 0);

namespace {

// Rows without an enabled plane bit: the ground, or black, through the same stores as the chunks of
// each way of composing.
template <typename Stores>
void ground_chunks(const uint8_t* ground, uint32_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += kChunk) Stores::gray(ground + i, out + i);
}

void compose_blank(Display::ComposePath way, const uint8_t* ground, uint32_t blank, uint32_t* out,
                   std::size_t count) {
  if (ground == nullptr) {
    std::fill_n(out, count, blank);
    return;
  }
  switch (way) {
#if RADUVOD_AVX2
    case Display::ComposePath::kAvx2:
      ground_wide(ground, out, count);
      break;
#endif
#if defined(__SSE2__)
    case Display::ComposePath::kSse2:
      ground_chunks<Sse2Stores>(ground, out, count);
      break;
#endif
    default:
      ground_chunks<PortableStores>(ground, out, count);
      break;
  }
}

}  // namespace

void Display::compose_rows(uint32_t* out, int first_row, int rows, const uint8_t* ground,
                           ComposePath path) const {
  const uint8_t enabled = static_cast<uint8_t>(plane_enable_);
  const ComposePath way = compose_path_available(path) ? path : ComposePath::kPortable;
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
    if (blank) {
      compose_blank(way, g, palette_[0], o, count);
    } else {
      switch (way) {
#if RADUVOD_AVX2
        case ComposePath::kAvx2:
          compose_avx2(src, g, enabled, palette_.data(), o, count);
          break;
#endif
#if defined(__SSE2__)
        case ComposePath::kSse2:
          compose_chunks<Sse2Stores>(src, g, enabled, palette_.data(), o, count);
          break;
#endif
        default:
          compose_chunks<PortableStores>(src, g, enabled, palette_.data(), o, count);
          break;
      }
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
