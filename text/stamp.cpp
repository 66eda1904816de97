// Number stamping: numbers written as rows of character cells into image memory through Lib_memtext,
// three digits, signed, grouped in a twelve-cell field aligned on its units digit, or in a formatted field.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "syslib/syslib.h"
#include "text/text.h"

namespace {

constexpr int32_t kThreeDigitLimit = 1000;
constexpr int32_t kGroupedCells = 12;
constexpr double kGroupedLimit = 1e12;  // the field has twelve digit cells
constexpr int32_t kFieldMin = 2, kFieldMax = 13;
constexpr int32_t kSplitFieldMin = 10;  // from 1e8 on the field holds at least two cells before the low part
constexpr double kSplit = 1e8;
constexpr double kHighLimit = 4294967296.0;  // the high part must fit 32 unsigned bits
constexpr int32_t kLowDigits = 8;

// The formats of the field widths 0..13 (0 and 1 have none), without and with zeros.
const char* const kFieldFormats[2][14] = {
    {nullptr, nullptr, "%2f", "%3f", "%4f", "%5f", "%6f", "%7f", "%8f", "%9f", "%10f", "%11f", "%12f",
     "%13f"},
    {nullptr, nullptr, "%02f", "%03f", "%04f", "%05f", "%06f", "%07f", "%08f", "%09f", "%010f", "%011f",
     "%012f", "%013f"},
};
constexpr char kLowFormat[] = "%09f";  // the low part is inner digits: always with its zeros

int32_t cell_width(int32_t size) { return size == 0 ? 8 : 16; }

// A cell position k cells right of x (left for negative k), wrapping as the system's words do.
int32_t cell_x(int32_t x, int32_t k, int32_t w) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(k) * static_cast<uint32_t>(w));
}

bool on_display(int32_t x, int32_t y) {
  return x >= 0 && x < Lib_dispwidth() && y >= 0 && y < Lib_dispheight();
}

// One write; true when the system took it.
bool put(int32_t target, int32_t size, int32_t x, int32_t y, const char* text) {
  return Lib_memtext(target, size, 0, x, y, text) == 0;
}

uint32_t magnitude(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  return value < 0 ? 0u - bits : bits;
}

// The three digits of |value| at (x, y), nothing for a value of more digits: 0, or -1 when the system
// refused the write.
int32_t put_digits3(int32_t target, int32_t size, int32_t x, int32_t y, int32_t value) {
  const uint32_t m = magnitude(value);
  if (m >= kThreeDigitLimit) return 0;
  const char digits[4] = {static_cast<char>('0' + m / 100), static_cast<char>('0' + m / 10 % 10),
                          static_cast<char>('0' + m % 10), '\0'};
  return put(target, size, x, y, digits) ? 0 : -1;
}

// The text of the formatter for value, ended at its decimal point.
void integer_text(char* text, const char* format, double value) {
  Lib_sprintf(text, format, value);
  if (char* point = std::strchr(text, '.')) *point = '\0';
}

// Right-aligns the digits of text (leading blanks dropped) in cells characters, padded with pad; a text
// longer than its cells is kept whole.
void align(char* out, const char* text, int32_t cells, char pad) {
  while (*text == ' ') ++text;
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  int32_t at = 0;
  for (; at < cells - n; ++at) out[at] = pad;
  std::memcpy(out + at, text, static_cast<size_t>(n) + 1);
}

}  // namespace

extern "C" {

int32_t Lib_stampdigits3(int32_t target, int32_t size, int32_t x, int32_t y, int32_t value) {
  if (!on_display(x, y)) return -1;
  return put_digits3(target, size, x, y, value);
}

// The digits go one cell right of the sign without a second position check: the sign's cell may be the
// display's last, and the system then takes (or refuses) the digits beyond it.
int32_t Lib_stampsigned3(int32_t target, int32_t size, int32_t x, int32_t y, int32_t value) {
  if (!on_display(x, y)) return -1;
  if (!put(target, size, x, y, value < 0 ? "-" : " ")) return -1;
  return put_digits3(target, size, cell_x(x, 1, cell_width(size)), y, value);
}

int32_t Lib_stampgrouped(int32_t target, int32_t size, int32_t x, int32_t y, double value) {
  if (!on_display(x, y)) return -1;
  // Only numbers that the twelve digit cells can hold are stamped.
  if (!std::isfinite(value) || std::fabs(value) >= kGroupedLimit) return -1;
  const int32_t w = cell_width(size);
  bool sign_pending = value < 0;
  const double m = std::fabs(value);

  uint32_t hi = static_cast<uint32_t>(m * 1e-9);
  double rest = m - hi * 1e9;
  // The scaled product can land one unit off near a whole number of billions; the low part says so.
  if (rest < 0) {
    --hi;
    rest += 1e9;
  } else if (rest >= 1e9) {
    ++hi;
    rest -= 1e9;
  }
  const int32_t lo = static_cast<int32_t>(std::trunc(rest));

  struct Group {
    double base;
    int32_t first_cell;  // cells left of x
    int32_t value;
  };
  const Group groups[4] = {
      {1e9, kGroupedCells - 1, static_cast<int32_t>(hi)},
      {1e6, 8, lo / 1000000},
      {1e3, 5, lo % 1000000 / 1000},
      {1, 2, lo % 1000},
  };
  for (const Group& g : groups) {
    const int32_t p = cell_x(x, -g.first_cell, w);
    if (g.base != 1 && m < g.base) {
      if (!put(target, size, p, y, "   ")) return -1;
      continue;
    }
    if (Lib_stampdigits3(target, size, p, y, g.value) != 0) return -1;
    // The highest group with digits blanks its leading zeros and takes the sign just left of its first
    // digit; for every lower group m is at least 100 times its base and the sign has gone.
    bool ok = true;
    if (m >= 100 * g.base) {
      if (sign_pending) ok = put(target, size, cell_x(p, -1, w), y, "-");
      sign_pending = false;
    } else if (m >= 10 * g.base) {
      ok = put(target, size, p, y, sign_pending ? "-" : " ");
      sign_pending = false;
    } else if (sign_pending) {
      ok = put(target, size, p, y, " ") && put(target, size, cell_x(p, 1, w), y, "-");
      sign_pending = false;
    } else {
      ok = put(target, size, p, y, "  ");
    }
    if (!ok) return -1;
  }
  return 0;
}

int32_t Lib_stampfield(int32_t target, int32_t size, int32_t c, int32_t zeros, int32_t x, int32_t y,
                       double value) {
  if (!on_display(x, y)) return -1;
  if (!std::isfinite(value)) return -1;
  const int32_t w = cell_width(size);
  const int z = zeros != 0 ? 1 : 0;
  const char pad = z ? '0' : ' ';
  const bool negative = value < 0;
  // Only the integer part is stamped: truncated first, so that the formatter's rounding cannot carry.
  const double m = std::trunc(std::fabs(value));
  char text[64];
  char aligned[64];

  if (m < kSplit) {
    if (c < kFieldMin || c > kFieldMax) return -1;
    integer_text(text, kFieldFormats[z][c], m);
    align(aligned, text, c - 1, pad);
    if (!put(target, size, x, y, negative ? "-" : " ")) return -1;
    return put(target, size, cell_x(x, 1, w), y, aligned) ? 0 : -1;
  }

  const double scaled = m * 1e-8;
  if (c < kSplitFieldMin || c > kFieldMax || scaled >= kHighLimit) return -1;
  uint32_t hi = static_cast<uint32_t>(scaled);
  double lo = m - hi * kSplit;
  // As in the grouped field, the scaled product may land one unit off near a whole number of the split.
  if (lo < 0) {
    --hi;
    lo += kSplit;
  } else if (lo >= kSplit) {
    ++hi;
    lo -= kSplit;
  }
  // The high part fills the c - 9 cells after the sign with its text up to the point; its decimals run on
  // and the low part's eight digits, always with their zeros, are written over them. A high part with more
  // digits than its cells pushes the low part on to the right, so that no digit is written over.
  Lib_sprintf(text, kFieldFormats[z][c - 8], static_cast<double>(hi));
  align(aligned, text, c - 2, pad);
  const int32_t high_digits = static_cast<int32_t>(std::strchr(aligned, '.') - aligned);
  char low[64];
  integer_text(text, kLowFormat, std::trunc(lo));
  align(low, text, kLowDigits, '0');
  if (!put(target, size, x, y, negative ? "-" : " ")) return -1;
  if (!put(target, size, cell_x(x, 1, w), y, aligned)) return -1;
  return put(target, size, cell_x(x, 1 + high_digits, w), y, low) ? 0 : -1;
}

}  // extern "C"
